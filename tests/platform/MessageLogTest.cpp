#include "platform/MessageLog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace vtl::platform {
namespace {

// Points XDG_STATE_HOME at a scratch folder and takes the handler away again.
class MessageLogTest : public testing::Test {
protected:
    MessageLogTest() : m_saved(qgetenv("XDG_STATE_HOME")) {
        qputenv("XDG_STATE_HOME", m_dir.path().toUtf8());
    }
    ~MessageLogTest() override {
        removeMessageLog();
        qputenv("XDG_STATE_HOME", m_saved);
    }

    static QByteArray contents(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QTemporaryDir m_dir;
    QByteArray m_saved;
};

TEST_F(MessageLogTest, warningsReachTheFileInTheStateFolderAndDebugDoesNot) {
    installMessageLog(QStringLiteral("LogTest"));
    qDebug() << "chatter";
    qWarning().noquote() << "KSEA-KBOI.fms line 7: latitude 4900 is out of range";
    qCritical().noquote() << "second";

    const QString path = m_dir.filePath(QStringLiteral("vantrelle/LogTest.log"));
    EXPECT_EQ(logFilePath(QStringLiteral("LogTest")), path);
    const QByteArray log = contents(path);
    EXPECT_TRUE(log.contains(" warning: KSEA-KBOI.fms line 7: latitude 4900 is out of range\n"))
        << log.constData();
    EXPECT_TRUE(log.contains(" critical: second\n"));
    EXPECT_FALSE(log.contains("chatter"));
}

TEST_F(MessageLogTest, aFullLogIsRotatedSoItNeverTakesMoreThanTwiceItsLimit) {
    installMessageLog(QStringLiteral("LogTest"), 200);
    for (int i = 0; i < 40; ++i) {
        qWarning("line %d of a log that keeps going", i);
    }
    const QString path = logFilePath(QStringLiteral("LogTest"));
    const QByteArray newest = contents(path);
    const QByteArray older = contents(path + QStringLiteral(".1"));
    EXPECT_LE(newest.size(), 200);
    EXPECT_LE(older.size(), 200);
    EXPECT_TRUE(newest.contains("line 39 of"));
    EXPECT_FALSE(newest.contains("line 0 of"));
    EXPECT_FALSE(older.contains("line 0 of"));
    EXPECT_FALSE(older.isEmpty());
    EXPECT_FALSE(QFile::exists(path + QStringLiteral(".2")));
}

QStringList g_passedOn;

void recordMessage(QtMsgType, const QMessageLogContext&, const QString& message) {
    g_passedOn.append(message);
}

// An expected line is dropped before standard error and the file; a line that
// only contains it still comes through.
TEST_F(MessageLogTest, aDroppedLineReachesNeitherTheFileNorStandardError) {
    g_passedOn.clear();
    const QtMessageHandler before = qInstallMessageHandler(recordMessage);
    installMessageLog(QStringLiteral("LogTest"));
    dropMessage(QStringLiteral("No GL here, as chosen"));
    qWarning("No GL here, as chosen");
    qWarning("No GL here, as chosen\n");
    qWarning("Before: No GL here, as chosen");
    removeMessageLog();
    qInstallMessageHandler(before);

    EXPECT_EQ(g_passedOn, QStringList{QStringLiteral("Before: No GL here, as chosen")});
    const QByteArray log = contents(logFilePath(QStringLiteral("LogTest")));
    EXPECT_EQ(log.count("No GL here"), 1) << log.constData();
    EXPECT_TRUE(log.contains("warning: Before: No GL here, as chosen\n"));
}

TEST_F(MessageLogTest, aStateFolderThatCannotBeMadeCostsOnlyTheFile) {
    // A file where the folder should be.
    QFile blocker(m_dir.filePath(QStringLiteral("vantrelle")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    installMessageLog(QStringLiteral("LogTest"));
    qWarning("nowhere to go");
    EXPECT_TRUE(QFileInfo(blocker.fileName()).isFile());
}

TEST(MessageLogFolder, followsTheBaseDirectoryRules) {
    const QByteArray saved = qgetenv("XDG_STATE_HOME");
    struct Case {
        const char* value;
        QString expected;
    };
    const Case cases[] = {
        {"/srv/state", QStringLiteral("/srv/state/vantrelle")},
        {"", QDir::homePath() + QStringLiteral("/.local/state/vantrelle")},
        {"relative/state", QDir::homePath() + QStringLiteral("/.local/state/vantrelle")},
    };
    for (const Case& c : cases) {
        qputenv("XDG_STATE_HOME", c.value);
        EXPECT_EQ(logFolder(), c.expected) << c.value;
    }
    qputenv("XDG_STATE_HOME", saved);
}

} // namespace
} // namespace vtl::platform
