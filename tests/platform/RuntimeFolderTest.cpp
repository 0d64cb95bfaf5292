#include "platform/RuntimeFolder.h"

#include "support/ScopedRuntimeDir.h"

#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace vtl::platform {
namespace {

using test::ScopedRuntimeDir;

QByteArray encoded(const QString& path) {
    return QFile::encodeName(path);
}

// The mode bits of what the path itself names (a link is not followed).
std::optional<mode_t> modeOf(const QString& path) {
    struct stat info {};
    if (::lstat(encoded(path).constData(), &info) != 0) {
        return std::nullopt;
    }
    return info.st_mode & 07777;
}

void makeFolder(const QString& path, mode_t mode) {
    ASSERT_EQ(::mkdir(encoded(path).constData(), 0700), 0);
    ASSERT_EQ(::chmod(encoded(path).constData(), mode), 0);
}

TEST(RuntimeFolderPath, FollowsTheRuntimeVariable) {
    const QString fallback = QStringLiteral("/tmp/vtl-test-%1").arg(::geteuid());
    const struct {
        const char* name;
        QByteArray runtime; // null: unset
        QString expected;
    } cases[] = {
        {"set", "/run/user/4242", QStringLiteral("/run/user/4242/vtl-test")},
        {"unset", QByteArray(), fallback},
        {"empty", "", fallback},
        {"relative", "run/user", QStringLiteral("run/user/vtl-test")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ScopedRuntimeDir runtime(c.runtime);
        EXPECT_EQ(runtimeFolderPath(QStringLiteral("vtl-test")), c.expected);
    }
}

class PrivateFolder : public ::testing::Test {
protected:
    QString path() const { return m_dir.filePath(QStringLiteral("private")); }
    QTemporaryDir m_dir;
};

TEST_F(PrivateFolder, IsMadeOrCheckedBeforeUse) {
    const QString elsewhere = m_dir.filePath(QStringLiteral("elsewhere"));
    makeFolder(elsewhere, 0700);
    const struct {
        const char* name;
        std::function<void()> prepare;
        LooseFolder loose;
        bool usable;
        std::optional<mode_t> modeAfter; // of the path itself
    } cases[] = {
        {"missing is created", [] {}, LooseFolder::Refuse, true, 0700},
        {"private already", [&] { makeFolder(path(), 0700); }, LooseFolder::Refuse, true, 0700},
        {"readable by others refused", [&] { makeFolder(path(), 0755); }, LooseFolder::Refuse,
         false, 0755},
        {"open to all refused", [&] { makeFolder(path(), 01777); }, LooseFolder::Refuse, false,
         01777},
        {"readable by others tightened", [&] { makeFolder(path(), 0755); }, LooseFolder::Tighten,
         true, 0700},
        {"open to all tightened", [&] { makeFolder(path(), 01777); }, LooseFolder::Tighten, true,
         0700},
        {"link to a private folder", [&] { QFile::link(elsewhere, path()); }, LooseFolder::Tighten,
         false, std::nullopt},
        {"plain file", [&] { QFile(path()).open(QIODevice::WriteOnly); }, LooseFolder::Tighten,
         false, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(path());
        ::rmdir(encoded(path()).constData());
        c.prepare();
        EXPECT_EQ(makePrivateFolder(path(), c.loose), c.usable);
        if (c.modeAfter) {
            EXPECT_EQ(modeOf(path()), c.modeAfter);
        }
    }
    EXPECT_EQ(modeOf(elsewhere), 0700u);
}

TEST_F(PrivateFolder, PathsThatCannotBeMadeAreRefused) {
    EXPECT_FALSE(
        makePrivateFolder(m_dir.filePath(QStringLiteral("no/such/parent")), LooseFolder::Tighten));
    EXPECT_FALSE(makePrivateFolder(QStringLiteral("relative-folder"), LooseFolder::Tighten));
    EXPECT_FALSE(QFile::exists(QStringLiteral("relative-folder")));
    const ScopedRuntimeDir relative("relative-runtime");
    EXPECT_TRUE(privateRuntimeFolder(QStringLiteral("vtl-test"), LooseFolder::Tighten).isEmpty());
}

// A folder we create ourselves is ours to fix, whatever the umask took away.
TEST_F(PrivateFolder, NewFolderIsPrivateUnderAnyUmask) {
    const mode_t saved = ::umask(0277);
    const bool usable = makePrivateFolder(path(), LooseFolder::Refuse);
    ::umask(saved);
    EXPECT_TRUE(usable);
    EXPECT_EQ(modeOf(path()), 0700u);
}

TEST_F(PrivateFolder, FolderOwnedBySomeoneElseIsRefused) {
    makeFolder(path(), 0700);
    if (::chown(encoded(path()).constData(), 65534, 65534) != 0) {
        GTEST_SKIP() << "changing the owner needs root";
    }
    EXPECT_FALSE(makePrivateFolder(path(), LooseFolder::Tighten));
}

} // namespace
} // namespace vtl::platform
