/*
 * Tests for the flight-plan reader. readFlightPlan loads a file and picks the classic layout, or
 * the layout whose second line reads "1100 Version". It returns a PlanReadResult that holds either
 * a plan of waypoints or an error with a PlanFault kind and a cause naming the file and line. The
 * fixture writes each case's bytes into a temporary directory and reads them back by path, so
 * every case goes through the file path the programs use. Case tables cover where lists end, line
 * breaks, field splitting, parsePlanNumber's plain decimals, and failures for damaged, oversized
 * or unopenable files, while random bytes and the demo plans check that any input gives an
 * in-range plan or a cause with a line.
 */
#include "shared/FmsPlan.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <clocale>
#include <cmath>
#include <gtest/gtest.h>
#include <random>

using namespace vtl;

namespace {

const QByteArray kHeader = "I\r\n3 version\r\n1\r\n5\r\n";

// Builds count type-11 rows named WP1, WP2, and so on, each with latitude "47." plus its index.
// For example, i = 3 gives "11 WP3 0.000000 47.3 -122.5", and i = 101 gives latitude 47.101, so
// every generated row stays on the globe.
QByteArray waypointLines(int count) {
    QByteArray lines;
    for (int i = 1; i <= count; ++i) {
        lines += "11 WP" + QByteArray::number(i) + " 0.000000 47." + QByteArray::number(i) +
                 " -122.5\r\n";
    }
    return lines;
}

// Collects idents in plan order so a whole list can be compared in one assertion.
QStringList identsOf(const FlightPlan& plan) {
    QStringList idents;
    for (const TPlanWaypoint& waypoint : plan.waypoints) {
        idents.append(waypoint.Ident);
    }
    return idents;
}

// For failure messages: what the reader said.
std::string said(const PlanReadResult& result) {
    // error() is only reached when the result is not readable.
    return result.readable() ? "readable" : result.error().cause.toStdString();
}

// Each test gets a fresh m_dir, so file names such as plan.fms never collide between tests.
class PlanFileTest : public ::testing::Test {
protected:
    // Truncates on open, so writing the same name twice leaves only the later bytes. A failed open
    // is a non-fatal expectation and the path is still returned. The QFile closes at the end of
    // scope, which flushes the bytes before anything reads them. The default name plan.fms is why
    // the expected causes begin "plan.fms line".
    QString write(const QByteArray& bytes, const QString& name = QStringLiteral("plan.fms")) {
        QString path = m_dir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
        return path;
    }
    // As the programs read it: from a file.
    PlanReadResult read(const QByteArray& bytes) { return readFlightPlan(write(bytes)); }

    // Owns the directory for the fixture's lifetime; files written into it go away with it.
    QTemporaryDir m_dir;
};

} // namespace

TEST_F(PlanFileTest, ClassicListEndsAtTheEndLineBlankLineOrLine105) {
    struct Case {
        const char* what;
        QByteArray text;
        qsizetype count;
    } const cases[] = {
        {"empty file", "", 0},
        {"three lines", "I\r\n3 version\r\n1\r\n", 0},
        {"four lines", kHeader, 0},
        {"four lines without final break", "I\r\n3 version\r\n1\r\n5", 0},
        {"end line first", kHeader + "0 ---- 0 0.000000 0.000000\r\n" + waypointLines(2), 0},
        {"end line after two", kHeader + waypointLines(2) + "0 ---- 0 0.000000 0.000000\r\n", 2},
        {"01 ends the list",
         kHeader + waypointLines(2) + "01 KSEA 0 47 -122\r\n" + waypointLines(1), 2},
        {"a lone 0 ends the list", kHeader + waypointLines(1) + "0\r\n", 1},
        {"indented end line", kHeader + waypointLines(1) + "   0 ---- 0 0 0\r\n", 1},
        {"empty line", kHeader + waypointLines(1) + "\r\n" + waypointLines(3), 1},
        {"line of blanks", kHeader + waypointLines(1) + " \t \x01\r\n" + waypointLines(3), 1},
        {"no end line", kHeader + waypointLines(3), 3},
        {"no end line nor final break", kHeader + waypointLines(3).chopped(2), 3},
        {"indented waypoint", kHeader + "  1 KSEA 0 47.449 -122.309\r\n", 1},
        {"101 and an end line", kHeader + waypointLines(101) + "0 ---- 0 0 0\r\n", 101},
        {"102 lines", kHeader + waypointLines(102), 101},
        // Line 106 and on are never read, whatever they hold.
        {"130 lines", kHeader + waypointLines(101) + "1 KSEA 0 north west\r\n", 101},
    };
    for (const auto& c : cases) {
        const PlanReadResult result = read(c.text);
        // ASSERT stops at the first unreadable case, because plan() is only looked at on a
        // readable result.
        ASSERT_TRUE(result.readable()) << c.what << ": " << said(result);
        EXPECT_EQ(result.plan().format, PlanFormat::Classic) << c.what;
        EXPECT_EQ(result.plan().waypoints.size(), c.count) << c.what;
    }
}

// CR, LF and CRLF each end a line, and a file may mix them. The last line needs no break. In "LF
// CR" the LF and CR count as two breaks, and the empty line between them ends the classic list
// after A.
TEST_F(PlanFileTest, LinesEndAtCrLfOrCrLf) {
    struct Case {
        const char* what;
        QByteArray text;
        QStringList idents;
    } const cases[] = {
        {"LF", "I\n3 version\n1\n5\n1 A 0 1 2\n1 B 0 3 4\n0 -\n", {"A", "B"}},
        {"CR", "I\r3 version\r1\r5\r1 A 0 1 2\r1 B 0 3 4\r0 -\r", {"A", "B"}},
        {"mixed", "I\r\n3 version\n1\r5\r\n1 A 0 1 2\n1 B 0 3 4\r\n", {"A", "B"}},
        // LF then CR are two line ends around an empty line.
        {"LF CR", "I\r\n3 version\r\n1\r\n5\r\n1 A 0 1 2\n\r1 B 0 3 4\r\n", {"A"}},
        {"no final break", "I\r3 version\n1\r\n5\r\n1 A 0 1 2", {"A"}},
    };
    for (const auto& c : cases) {
        const PlanReadResult result = read(c.text);
        // All five texts must read. Their lists differ only by where the line breaks make rows and
        // blank lines.
        ASSERT_TRUE(result.readable()) << c.what << ": " << said(result);
        EXPECT_EQ(identsOf(result.plan()), c.idents) << c.what;
    }
}

// Both layouts split their rows the same way: at runs of spaces and tabs, after
// blanks and control characters are trimmed from the ends.
TEST_F(PlanFileTest, ClassicWaypointFieldsAreSplitAtRunsOfBlanks) {
    // Each case is one row placed alone after kHeader, with the ident and coordinates it must
    // give.
    struct Case {
        const char* line;
        const char* ident;
        float lat;
        float lon;
    } const cases[] = {
        {"1 KSEA 0.000000 47.449 -122.309", "KSEA", 47.449f, -122.309f},
        {"1 KSEA 0.000000 47.449 -122.309 extra fields 7", "KSEA", 47.449f, -122.309f},
        {"1  KSEA 0 47.4 -122.3", "KSEA", 47.4f, -122.3f},
        {"28 WP_Ridge  4900 40.686886 -75.930634", "WP_Ridge", 40.686886f, -75.930634f},
        {"1\tKSEA 0 47.4 -122.3", "KSEA", 47.4f, -122.3f},
        {"1 KSEA 0 \t 47.4\t\t-122.3", "KSEA", 47.4f, -122.3f},
        {" \t1 KSEA 0 47 -122 \t\x01", "KSEA", 47.0f, -122.0f},
        {"28 +13.691_+100.760 0.000000 13.691230 100.760811", "+13.691_+100.760", 13.691230f,
         100.760811f},
        {"3 SEA 0 -33.946110 151.177222", "SEA", -33.946110f, 151.177222f},
        // The edges of the globe are on it.
        {"1 EDGE 0 90 -180", "EDGE", 90.0f, -180.0f},
        {"1 EDGE 0 -90 180", "EDGE", -90.0f, 180.0f},
    };
    // Exact float equality holds because the reader and the literal both round the same decimal to
    // the nearest float. The PlanNumber tests below check that rounding.
    for (const auto& c : cases) {
        const PlanReadResult result = read(kHeader + c.line + "\r\n");
        ASSERT_TRUE(result.readable()) << c.line << ": " << said(result);
        // The trailing "\r\n" with no further row leaves exactly one waypoint.
        ASSERT_EQ(result.plan().waypoints.size(), 1) << c.line;
        const TPlanWaypoint& waypoint = result.plan().waypoints.front();
        EXPECT_EQ(waypoint.Ident, QString::fromUtf8(c.ident)) << c.line;
        EXPECT_EQ(waypoint.Lat, c.lat) << c.line;
        EXPECT_EQ(waypoint.Lon, c.lon) << c.line;
    }
}

// A damaged row makes the whole plan unreadable, and the cause says where and why.
TEST_F(PlanFileTest, DamagedClassicRowsAreUnreadableWithTheirCause) {
    struct Case {
        const char* line;
        PlanFault fault;
        const char* cause;
    } const cases[] = {
        {"1 KSEA 0 47.4", PlanFault::Damaged,
         "waypoint 2 has 4 fields; a waypoint row holds type, ident, altitude, latitude and "
         "longitude"},
        {"1 KSEA 0", PlanFault::Damaged,
         "waypoint 2 has 3 fields; a waypoint row holds type, ident, altitude, latitude and "
         "longitude"},
        {"1", PlanFault::Damaged,
         "waypoint 2 has 1 field; a waypoint row holds type, ident, altitude, latitude and "
         "longitude"},
        {"1 KSEA 0 47,449 -122,309", PlanFault::NotANumber, "latitude \"47,449\" is not a number"},
        {"1 KSEA 0 N47.449 W122.309", PlanFault::NotANumber,
         "latitude \"N47.449\" is not a number"},
        {"1 KSEA 0 47.4 -122.3x", PlanFault::NotANumber, "longitude \"-122.3x\" is not a number"},
        {"1 KSEA 0 north west", PlanFault::NotANumber, "latitude \"north\" is not a number"},
        {"1 KSEA 0 1e5 -122", PlanFault::NotANumber, "latitude \"1e5\" is not a number"},
        // Within the float range, beyond the globe's.
        {"28 WP_Ridge 0 4900 40.686886", PlanFault::OutOfRange, "latitude 4900 is out of range"},
        {"1 KSEA 0 -122.309 47.449", PlanFault::OutOfRange, "latitude -122.309 is out of range"},
        {"1 KSEA 0 90.0001 0", PlanFault::OutOfRange, "latitude 90.0001 is out of range"},
        {"1 KSEA 0 -90.0001 0", PlanFault::OutOfRange, "latitude -90.0001 is out of range"},
        {"1 KSEA 0 0 180.0001", PlanFault::OutOfRange, "longitude 180.0001 is out of range"},
        {"1 KSEA 0 0 -360", PlanFault::OutOfRange, "longitude -360 is out of range"},
        // Beyond the float range is no number at all; a long field is quoted in part.
        {"1 KSEA 0 47 1000000000000000000000000000000000000000", PlanFault::NotANumber,
         "longitude \"1000000000000000000000000000000000000000\" is not a number"},
        {"1 KSEA 0 northnorthnorthnorthnorthnorthnorthnorthnorth 0", PlanFault::NotANumber,
         "latitude \"northnorthnorthnorthnorthnorthnorthnorth\" is not a number"},
    };
    // The good row before the bad one shows that the error replaces the plan rather than cutting
    // it short. The end line after it shows the damage is caught before the list's end.
    for (const auto& c : cases) {
        const PlanReadResult result =
            read(kHeader + "1 KSEA 0 47.449 -122.309\r\n" + c.line + "\r\n0 ---- 0 0 0\r\n");
        ASSERT_FALSE(result.readable()) << c.line;
        EXPECT_EQ(result.error().fault, c.fault) << c.line;
        // The cause names the file by its name alone, followed by the line number.
        EXPECT_EQ(result.error().cause.toStdString(), std::string("plan.fms line 6: ") + c.cause)
            << c.line;
    }
}

// The ident keeps its bytes as text and is not treated as markup. Byte 0xC9, read as Windows-1252,
// becomes U+00C9.
TEST_F(PlanFileTest, ClassicIdentsStandAsWritten) {
    // Single-byte text: a Windows-1252 byte keeps its character.
    const PlanReadResult result =
        read(kHeader + "11 F\xC9LIX 0 46.1 6.2\r\n11 <b>&amp; 0 46.2 6.3\r\n");
    ASSERT_TRUE(result.readable()) << said(result);
    EXPECT_EQ(identsOf(result.plan()),
              (QStringList{QStringLiteral("F\u00C9LIX"), QStringLiteral("<b>&amp;")}));
}

// parsePlanNumber accepts only an optional sign, digits and at most one point, with at least one
// digit. Exponents, inf, nan, hex, commas, surrounding blanks and non-ASCII digits give nullopt. A
// value too small for a float rounds to 0, and the decimal form of the largest float is accepted
// exactly. Anything past that range is rejected rather than becoming infinity.
TEST(PlanNumber, PlainDecimalsRoundedToTheNearestFloat) {
    struct Case {
        const char* text;
        std::optional<float> value;
    } const cases[] = {
        {"47.449", 47.449f},
        {"-122.309", -122.309f},
        {"+3", 3.0f},
        {".5", 0.5f},
        {"7.", 7.0f},
        {"0", 0.0f},
        {"000047.4490", 47.449f},
        {"47.449000000000000000000000000001", 47.449f},
        {"0.00000000000000000000000000000000000000000000000000001", 0.0f},
        {"340282346638528859811704183484516925440", 3.4028234663852886e38f},
        {"", std::nullopt},
        {"-", std::nullopt},
        {"+", std::nullopt},
        {".", std::nullopt},
        {"-.", std::nullopt},
        {"1e5", std::nullopt},
        {"1E5", std::nullopt},
        {"inf", std::nullopt},
        {"-infinity", std::nullopt},
        {"nan", std::nullopt},
        {"0x10", std::nullopt},
        {"47,449", std::nullopt},
        {"1,000.5", std::nullopt},
        {" 47", std::nullopt},
        {"47 ", std::nullopt},
        {"1.2.3", std::nullopt},
        {"--1", std::nullopt},
        {"+-1", std::nullopt},
        {"1-", std::nullopt},
        {"\u0663", std::nullopt},                                   // an Arabic-Indic digit
        {"\uFF11", std::nullopt},                                   // a full-width digit
        {"1000000000000000000000000000000000000000", std::nullopt}, // beyond the float range
    };
    for (const auto& c : cases) {
        EXPECT_EQ(parsePlanNumber(QString::fromUtf8(c.text)), c.value) << '"' << c.text << '"';
    }
    // EXPECT_EQ cannot tell -0 from +0, so the sign bit is checked on its own.
    const auto negativeZero = parsePlanNumber(u"-0.0");
    ASSERT_TRUE(negativeZero);
    EXPECT_TRUE(std::signbit(*negativeZero));
}

// German uses a comma as its decimal separator. Both Qt's default locale and the C runtime's
// LC_NUMERIC are switched to German, and the result must still be a point-decimal read. If the
// system has no de_DE.UTF-8, setlocale fails and only the Qt default changes.
TEST(PlanNumber, IgnoresTheUserLocale) {
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::German));
    std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    EXPECT_EQ(parsePlanNumber(u"47.449"), 47.449f);
    EXPECT_EQ(parsePlanNumber(u"47,449"), std::nullopt);
    // EXPECT rather than ASSERT above, so this restoring step always runs and later tests see the
    // C and previous Qt locales.
    std::setlocale(LC_NUMERIC, "C");
    QLocale::setDefault(before);
}

// Covers a path that does not exist, a directory whose name ends in .fms, and an empty path. Each
// gives CannotLoad with a cause that starts "cannot open" plus the full path and a colon. For the
// empty path that start is "cannot open :".
TEST_F(PlanFileTest, FilesThatCannotBeLoadedAreNamedByTheirPath) {
    QDir(m_dir.path()).mkdir(QStringLiteral("folder.fms"));
    for (const QString& path : {m_dir.filePath(QStringLiteral("missing.fms")),
                                m_dir.filePath(QStringLiteral("folder.fms")), QString()}) {
        const PlanReadResult result = readFlightPlan(path);
        ASSERT_FALSE(result.readable()) << path.toStdString();
        EXPECT_EQ(result.error().fault, PlanFault::CannotLoad) << path.toStdString();
        EXPECT_TRUE(result.error().cause.startsWith(QStringLiteral("cannot open ") + path + u':')) << said(result);
    }
}

// junk is twice the read limit of 'x' bytes with no line break, so on its own it can never end a
// row within the limit.
TEST_F(PlanFileTest, HugeFilesAreReadOnlyAsFarAsTheLimit) {
    const QByteArray junk(2 * kPlanReadLimit, 'x');
    // A list that ends within the limit reads as usual, whatever follows.
    const PlanReadResult ended = read(kHeader + waypointLines(3) + "0 ---- 0 0 0\r\n" + junk);
    ASSERT_TRUE(ended.readable()) << said(ended);
    EXPECT_EQ(ended.plan().waypoints.size(), 3);
    // NUMENR 1 is met by the one row before the junk, so the rows end inside the limit.
    const PlanReadResult counted =
        read("I\n1100 Version\nNUMENR 1\n1 KSEA ADEP 0 47.449 -122.309\n" + junk);
    ASSERT_TRUE(counted.readable()) << said(counted);
    EXPECT_EQ(counted.plan().waypoints.size(), 1);

    // A list that runs on past it is never read from a cut line.
    const QByteArray longLine = "11 WP2 " + QByteArray(kPlanReadLimit, '0') + " 47 -122\r\n";
    const struct {
        const char* what;
        QByteArray text;
        int line;
    } cases[] = {
        {"a row longer than the limit", kHeader + waypointLines(1) + longLine, 6},
        {"no line break at all", junk, 1},
        {"a row cut off", kHeader + waypointLines(1) + "11 WP2 0 47.1" + junk, 6},
        // Blanks up to the limit are no blank line yet.
        {"blanks up to the limit",
         kHeader + waypointLines(1) + QByteArray(kPlanReadLimit, ' ') + "11 WP2 0 47 -122\r\n", 6},
        {"1100 rows cut off", "I\n1100 Version\nNUMENR 2\n1 KSEA ADEP 0 47.449 -122.309\n" + junk,
         5},
        {"1100 without NUMENR", "I\n1100 Version\nCYCLE 2313\n" + junk, 4},
    };
    for (const auto& c : cases) {
        const PlanReadResult result = read(c.text);
        ASSERT_FALSE(result.readable()) << c.what;
        EXPECT_EQ(result.error().fault, PlanFault::TooLarge) << c.what;
        // The expected cause spells the limit as 262144. If kPlanReadLimit changes, this text has
        // to follow.
        EXPECT_EQ(result.error().cause.toStdString(),
                  "plan.fms line " + std::to_string(c.line) +
                      ": the plan goes on beyond its first 262144 bytes, as far as a plan is read")
            << c.what;
    }
}

// Whatever the bytes: a whole plan of at most 101 waypoints on the globe, or a
// cause that points to a line.
TEST_F(PlanFileTest, ArbitraryBytesGiveAPlanOrACauseWithItsLine) {
    // A fixed seed makes every round repeat exactly, so a failing round can be reproduced.
    std::mt19937 random(20240611);
    std::uniform_int_distribution<int> byte(0, 255);
    for (int round = 0; round < 200; ++round) {
        // Lengths run from 0 to 2999 bytes, always below the read limit.
        QByteArray bytes(static_cast<qsizetype>(random() % 3000), '\0');
        for (char& b : bytes) {
            // Plenty of line breaks, blanks, digits and the 1100 words.
            const int pick = byte(random);
            // A pick of 0–19 gives a line break and 20–39 gives a space. A pick of 40–69 gives the
            // digit pick % 10, for example 47 gives '7'. Anything else is the raw byte, so breaks,
            // blanks and digits appear far more often than chance alone would give.
            b = pick < 20 ? '\n' : pick < 40 ? ' ' : pick < 70 ? char('0' + pick % 10) : char(pick);
        }
        // Odd rounds take the 1100 rules with NUMENR round % 7. For example, round 5 gives 5 and
        // round 7 gives 0.
        if (round % 2 == 1) {
            bytes.prepend("I\n1100 Version\nNUMENR " + QByteArray::number(round % 7) + "\n");
        }
        const PlanReadResult result = read(bytes);
        if (!result.readable()) {
            // Every unreadable result here must point into plan.fms with a line number.
            EXPECT_TRUE(result.error().cause.startsWith(QStringLiteral("plan.fms line ")))
                << said(result);
            continue;
        }
        // A readable result must hold at most the waypoint cap, all on the globe.
        EXPECT_LE(result.plan().waypoints.size(), kMaxPlanWaypoints);
        for (const TPlanWaypoint& waypoint : result.plan().waypoints) {
            EXPECT_LE(std::abs(waypoint.Lat), 90.0f);
            EXPECT_LE(std::abs(waypoint.Lon), 180.0f);
        }
    }
}

namespace {

// A well-formed 1100 plan: 11 header lines ending in NUMENR 5, then five rows of type, ident, via,
// altitude, latitude and longitude.
const QByteArray kPlan1100 = "I\n"
                             "1100 Version\n"
                             "CYCLE 2313\n"
                             "ADEP KPDX\n"
                             "DEPRWY RW28L\n"
                             "SID LAVAA7\n"
                             "SIDTRANS YKM\n"
                             "ADES KSEA\n"
                             "DESRWY RW16R\n"
                             "STAR HAWKZ7\n"
                             "APP I16R\n"
                             "NUMENR 5\n"
                             "1 KPDX ADEP 31.000000 45.588722 -122.597500\n"
                             "3 BTG DRCT 6000.000000 45.747803 -122.591743\n"
                             "3 OLM V23 9000.000000 46.971500 -122.902444\n"
                             "28 +47.250_-122.450 DRCT 6000.000000 47.250000 -122.450000\n"
                             "1 KSEA ADES 433.000000 47.449000 -122.309000\n";

} // namespace

// 1100 rows come out in file order, with the via and altitude fields skipped. A generated point
// ident such as "+47.250_-122.450" stays a plain ident.
TEST_F(PlanFileTest, Version1100PlanGivesItsRowsInOrder) {
    struct Expected {
        const char* ident;
        float lat;
        float lon;
    } const expected[] = {
        {"KPDX", 45.588722f, -122.5975f}, {"BTG", 45.747803f, -122.591743f},
        {"OLM", 46.9715f, -122.902444f},  {"+47.250_-122.450", 47.25f, -122.45f},
        {"KSEA", 47.449f, -122.309f},
    };
    QByteArray crlfTabs = kPlan1100;
    // Only the rows with via DRCT get tabs and extra spaces, which shows that 1100 rows split at
    // runs of blanks just like classic rows.
    crlfTabs.replace("\n", "\r\n").replace(" DRCT ", "\tDRCT\t  ");
    for (const QByteArray& text : {kPlan1100, crlfTabs}) {
        const PlanReadResult result = read(text);
        ASSERT_TRUE(result.readable()) << said(result);
        EXPECT_EQ(result.plan().format, PlanFormat::Version1100);
        const QList<TPlanWaypoint>& waypoints = result.plan().waypoints;
        ASSERT_EQ(waypoints.size(), 5);
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(waypoints[i].Ident, QString::fromUtf8(expected[i].ident)) << i;
            EXPECT_EQ(waypoints[i].Lat, expected[i].lat) << i;
            EXPECT_EQ(waypoints[i].Lon, expected[i].lon) << i;
        }
    }
}

// Most header lines are optional. The first line need not be "I", DEP/DES are accepted, and blank
// lines are skipped (unlike in the classic list). Fields after the longitude are ignored, and text
// after the counted rows is not read. Idents decode from UTF-8 or, when the bytes are not valid
// UTF-8, from Windows-1252, both giving "Lac_Léman".
TEST_F(PlanFileTest, Version1100HeaderVariants) {
    struct Case {
        const char* what;
        QByteArray text;
        QStringList idents;
    } const cases[] = {
        {"minimal header",
         "A\n1100 Version\nCYCLE 1710\nADEP KCUB\nADES KRDU\nNUMENR 2\n"
         "1 KCUB ADEP 0.000000 33.970470 -80.995247\n1 KRDU ADES 435.000000 35.877640 -78.787476\n",
         {"KCUB", "KRDU"}},
        {"points instead of airports",
         "I\n1100 Version\nCYCLE 1710\nDEP CTF\nDES RDU\nNUMENR 2\n"
         "3 CTF DEP 0.000000 34.650497 -80.274918\n3 RDU DES 0.000000 35.872520 -78.783340\n",
         {"CTF", "RDU"}},
        {"no CYCLE line, blank lines, trailing text",
         "I\n 1100   version \n\nADEP KCUB\nNUMENR 2\n\n"
         "1 KCUB ADEP 0 33.97047 -80.995247\n\n1 KRDU ADES 435 35.87764 -78.787476 extra\n\n"
         "anything after the rows\n",
         {"KCUB", "KRDU"}},
        {"no rows", "I\n1100 Version\nCYCLE 1710\nADEP KCUB\nADES KCUB\nNUMENR 0\n", {}},
        {"UTF-8 ident",
         "I\n1100 Version\nCYCLE 2301\nNUMENR 1\n28 Lac_L\xC3\xA9man DRCT 0 46.45 6.55\n",
         {QStringLiteral("Lac_L\u00E9man")}},
        {"Windows-1252 ident",
         "I\n1100 Version\nCYCLE 2301\nNUMENR 1\n28 Lac_L\xE9man DRCT 0 46.45 6.55\n",
         {QStringLiteral("Lac_L\u00E9man")}},
    };
    for (const auto& c : cases) {
        const PlanReadResult result = read(c.text);
        ASSERT_TRUE(result.readable()) << c.what << ": " << said(result);
        EXPECT_EQ(result.plan().format, PlanFormat::Version1100) << c.what;
        EXPECT_EQ(identsOf(result.plan()), c.idents) << c.what;
    }
}

// NUMENR 130 is honoured only up to 101 rows, so the last kept row is WP101.
TEST_F(PlanFileTest, Version1100LongPlanShowsTheFirst101Rows) {
    QByteArray text = "I\n1100 Version\nCYCLE 2301\nNUMENR 130\n";
    for (int i = 1; i <= 130; ++i) {
        text += "11 WP" + QByteArray::number(i) + " DRCT 0 47 -122\n";
    }
    const PlanReadResult result = read(text);
    ASSERT_TRUE(result.readable()) << said(result);
    ASSERT_EQ(result.plan().waypoints.size(), 101);
    EXPECT_EQ(result.plan().waypoints.back().Ident, QStringLiteral("WP101"));
}

TEST_F(PlanFileTest, OnlyTheSecondLineChoosesThe1100Rules) {
    struct Case {
        QByteArray secondLine;
        PlanFormat format;
    } const cases[] = {
        {"1100 Version", PlanFormat::Version1100},
        {"1100 version", PlanFormat::Version1100},
        {"\t1100  VERSION \x01", PlanFormat::Version1100},
        {"3 version", PlanFormat::Classic},
        {"1100", PlanFormat::Classic},
        {"11000 Version", PlanFormat::Classic},
        {"1100 Versions", PlanFormat::Classic},
        {"1100 Version 2", PlanFormat::Classic},
        {"1100_Version", PlanFormat::Classic},
    };
    for (const auto& c : cases) {
        const PlanReadResult result =
            read("I\n" + c.secondLine + "\nNUMENR 1\n1 KSEA X 0 47 -122\n0 ---- 0 0 0\n");
        ASSERT_TRUE(result.readable()) << c.secondLine.toStdString() << ": " << said(result);
        EXPECT_EQ(result.plan().format, c.format) << c.secondLine.toStdString();
    }
    // "1100 Version" on the first line does not count, and a one-line file is an empty classic
    // plan.
    for (const QByteArray& text : {QByteArray("1100 Version\nI\n"), QByteArray("I\n")}) {
        const PlanReadResult result = read(text);
        ASSERT_TRUE(result.readable()) << said(result);
        EXPECT_EQ(result.plan().format, PlanFormat::Classic);
    }
}

// The count is the writer's word on how many rows follow. Rows stop at the
// count, at 101 or at the end of the file; a count beyond the rows present is
// a miscount when every row present is a whole waypoint.
TEST_F(PlanFileTest, Version1100RowsEndAtTheCountOrTheEndOfTheFile) {
    const QByteArray head = "I\n1100 Version\nCYCLE 2313\nADEP KPDX\nADES KSEA\n";
    const QByteArray rows = "1 KPDX ADEP 31 45.588722 -122.5975\n"
                            "3 BTG DRCT 0 45.747803 -122.591743\n"
                            "1 KSEA ADES 433 47.449 -122.309\n";
    // A count above the rows present is forgiven when the file simply runs out. A count below them
    // stops reading early, and a count of 0 gives an empty plan.
    const struct {
        const char* what;
        QByteArray text;
        QStringList idents;
    } cases[] = {
        {"as counted", head + "NUMENR 3\n" + rows, {"KPDX", "BTG", "KSEA"}},
        {"fewer rows than counted", head + "NUMENR 4\n" + rows, {"KPDX", "BTG", "KSEA"}},
        {"far fewer rows than counted",
         head + "NUMENR 999999999\n" + rows,
         {"KPDX", "BTG", "KSEA"}},
        {"blank lines at the end",
         head + "NUMENR 5\n" + rows + "\n\n \t\n",
         {"KPDX", "BTG", "KSEA"}},
        // What follows the counted rows is never read, whatever it holds.
        {"more rows than counted", head + "NUMENR 2\n" + rows, {"KPDX", "BTG"}},
        {"notes after the counted rows",
         head + "NUMENR 3\n" + rows + "written by hand\n",
         {"KPDX", "BTG", "KSEA"}},
        {"count of nought", head + "NUMENR 0\n" + rows, {}},
    };
    for (const auto& c : cases) {
        const PlanReadResult result = read(c.text);
        ASSERT_TRUE(result.readable()) << c.what << ": " << said(result);
        EXPECT_EQ(identsOf(result.plan()), c.idents) << c.what;
    }
}

// A published plan whose writer counted its two runway points without writing
// them: nine whole rows under a count of eleven.
TEST_F(PlanFileTest, APublishedPlanCountingRunwayPointsItDoesNotHoldIsReadable) {
    // Nine whole rows under NUMENR 11: the reader stops at the end of the file and keeps all nine.
    const PlanReadResult result = read("I\n1100 Version\nCYCLE 2401\nADEP KABE\nDEPRWY RW06\n"
                                       "ADES KMDT\nDESRWY RW31\nNUMENR 11\n"
                                       "1 KABE ADEP 393.000000 40.652100 -75.440804\n"
                                       "3 FJC DRCT 4900.000000 40.674183 -75.612213\n"
                                       "28 WP_Ridge DRCT 4900.000000 40.686886 -75.930634\n"
                                       "11 BOYYS DRCT 4900.000000 40.594669 -76.072369\n"
                                       "3 RAV V39 4900.000000 40.557503 -76.599495\n"
                                       "11 HARYS DRCT 4900.000000 40.363414 -76.662270\n"
                                       "11 LEGGS DRCT 3000.000000 40.301456 -76.718056\n"
                                       "3 HAR DRCT 3000.000000 40.302803 -77.069595\n"
                                       "1 KMDT ADES 310.000000 40.193501 -76.763397\n");
    ASSERT_TRUE(result.readable()) << said(result);
    EXPECT_EQ(identsOf(result.plan()), (QStringList{"KABE", "FJC", "WP_Ridge", "BOYYS", "RAV",
                                                    "HARYS", "LEGGS", "HAR", "KMDT"}));
    // Row three's altitude of 4900 is skipped, and the latitude comes from the fifth field.
    EXPECT_EQ(result.plan().waypoints[2].Lat, 40.686886f);
}

TEST_F(PlanFileTest, DamagedVersion1100PlansAreUnreadableWithTheirCause) {
    const QByteArray head = "I\n1100 Version\nCYCLE 2313\nADEP KPDX\nADES KSEA\n";
    const QByteArray rows = "1 KPDX ADEP 31 45.588722 -122.5975\n"
                            "3 BTG DRCT 0 45.747803 -122.591743\n"
                            "1 KSEA ADES 433 47.449 -122.309\n";
    struct Case {
        const char* what;
        QByteArray text;
        PlanFault fault;
        const char* cause;
    } const cases[] = {
        {"no NUMENR line", head + rows, PlanFault::Damaged,
         "line 8: the plan ends without a NUMENR line"},
        {"nothing after the version", "I\n1100 Version\n", PlanFault::Damaged,
         "line 2: the plan ends without a NUMENR line"},
        {"NUMENR without number", head + "NUMENR\n" + rows, PlanFault::Damaged,
         "line 6: NUMENR gives no waypoint count"},
        {"NUMENR not a number", head + "NUMENR three\n" + rows, PlanFault::Damaged,
         "line 6: NUMENR says \"three\", which is no waypoint count"},
        {"NUMENR negative", head + "NUMENR -3\n" + rows, PlanFault::Damaged,
         "line 6: NUMENR says \"-3\", which is no waypoint count"},
        {"NUMENR two numbers", head + "NUMENR 3 4\n" + rows, PlanFault::Damaged,
         "line 6: NUMENR says \"3 4\", which is no waypoint count"},
        {"NUMENR beyond reason", head + "NUMENR 99999999999999999999\n" + rows, PlanFault::Damaged,
         "line 6: NUMENR says \"99999999999999999999\", which is no waypoint count"},
        {"latitude not a number",
         head + "NUMENR 3\n" + QByteArray(rows).replace("45.747803", "45.74a"),
         PlanFault::NotANumber, "line 8: latitude \"45.74a\" is not a number"},
        {"classic row in the list",
         head + "NUMENR 3\n1 KPDX ADEP 31 45.588722 -122.5975\n3 BTG 0 45.747803 -122.591743\n" +
             "1 KSEA ADES 433 47.449 -122.309\n",
         PlanFault::Damaged,
         "line 8: waypoint 2 has 5 fields; a waypoint row holds type, ident, via, altitude, "
         "latitude and longitude"},
        {"comma decimals", head + "NUMENR 3\n" + QByteArray(rows).replace("47.449", "47,449"),
         PlanFault::NotANumber, "line 9: latitude \"47,449\" is not a number"},
        {"latitude and longitude swapped",
         head + "NUMENR 3\n" + QByteArray(rows).replace("47.449 -122.309", "-122.309 47.449"),
         PlanFault::OutOfRange, "line 9: latitude -122.309 is out of range"},
        // A miscount is forgiven only where the rows themselves are whole.
        {"text among the miscounted rows", head + "NUMENR 11\n" + rows + "written by hand\n",
         PlanFault::Damaged,
         "line 10: waypoint 4 has 3 fields; a waypoint row holds type, ident, via, altitude, "
         "latitude and longitude"},
        {"last row cut short", head + "NUMENR 11\n" + rows.chopped(9), PlanFault::Damaged,
         "line 9: waypoint 3 has 5 fields; a waypoint row holds type, ident, via, altitude, "
         "latitude and longitude"},
    };
    for (const auto& c : cases) {
        const PlanReadResult result = read(c.text);
        ASSERT_FALSE(result.readable()) << c.what;
        EXPECT_EQ(result.error().fault, c.fault) << c.what;
        // 1100 causes also start with the file name, then "line N: ".
        EXPECT_EQ(result.error().cause.toStdString(), std::string("plan.fms ") + c.cause) << c.what;
    }
}

// Nothing of a damaged plan is given, not even the good waypoints before the
// damage; the cause names the file by its name and the line of the damage.
TEST_F(PlanFileTest, ABadWaypointMakesTheWholePlanUnreadable) {
    const PlanReadResult result = readFlightPlan(
        write(kHeader + "1 KSEA 0 47.449 -122.309\r\n3 ELN 0 47.023956 -120.477417\r\n"
                        "1 KBOI 0 north -116.222748\r\n0 ---- 0 0 0\r\n",
              QStringLiteral("KSEA-KBOI.fms")));
    ASSERT_FALSE(result.readable());
    EXPECT_EQ(result.error().fault, PlanFault::NotANumber);
    EXPECT_EQ(result.error().cause, QStringLiteral("KSEA-KBOI.fms line 7: latitude \"north\" is "
                                                   "not a number"));
}

// VTL_SOURCE_DIR is supplied by the build. Every .fms in the demo plans directory must read with
// at least two waypoints, and the directory must not be empty.
TEST(PlanDemoTree, EveryDemoPlanIsReadable) {
    const QDir plans(QStringLiteral(VTL_SOURCE_DIR "/resources/demo/plans"));
    const QStringList files = plans.entryList({QStringLiteral("*.fms")}, QDir::Files);
    ASSERT_FALSE(files.isEmpty());
    for (const QString& name : files) {
        const PlanReadResult result = readFlightPlan(plans.filePath(name));
        ASSERT_TRUE(result.readable()) << name.toStdString() << ": " << said(result);
        EXPECT_GE(result.plan().waypoints.size(), 2) << name.toStdString();
    }
    // The plan of the drawing example gives its waypoints.
    const PlanReadResult boise = readFlightPlan(plans.filePath(QStringLiteral("KSEA-KBOI.fms")));
    ASSERT_TRUE(boise.readable());
    const QList<TPlanWaypoint>& waypoints = boise.plan().waypoints;
    ASSERT_EQ(waypoints.size(), 3);
    EXPECT_EQ(identsOf(boise.plan()), (QStringList{"KSEA", "ELN", "KBOI"}));
    EXPECT_EQ(waypoints[0].Lat, 47.449f);
    EXPECT_EQ(waypoints[1].Lon, -120.477417f);
    EXPECT_EQ(waypoints[2].Lat, 43.564362f);
}
