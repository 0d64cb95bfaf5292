/*
 * Tests LoadChartOverlay, which reads a chart image's calibration and drives the map page through
 * scripts, along with PanMapTo and FillChartFolderList. The fixture writes an image and an
 * optional calibration into a temporary folder. It builds a ChartOverlayHost whose zoom callback
 * sends map.setZoom through the same RecordingPageLink, and it reads back every script that link
 * recorded, in order. A shown chart sends the zoom, clearChart(), the pan when asked, then
 * overlayChart with the file's address and four edges; a failure found before drawing sends
 * nothing. The page's answers, set through the link's drawAnswer and askAnswer, decide whether a
 * drawn chart counts as shown.
 */
#include "shared/ChartOverlay.h"

#include "support/RecordingPageLink.h"
#include "support/SeattleChart.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace vtl {
namespace {

using Sent = std::vector<std::string>;

// The centre 47.5, -122.075 of the Seattle calibration, after its float is widened to 15 digits.
const std::string kSeattlePan = "map.panTo(new google.maps.LatLng(47.5, -122.074996948242))";

class ChartOverlayTest : public testing::Test {
protected:
    // A chart image (its bytes do not matter here) and, unless none, its
    // calibration file; the image's path.
    QString makeChart(const QString& relativePath,
                      const std::optional<QByteArray>& calibration) const {
        const QString image = m_dir.filePath(relativePath);
        QDir().mkpath(QFileInfo(image).path());
        writeBytes(image, "\xFF\xD8\xFF\xD9");
        if (calibration) {
            // The calibration goes where chartCalibrationPath puts it: the image's name with .dat.
            writeBytes(chartCalibrationPath(image), *calibration);
        }
        return image;
    }

    static void writeBytes(const QString& path, const QByteArray& bytes) {
        QFile file(path);
        // ASSERT returns only from this helper; the test goes on and fails at its later checks.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    // The map program's choices: the zoom counter sends "map.setZoom(n)" through
    // the same browser, the pan only while tracking is off.
    ChartOverlayHost mapProgram(bool trackingOn) {
        ChartOverlayHost host;
        host.page = &m_page;
        // The lambda captures this, so the host must not outlive the fixture. Its sends land in
        // m_page among the overlay's own scripts, which is how the tests see where the zoom falls
        // in the order.
        host.setZoom = [this](int level) {
            m_page.send(QStringLiteral("map.setZoom(%1)").arg(level));
        };
        host.panToChart = !trackingOn;
        return host;
    }

    Sent sent() const {
        Sent scripts;
        for (const QString& script : m_page.scripts) {
            scripts.push_back(script.toStdString());
        }
        return scripts;
    }

    // The address the page gets for a file in the temporary folder.
    std::string urlOf(const std::string& encodedRelativePath) const {
        // Only the relative part is given already encoded; the temporary folder's path is inserted
        // as Qt reports it.
        return "file://localhost" + m_dir.path().toStdString() + "/" + encodedRelativePath;
    }

    QTemporaryDir m_dir;
    test::RecordingPageLink m_page;
};

// A whole calibration with one key's line replaced, or left out with an empty line.
QByteArray seattleWith(const QByteArray& key, const QByteArray& line) {
    QByteArray calibration = test::kSeattleCalibration;
    // Searching for CRLF before the key matches only a whole key at a line start, and +2 steps
    // past that CRLF onto the key.
    const qsizetype at = calibration.indexOf("\r\n" + key + "=") + 2;
    // Replaces up to the next CRLF and keeps that CRLF, so an empty line argument leaves an empty
    // line where the key was.
    calibration.replace(at, calibration.indexOf("\r\n", at) - at, line);
    return calibration;
}

// ---- the overlay -----------------------------------------------------------

TEST_F(ChartOverlayTest, SeattleWithTrackingOff) {
    const QString image =
        makeChart(QStringLiteral("US West/Seattle SEC.jpg"), test::kSeattleCalibration);
    EXPECT_EQ(LoadChartOverlay(image, mapProgram(false)), ChartOverlayResult::Shown);
    // The order matters: zoom 9 from the file's customzoom, clearing the old chart, the pan, then
    // the overlay with the spaces in the folder and file name encoded as %20.
    EXPECT_EQ(sent(), (Sent{"map.setZoom(9)", "clearChart()", kSeattlePan,
                            "overlayChart(\"" + urlOf("US%20West/Seattle%20SEC.jpg") +
                                "\", -123.25, -120.9, 48.9, 46.1)"}));
}

struct HostCase {
    const char* name;
    bool zoom;
    bool pan;
    Sent sent; // the overlay call follows
};

class ChartOverlayHostChoices : public ChartOverlayTest,
                                public testing::WithParamInterface<HostCase> {};

TEST_P(ChartOverlayHostChoices, ZoomAndPanOnlyWhenAsked) {
    const HostCase& c = GetParam();
    const QString image = makeChart(QStringLiteral("Seattle.jpg"), test::kSeattleCalibration);
    ChartOverlayHost host = mapProgram(!c.pan);
    // A null setZoom stands for a host without a zoom counter, and the cases then expect no zoom
    // script.
    if (!c.zoom) {
        host.setZoom = nullptr;
    }
    EXPECT_EQ(LoadChartOverlay(image, host), ChartOverlayResult::Shown);
    Sent expected = c.sent;
    expected.push_back("overlayChart(\"" + urlOf("Seattle.jpg") +
                       "\", -123.25, -120.9, 48.9, 46.1)");
    EXPECT_EQ(sent(), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ChartOverlayHostChoices,
    testing::Values(
        HostCase{"trackingOff", true, true, {"map.setZoom(9)", "clearChart()", kSeattlePan}},
        HostCase{"trackingOn", true, false, {"map.setZoom(9)", "clearChart()"}},
        HostCase{"noZoom", false, true, {"clearChart()", kSeattlePan}},
        HostCase{"noZoomNoCentre", false, false, {"clearChart()"}}),
    [](const testing::TestParamInfo<HostCase>& info) { return std::string(info.param.name); });

// A file without a usable centre still places the chart: the pan goes to the
// middle of its edges, never to 0, 0.
TEST_F(ChartOverlayTest, WithoutACentreThePanGoesToTheMiddleOfTheEdges) {
    // No clat line, a word and a latitude beyond 90 all count as no usable centre. Each round
    // clears the recorded scripts and rewrites middle.jpg and its calibration.
    for (const QByteArray& line : {QByteArray(), QByteArray("clat=north"), QByteArray("clat=95")}) {
        m_page.scripts.clear();
        const QString image = makeChart(QStringLiteral("middle.jpg"), seattleWith("clat", line));
        EXPECT_EQ(LoadChartOverlay(image, mapProgram(false)), ChartOverlayResult::Shown);
        ASSERT_EQ(sent().size(), 4U) << line.constData();
        // The middle of the Seattle edges is (48.9 + 46.1) / 2 = 47.5 and (-123.25 + -120.9) / 2 =
        // -122.075, the same point as the file's own centre, so kSeattlePan's text is expected.
        EXPECT_EQ(sent()[2], "map.panTo(new google.maps.LatLng(47.5, -122.074996948242))");
    }
}

TEST_F(ChartOverlayTest, ZoomOutsideTheCounterGoesToItsEnd) {
    const QString image =
        makeChart(QStringLiteral("far.jpg"), seattleWith("customzoom", "customzoom=25"));
    // With tracking on, only the zoom and the clearing come before the overlay. The result is not
    // checked here, only the first script.
    LoadChartOverlay(image, mapProgram(true));
    ASSERT_FALSE(sent().empty());
    EXPECT_EQ(sent().front(), "map.setZoom(20)");
}

// Names a browser would cut the address at, and quotes that would end the
// script's string, still reach the page as one address.
TEST_F(ChartOverlayTest, ImageAddressIsEncodedAndEscaped) {
    const QString image = makeChart(QStringLiteral("it's #1 100%/a?\"b\\c.jpg"),
                                    "[ChartMetaData]\r\nxmin=1\r\nxmax=2\r\nymax=1\r\nymin=0\r\n");
    EXPECT_EQ(LoadChartOverlay(image, mapProgram(true)), ChartOverlayResult::Shown);
    ASSERT_FALSE(sent().empty());
    // Space, #, %, ?, the double quote and the backslash are percent-encoded, while the slash
    // between folder and file stays. The apostrophe is escaped with a backslash inside the
    // script's string.
    EXPECT_EQ(sent().back(), "overlayChart(\"" + urlOf("it\\'s%20%231%20100%25/a%3F%22b%5Cc.jpg") +
                                 "\", 1, 2, 1, 0)");
}

TEST_F(ChartOverlayTest, EdgesReadInDecimalByTheScript) {
    const QString image =
        makeChart(QStringLiteral("zeros.jpg"),
                  "[ChartMetaData]\r\nxmin=-0122.50\r\nxmax=+010\r\nymax=00.5\r\nymin=-00.25\r\n");
    EXPECT_EQ(LoadChartOverlay(image, mapProgram(true)), ChartOverlayResult::Shown);
    ASSERT_FALSE(sent().empty());
    // Edges are passed as the file's texts with only the leading zeros of the whole part removed
    // (-0122.50 to -122.50, +010 to +10, 00.5 to 0.5). Trailing zeros and a plus sign stay.
    EXPECT_EQ(sent().back(),
              "overlayChart(\"" + urlOf("zeros.jpg") + "\", -122.50, +10, 0.5, -0.25)");
}

// The demo chart drawn at build time is a valid terminal area chart whose
// edges are the grid drawn on it.
TEST_F(ChartOverlayTest, DemoChartLoads) {
    // VTL_APP_DIR must expand to a string literal, since it is pasted both into this path and into
    // the expected address.
    const QString image = QStringLiteral(VTL_APP_DIR "/charts_skyplot/Puget Sound/Seattle TAC.jpg");
    EXPECT_EQ(LoadChartOverlay(image, mapProgram(false)), ChartOverlayResult::Shown);
    // The folder path from VTL_APP_DIR is expected unencoded in the address, so the case holds
    // only while that path needs no encoding.
    EXPECT_EQ(sent(),
              (Sent{"map.setZoom(11)", "clearChart()",
                    "map.panTo(new google.maps.LatLng(47.5499992370605, -122.300003051758))",
                    "overlayChart(\"file://localhost" VTL_APP_DIR
                    "/charts_skyplot/Puget%20Sound/Seattle%20TAC.jpg\", -122.8, -121.9, 48.0, "
                    "47.2)"}));
}

// ---- failures: nothing reaches the page, the zoom stays ---------------------

struct FailureCase {
    const char* name;
    bool imageExists;
    std::optional<QByteArray> calibration; // nullopt: no calibration file
    ChartOverlayResult result;
    const char* notice;
};

class ChartOverlayFailure : public ChartOverlayTest,
                            public testing::WithParamInterface<FailureCase> {};

TEST_P(ChartOverlayFailure, SendsNothingAndNamesTheNotice) {
    const FailureCase& c = GetParam();
    // makeChart always writes the image; the missing-image case removes it afterwards so that only
    // the calibration is present.
    QString image = makeChart(QStringLiteral("Charts/chart.jpg"), c.calibration);
    if (!c.imageExists) {
        QFile::remove(image);
    }
    const ChartOverlayResult result = LoadChartOverlay(image, mapProgram(false));
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(chartOverlayNotice(result).toStdString(), c.notice);
    // A failure must leave the page untouched, with no clearChart and no zoom script, so the
    // previous chart and zoom remain.
    EXPECT_EQ(sent(), Sent{});
}

const char* const kInvalid = "Chart calibration is not valid!";
const char* const kMissing = "No calibration file found!";

// A missing image wins over its calibration. A calibration without all four edges counts as
// missing. An edge that is empty, uses a comma, carries extra text, uses an exponent or is a word
// is invalid. So are a latitude beyond 90, a western edge of -400, south above north, and west
// lying east of east.
INSTANTIATE_TEST_SUITE_P(
    Cases, ChartOverlayFailure,
    testing::Values(FailureCase{"missingImage", false, test::kSeattleCalibration,
                                ChartOverlayResult::ChartMissing, "Unable to locate chart!"},
                    FailureCase{"missingCalibration", true, std::nullopt,
                                ChartOverlayResult::CalibrationMissing, kMissing},
                    // What a batch custom zoom once wrote for a chart without a calibration.
                    FailureCase{"onlyACustomZoom", true, "[ChartMetaData]\r\ncustomzoom=12\r\n",
                                ChartOverlayResult::CalibrationMissing, kMissing},
                    FailureCase{"noYMin", true, seattleWith("ymin", ""),
                                ChartOverlayResult::CalibrationMissing, kMissing},
                    FailureCase{"emptyXMin", true, seattleWith("xmin", "xmin="),
                                ChartOverlayResult::CalibrationInvalid, kInvalid},
                    FailureCase{"commaInXMax", true, seattleWith("xmax", "xmax=-120,9"),
                                ChartOverlayResult::CalibrationInvalid, kInvalid},
                    FailureCase{"codeInYMax", true,
                                seattleWith("ymax", "ymax=48.9); document.title = (\"owned\""),
                                ChartOverlayResult::CalibrationInvalid, kInvalid},
                    FailureCase{"exponentInYMin", true, seattleWith("ymin", "ymin=4.61e1"),
                                ChartOverlayResult::CalibrationInvalid, kInvalid},
                    FailureCase{"wordForYMin", true, seattleWith("ymin", "ymin=Infinity"),
                                ChartOverlayResult::CalibrationInvalid, kInvalid},
                    // Numbers the page would silently drop or draw somewhere else.
                    FailureCase{"northBeyondThePole", true, seattleWith("ymax", "ymax=95"),
                                ChartOverlayResult::CalibrationInvalid, kInvalid},
                    FailureCase{"westBeyondAWholeTurn", true, seattleWith("xmin", "xmin=-400"),
                                ChartOverlayResult::CalibrationInvalid, kInvalid},
                    FailureCase{"southAboveNorth", true, seattleWith("ymin", "ymin=49"),
                                ChartOverlayResult::CalibrationInvalid, kInvalid},
                    FailureCase{"eastAndWestSwapped", true, seattleWith("xmax", "xmax=-124"),
                                ChartOverlayResult::CalibrationInvalid, kInvalid}),
    [](const testing::TestParamInfo<FailureCase>& info) { return std::string(info.param.name); });

// The page's own word decides: a refused overlay or a picture it cannot load
// is a failure, and the chart is taken off again.
TEST_F(ChartOverlayTest, ShownOnlyOnceThePageHasDrawnItAndLoadedItsPicture) {
    struct Case {
        const char* name;
        QVariant drawn;
        QList<QVariant> pictureAnswers; // the last one is repeated
        ChartOverlayResult result;
        bool clearedAgain;
    };
    const Case cases[] = {
        {"loaded", true, {QVariant(), QVariant(), true}, ChartOverlayResult::Shown, false},
        {"refused", false, {true}, ChartOverlayResult::NotDrawn, true},
        {"noAnswer", QVariant(), {true}, ChartOverlayResult::NotDrawn, true},
        {"pictureFailed", true, {QVariant(), false}, ChartOverlayResult::NotDrawn, true},
        {"pictureNeverLoads", true, {QVariant()}, ChartOverlayResult::NotDrawn, true},
    };
    const QString image = makeChart(QStringLiteral("chart.jpg"), test::kSeattleCalibration);
    for (const Case& c : cases) {
        // A fresh link for each case, so the recorded scripts and the pause count start from
        // nothing.
        m_page = test::RecordingPageLink();
        // drawAnswer answers the overlay script: true means drawn, while false or an empty
        // QVariant (no answer) means not drawn.
        m_page.drawAnswer = [&c](const QString&) { return c.drawn; };
        qsizetype asked = 0;
        // Each question about the picture gets the next listed answer, with the last one
        // repeating. An empty QVariant means not loaded yet, so the loaded case waits twice before
        // true.
        m_page.askAnswer = [&c, &asked](const QString&) {
            return c.pictureAnswers[std::min(asked++, c.pictureAnswers.size() - 1)];
        };
        EXPECT_EQ(LoadChartOverlay(image, mapProgram(true)), c.result) << c.name;
        // A failed draw ends with a second kClearChartScript, so no half-shown chart remains; a
        // shown chart's last script is the overlay call.
        EXPECT_EQ(m_page.scripts.back() == kClearChartScript, c.clearedAgain) << c.name;
        EXPECT_EQ(chartOverlayNotice(c.result) == kChartNotDrawnNotice, c.clearedAgain) << c.name;
        // A picture that never loads is given up after the limit, not waited on forever.
        EXPECT_LE(m_page.paused, kChartPictureLimit) << c.name;
    }
}

TEST_F(ChartOverlayTest, AFolderIsNoChartOrCalibration) {
    // A folder named like an image is not a chart, and a folder where the .dat should be is not a
    // calibration; neither sends anything.
    QDir(m_dir.path()).mkpath(QStringLiteral("folder.jpg"));
    EXPECT_EQ(LoadChartOverlay(m_dir.filePath(QStringLiteral("folder.jpg")), mapProgram(false)),
              ChartOverlayResult::ChartMissing);
    const QString image = makeChart(QStringLiteral("chart.jpg"), std::nullopt);
    QDir(m_dir.path()).mkpath(QStringLiteral("chart.dat"));
    EXPECT_EQ(LoadChartOverlay(image, mapProgram(false)), ChartOverlayResult::CalibrationMissing);
    EXPECT_EQ(sent(), Sent{});
}

// ---- the pan call ----------------------------------------------------------

TEST(PanMapTo, FifteenDigitsOfTheWidenedFloats) {
    struct Case {
        float lat;
        float lon;
        const char* script;
    } const cases[] = {
        {47.5F, -122.075F, "map.panTo(new google.maps.LatLng(47.5, -122.074996948242))"},
        {0, 0, "map.panTo(new google.maps.LatLng(0, 0))"},
        {-33.9F, 151.18F, "map.panTo(new google.maps.LatLng(-33.9000015258789, 151.179992675781))"},
    };
    for (const auto& c : cases) {
        Sent sent;
        // Each float is widened to double and printed with 15 significant digits, so -33.9F shows
        // as -33.9000015258789, while values exact in binary, such as 47.5 and 0, stay short.
        PanMapTo(c.lat, c.lon,
                 [&sent](const QString& script) { sent.push_back(script.toStdString()); });
        EXPECT_EQ(sent, Sent{c.script});
    }
}

// ---- the chart library -----------------------------------------------------

class ChartFolderList : public testing::Test {
protected:
    // The trailing slash matches a root given with one; the failure cases also pass paths without
    // it.
    QString root() const { return m_dir.path() + QStringLiteral("/"); }

    void makeFolder(const QString& name) const { ASSERT_TRUE(QDir(m_dir.path()).mkpath(name)); }

    void makeFile(const QString& name) const {
        QFile file(m_dir.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }

    QTemporaryDir m_dir;
};

TEST_F(ChartFolderList, SubFoldersOnlyWithoutHiddenOnes) {
    makeFolder(QStringLiteral("US West"));
    makeFolder(QStringLiteral("Alaska"));
    makeFolder(QStringLiteral("bahamas"));
    makeFolder(QStringLiteral(".thumbnails"));
    makeFolder(QStringLiteral("Alaska/Anchorage"));
    makeFile(QStringLiteral("readme.txt"));
    makeFile(QStringLiteral("Loose Chart.jpg"));
    // Only direct sub-folders are listed, leaving out hidden ones, nested ones and files. They are
    // sorted without regard to case: Alaska, bahamas, US West.
    EXPECT_EQ(FillChartFolderList(root()),
              (QStringList{QStringLiteral("Alaska"), QStringLiteral("bahamas"),
                           QStringLiteral("US West")}));
}

TEST_F(ChartFolderList, LinkedFoldersAreFoldersBrokenLinksAreNot) {
    makeFolder(QStringLiteral("Elsewhere/Pacific"));
    // QFile::link takes the existing target first and the new link's name second.
    ASSERT_TRUE(QFile::link(m_dir.filePath(QStringLiteral("Elsewhere/Pacific")),
                            m_dir.filePath(QStringLiteral("Pacific"))));
    ASSERT_TRUE(QFile::link(m_dir.filePath(QStringLiteral("gone")),
                            m_dir.filePath(QStringLiteral("Gone"))));
    // The link to a folder is listed under its own name, the real folder behind it also appears,
    // and the broken link is left out.
    EXPECT_EQ(FillChartFolderList(root()),
              (QStringList{QStringLiteral("Elsewhere"), QStringLiteral("Pacific")}));
}

TEST_F(ChartFolderList, NoRootNoFolders) {
    // A missing root, a file given as root, an empty root folder and an empty path all give an
    // empty list.
    EXPECT_EQ(FillChartFolderList(m_dir.filePath(QStringLiteral("missing/"))), QStringList{});
    makeFile(QStringLiteral("file"));
    EXPECT_EQ(FillChartFolderList(m_dir.filePath(QStringLiteral("file"))), QStringList{});
    EXPECT_EQ(FillChartFolderList(root()), QStringList{});
    EXPECT_EQ(FillChartFolderList(QString()), QStringList{});
}

} // namespace
} // namespace vtl
