#include "platform/Paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace vtl::platform {
namespace {

TEST(Paths, ExecutableIsThisTestProgram) {
    const QString path = executablePath();
    const QFileInfo info(path);
    EXPECT_TRUE(info.isAbsolute());
    EXPECT_TRUE(info.isFile());
    EXPECT_FALSE(info.isSymLink());
    EXPECT_EQ(path, info.canonicalFilePath()) << "no symbolic links or dot parts left";
    EXPECT_EQ(path, QFileInfo(QCoreApplication::applicationFilePath()).canonicalFilePath());
}

// Plug-in and marker files copied from Windows keep whatever case they had there.
class FileNoCase : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* file : {"Resources/plugins/VantrelleVARS/64/win.xpl", "SimConnect.CFG",
                                 "data/only-here.txt", "Data/other.txt"}) {
            const QString path = m_dir.filePath(QString::fromUtf8(file));
            QDir().mkpath(QFileInfo(path).path());
            QFile out(path);
            ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        }
        ASSERT_TRUE(QDir().mkpath(m_dir.filePath(QStringLiteral("Resources/plugins/Folder.xpl"))));
        ASSERT_EQ(::mkfifo(QFile::encodeName(m_dir.filePath(QStringLiteral("pipe.xpl"))), 0600), 0);
        ASSERT_TRUE(QFile::link(m_dir.filePath(QStringLiteral("SimConnect.CFG")),
                                m_dir.filePath(QStringLiteral("Linked.cfg"))));
        ASSERT_TRUE(QFile::link(m_dir.filePath(QStringLiteral("missing")),
                                m_dir.filePath(QStringLiteral("Dangling.cfg"))));
    }
    QTemporaryDir m_dir;
};

TEST_F(FileNoCase, MatchesEachPartWithoutCaseButOnlyFiles) {
    const struct {
        const char* relative;
        bool exists;
    } cases[] = {
        {"/Resources/plugins/VantrelleVARS/64/win.xpl", true},
        {"/resources/plugins/vantrellevars/64/win.xpl", true},
        {"/RESOURCES/PLUGINS/VANTRELLEVARS/64/WIN.XPL", true},
        {"/rESOURCES/Plugins/vantrelleVars/64/Win.Xpl", true},
        {"Resources/plugins/VantrelleVARS/64/win.xpl", true},
        {"//resources//plugins/vantrellevars/64/win.xpl", true},
        {"simconnect.cfg", true},
        {"SIMCONNECT.CFG", true},
        {"linked.CFG", true},                        // a link to a file
        {"DATA/only-here.txt", true},                // only in "data", beside "Data"
        {"DATA/Other.TXT", true},                    // only in "Data", beside "data"
        {"/Resources/plugins/Folder.xpl", false},    // a folder is no file
        {"/resources/plugins/folder.XPL", false},    // whatever its case
        {"/Resources/plugins/VantrelleVARS", false}, // nor is one on the way
        {"PIPE.xpl", false},                         // nor a pipe
        {"dangling.cfg", false},                     // nor a link to nothing
        {"/Resources/plugins/VantrelleVARS/32/win.xpl", false},
        {"/Resources/plugin/VantrelleVARS/64/win.xpl", false},
        {"/Resources/plugins/VantrelleVARS/64/win.xp", false},
        {"/SimConnect.CFG/win.xpl", false},
        {"", false},
    };
    for (const QString& base : {m_dir.path(), m_dir.path() + QLatin1Char('/')}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(c.relative);
            EXPECT_EQ(fileExistsNoCase(base, QString::fromUtf8(c.relative)), c.exists);
        }
    }
}

TEST_F(FileNoCase, BaseIsTakenAsSpeltAndEmptyIsTheRoot) {
    EXPECT_TRUE(fileExistsNoCase(QString(), m_dir.filePath(QStringLiteral("simconnect.cfg"))));
    EXPECT_TRUE(fileExistsNoCase(m_dir.filePath(QStringLiteral("SimConnect.CFG")), QString()));
    EXPECT_FALSE(fileExistsNoCase(m_dir.filePath(QStringLiteral("RESOURCES")),
                                  QStringLiteral("plugins/VantrelleVARS/64/win.xpl")));
    EXPECT_FALSE(fileExistsNoCase(m_dir.filePath(QStringLiteral("missing")),
                                  QStringLiteral("SimConnect.CFG")));
}

} // namespace
} // namespace vtl::platform
