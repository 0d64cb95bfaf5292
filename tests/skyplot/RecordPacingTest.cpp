// Which position reports change the map: a whole pixel of the page's own
// projection at the zoom shown, another picture, another zoom.

#include "skyplot/RecordPacing.h"

#include <gtest/gtest.h>
#include <limits>
#include <vector>

namespace vtl::skyplot {
namespace {

struct Report {
    double lat;
    double lon;
    int picture;
    int zoom;
    bool changesMap;
};

struct PacingCase {
    const char* name;
    std::vector<Report> reports; // in turn, from a fresh start
};

// At zoom 10 the world is 262,144 pixels wide: a pixel is 0.001373 degrees of
// longitude. kLon lies in the middle of pixel 45,000, so it rounds to another
// pixel only half a pixel away.
constexpr double kLon = 45000.0 * 360.0 / 262144.0 - 180.0;
constexpr double kPixel = 360.0 / 262144.0;

const PacingCase kCases[] = {
    {"firstReportShows", {{47.5, kLon, 90, 10, true}}},
    {"sameReportAgainDoesNot", {{47.5, kLon, 90, 10, true}, {47.5, kLon, 90, 10, false}}},
    {"aTenthOfAPixelDoesNot",
     {{47.5, kLon, 90, 10, true}, {47.5, kLon + 0.1 * kPixel, 90, 10, false}}},
    {"aPixelEastShows", {{47.5, kLon, 90, 10, true}, {47.5, kLon + 1.2 * kPixel, 90, 10, true}}},
    {"aPixelNorthShows", {{47.5, kLon, 0, 10, true}, {47.5 + 1.2 * kPixel, kLon, 0, 10, true}}},
    // Small steps add up: the pixel is counted from the last report shown.
    {"smallStepsAddUpToAPixel",
     {{47.5, kLon, 90, 10, true},
      {47.5, kLon + 0.2 * kPixel, 90, 10, false},
      {47.5, kLon + 0.4 * kPixel, 90, 10, false},
      {47.5, kLon + 0.6 * kPixel, 90, 10, true},
      {47.5, kLon + 0.8 * kPixel, 90, 10, false}}},
    {"anotherPictureShows", {{47.5, kLon, 90, 10, true}, {47.5, kLon, 100, 10, true}}},
    {"anotherZoomShows", {{47.5, kLon, 90, 10, true}, {47.5, kLon, 90, 11, true}}},
    // At zoom 18 a tenth of a pixel at zoom 10 is 25 pixels.
    {"theSameStepAtAHighZoomShows",
     {{47.5, kLon, 90, 18, true}, {47.5, kLon + 0.1 * kPixel, 90, 18, true}}},
    // The page stops the map at 85.05 degrees: further north is the same pixel.
    {"beyondTheMapsEdgeIsItsEdge", {{86.0, 10.0, 0, 10, true}, {88.0, 10.0, 0, 10, false}}},
    {"aNumberTheMapRefusesAlwaysGoes",
     {{std::numeric_limits<double>::quiet_NaN(), 10.0, 0, 10, true},
      {std::numeric_limits<double>::quiet_NaN(), 10.0, 0, 10, true}}},
};

class RecordPacingCases : public testing::TestWithParam<PacingCase> {};

TEST_P(RecordPacingCases, ReportsChangeTheMapOnlyByAWholePixelOrAnotherPicture) {
    RecordPacing pacing;
    const PacingCase& c = GetParam();
    for (std::size_t i = 0; i < c.reports.size(); ++i) {
        const Report& r = c.reports[i];
        EXPECT_EQ(pacing.changesMap(r.lat, r.lon, r.picture, r.zoom), r.changesMap)
            << "report " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Reports, RecordPacingCases, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<PacingCase>& info) {
                             return info.param.name;
                         });

TEST(RecordPacing, AfterAResetTheNextReportShows) {
    RecordPacing pacing;
    EXPECT_TRUE(pacing.changesMap(47.5, -122.3, 90, 10));
    pacing.reset();
    EXPECT_TRUE(pacing.changesMap(47.5, -122.3, 90, 10));
    EXPECT_FALSE(pacing.changesMap(47.5, -122.3, 90, 10));
}

} // namespace
} // namespace vtl::skyplot
