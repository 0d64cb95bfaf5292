#include "platform/SingleInstance.h"

#include "support/ScopedRuntimeDir.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

using vtl::platform::NamedInstanceBlock;
using State = NamedInstanceBlock::State;
using vtl::test::ScopedRuntimeDir;

namespace {

// Each test runs in a session of its own: a runtime folder nobody else uses.
class SingleInstanceTest : public ::testing::Test {
protected:
    QString name(const QString& suffix) const { return m_prefix + suffix; }

    const QString m_prefix = QStringLiteral("bus-test-%1-").arg(::getpid());
    QTemporaryDir m_runtime;
    ScopedRuntimeDir m_env{QFile::encodeName(m_runtime.path())};
};

// The holder program takes the block in another process and reports what it got.
class Holder {
public:
    explicit Holder(const QString& blockName) {
        m_process.start(QStringLiteral(VTL_TOOLS_DIR "/vtl_instance_holder"), {blockName});
        if (m_process.waitForStarted(10'000) && m_process.waitForReadyRead(10'000)) {
            m_reported = QString::fromUtf8(m_process.readLine().trimmed());
        }
    }
    ~Holder() { crash(); }

    QString reported() const { return m_reported; }

    // SIGKILL: the block must go with the process even when it cannot clean up.
    void crash() {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(10'000);
        }
    }

private:
    QProcess m_process;
    QString m_reported;
};

TEST_F(SingleInstanceTest, SecondBlockOfTheSameNameSeesTheFirstUntilItGoes) {
    auto first = std::make_unique<NamedInstanceBlock>(name("map"));
    EXPECT_EQ(first->state(), State::Created);
    EXPECT_EQ(NamedInstanceBlock(name("map")).state(), State::AlreadyExists);
    EXPECT_EQ(NamedInstanceBlock(name("chart")).state(), State::Created);
    first.reset();
    EXPECT_EQ(NamedInstanceBlock(name("map")).state(), State::Created);
}

// Names are arbitrary text; names that only differ in characters a file name
// cannot hold must still be different blocks.
TEST_F(SingleInstanceTest, NamesWithPathCharactersAreDistinctBlocks) {
    const QString names[] = {
        name("Global\\Vantrelle/Skyplot"), name("Global\\Vantrelle%2FSkyplot"),
        name("Global\\Vantrelle_Skyplot"), name("../Skyplot"),
        name("caf\u00E9 \u2708"),
    };
    std::vector<std::unique_ptr<NamedInstanceBlock>> held;
    for (const QString& blockName : names) {
        SCOPED_TRACE(blockName.toStdString());
        held.push_back(std::make_unique<NamedInstanceBlock>(blockName));
        EXPECT_EQ(held.back()->state(), State::Created);
        EXPECT_EQ(NamedInstanceBlock(blockName).state(), State::AlreadyExists);
    }
}

TEST_F(SingleInstanceTest, NameTooLongForAFileFails) {
    EXPECT_EQ(NamedInstanceBlock(name(QString(300, QLatin1Char('n')))).state(), State::Failed);
}

TEST_F(SingleInstanceTest, BlockHeldByAnotherProcessIsSeenAndGoesWithThatProcess) {
    Holder other(name("map"));
    ASSERT_EQ(other.reported(), QStringLiteral("Created"));
    EXPECT_EQ(NamedInstanceBlock(name("map")).state(), State::AlreadyExists);
    other.crash();
    EXPECT_EQ(NamedInstanceBlock(name("map")).state(), State::Created);
}

TEST_F(SingleInstanceTest, AnotherProcessSeesTheBlockWeHold) {
    const NamedInstanceBlock ours(name("map"));
    ASSERT_EQ(ours.state(), State::Created);
    EXPECT_EQ(Holder(name("map")).reported(), QStringLiteral("AlreadyExists"));
    EXPECT_EQ(Holder(name("other")).reported(), QStringLiteral("Created"));
}

// Tests, demos and benchmarks each run with a runtime folder of their own and
// must not keep each other from starting.
TEST_F(SingleInstanceTest, EachRuntimeFolderHasBlocksOfItsOwn) {
    const NamedInstanceBlock ours(name("map"));
    ASSERT_EQ(ours.state(), State::Created);
    QTemporaryDir otherSession;
    {
        const ScopedRuntimeDir other(QFile::encodeName(otherSession.path()));
        const NamedInstanceBlock theirs(name("map"));
        EXPECT_EQ(theirs.state(), State::Created);
        EXPECT_EQ(NamedInstanceBlock(name("map")).state(), State::AlreadyExists);
        EXPECT_EQ(Holder(name("map")).reported(), QStringLiteral("AlreadyExists"));
    }
    EXPECT_EQ(NamedInstanceBlock(name("map")).state(), State::AlreadyExists);
    EXPECT_EQ(Holder(name("map")).reported(), QStringLiteral("AlreadyExists"));
}

TEST_F(SingleInstanceTest, MissingRuntimeFolderFails) {
    const ScopedRuntimeDir missing(QFile::encodeName(m_runtime.filePath(QStringLiteral("gone"))));
    EXPECT_EQ(NamedInstanceBlock(name("map")).state(), State::Failed);
}

// The shared fallback folder is left private and without the test's block files,
// whatever the outcome.
class FallbackCleanup {
public:
    FallbackCleanup(QString folder, QString blockName)
        : m_folder(std::move(folder)), m_blockName(std::move(blockName)) {}
    ~FallbackCleanup() {
        ::chmod(QFile::encodeName(m_folder).constData(), 0700);
        QDir dir(m_folder);
        for (const QString& file : dir.entryList({m_blockName + QLatin1Char('*')}, QDir::Files)) {
            dir.remove(file);
        }
    }
    FallbackCleanup(const FallbackCleanup&) = delete;
    FallbackCleanup& operator=(const FallbackCleanup&) = delete;

private:
    QString m_folder;
    QString m_blockName;
};

// Without a runtime folder the blocks live in a folder of the user's own in /tmp.
// Once others could enter it, they may have put files there: it is refused
// rather than trusted.
TEST(SingleInstanceFallback, FolderInTmpMustStayPrivate) {
    const ScopedRuntimeDir unset{QByteArray()};
    const QString folder = QStringLiteral("/tmp/vantrelle-%1").arg(::geteuid());
    const QByteArray encoded = QFile::encodeName(folder);
    const QString blockName = QStringLiteral("fallback-test-%1").arg(::getpid());
    const FallbackCleanup cleanup{folder, blockName};

    ASSERT_EQ(NamedInstanceBlock(blockName).state(), State::Created);
    struct stat info {};
    ASSERT_EQ(::lstat(encoded.constData(), &info), 0);
    EXPECT_TRUE(S_ISDIR(info.st_mode));
    EXPECT_EQ(info.st_mode & 07777, 0700u);

    for (const mode_t loose : {0750, 0755, 01777}) {
        SCOPED_TRACE(QByteArray::number(loose, 8).constData());
        ASSERT_EQ(::chmod(encoded.constData(), loose), 0);
        EXPECT_EQ(NamedInstanceBlock(blockName).state(), State::Failed);
        ASSERT_EQ(::lstat(encoded.constData(), &info), 0);
        EXPECT_EQ(info.st_mode & 07777, loose) << "left for its owner to look at";
    }
    ASSERT_EQ(::chmod(encoded.constData(), 0700), 0);
    EXPECT_EQ(NamedInstanceBlock(blockName).state(), State::Created);
}

} // namespace
