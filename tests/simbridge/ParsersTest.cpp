// The parsers take bytes from the network as they come: every case here is a
// datagram that X-Plane or FlightGear could send, or that a stranger, a cut
// or a wrong setting could make of one.

#include "FakeXPlane.h"
#include "simbridge/FlightGearProtocol.h"
#include "simbridge/NumberText.h"
#include "simbridge/XPlaneProtocol.h"

#include <QtEndian>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <optional>
#include <string>

using namespace vtl::simbridge;
using vtl::test::FakeXPlane;

namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

QByteArray bytes(std::string_view text) {
    return QByteArray(text.data(), qsizetype(text.size()));
}

} // namespace

// --- X-Plane ----------------------------------------------------------------

TEST(RrefRequest, FollowsThePublishedLayout) {
    const auto request = xplane::rrefRequest(10, 2, "sim/flightmodel/position/true_psi");
    ASSERT_TRUE(request);
    // Built by hand from the description: "RREF\0", freq, index, 400 bytes of path.
    QByteArray expected("RREF", 4);
    expected.append('\0');
    expected.append("\x0a\x00\x00\x00", 4);
    expected.append("\x02\x00\x00\x00", 4);
    QByteArray path("sim/flightmodel/position/true_psi");
    path.append(QByteArray(400 - path.size(), '\0'));
    expected.append(path);
    ASSERT_EQ(expected.size(), 413);
    EXPECT_EQ(*request, expected);

    // Ending a subscription is the same request at frequency 0.
    const auto end = xplane::rrefRequest(0, 2, "sim/flightmodel/position/true_psi");
    ASSERT_TRUE(end);
    EXPECT_EQ(qFromLittleEndian<qint32>(end->constData() + 5), 0);
}

TEST(RrefRequest, RefusesWhatCannotBeSent) {
    EXPECT_TRUE(xplane::rrefRequest(1, 0, std::string(399, 'a')));
    // The path needs its terminating zero inside the 400 bytes.
    EXPECT_FALSE(xplane::rrefRequest(1, 0, std::string(400, 'a')));
    EXPECT_FALSE(xplane::rrefRequest(1, 0, std::string_view("a\0b", 3)));
    EXPECT_FALSE(xplane::rrefRequest(-1, 0, "sim/flightmodel/position/latitude"));
}

TEST(RrefAnswer, GivesEveryPairInOrder) {
    const auto values =
        xplane::parseRref(FakeXPlane::answerBytes({{0, 47.5F}, {1, -122.25F}, {2, 359.5F}}));
    ASSERT_TRUE(values);
    ASSERT_EQ(values->size(), 3U);
    EXPECT_EQ((*values)[0].index, 0);
    EXPECT_EQ((*values)[0].value, 47.5F);
    EXPECT_EQ((*values)[1].index, 1);
    EXPECT_EQ((*values)[1].value, -122.25F);
    EXPECT_EQ((*values)[2].index, 2);
    EXPECT_EQ((*values)[2].value, 359.5F);
}

TEST(RrefAnswer, DropsWhatIsNotAnAnswer) {
    const QByteArray good = FakeXPlane::answerBytes({{0, 47.5F}, {1, -122.25F}});
    const struct {
        const char* name;
        QByteArray datagram;
        Rejection why;
    } cases[] = {
        {"empty", QByteArray(), Rejection::Short},
        {"header cut short", bytes("RRE"), Rejection::Short},
        {"header alone", bytes("RREF,"), Rejection::Short},
        {"request echoed", bytes(std::string_view("RREF\0", 5)) + good.mid(5),
         Rejection::Malformed},
        {"another message", bytes("DATA*") + good.mid(5), Rejection::Malformed},
        {"lower case", bytes("rref,") + good.mid(5), Rejection::Malformed},
        {"pair cut short", good.chopped(1), Rejection::Malformed},
        {"half a pair", good.left(9), Rejection::Malformed},
        {"trailing byte", good + 'x', Rejection::Malformed},
        {"oversized", bytes("RREF,") + QByteArray(8 * 65, '\0'), Rejection::Oversized},
        {"huge", QByteArray(65507, 'R'), Rejection::Oversized},
    };
    for (const auto& c : cases) {
        const auto values = xplane::parseRref(c.datagram);
        ASSERT_FALSE(values) << c.name;
        EXPECT_EQ(values.rejection(), c.why) << c.name;
    }
    // The largest answer still taken.
    EXPECT_TRUE(xplane::parseRref(bytes("RREF,") + QByteArray(8 * 64, '\0')));
}

TEST(RrefTracker, JoinsValuesAcrossAnswersAndRefusesBadOnes) {
    xplane::RrefPositionTracker tracker;
    EXPECT_FALSE(tracker.take({{0, 47.5F}, {1, -122.25F}}));
    EXPECT_FALSE(tracker.position()) << "no heading yet";
    EXPECT_FALSE(tracker.take({{2, 90.0F}}));
    ASSERT_TRUE(tracker.position());
    EXPECT_EQ(*tracker.position(), (Position{47.5, -122.25, 90.0}));

    const struct {
        const char* name;
        xplane::RrefValues values;
        Rejection why;
    } cases[] = {
        {"NaN latitude", {{0, kNaN}, {1, 10.0F}}, Rejection::BadValue},
        {"infinite longitude", {{1, -kInf}}, Rejection::BadValue},
        {"infinite heading", {{2, kInf}}, Rejection::BadValue},
        {"latitude beyond 90", {{0, 90.5F}}, Rejection::BadValue},
        {"longitude beyond -180", {{1, -180.5F}}, Rejection::BadValue},
        {"none of ours", {{7, 1.0F}, {-1, 2.0F}}, Rejection::Malformed},
        {"one bad among good", {{0, 48.0F}, {1, 200.0F}, {2, 10.0F}}, Rejection::BadValue},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(tracker.take(c.values), c.why) << c.name;
        // A refused datagram changes nothing, not even its good values.
        EXPECT_EQ(*tracker.position(), (Position{47.5, -122.25, 90.0})) << c.name;
    }

    // Indices of others are skipped; headings come into 0..360.
    EXPECT_FALSE(tracker.take({{9, 5.0F}, {2, -90.0F}, {0, 90.0F}}));
    EXPECT_EQ(*tracker.position(), (Position{90.0, -122.25, 270.0}));
    tracker.reset();
    EXPECT_FALSE(tracker.position());
}

// --- FlightGear -------------------------------------------------------------

TEST(FlightGearLine, ReadsThreeNumbers) {
    const struct {
        const char* line;
        Position expected;
    } cases[] = {
        {"47.44900000,-122.30900000,123.45\n", {47.449, -122.309, 123.45}},
        {"47.449,-122.309,123.45\r\n", {47.449, -122.309, 123.45}},
        {" 47.449 , -122.309 ,\t123.45\n", {47.449, -122.309, 123.45}},
        {"+47.449,-122.309,+1.5e2\n", {47.449, -122.309, 150}},
        {"-90,180,0\n", {-90, 180, 0}},
        {"0,0,-10\n", {0, 0, 350}},
        {"0,0,360\n", {0, 0, 0}},
        {"0,0,725\n", {0, 0, 5}},
    };
    for (const auto& c : cases) {
        const auto position = flightgear::parseFlightGearLine(QByteArrayView(c.line));
        ASSERT_TRUE(position) << c.line;
        EXPECT_DOUBLE_EQ(position->lat, c.expected.lat) << c.line;
        EXPECT_DOUBLE_EQ(position->lon, c.expected.lon) << c.line;
        EXPECT_DOUBLE_EQ(position->heading, c.expected.heading) << c.line;
    }
}

TEST(FlightGearLine, DropsWhatIsNotALine) {
    const struct {
        const char* name;
        QByteArray datagram;
        Rejection why;
    } cases[] = {
        {"empty", QByteArray(), Rejection::Short},
        {"no newline (cut short)", bytes("47.4,-122.3,90"), Rejection::Malformed},
        {"newline alone", bytes("\n"), Rejection::Malformed},
        {"two fields", bytes("47.4,-122.3\n"), Rejection::Malformed},
        {"four fields", bytes("47.4,-122.3,90,1000\n"), Rejection::Malformed},
        {"empty field", bytes("47.4,,90\n"), Rejection::Malformed},
        {"trailing comma", bytes("47.4,-122.3,90,\n"), Rejection::Malformed},
        {"decimal commas of a German locale", bytes("47,4,-122,3,90,0\n"), Rejection::Malformed},
        {"semicolons", bytes("47.4;-122.3;90\n"), Rejection::Malformed},
        {"blank separated", bytes("47.4 -122.3 90\n"), Rejection::Malformed},
        {"words", bytes("lat,lon,hdg\n"), Rejection::Malformed},
        {"trailing garbage", bytes("47.4,-122.3,90xyz\n"), Rejection::Malformed},
        {"two lines", bytes("47.4,-122.3,90\n47.5,-122.3,90\n"), Rejection::Malformed},
        {"zero byte", bytes(std::string_view("47.4,-122.3,9\0\n", 15)), Rejection::Malformed},
        {"hexadecimal", bytes("0x2f,-122.3,90\n"), Rejection::Malformed},
        {"double sign", bytes("+-47.4,-122.3,90\n"), Rejection::Malformed},
        {"nan", bytes("nan,-122.3,90\n"), Rejection::BadValue},
        {"inf", bytes("47.4,inf,90\n"), Rejection::BadValue},
        {"-infinity heading", bytes("47.4,-122.3,-infinity\n"), Rejection::BadValue},
        {"beyond a double", bytes("1e999,-122.3,90\n"), Rejection::BadValue},
        {"latitude beyond 90", bytes("90.0001,-122.3,90\n"), Rejection::BadValue},
        {"longitude beyond 180", bytes("47.4,-180.5,90\n"), Rejection::BadValue},
        {"oversized", QByteArray(300, ' ') + bytes("47.4,-122.3,90\n"), Rejection::Oversized},
    };
    for (const auto& c : cases) {
        const auto position = flightgear::parseFlightGearLine(c.datagram);
        ASSERT_FALSE(position) << c.name;
        EXPECT_EQ(position.rejection(), c.why) << c.name;
    }
}

TEST(FlightGearLine, TheOptionNamesTheProtocolFileAndPort) {
    EXPECT_EQ(flightgear::fgfsOption(5500),
              QStringLiteral("--generic=socket,out,10,127.0.0.1,5500,udp,vantrelle"));
}

TEST(NumberText, TakesTheCLocaleFormOnly) {
    EXPECT_EQ(*parseNumber("  -12.5\t"), -12.5);
    EXPECT_EQ(*parseNumber("1e3"), 1000);
    EXPECT_EQ(parseNumber("1,5").rejection(), Rejection::Malformed);
    EXPECT_EQ(parseNumber("").rejection(), Rejection::Malformed);
    EXPECT_EQ(parseNumber("+").rejection(), Rejection::Malformed);
    EXPECT_EQ(parseNumber("NaN").rejection(), Rejection::BadValue);
}
