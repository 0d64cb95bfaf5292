/*
 * Checks track files. parseTrack turns text into either a Track or a TrackError that carries a
 * line number and a message. Track::positionAt interpolates between points by time, with or
 * without looping. trackOf wraps parsing for tests that expect success. The last test loads the
 * demo track shipped in the source tree.
 */
#include "simbridge/Track.h"

#include <QFile>
#include <gtest/gtest.h>
#include <variant>

using namespace vtl::simbridge;

namespace {

// ADD_FAILURE marks the test as failed without returning from it. trackOf therefore returns a
// one-point track, so the caller can go on calling points() and positionAt on something valid.
Track trackOf(const char* text) {
    auto parsed = parseTrack(QByteArrayView(text));
    if (const auto* error = std::get_if<TrackError>(&parsed)) {
        ADD_FAILURE() << "line " << error->line << ": " << error->message.toStdString();
        return Track(std::vector<TrackPoint>{TrackPoint{}});
    }
    return std::get<Track>(std::move(parsed));
}

} // namespace

// Accepted forms include whole-line and trailing # comments, blank lines, CRLF endings, leading
// blanks, and fields split by spaces, tabs or commas with blanks around them. Each line holds four
// fields: seconds, lat, lon, heading. The last line needs no newline. durationSeconds is the last
// time minus the first, here 20 - 0.
TEST(TrackFile, ReadsBlankOrCommaSeparatedLinesWithComments) {
    const Track track = trackOf("# a comment line\n"
                                "\n"
                                "0 47.0 -122.0 0   # trailing comment\r\n"
                                "  10,\t47.5, -122.0 ,90\n"
                                "20\t48.0\t-122.0\t180");
    ASSERT_EQ(track.points().size(), 3U);
    EXPECT_EQ(track.points()[1].seconds, 10);
    EXPECT_EQ(track.points()[1].position, (Position{47.5, -122.0, 90}));
    EXPECT_EQ(track.points()[2].position, (Position{48.0, -122.0, 180}));
    EXPECT_EQ(track.durationSeconds(), 20);
}

TEST(TrackFile, NamesTheLineThatWillNotDo) {
    const struct {
        const char* text;
        int line;
        const char* says;
    } cases[] = {
        {"", 0, "no track points"},
        {"# only comments\n\n", 0, "no track points"},
        {"0 47 -122\n", 1, "four numbers"},
        {"0 47 -122 0 5\n", 1, "four numbers"},
        {"0 47 -122 0\n1,47,,0\n", 2, "not a number"},
        {"0 47 -122 0\n1 47,5 -122 0\n", 2, "four numbers"},
        {"0 47 -122 0\n5 47 -122 zero\n", 2, "not a number"},
        {"0 nan -122 0\n", 1, "not a number"},
        {"0 91 -122 0\n", 1, "out of range"},
        {"0 47 -181 0\n", 1, "out of range"},
        {"5 47 -122 0\n4 47 -122 0\n", 2, "time goes back"},
    };
    for (const auto& c : cases) {
        const auto parsed = parseTrack(QByteArrayView(c.text));
        const auto* error = std::get_if<TrackError>(&parsed);
        ASSERT_TRUE(error) << c.text;
        EXPECT_EQ(error->line, c.line) << c.text;
        EXPECT_TRUE(error->message.contains(QLatin1String(c.says)))
            << c.text << " -> " << error->message.toStdString();
    }
}

TEST(TrackFile, RefusesAFileTooLargeToBeATrack) {
    // The input is one byte more than kMaxTrackBytes.
    const QByteArray huge(kMaxTrackBytes + 1, '#');
    const auto parsed = parseTrack(huge);
    ASSERT_TRUE(std::holds_alternative<TrackError>(parsed));
}

TEST(TrackReplay, InterpolatesAlongTheShorterWay) {
    // Between (0 s, 179, 350) and (10 s, -179, 10), both longitude and heading move 20 degrees the
    // short way. At 7.5 s longitude is 179 + 1.5 = 180.5, which wraps to -179.5, and heading is
    // 350 + 15 = 365, which wraps to 5. Two points share 10 s, and the later one is returned at
    // exactly 10. Before the start the first point holds, and after the end the last one holds.
    // With looping over the 30 s track, 35 s acts as 5 s and 60 s acts as 0 s.
    const Track track = trackOf("0 47 179 350\n"
                                "10 48 -179 10\n"
                                "10 50 -170 100\n" // a jump
                                "30 50 -150 100\n");
    const struct {
        double seconds;
        bool loop;
        Position expected;
    } cases[] = {
        {-5, false, {47, 179, 350}},
        {0, false, {47, 179, 350}},
        // Across the date line and through north, not the long way round.
        {5, false, {47.5, 180, 0}},
        {7.5, false, {47.75, -179.5, 5}},
        {10, false, {50, -170, 100}},
        {20, false, {50, -160, 100}},
        {30, false, {50, -150, 100}},
        {1000, false, {50, -150, 100}},
        {35, true, {47.5, 180, 0}},
        {60, true, {47, 179, 350}},
    };
    for (const auto& c : cases) {
        const Position p = track.positionAt(c.seconds, c.loop);
        EXPECT_NEAR(p.lat, c.expected.lat, 1e-9) << c.seconds;
        // std::remainder compares modulo 360, so 180 and -180 count as equal. The bounds that
        // follow still require longitude in [-180, 180] and heading in [0, 360).
        EXPECT_NEAR(std::remainder(p.lon - c.expected.lon, 360.0), 0, 1e-9) << c.seconds;
        EXPECT_GE(p.lon, -180) << c.seconds;
        EXPECT_LE(p.lon, 180) << c.seconds;
        EXPECT_NEAR(std::remainder(p.heading - c.expected.heading, 360.0), 0, 1e-9) << c.seconds;
        EXPECT_GE(p.heading, 0) << c.seconds;
        EXPECT_LT(p.heading, 360) << c.seconds;
    }
}

TEST(TrackReplay, ASinglePointHoldsStill) {
    // A single point gives a duration of 0 and is returned at any time, looping or not. Its own
    // time of 12 plays no part.
    const Track track = trackOf("12 47 -122 45\n");
    EXPECT_EQ(track.durationSeconds(), 0);
    EXPECT_EQ(track.positionAt(100, true), (Position{47, -122, 45}));
}

// The demo's track must load, stay near Seattle and end where it starts, so
// that a loop shows no jump.
TEST(TrackReplay, TheDemoTrackCirclesSeattle) {
    // VTL_SOURCE_DIR is a compile-time macro, so the test reads the file from the source tree, not
    // from the build directory.
    QFile file(QStringLiteral(VTL_SOURCE_DIR "/resources/demo/tracks/seattle-circuit.txt"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    auto parsed = parseTrack(text);
    ASSERT_TRUE(std::holds_alternative<Track>(parsed));
    const Track& track = std::get<Track>(parsed);
    EXPECT_GT(track.durationSeconds(), 60);
    for (const TrackPoint& point : track.points()) {
        EXPECT_NEAR(point.position.lat, 47.45, 0.3);
        EXPECT_NEAR(point.position.lon, -122.35, 0.3);
    }
    const Position first = track.points().front().position;
    const Position last = track.points().back().position;
    // First and last points agree to within 1e-6 degrees, so looping from the end back to the
    // start moves the aircraft by nothing visible.
    EXPECT_NEAR(first.lat, last.lat, 1e-6);
    EXPECT_NEAR(first.lon, last.lon, 1e-6);
}
