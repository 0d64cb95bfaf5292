// What position reports change on the map: a whole pixel's move in the page's
// own projection at the zoom shown, or another zoom, moves it; another picture
// alone only turns it.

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
    MapChange change;
};

struct PacingCase {
    const char* name;
    std::vector<Report> reports; // in turn, from a fresh start
};

// At zoom 10 the world is 262,144 pixels wide: a pixel is 0.001373 degrees of
// longitude, and at 47.5 degrees north about 0.000928 degrees of latitude
// (Mercator stretches north-south by the secant of the latitude). kLon lies in
// the middle of pixel 45,000: a step of half a pixel lands on another pixel,
// which is not yet a pixel's move.
constexpr double kLon = 45000.0 * 360.0 / 262144.0 - 180.0;
constexpr double kPixel = 360.0 / 262144.0;
constexpr double kLatPixel = kPixel * 0.675590207615660; // cos(47.5 degrees)
constexpr MapChange kNothing = MapChange::Nothing;
constexpr MapChange kPicture = MapChange::Picture;
constexpr MapChange kPlace = MapChange::Place;

const PacingCase kCases[] = {
    {"firstReportShows", {{47.5, kLon, 90, 10, kPlace}}},
    {"sameReportAgainDoesNot", {{47.5, kLon, 90, 10, kPlace}, {47.5, kLon, 90, 10, kNothing}}},
    {"aTenthOfAPixelDoesNot",
     {{47.5, kLon, 90, 10, kPlace}, {47.5, kLon + 0.1 * kPixel, 90, 10, kNothing}}},
    {"aPixelEastShows",
     {{47.5, kLon, 90, 10, kPlace}, {47.5, kLon + 1.2 * kPixel, 90, 10, kPlace}}},
    {"aPixelNorthShows", {{47.5, kLon, 0, 10, kPlace}, {47.5 + 1.2 * kPixel, kLon, 0, 10, kPlace}}},
    // Small steps add up: the pixel is counted from the last report shown.
    {"smallStepsAddUpToAPixel",
     {{47.5, kLon, 90, 10, kPlace},
      {47.5, kLon + 0.2 * kPixel, 90, 10, kNothing},
      {47.5, kLon + 0.6 * kPixel, 90, 10, kNothing},
      {47.5, kLon + 1.05 * kPixel, 90, 10, kPlace},
      {47.5, kLon + 1.8 * kPixel, 90, 10, kNothing},
      {47.5, kLon + 2.1 * kPixel, 90, 10, kPlace}}},
    // Flying north-east, a pixel is counted along the path, not in each
    // direction apart: 0.6 of a pixel each way is 0.85 along it.
    {"anObliqueMoveCountsAlongThePath",
     {{47.5, kLon, 45, 10, kPlace},
      {47.5 + 0.6 * kLatPixel, kLon + 0.6 * kPixel, 45, 10, kNothing},
      {47.5 + 0.75 * kLatPixel, kLon + 0.75 * kPixel, 45, 10, kPlace}}},
    // Another picture on the same pixel is a change of its own, which may wait
    // for the next move; with a move it is that move.
    {"anotherPictureOnTheSamePixel",
     {{47.5, kLon, 90, 10, kPlace},
      {47.5, kLon, 100, 10, kPicture},
      {47.5, kLon, 100, 10, kNothing}}},
    {"anotherPictureWithAMove",
     {{47.5, kLon, 90, 10, kPlace}, {47.5, kLon + 1.2 * kPixel, 100, 10, kPlace}}},
    {"theMoveAfterAPictureStillShows",
     {{47.5, kLon, 90, 10, kPlace},
      {47.5, kLon + 0.2 * kPixel, 100, 10, kPicture},
      {47.5, kLon + 1.1 * kPixel, 100, 10, kPlace}}},
    {"anotherZoomShows", {{47.5, kLon, 90, 10, kPlace}, {47.5, kLon, 90, 11, kPlace}}},
    // At zoom 18 a tenth of a pixel at zoom 10 is 25 pixels.
    {"theSameStepAtAHighZoomShows",
     {{47.5, kLon, 90, 18, kPlace}, {47.5, kLon + 0.1 * kPixel, 90, 18, kPlace}}},
    // The page stops the map at 85.05 degrees: further north is the same pixel.
    {"beyondTheMapsEdgeIsItsEdge", {{86.0, 10.0, 0, 10, kPlace}, {88.0, 10.0, 0, 10, kNothing}}},
    {"aNumberTheMapRefusesAlwaysGoes",
     {{std::numeric_limits<double>::quiet_NaN(), 10.0, 0, 10, kPlace},
      {std::numeric_limits<double>::quiet_NaN(), 10.0, 0, 10, kPlace}}},
};

class RecordPacingCases : public testing::TestWithParam<PacingCase> {};

TEST_P(RecordPacingCases, ReportsChangeTheMapOnlyByAWholePixelOrAnotherPicture) {
    RecordPacing pacing;
    const PacingCase& c = GetParam();
    for (std::size_t i = 0; i < c.reports.size(); ++i) {
        const Report& r = c.reports[i];
        EXPECT_EQ(pacing.changeOf(r.lat, r.lon, r.picture, r.zoom), r.change) << "report " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Reports, RecordPacingCases, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<PacingCase>& info) {
                             return info.param.name;
                         });

TEST(RecordPacing, AfterAResetTheNextReportShows) {
    RecordPacing pacing;
    EXPECT_EQ(pacing.changeOf(47.5, -122.3, 90, 10), kPlace);
    pacing.reset();
    EXPECT_EQ(pacing.changeOf(47.5, -122.3, 90, 10), kPlace);
    EXPECT_EQ(pacing.changeOf(47.5, -122.3, 90, 10), kNothing);
}

} // namespace
} // namespace vtl::skyplot
