#include "skyplot/FmsPlan.h"

#include "skyplot/globals.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <clocale>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <random>

using namespace vtl::skyplot;

namespace {

const QByteArray kHeader = "I\r\n3 version\r\n1\r\n5\r\n";

QByteArray waypointLines(int count) {
    QByteArray lines;
    for (int i = 1; i <= count; ++i) {
        lines += "11 WP" + QByteArray::number(i) + " 0.000000 47." + QByteArray::number(i) +
                 " -122.5\r\n";
    }
    return lines;
}

class PlanFileTest : public ::testing::Test {
protected:
    QString write(const QByteArray& bytes, const QString& name = QStringLiteral("plan.fms")) {
        const QString path = m_dir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
        return path;
    }
    PlanFile load(const QByteArray& bytes) { return readPlanFile(write(bytes)); }

    QTemporaryDir m_dir;
};

std::optional<PlanFault> faultOf(const std::function<void()>& call) {
    try {
        call();
    } catch (const PlanReadError& e) {
        return e.fault();
    }
    return std::nullopt;
}

} // namespace

TEST(FmsToken, FieldsAtEverySingleSeparator) {
    struct Case {
        const char* text;
        std::uint8_t n;
        const char* field;
    } const cases[] = {
        {"A B", 1, "A"},
        {"A B", 2, "B"},
        {"A B", 3, ""},
        {"A B C", 3, "C"},
        {"A B C", 4, ""},
        {"", 1, ""},
        {"", 2, ""},
        {"A", 1, "A"},
        {"A", 2, ""},
        {"A B", 0, ""},
        {"A B", 255, ""},
        // Two spaces enclose an empty field.
        {"1  KSEA 0 47.4 -122.3", 1, "1"},
        {"1  KSEA 0 47.4 -122.3", 2, ""},
        {"1  KSEA 0 47.4 -122.3", 3, "KSEA"},
        {"1  KSEA 0 47.4 -122.3", 6, "-122.3"},
        {" A", 1, ""},
        {" A", 2, "A"},
        // Tabs are no separators.
        {"1\tKSEA 0", 1, "1\tKSEA"},
        {"1\tKSEA 0", 2, "0"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GetToken(QString::fromUtf8(c.text), QStringLiteral(" "), c.n),
                  QString::fromUtf8(c.field))
            << '"' << c.text << "\" field " << int(c.n);
    }
}

TEST(FmsToken, OtherSeparators) {
    EXPECT_EQ(GetToken(QStringLiteral("a;b;c"), QStringLiteral(";"), 2), QStringLiteral("b"));
    // A separator that never occurs leaves the text as its only field.
    EXPECT_EQ(GetToken(QStringLiteral("a b"), QString(), 1), QStringLiteral("a b"));
    EXPECT_EQ(GetToken(QStringLiteral("a b"), QString(), 2), QString());
}

TEST_F(PlanFileTest, ClassicCountEndsAtTheEndLineBlankLineOrLine105) {
    struct Case {
        const char* what;
        QByteArray text;
        int count;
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
        {"130 lines", kHeader + waypointLines(130), 101},
        {"numbers are not checked by the count", kHeader + "1 KSEA 0 north west\r\n", 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CountPlanWaypoints(load(c.text)), c.count) << c.what;
    }
}

TEST_F(PlanFileTest, LinesEndAtCrLfOrCrLf) {
    struct Case {
        const char* what;
        QByteArray text;
        int count;
    } const cases[] = {
        {"LF", "I\n3 version\n1\n5\n1 A 0 1 2\n1 B 0 3 4\n0 -\n", 2},
        {"CR", "I\r3 version\r1\r5\r1 A 0 1 2\r1 B 0 3 4\r0 -\r", 2},
        {"mixed", "I\r\n3 version\n1\r5\r\n1 A 0 1 2\n1 B 0 3 4\r\n", 2},
        // LF then CR are two line ends around an empty line.
        {"LF CR", "I\r\n3 version\r\n1\r\n5\r\n1 A 0 1 2\n\r1 B 0 3 4\r\n", 1},
    };
    for (const auto& c : cases) {
        const PlanFile plan = load(c.text);
        EXPECT_EQ(CountPlanWaypoints(plan), c.count) << c.what;
    }
    const PlanFile plan = load("I\r3 version\n1\r\n5\r\n1 A 0 1 2");
    EXPECT_EQ(plan.lineCount(), 5);
    EXPECT_EQ(GetPlanLine(plan, 2), QStringLiteral("3 version"));
    EXPECT_EQ(GetWaypointIdent(plan, 1), QStringLiteral("A"));
}

TEST_F(PlanFileTest, PlanLinesAreTrimmedAndMissingOnesFail) {
    const PlanFile plan = load("I\r\n3 version\r\n1\r\n5\r\n \t1 KSEA 0 47 -122 \t\x01\r\n\r\n");
    EXPECT_EQ(GetPlanLine(plan, 5), QStringLiteral("1 KSEA 0 47 -122"));
    EXPECT_EQ(GetPlanLine(plan, 6), QString());
    EXPECT_EQ(faultOf([&] { GetPlanLine(plan, 7); }), PlanFault::NoSuchLine);
    EXPECT_EQ(faultOf([&] { GetPlanLine(plan, 0); }), PlanFault::NoSuchLine);
    EXPECT_EQ(faultOf([&] { GetWaypointLat(plan, 3); }), PlanFault::NoSuchLine);
}

TEST_F(PlanFileTest, ClassicWaypointFields) {
    struct Case {
        const char* line;
        const char* ident;
        float lat;
        float lon;
    } const cases[] = {
        {"1 KSEA 0.000000 47.449 -122.309", "KSEA", 47.449f, -122.309f},
        {"1 KSEA 0.000000 47.449 -122.309 extra fields 7", "KSEA", 47.449f, -122.309f},
        // The first two fields separated by two spaces: the ident is empty and the
        // position comes from the fields after.
        {"1  KSEA 0 47.4 -122.3", "", 0.0f, 47.4f},
        {"28 +13.691_+100.760 0.000000 13.691230 100.760811", "+13.691_+100.760", 13.691230f,
         100.760811f},
        {"3 SEA 0 -33.946110 151.177222", "SEA", -33.946110f, 151.177222f},
    };
    for (const auto& c : cases) {
        const PlanFile plan = load(kHeader + c.line + "\r\n");
        ASSERT_EQ(CountPlanWaypoints(plan), 1) << c.line;
        EXPECT_EQ(GetWaypointIdent(plan, 1), QString::fromUtf8(c.ident)) << c.line;
        EXPECT_EQ(GetWaypointLat(plan, 1), c.lat) << c.line;
        EXPECT_EQ(GetWaypointLon(plan, 1), c.lon) << c.line;
    }
}

TEST_F(PlanFileTest, ClassicMalformedPositionsAreNoNumbers) {
    struct Case {
        const char* line;
        bool latRead;
        bool lonRead;
    } const cases[] = {
        {"1 KSEA 0 47.4", true, false}, // four fields: field 5 is empty
        {"1 KSEA 0", false, false},     // three fields
        {"1 KSEA", false, false},       // ident only
        {"1 KSEA 0 47,449 -122,309", false, false},
        {"1 KSEA 0 N47.449 W122.309", false, false},
        {"1 KSEA 0 47.4 -122.3x", true, false},
        {"1\tKSEA 0 47.4 -122.3", true, false}, // a tab merges two fields
        {"1 KSEA 0  47.4 -122.3", false, true}, // an empty field 4
    };
    for (const auto& c : cases) {
        const PlanFile plan = load(kHeader + c.line + "\r\n");
        EXPECT_EQ(faultOf([&] { GetWaypointLat(plan, 1); }),
                  c.latRead ? std::nullopt : std::optional(PlanFault::NotANumber))
            << c.line;
        EXPECT_EQ(faultOf([&] { GetWaypointLon(plan, 1); }),
                  c.lonRead ? std::nullopt : std::optional(PlanFault::NotANumber))
            << c.line;
    }
}

TEST_F(PlanFileTest, ClassicIdentsStandAsWritten) {
    // Single-byte text: a Windows-1252 byte keeps its character.
    const PlanFile plan = load(kHeader + "11 F\xC9LIX 0 46.1 6.2\r\n11 <b>&amp; 0 46.2 6.3\r\n");
    EXPECT_EQ(GetWaypointIdent(plan, 1), QStringLiteral("F\u00C9LIX"));
    EXPECT_EQ(GetWaypointIdent(plan, 2), QStringLiteral("<b>&amp;"));
}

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
    const auto negativeZero = parsePlanNumber(u"-0.0");
    ASSERT_TRUE(negativeZero);
    EXPECT_TRUE(std::signbit(*negativeZero));
}

TEST(PlanNumber, SixDecimalsFromTheStoredFloat) {
    struct Case {
        const char* fileText;
        const char* sixDecimals;
    } const cases[] = {
        {"47.449", "47.449001"},
        {"-122.309", "-122.308998"},
        {"47.023956", "47.023956"},
        {"-120.477417", "-120.477417"},
        {"43.564362", "43.564362"},
        {"-116.222748", "-116.222748"},
        {"0", "0.000000"},
        {"-33.94611", "-33.946110"},
        {"151.177222", "151.177216"},
        {"51.4775", "51.477501"},
    };
    for (const auto& c : cases) {
        const auto value = parsePlanNumber(QString::fromUtf8(c.fileText));
        ASSERT_TRUE(value) << c.fileText;
        EXPECT_EQ(planCoordinateText(*value).toStdString(), c.sixDecimals) << c.fileText;
    }
}

TEST(PlanNumber, IgnoresTheUserLocale) {
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::German));
    std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    EXPECT_EQ(parsePlanNumber(u"47.449"), 47.449f);
    EXPECT_EQ(parsePlanNumber(u"47,449"), std::nullopt);
    EXPECT_EQ(planCoordinateText(-122.309f), QStringLiteral("-122.308998"));
    std::setlocale(LC_NUMERIC, "C");
    QLocale::setDefault(before);
}

TEST(PlanHemisphereText, LetterForTheSign) {
    struct Case {
        const char* text;
        const char* lat;
        const char* lon;
    } const cases[] = {
        {"-33.946110", "S33.946110", "W33.946110"},
        {"0.000000", "N0.000000", "E0.000000"},
        {"-122.308998", "S122.308998", "W122.308998"},
        {"151.177222", "N151.177222", "E151.177222"},
        {"47.449001", "N47.449001", "E47.449001"},
        {"-0.000000", "S0.000000", "W0.000000"},
        {"", "N", "E"},
    };
    for (const auto& c : cases) {
        const QString text = QString::fromUtf8(c.text);
        EXPECT_EQ(LatToText(text), QString::fromUtf8(c.lat)) << c.text;
        EXPECT_EQ(LonToText(text), QString::fromUtf8(c.lon)) << c.text;
    }
}

TEST_F(PlanFileTest, FilesThatCannotBeLoaded) {
    QDir(m_dir.path()).mkdir(QStringLiteral("folder.fms"));
    for (const QString& path : {m_dir.filePath(QStringLiteral("missing.fms")),
                                m_dir.filePath(QStringLiteral("folder.fms")), QString()}) {
        EXPECT_EQ(faultOf([&] { readPlanFile(path); }), PlanFault::CannotLoad)
            << path.toStdString();
        const PlanReadResult result = readFlightPlan(path);
        EXPECT_FALSE(result.readable);
        EXPECT_EQ(result.fault, PlanFault::CannotLoad);
        EXPECT_EQ(result.count, 0);
        EXPECT_EQ(result.read, 0);
    }
}

TEST_F(PlanFileTest, HugeFilesAreReadOnlyAsFarAsTheLimit) {
    const QByteArray junk(2 * kPlanReadLimit, 'x');
    // A list that ends within the limit reads as usual, whatever follows.
    const PlanReadResult ended =
        readFlightPlan(write(kHeader + waypointLines(3) + "0 ---- 0 0 0\r\n" + junk));
    EXPECT_TRUE(ended.readable);
    EXPECT_EQ(ended.count, 3);

    // A list that runs on past it is never read from a cut line.
    const QByteArray longLine = "11 WP2 " + QByteArray(kPlanReadLimit, '0') + " 47 -122\r\n";
    for (const QByteArray& text :
         {kHeader + waypointLines(1) + longLine, junk,
          kHeader + waypointLines(1) + "11 WP2 0 47.1" + junk,
          // Blanks up to the limit are no blank line yet.
          kHeader + waypointLines(1) + QByteArray(kPlanReadLimit, ' ') + "11 WP2 0 47 -122\r\n",
          "I\n1100 Version\nNUMENR 2\n1 KSEA ADEP 0 47.449 -122.309\n" + junk}) {
        const PlanReadResult result = readFlightPlan(write(text));
        EXPECT_FALSE(result.readable);
        EXPECT_EQ(result.fault, PlanFault::TooLarge);
        EXPECT_EQ(result.read, 0);
    }
}

TEST_F(PlanFileTest, ArbitraryBytesNeverReadOutOfTheList) {
    std::mt19937 random(20240611);
    std::uniform_int_distribution<int> byte(0, 255);
    for (int round = 0; round < 200; ++round) {
        QByteArray bytes(static_cast<qsizetype>(random() % 3000), '\0');
        for (char& b : bytes) {
            // Plenty of line breaks, blanks, digits and the 1100 words.
            const int pick = byte(random);
            b = pick < 20 ? '\n' : pick < 40 ? ' ' : pick < 70 ? char('0' + pick % 10) : char(pick);
        }
        if (round % 2 == 1) {
            bytes.prepend("I\n1100 Version\nNUMENR " + QByteArray::number(round % 7) + "\n");
        }
        const PlanReadResult result = readFlightPlan(write(bytes));
        EXPECT_GE(result.count, 0);
        EXPECT_LE(result.count, kMaxPlanWaypoints);
        EXPECT_LE(result.read, result.count);
        EXPECT_EQ(result.readable, !result.fault.has_value());
        EXPECT_TRUE(!result.readable || result.read == result.count);
    }
}

namespace {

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
    crlfTabs.replace("\n", "\r\n").replace(" DRCT ", "\tDRCT\t  ");
    for (const QByteArray& text : {kPlan1100, crlfTabs}) {
        Waypoints[0] = {1, 2, QStringLiteral("slot 0")};
        Waypoints[6] = {3, 4, QStringLiteral("slot 6")};
        const PlanReadResult result = readFlightPlan(write(text));
        ASSERT_TRUE(result.readable) << result.error.toStdString();
        EXPECT_EQ(result.format, PlanFormat::Version1100);
        ASSERT_EQ(result.count, 5);
        EXPECT_EQ(result.read, 5);
        for (int i = 1; i <= 5; ++i) {
            EXPECT_EQ(Waypoints[i].Ident, QString::fromUtf8(expected[i - 1].ident)) << i;
            EXPECT_EQ(Waypoints[i].Lat, expected[i - 1].lat) << i;
            EXPECT_EQ(Waypoints[i].Lon, expected[i - 1].lon) << i;
        }
        EXPECT_EQ(Waypoints[0].Ident, QStringLiteral("slot 0"));
        EXPECT_EQ(Waypoints[6].Ident, QStringLiteral("slot 6"));
    }
}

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
        const PlanReadResult result = readFlightPlan(write(c.text));
        ASSERT_TRUE(result.readable) << c.what << ": " << result.error.toStdString();
        EXPECT_EQ(result.format, PlanFormat::Version1100) << c.what;
        QStringList idents;
        for (int i = 1; i <= result.count; ++i) {
            idents.append(Waypoints[i].Ident);
        }
        EXPECT_EQ(idents, c.idents) << c.what;
    }
}

TEST_F(PlanFileTest, Version1100LongPlanShowsTheFirst101Rows) {
    QByteArray text = "I\n1100 Version\nCYCLE 2301\nNUMENR 130\n";
    for (int i = 1; i <= 130; ++i) {
        text += "11 WP" + QByteArray::number(i) + " DRCT 0 47 -122\n";
    }
    const PlanFile plan = load(text);
    EXPECT_EQ(CountPlanWaypoints(plan), 101);
    EXPECT_EQ(GetWaypointIdent(plan, 101), QStringLiteral("WP101"));
    EXPECT_EQ(faultOf([&] { GetWaypointIdent(plan, 102); }), PlanFault::NoSuchLine);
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
        const PlanFile plan = load("I\n" + c.secondLine + "\nNUMENR 1\n1 KSEA X 0 47 -122\n");
        EXPECT_EQ(plan.format(), c.format) << c.secondLine.toStdString();
    }
    EXPECT_EQ(load("1100 Version\nI\n").format(), PlanFormat::Classic);
    EXPECT_EQ(load("I\n").format(), PlanFormat::Classic);
}

TEST_F(PlanFileTest, DamagedVersion1100PlansAreUnreadable) {
    const QByteArray head = "I\n1100 Version\nCYCLE 2313\nADEP KPDX\nADES KSEA\n";
    const QByteArray rows = "1 KPDX ADEP 31 45.588722 -122.5975\n"
                            "3 BTG DRCT 0 45.747803 -122.591743\n"
                            "1 KSEA ADES 433 47.449 -122.309\n";
    struct Case {
        const char* what;
        QByteArray text;
        PlanFault fault;
        int count;
        int read;
    } const cases[] = {
        {"fewer rows than NUMENR", head + "NUMENR 4\n" + rows, PlanFault::Damaged, 0, 0},
        {"no NUMENR line", head + rows, PlanFault::Damaged, 0, 0},
        {"NUMENR without number", head + "NUMENR\n" + rows, PlanFault::Damaged, 0, 0},
        {"NUMENR not a number", head + "NUMENR three\n" + rows, PlanFault::Damaged, 0, 0},
        {"NUMENR negative", head + "NUMENR -3\n" + rows, PlanFault::Damaged, 0, 0},
        {"NUMENR beyond reason", head + "NUMENR 99999999999999999999\n" + rows, PlanFault::Damaged,
         0, 0},
        {"NUMENR far too large", head + "NUMENR 999999999\n" + rows, PlanFault::Damaged, 0, 0},
        {"latitude not a number",
         head + "NUMENR 3\n" + QByteArray(rows).replace("45.747803", "45.74a"),
         PlanFault::NotANumber, 3, 1},
        {"classic row in the list",
         head + "NUMENR 3\n1 KPDX ADEP 31 45.588722 -122.5975\n3 BTG 0 45.747803 -122.591743\n" +
             "1 KSEA ADES 433 47.449 -122.309\n",
         PlanFault::NotANumber, 3, 1},
        {"comma decimals", head + "NUMENR 3\n" + QByteArray(rows).replace("47.449", "47,449"),
         PlanFault::NotANumber, 3, 2},
    };
    for (const auto& c : cases) {
        const PlanReadResult result = readFlightPlan(write(c.text));
        EXPECT_FALSE(result.readable) << c.what;
        EXPECT_EQ(result.fault, c.fault) << c.what;
        EXPECT_EQ(result.count, c.count) << c.what;
        EXPECT_EQ(result.read, c.read) << c.what;
    }
}

TEST_F(PlanFileTest, ReadingStopsAtTheFirstBadWaypoint) {
    Waypoints[3] = {9, 9, QStringLiteral("left over")};
    const PlanReadResult result = readFlightPlan(
        write(kHeader + "1 KSEA 0 47.449 -122.309\r\n3 ELN 0 47.023956 -120.477417\r\n"
                        "1 KBOI 0 north -116.222748\r\n0 ---- 0 0 0\r\n"));
    EXPECT_FALSE(result.readable);
    EXPECT_EQ(result.fault, PlanFault::NotANumber);
    EXPECT_EQ(result.format, PlanFormat::Classic);
    EXPECT_EQ(result.count, 3);
    EXPECT_EQ(result.read, 2);
    EXPECT_EQ(Waypoints[1].Ident, QStringLiteral("KSEA"));
    EXPECT_EQ(Waypoints[2].Ident, QStringLiteral("ELN"));
    EXPECT_EQ(Waypoints[3].Ident, QStringLiteral("left over"));
}

TEST(PlanDemoTree, EveryDemoPlanIsReadable) {
    const QDir plans(QStringLiteral(VTL_SOURCE_DIR "/resources/demo/plans"));
    const QStringList files = plans.entryList({QStringLiteral("*.fms")}, QDir::Files);
    ASSERT_FALSE(files.isEmpty());
    for (const QString& name : files) {
        const PlanReadResult result = readFlightPlan(plans.filePath(name));
        EXPECT_TRUE(result.readable) << name.toStdString() << ": " << result.error.toStdString();
        EXPECT_GE(result.count, 2) << name.toStdString();
    }
    // The plan of the drawing example gives its texts.
    const PlanReadResult boise = readFlightPlan(plans.filePath(QStringLiteral("KSEA-KBOI.fms")));
    ASSERT_TRUE(boise.readable);
    QStringList texts;
    for (int i = 1; i <= boise.count; ++i) {
        texts.append(Waypoints[i].Ident + QStringLiteral(" ") +
                     LatToText(planCoordinateText(Waypoints[i].Lat)) + QStringLiteral(" ") +
                     LonToText(planCoordinateText(Waypoints[i].Lon)));
    }
    EXPECT_EQ(texts, QStringList({QStringLiteral("KSEA N47.449001 W122.308998"),
                                  QStringLiteral("ELN N47.023956 W120.477417"),
                                  QStringLiteral("KBOI N43.564362 W116.222748")}));
}
