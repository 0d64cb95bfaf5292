#include "platform/Registry.h"

#include "support/FileBytes.h"
#include "support/ScopedEnvironment.h"
#include "support/WarningLog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryDir>
#include <array>
#include <functional>
#include <future>
#include <gtest/gtest.h>
#include <optional>
#include <sys/stat.h>

namespace vtl::platform {
namespace {

using test::WarningLog;

const QString kKey = QStringLiteral("Software\\Vantrelle\\Skyplot");

class RegistryTest : public testing::Test {
protected:
    QString storeFile() const {
        return m_dir.filePath(QStringLiteral("config/vantrelle/registry.json"));
    }

    void writeStore(const QByteArray& bytes) const {
        QDir().mkpath(QFileInfo(storeFile()).absolutePath());
        ASSERT_TRUE(test::writeFileBytes(storeFile(), bytes));
    }

    QByteArray storeBytes() const { return test::fileBytes(storeFile()).value_or(QByteArray()); }

    QTemporaryDir m_dir;
};

TEST_F(RegistryTest, ValuesSurviveInTheStoreFile) {
    {
        Registry writer(storeFile());
        ASSERT_TRUE(
            writer.writeString(kKey, QStringLiteral("Path"), QStringLiteral("/a b/\u00E9")));
        ASSERT_TRUE(writer.writeNumber(kKey, QStringLiteral("Zero"), 0));
        ASSERT_TRUE(writer.writeNumber(kKey, QStringLiteral("Max"), 0xFFFFFFFFU));
        ASSERT_TRUE(writer.writeString(kKey, QString(), QStringLiteral("default value")));
    }
    const Registry reader(storeFile());
    EXPECT_EQ(reader.readString(kKey, QStringLiteral("Path")), QStringLiteral("/a b/\u00E9"));
    EXPECT_EQ(reader.readNumber(kKey, QStringLiteral("Zero")), 0U);
    EXPECT_EQ(reader.readNumber(kKey, QStringLiteral("Max")), 0xFFFFFFFFU);
    EXPECT_EQ(reader.readString(kKey, QString()), QStringLiteral("default value"));
}

TEST_F(RegistryTest, KeysAndNamesMatchWithoutCase) {
    Registry registry(storeFile());
    ASSERT_TRUE(registry.writeString(kKey, QStringLiteral("Name"), QStringLiteral("v")));
    for (const char* spelling :
         {R"(Software\Vantrelle\Skyplot)", R"(SOFTWARE\vantrelle\skyplot)",
          R"(Software\Vantrelle\Skyplot\)", R"(\Software\Vantrelle\Skyplot)"}) {
        SCOPED_TRACE(spelling);
        const QString key = QString::fromUtf8(spelling);
        EXPECT_TRUE(registry.keyExists(key));
        EXPECT_EQ(registry.readString(key, QStringLiteral("nAME")), QStringLiteral("v"));
    }
    // Writing through another spelling replaces the value instead of adding one.
    ASSERT_TRUE(registry.writeString(QStringLiteral("software\\VANTRELLE\\skyplot\\"),
                                     QStringLiteral("NAME"), QStringLiteral("w")));
    EXPECT_EQ(registry.readString(kKey, QStringLiteral("Name")), QStringLiteral("w"));
    EXPECT_EQ(storeBytes().count("\"w\""), 1);
    EXPECT_EQ(storeBytes().count("\"v\""), 0);
}

TEST_F(RegistryTest, KeyExistenceFollowsTheTree) {
    Registry registry(storeFile());
    EXPECT_FALSE(registry.keyExists(kKey));
    ASSERT_TRUE(registry.createKey(kKey));
    EXPECT_TRUE(registry.keyExists(kKey));
    EXPECT_TRUE(registry.keyExists(QStringLiteral("Software\\Vantrelle")));
    EXPECT_TRUE(registry.keyExists(QStringLiteral("software")));
    EXPECT_FALSE(registry.keyExists(QStringLiteral("Software\\Vant")));
    EXPECT_FALSE(registry.keyExists(kKey + QStringLiteral("\\Child")));
    EXPECT_EQ(registry.readString(kKey, QStringLiteral("Anything")), std::nullopt);
    // Creating an existing key keeps its values.
    ASSERT_TRUE(registry.writeNumber(kKey, QStringLiteral("N"), 7));
    ASSERT_TRUE(registry.createKey(QStringLiteral("software\\vantrelle\\SKYPLOT")));
    EXPECT_EQ(registry.readNumber(kKey, QStringLiteral("N")), 7U);
}

TEST_F(RegistryTest, ValuesKeepTheirType) {
    Registry registry(storeFile());
    ASSERT_TRUE(registry.writeString(kKey, QStringLiteral("Text"), QStringLiteral("12")));
    ASSERT_TRUE(registry.writeNumber(kKey, QStringLiteral("Number"), 12));
    EXPECT_EQ(registry.readNumber(kKey, QStringLiteral("Text")), std::nullopt);
    EXPECT_EQ(registry.readString(kKey, QStringLiteral("Number")), std::nullopt);
    // A value changes type when written with the other one.
    ASSERT_TRUE(registry.writeNumber(kKey, QStringLiteral("Text"), 5));
    EXPECT_EQ(registry.readNumber(kKey, QStringLiteral("Text")), 5U);
    EXPECT_EQ(registry.readString(kKey, QStringLiteral("Text")), std::nullopt);
}

TEST_F(RegistryTest, MissingValuesAndKeys) {
    Registry registry(storeFile());
    ASSERT_TRUE(registry.writeString(kKey, QStringLiteral("A"), QStringLiteral("a")));
    EXPECT_EQ(registry.readString(kKey, QStringLiteral("B")), std::nullopt);
    EXPECT_EQ(registry.readNumber(kKey, QStringLiteral("B")), std::nullopt);
    EXPECT_EQ(registry.readString(QStringLiteral("Software\\Other"), QStringLiteral("A")),
              std::nullopt);
    // A parent key does not see its children's values.
    EXPECT_EQ(registry.readString(QStringLiteral("Software\\Vantrelle"), QStringLiteral("A")),
              std::nullopt);
}

struct DamagedStore {
    const char* name;
    QByteArray bytes;
};

// Stores whose single entries are damaged, or empty: nothing else is lost when a
// write replaces them.
class RegistryDamagedEntries : public RegistryTest,
                               public testing::WithParamInterface<DamagedStore> {};

TEST_P(RegistryDamagedEntries, ReadAsMissingUntilAWriteReplacesThem) {
    writeStore(GetParam().bytes);
    Registry registry(storeFile());
    EXPECT_EQ(registry.readString(kKey, QStringLiteral("Name")), std::nullopt);
    EXPECT_EQ(registry.readNumber(kKey, QStringLiteral("Number")), std::nullopt);
    EXPECT_EQ(storeBytes(), GetParam().bytes) << "reading must not touch the store";

    ASSERT_TRUE(registry.writeString(kKey, QStringLiteral("Name"), QStringLiteral("fresh")));
    EXPECT_EQ(registry.readString(kKey, QStringLiteral("Name")), QStringLiteral("fresh"));
    EXPECT_NE(storeBytes(), GetParam().bytes);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RegistryDamagedEntries,
    testing::Values(
        DamagedStore{"empty", ""},
        DamagedStore{"keyNotAnObject", R"({"Software\\Vantrelle\\Skyplot": "text"})"},
        DamagedStore{"valuesOfWrongKind",
                     R"({"Software\\Vantrelle\\Skyplot": {"Name": ["x"], "Number": 1.5}})"},
        DamagedStore{"negativeNumber",
                     R"({"Software\\Vantrelle\\Skyplot": {"Name": null, "Number": -1}})"},
        DamagedStore{"numberAbove32Bits",
                     R"({"Software\\Vantrelle\\Skyplot": {"Number": 4294967296}})"}),
    [](const testing::TestParamInfo<DamagedStore>& info) { return std::string(info.param.name); });

// A store that is no store at all may still hold every value the user has: it
// reads as empty, is left byte for byte as it is, and every write fails.
class RegistryDamaged : public RegistryTest, public testing::WithParamInterface<DamagedStore> {};

TEST_P(RegistryDamaged, ReadsAsEmptyAndIsNeverWrittenOver) {
    writeStore(GetParam().bytes);
    const WarningLog warnings;
    Registry registry(storeFile(), QStringLiteral("/browser/cache"));
    EXPECT_EQ(registry.readString(kKey, QStringLiteral("Name")), std::nullopt);
    EXPECT_FALSE(registry.keyExists(kKey));
    EXPECT_FALSE(registry.writeString(kKey, QStringLiteral("Name"), QStringLiteral("fresh")));
    EXPECT_FALSE(registry.writeNumber(kKey, QStringLiteral("Number"), 1));
    EXPECT_FALSE(registry.createKey(QStringLiteral("Software\\New")));
    EXPECT_EQ(Registry(storeFile()).readString(kKey, QStringLiteral("Name")), std::nullopt);
    EXPECT_EQ(storeBytes(), GetParam().bytes);
    // The browser cache still answers for the shell folders key.
    EXPECT_EQ(registry.readString(Registry::kShellFoldersKey, QStringLiteral("Cache")),
              QStringLiteral("/browser/cache"));

    ASSERT_EQ(WarningLog::messages().size(), 1) << "reported once, not on every call";
    EXPECT_TRUE(WarningLog::messages().front().contains(storeFile()));

    // Once repaired, the store is written again.
    writeStore("{}");
    EXPECT_TRUE(registry.writeString(kKey, QStringLiteral("Name"), QStringLiteral("fresh")));
    EXPECT_EQ(registry.readString(kKey, QStringLiteral("Name")), QStringLiteral("fresh"));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RegistryDamaged,
    testing::Values(DamagedStore{"garbage", QByteArray("\x00\xFF\x13garbage", 10)},
                    DamagedStore{"truncatedJson",
                                 R"({"Software\\Vantrelle\\Skyplot": {"Name": "x)"},
                    DamagedStore{"array", "[1, 2, 3]"}, DamagedStore{"blanks", " \n"},
                    DamagedStore{"text", R"("Software")"},
                    // A valid store that no writer of ours makes is not read whole.
                    DamagedStore{"beyondTheLimit", "{}" + QByteArray(kRegistryStoreMaxBytes, ' ')}),
    [](const testing::TestParamInfo<DamagedStore>& info) { return std::string(info.param.name); });

// Identity of the store file: a write replaces the file, so a new inode means a
// new file, whatever the clock says.
std::optional<ino_t> inodeOf(const QString& path) {
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0) {
        return std::nullopt;
    }
    return info.st_ino;
}

TEST_F(RegistryTest, AWriteThatChangesNothingLeavesTheFileAlone) {
    using Step = std::function<bool(Registry&)>;
    const auto text = [](const char* name, const char* value) -> Step {
        return [=](Registry& r) {
            return r.writeString(kKey, QString::fromUtf8(name), QString::fromUtf8(value));
        };
    };
    const auto number = [](const char* name, std::uint32_t value) -> Step {
        return [=](Registry& r) { return r.writeNumber(kKey, QString::fromUtf8(name), value); };
    };
    const struct {
        const char* name;
        Step first;
        Step second;
        bool rewritten;
    } cases[] = {
        {"same text", text("Name", "v"), text("Name", "v"), false},
        {"same text, name in other case", text("Name", "v"), text("NAME", "v"), false},
        {"same text, key in other spelling", text("Name", "v"),
         [](Registry& r) {
             return r.writeString(QStringLiteral("\\software\\vantrelle\\SKYPLOT\\"),
                                  QStringLiteral("Name"), QStringLiteral("v"));
         },
         false},
        {"same number", number("N", 7), number("N", 7), false},
        {"existing key created", text("Name", "v"),
         [](Registry& r) { return r.createKey(QStringLiteral("SOFTWARE\\Vantrelle")); }, false},
        {"other text", text("Name", "v"), text("Name", "w"), true},
        {"text changes case", text("Name", "v"), text("Name", "V"), true},
        {"same digits as a number", text("N", "7"), number("N", 7), true},
        {"same digits as a text", number("N", 7), text("N", "7"), true},
        {"new empty text", text("Name", "v"), text("Other", ""), true},
        {"new key", text("Name", "v"),
         [](Registry& r) { return r.createKey(QStringLiteral("Software\\Other")); }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(storeFile());
        Registry registry(storeFile());
        ASSERT_TRUE(c.first(registry));
        const std::optional<ino_t> before = inodeOf(storeFile());
        ASSERT_TRUE(before);
        EXPECT_TRUE(c.second(registry));
        EXPECT_EQ(inodeOf(storeFile()) != before, c.rewritten);
    }
}

// Both programs write the store; each of their read-change-write cycles must see
// the other's last write. Separate objects open the lock on their own, as
// separate processes would.
TEST_F(RegistryTest, ConcurrentWritersLoseNoValues) {
    constexpr int kWritesEach = 50;
    const auto writer = [this](const QString& prefix) {
        Registry registry(storeFile());
        bool allWritten = true;
        for (int i = 0; i < kWritesEach; ++i) {
            allWritten &= registry.writeNumber(kKey, prefix + QString::number(i),
                                               static_cast<std::uint32_t>(i));
        }
        return allWritten;
    };
    auto first = std::async(std::launch::async, writer, QStringLiteral("first"));
    auto second = std::async(std::launch::async, writer, QStringLiteral("second"));
    EXPECT_TRUE(first.get());
    EXPECT_TRUE(second.get());

    const Registry reader(storeFile());
    int found = 0;
    for (const char* prefix : {"first", "second"}) {
        for (int i = 0; i < kWritesEach; ++i) {
            found += reader.readNumber(kKey, QString::fromUtf8(prefix) + QString::number(i)) ==
                     static_cast<std::uint32_t>(i);
        }
    }
    EXPECT_EQ(found, 2 * kWritesEach);
}

TEST_F(RegistryTest, WritesKeepOtherKeysAndValues) {
    Registry registry(storeFile());
    ASSERT_TRUE(registry.writeString(kKey, QStringLiteral("A"), QStringLiteral("a")));
    ASSERT_TRUE(registry.writeNumber(QStringLiteral("Software\\Other"), QStringLiteral("B"), 2));
    ASSERT_TRUE(registry.writeString(kKey, QStringLiteral("C"), QStringLiteral("c")));
    EXPECT_EQ(registry.readString(kKey, QStringLiteral("A")), QStringLiteral("a"));
    EXPECT_EQ(registry.readNumber(QStringLiteral("Software\\Other"), QStringLiteral("B")), 2U);
    EXPECT_EQ(registry.readString(kKey, QStringLiteral("C")), QStringLiteral("c"));
}

TEST_F(RegistryTest, UnwritableStoreFails) {
    // The store's folder would have to be a regular file.
    QFile blocker(m_dir.filePath(QStringLiteral("blocker")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    Registry registry(m_dir.filePath(QStringLiteral("blocker/registry.json")));
    EXPECT_FALSE(registry.writeString(kKey, QStringLiteral("A"), QStringLiteral("a")));
    EXPECT_FALSE(registry.createKey(kKey));
    EXPECT_EQ(registry.readString(kKey, QStringLiteral("A")), std::nullopt);
}

TEST_F(RegistryTest, ShellFolderCacheAnswersTheBrowserCache) {
    const QString cache = QStringLiteral("/home/pilot/.cache/vantrelle/browser");
    const Registry registry(storeFile(), cache);
    EXPECT_TRUE(registry.keyExists(Registry::kShellFoldersKey));
    EXPECT_TRUE(registry.keyExists(QStringLiteral("Software\\Microsoft\\Windows")));
    EXPECT_EQ(registry.readString(Registry::kShellFoldersKey, QStringLiteral("Cache")), cache);
    EXPECT_EQ(registry.readString(Registry::kShellFoldersKey.toUpper().chopped(1),
                                  QStringLiteral("cache")),
              cache);
    EXPECT_EQ(registry.readString(Registry::kShellFoldersKey, QStringLiteral("Desktop")),
              std::nullopt);
    EXPECT_EQ(registry.readNumber(Registry::kShellFoldersKey, QStringLiteral("Cache")),
              std::nullopt);
    EXPECT_FALSE(QFile::exists(storeFile())) << "answering must not write the store";
}

TEST_F(RegistryTest, StoredCacheValueWinsAndNoFolderMeansNoAnswer) {
    const Registry withoutCache(storeFile());
    EXPECT_FALSE(withoutCache.keyExists(Registry::kShellFoldersKey));
    EXPECT_EQ(withoutCache.readString(Registry::kShellFoldersKey, QStringLiteral("Cache")),
              std::nullopt);

    Registry registry(storeFile(), QStringLiteral("/browser/cache"));
    ASSERT_TRUE(registry.writeString(Registry::kShellFoldersKey, QStringLiteral("Cache"),
                                     QStringLiteral("/stored")));
    EXPECT_EQ(registry.readString(Registry::kShellFoldersKey, QStringLiteral("Cache")),
              QStringLiteral("/stored"));
}

TEST(RegistryStoreFile, FollowsXdgConfigHome) {
    const QString fallback = QDir::homePath() + QStringLiteral("/.config/vantrelle/registry.json");
    struct Case {
        std::optional<QByteArray> value;
        QString expected;
    };
    const std::array<Case, 4> cases = {{
        {QByteArray("/xdg/config"), QStringLiteral("/xdg/config/vantrelle/registry.json")},
        {std::nullopt, fallback},
        {QByteArray(""), fallback},
        {QByteArray("relative/path"), fallback},
    }};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value.value_or("<unset>").constData());
        const test::ScopedEnvironment environment("XDG_CONFIG_HOME", c.value);
        EXPECT_EQ(Registry::defaultStoreFile(), c.expected);
    }
}

} // namespace
} // namespace vtl::platform
