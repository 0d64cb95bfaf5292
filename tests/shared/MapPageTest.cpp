#include "shared/MapPage.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace {

struct MapPageCase {
    const char* name;
    std::optional<QByteArray> ini; // contents of mappage.ini, none for no file
    QString expectedPage;          // "<default>" for the bundled page
    QString expectedAssets;        // "<default>" for the bundled pictures
};

const QString kDefault = QStringLiteral("<default>");

class MapPageAddresses : public testing::TestWithParam<MapPageCase> {};

TEST_P(MapPageAddresses, FollowDeploymentFile) {
    const MapPageCase& c = GetParam();
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    // A folder whose name would cut a file address short unless encoded.
    const QString folder = temp.filePath(QStringLiteral("my app #1"));
    ASSERT_TRUE(QDir().mkpath(folder));
    if (c.ini) {
        QFile file(QDir(folder).filePath(QStringLiteral("mappage.ini")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(*c.ini);
    }
    const QString encodedFolder = QString(folder).replace(' ', "%20").replace('#', "%23");
    const QString defaultPage =
        QStringLiteral("file://localhost") + encodedFolder + QStringLiteral("/mappage/index.html");
    const QString defaultAssets =
        QStringLiteral("file://localhost") + encodedFolder + QStringLiteral("/mappage/img/");

    EXPECT_EQ(vtl::GetMapPageUrl(folder),
              c.expectedPage == kDefault ? defaultPage : c.expectedPage);
    EXPECT_EQ(vtl::GetAssetBaseUrl(folder),
              c.expectedAssets == kDefault ? defaultAssets : c.expectedAssets);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MapPageAddresses,
    testing::Values(
        MapPageCase{"NoFile", std::nullopt, kDefault, kDefault},
        MapPageCase{"UrlOnly", "[MapPage]\r\nurl=http://maps.example/page.html?a=1#b\r\n",
                    "http://maps.example/page.html?a=1#b", kDefault},
        MapPageCase{"AssetsOnly", "[MapPage]\r\nassets=http://maps.example/img/\r\n", kDefault,
                    "http://maps.example/img/"},
        MapPageCase{"Both",
                    "[mappage]\r\nURL = file://localhost/opt/my%20page.html \r\n"
                    "Assets=file://localhost/opt/pics\r\n",
                    "file://localhost/opt/my%20page.html", "file://localhost/opt/pics"},
        MapPageCase{"EmptyValuesFallBack", "[MapPage]\r\nurl=\r\nassets=\r\n", kDefault, kDefault},
        MapPageCase{"OtherSectionIgnored", "[Other]\r\nurl=http://x/\r\nassets=http://y/\r\n",
                    kDefault, kDefault},
        // The page's own options travel in its address, each value encoded whole.
        MapPageCase{
            "TileServer",
            "[MapPage]\r\nurl=http://maps.example/p.html\r\n"
            "tiles=http://127.0.0.1:8080/{z}/{x}/{y}.png?k=a&b\r\n",
            "http://maps.example/p.html?tiles=http%3A%2F%2F127.0.0.1%3A8080%2F%7Bz%7D%2F%7Bx%"
            "7D%2F%7By%7D.png%3Fk%3Da%26b",
            kDefault},
        MapPageCase{
            "OfflineMapAddressAfterTheQuery",
            "[MapPage]\r\nurl=http://maps.example/p.html?a=1\r\n"
            "pmtiles=https://maps.example/area.pmtiles\r\n",
            "http://maps.example/p.html?a=1&pmtiles=https%3A%2F%2Fmaps.example%2Farea.pmtiles",
            kDefault},
        MapPageCase{
            "OfflineMapAbsolutePath",
            "[MapPage]\r\nurl=http://maps.example/p.html\r\npmtiles=/data/my map#1.pmtiles\r\n",
            "http://maps.example/p.html?pmtiles=file%3A%2F%2Flocalhost%2Fdata%2Fmy%2520map%"
            "25231.pmtiles",
            kDefault}),
    [](const testing::TestParamInfo<MapPageCase>& info) { return info.param.name; });

} // namespace

namespace {

struct PageFolderCase {
    const char* name;
    std::vector<const char*> files; // made under the program folder "Norvane"
    const char* expected;           // relative to it
};

// The chart tool normally lies in the map program's chart library and shows the
// map program's page; a page or deployment file of its own comes first.
TEST(ChartToolPageFolder, OwnFolderFirstThenTheOneAbove) {
    const std::vector<PageFolderCase> cases = {
        {"pageAbove", {"mappage/index.html"}, "Norvane"},
        {"deploymentFileAbove", {"mappage.ini"}, "Norvane"},
        {"ownPage", {"mappage/index.html", "charts/mappage/index.html"}, "Norvane/charts"},
        {"ownDeploymentFile", {"mappage/index.html", "charts/mappage.ini"}, "Norvane/charts"},
        {"noPageAnywhere", {}, "Norvane/charts"},
    };
    for (const PageFolderCase& c : cases) {
        QTemporaryDir temp;
        const QDir program(temp.filePath(QStringLiteral("Norvane")));
        ASSERT_TRUE(QDir().mkpath(program.filePath(QStringLiteral("charts"))));
        for (const char* file : c.files) {
            const QString path = program.filePath(QString::fromLatin1(file));
            ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
            QFile(path).open(QIODevice::WriteOnly);
        }
        EXPECT_EQ(vtl::chartToolPageFolder(program.filePath(QStringLiteral("charts/"))),
                  temp.filePath(QString::fromLatin1(c.expected)))
            << c.name;
    }
}

} // namespace
