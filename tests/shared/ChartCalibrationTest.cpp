/*
 * Tests reading, interpreting and rewriting a chart's calibration file, an INI-style text beside
 * the chart image with a [ChartMetaData] section. The fixture gives each test a fresh temporary
 * folder and one fixed file path. Each case writes its bytes there, calls the function under test,
 * and compares either describe()'s one-line summary or the file's exact bytes afterwards. Reading
 * cases pin down defaults and number parsing, and zoom cases the level picked from customzoom and
 * type. Writing cases show that keys change in place and that a failed or refused write leaves the
 * file and folder untouched.
 */
#include "shared/ChartCalibration.h"

#include "platform/ProfileFile.h"
#include "shared/NumberText.h"
#include "support/FileBytes.h"
#include "support/SeattleChart.h"
#include "support/WarningLog.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <ostream>
#include <utility>
#include <vector>

namespace vtl {
namespace {

// Every field in one line, so that a case states the whole result.
std::string describe(const ChartCalibration& c) {
    // Edges are printed as the file's texts in the order xmin, xmax, ymax, ymin. The centre goes
    // through FormatNumber15, so a float shows its widened digits, for example
    // 47.5,-122.074996948242.
    return "type=" + c.type.toStdString() + " edges=" + c.xMin.toStdString() + "," +
           c.xMax.toStdString() + "," + c.yMax.toStdString() + "," + c.yMin.toStdString() +
           " centre=" + FormatNumber15(c.cLat).toStdString() + "," +
           FormatNumber15(c.cLon).toStdString() + " customzoom=" +
           (c.hasCustomZoom ? std::to_string(c.customZoom) : std::string("absent"));
}

class ChartCalibrationTest : public testing::Test {
protected:
    // Every test in the fixture works on this one path, so the file written, read and checked is
    // always the same one.
    QString path() const { return m_dir.filePath(QStringLiteral("Seattle SEC.dat")); }

    void writeFile(const QByteArray& bytes) const {
        // ASSERT in a void helper returns only from the helper, so after a failed write the
        // calling test goes on and fails at its own checks.
        ASSERT_TRUE(test::writeFileBytes(path(), bytes));
    }
    // Gives nullopt when the file is absent, which lets a case tell a missing file from an empty
    // one.
    std::optional<QByteArray> fileBytes() const { return test::fileBytes(path()); }

    QTemporaryDir m_dir;
};

// ---- the file's name -------------------------------------------------------

TEST(ChartCalibrationPath, ReplacesTheImagesOwnExtension) {
    struct Case {
        QString image;
        QString calibration;
    } const cases[] = {
        {QStringLiteral("/Charts/US West/Seattle SEC.jpg"),
         QStringLiteral("/Charts/US West/Seattle SEC.dat")},
        {QStringLiteral("/charts/a.b.c.JPG"), QStringLiteral("/charts/a.b.c.dat")},
        {QStringLiteral("/charts.v2/chart"), QStringLiteral("/charts.v2/chart.dat")},
        {QStringLiteral("/charts/chart."), QStringLiteral("/charts/chart.dat")},
        {QStringLiteral("chart.jpeg"), QStringLiteral("chart.dat")},
    };
    for (const auto& c : cases) {
        // Only the last extension is replaced, whatever its case (a.b.c.JPG becomes a.b.c.dat). A
        // dot in a folder name is no extension, so .dat is added. A trailing dot is replaced as an
        // empty extension, and a relative name stays relative.
        EXPECT_EQ(chartCalibrationPath(c.image).toStdString(), c.calibration.toStdString());
    }
}

// ---- reading ---------------------------------------------------------------

struct ReadCase {
    const char* name;
    QByteArray content;
    const char* expected; // as describe() puts it
};

class ChartCalibrationRead : public ChartCalibrationTest,
                             public testing::WithParamInterface<ReadCase> {};

TEST_P(ChartCalibrationRead, GivesEachKeyOrItsDefault) {
    const ReadCase& c = GetParam();
    writeFile(c.content);
    // The whole result is compared as one string, so a wrong default in any field fails the case
    // under its own name.
    EXPECT_EQ(describe(readChartCalibration(path())), c.expected);
}

// What an absent, empty, section-less or unusable file reads as: empty type, edges and centre 0,
// no custom zoom.
const char* const kDefaults = "type= edges=0,0,0,0 centre=0,0 customzoom=absent";

// Edges keep the file's text, so xmax= gives an empty edge and a missing key gives 0. The centre
// parses as a decimal float with sign and exponent, but a comma, a word, inf or a value beyond
// float range reads 0. Section and key names match in any case, and blanks around values are
// trimmed. A customzoom that is empty or not a whole 32-bit number reads as present with 10, while
// a negative whole number is kept.
INSTANTIATE_TEST_SUITE_P(
    Cases, ChartCalibrationRead,
    testing::Values(
        ReadCase{"allKeys", test::kSeattleCalibration,
                 "type=SEC edges=-123.25,-120.9,48.9,46.1 centre=47.5,-122.074996948242 "
                 "customzoom=9"},
        ReadCase{"onlyCustomZoom", "[ChartMetaData]\r\ncustomzoom=12\r\n",
                 "type= edges=0,0,0,0 centre=0,0 customzoom=12"},
        ReadCase{"emptyFile", "", kDefaults},
        ReadCase{"otherSectionOnly", "[Other]\r\nxmin=5\r\ncustomzoom=3\r\n", kDefaults},
        ReadCase{"missingXMinIsZeroEmptyXMaxIsEmpty", "[ChartMetaData]\r\nxmax=\r\n",
                 "type= edges=0,,0,0 centre=0,0 customzoom=absent"},
        ReadCase{"commaCentreReadsZero", "[ChartMetaData]\r\nclat=47,5\r\nclon=-122.5\r\n",
                 "type= edges=0,0,0,0 centre=0,-122.5 customzoom=absent"},
        ReadCase{"centreNotANumber", "[ChartMetaData]\r\nclat=north\r\nclon=inf\r\n", kDefaults},
        ReadCase{"centreWithExponentAndPlus", "[ChartMetaData]\r\nclat=4.75e1\r\nclon=+5\r\n",
                 "type= edges=0,0,0,0 centre=47.5,5 customzoom=absent"},
        ReadCase{"centreBeyondAFloat", "[ChartMetaData]\r\nclat=1e39\r\n", kDefaults},
        ReadCase{"upperCaseNames",
                 "[CHARTMETADATA]\r\nType=TAC\r\nXMIN=-1.5\r\nCLat=2\r\nCUSTOMZOOM=7\r\n",
                 "type=TAC edges=-1.5,0,0,0 centre=2,0 customzoom=7"},
        ReadCase{"blanksAroundValues", "[ChartMetaData]\r\n  xmin =  -1.5 \t\r\ntype= SEC \r\n",
                 "type=SEC edges=-1.5,0,0,0 centre=0,0 customzoom=absent"},
        ReadCase{"emptyCustomZoomIsPresentAndTen", "[ChartMetaData]\r\ncustomzoom=\r\n",
                 "type= edges=0,0,0,0 centre=0,0 customzoom=10"},
        ReadCase{"customZoomNotWhole", "[ChartMetaData]\r\ncustomzoom=7.5\r\n",
                 "type= edges=0,0,0,0 centre=0,0 customzoom=10"},
        ReadCase{"customZoomBeyond32Bits", "[ChartMetaData]\r\ncustomzoom=99999999999\r\n",
                 "type= edges=0,0,0,0 centre=0,0 customzoom=10"},
        ReadCase{"negativeCustomZoom", "[ChartMetaData]\r\ncustomzoom=-3\r\n",
                 "type= edges=0,0,0,0 centre=0,0 customzoom=-3"},
        ReadCase{"lfLineEnds", "[ChartMetaData]\nxmin=-1\nxmax=1\n",
                 "type= edges=-1,1,0,0 centre=0,0 customzoom=absent"},
        ReadCase{"binaryJunk", QByteArray("\x00\xFF[\x01=\xFE\r\n\x00", 8), kDefaults}),
    [](const testing::TestParamInfo<ReadCase>& info) { return std::string(info.param.name); });

TEST_F(ChartCalibrationTest, MissingFileGivesTheDefaults) {
    // A missing file reads as the defaults, with each coordinate text "0", and reading must not
    // create the file.
    EXPECT_EQ(describe(readChartCalibration(path())), kDefaults);
    const ChartCoordinates coordinates = readChartCoordinates(path());
    for (const QString& text : {coordinates.xMin, coordinates.xMax, coordinates.yMin,
                                coordinates.yMax, coordinates.cLat, coordinates.cLon}) {
        EXPECT_EQ(text, QStringLiteral("0"));
    }
    EXPECT_EQ(fileBytes(), std::nullopt);
}

TEST_F(ChartCalibrationTest, CoordinatesAreReadAsTheyStand) {
    // readChartCoordinates gives the raw texts, unlike the float centre of readChartCalibration: a
    // comma, a trailing zero and a word all come back unchanged, and a missing key becomes "0".
    writeFile("[ChartMetaData]\r\nxmin=-123,25\r\nymax=48.90\r\nclat=abc\r\n");
    const ChartCoordinates coordinates = readChartCoordinates(path());
    EXPECT_EQ(coordinates.xMin, QStringLiteral("-123,25"));
    EXPECT_EQ(coordinates.xMax, QStringLiteral("0"));
    EXPECT_EQ(coordinates.yMax, QStringLiteral("48.90"));
    EXPECT_EQ(coordinates.cLat, QStringLiteral("abc"));
}

// ---- zoom ------------------------------------------------------------------

struct ZoomCase {
    const char* name;
    QByteArray keys;
    int level;
};

class ChartZoom : public ChartCalibrationTest, public testing::WithParamInterface<ZoomCase> {};

TEST_P(ChartZoom, CustomZoomThenTypeWithinTheCounterRange) {
    const ZoomCase& c = GetParam();
    // The section header is always written first, so each case gives only the keys below it.
    writeFile("[ChartMetaData]\r\n" + c.keys);
    EXPECT_EQ(chartZoomLevel(readChartCalibration(path())), c.level);
}

// The level is customzoom when present, clamped to 1..20, so 0 and -4 give 1 and 25 gives 20.
// Without it, type TAC matched case-sensitively gives 11 and anything else 10. A customzoom that
// is empty or text reads as 10, so it gives 10 even with TAC.
INSTANTIATE_TEST_SUITE_P(
    Cases, ChartZoom,
    testing::Values(ZoomCase{"tac", "type=TAC\r\n", 11},
                    ZoomCase{"tacLowerCase", "type=tac\r\n", 10},
                    ZoomCase{"sec", "type=SEC\r\n", 10}, ZoomCase{"noType", "", 10},
                    ZoomCase{"tacWithEmptyCustomZoom", "type=TAC\r\ncustomzoom=\r\n", 10},
                    ZoomCase{"tacWithCustomZoom", "type=TAC\r\ncustomzoom=9\r\n", 9},
                    ZoomCase{"customZoomZero", "customzoom=0\r\n", 1},
                    ZoomCase{"customZoomNegative", "customzoom=-4\r\n", 1},
                    ZoomCase{"customZoom20", "customzoom=20\r\n", 20},
                    ZoomCase{"customZoom25", "customzoom=25\r\n", 20},
                    ZoomCase{"customZoomText", "type=TAC\r\ncustomzoom=close\r\n", 10}),
    [](const testing::TestParamInfo<ZoomCase>& info) { return std::string(info.param.name); });

// ---- number texts ----------------------------------------------------------

TEST(CalibrationNumber, DecimalWithPointOrZero) {
    struct Case {
        QString text;
        float value;
    } const cases[] = {
        {QStringLiteral("47.5"), 47.5F}, {QStringLiteral("-122.075"), -122.075F},
        {QStringLiteral("+1.5"), 1.5F},  {QStringLiteral(".5"), 0.5F},
        {QStringLiteral("1e2"), 100.0F}, {QStringLiteral("47,5"), 0},
        {QStringLiteral(""), 0},         {QStringLiteral("+"), 0},
        {QStringLiteral("+-1"), 0},      {QStringLiteral("nan"), 0},
        {QStringLiteral("infinity"), 0}, {QStringLiteral("1e400"), 0},
        {QStringLiteral("-1e39"), 0},    {QStringLiteral("0x1p3"), 0},
        {QStringLiteral("4 7"), 0},
    };
    // calibrationNumber takes plain decimals with a sign, a leading point or an exponent. It gives
    // 0 for a comma, empty text, a lone or doubled sign, nan, infinity, a value beyond float range
    // either way, a hex float or an inner blank.
    for (const auto& c : cases) {
        EXPECT_EQ(calibrationNumber(c.text), c.value) << c.text.toStdString();
    }
}

TEST(CalibrationWholeNumber, PlainDigitsOrTheFallback) {
    struct Case {
        QString text;
        int value;
    } const cases[] = {
        {QStringLiteral("12"), 12},         {QStringLiteral("+5"), 5},
        {QStringLiteral("-3"), -3},         {QStringLiteral("007"), 7},
        {QStringLiteral(""), -1},           {QStringLiteral("7.5"), -1},
        {QStringLiteral("1e2"), -1},        {QStringLiteral("0x10"), -1},
        {QStringLiteral("+"), -1},          {QStringLiteral("+-1"), -1},
        {QStringLiteral("2147483648"), -1}, {QStringLiteral("-2147483648"), -2147483647 - 1},
    };
    for (const auto& c : cases) {
        // Only an optional sign and decimal digits are accepted, leading zeros included. Anything
        // else, or a value outside int, gives the fallback: 2147483648 fails, while -2147483648
        // fits exactly.
        EXPECT_EQ(calibrationWholeNumber(c.text, -1), c.value) << c.text.toStdString();
    }
}

// ---- writing ---------------------------------------------------------------

struct WriteCase {
    const char* name;
    // nullopt here means no file exists before the write; in after it means the write must leave
    // no file.
    std::optional<QByteArray> before; // nullopt: no file
    std::function<bool(const QString& path)> write;
    std::optional<QByteArray> after;
};

class ChartCalibrationWrite : public ChartCalibrationTest,
                              public testing::WithParamInterface<WriteCase> {};

TEST_P(ChartCalibrationWrite, FollowsTheProfileRules) {
    const WriteCase& c = GetParam();
    if (c.before) {
        writeFile(*c.before);
    }
    // Every case here expects the write to report success, a deletion from a missing file
    // included.
    EXPECT_TRUE(c.write(path()));
    EXPECT_EQ(fileBytes(), c.after);
    // The scratch copy never lands beside the chart.
    const QStringList expectedFiles =
        c.after ? QStringList{QStringLiteral("Seattle SEC.dat")} : QStringList{};
    // Listing with Hidden also catches a leftover scratch file whose name starts with a dot. The
    // expected list is empty when no file should exist.
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden), expectedFiles);
}

bool setCustomZoom12(const QString& path) {
    return writeChartCalibrationKey(path, kChartKeyCustomZoom, QStringLiteral("12"));
}

bool removeCustomZoom(const QString& path) {
    return deleteChartCalibrationKey(path, kChartKeyCustomZoom);
}

bool saveSeattleCoordinates(const QString& path) {
    // Only the six coordinate texts are given. The cases show that type is set to SEC when the
    // file has none and kept otherwise.
    return writeChartCoordinates(path, {.xMin = "-123.25",
                                        .xMax = "-120.9",
                                        .yMin = "46.1",
                                        .yMax = "48.9",
                                        .cLat = "47.5",
                                        .cLon = "-122.075"});
}

// The bytes a save writes into a new file: the section, type=SEC, then the six keys in this order,
// all with CRLF line ends.
const QByteArray kSevenKeys = "[ChartMetaData]\r\n"
                              "type=SEC\r\n"
                              "xmin=-123.25\r\n"
                              "xmax=-120.9\r\n"
                              "ymin=46.1\r\n"
                              "ymax=48.9\r\n"
                              "clat=47.5\r\n"
                              "clon=-122.075\r\n";

// A new key goes at the end of its section, before the blank line ahead of the next section. An
// existing key is found in any case and only its value is replaced, keeping the blanks around it.
// A missing section is appended at the end. A deletion removes the key's whole line, and deleting
// from a missing file creates nothing.
INSTANTIATE_TEST_SUITE_P(
    Cases, ChartCalibrationWrite,
    testing::Values(
        WriteCase{
            "newKeyAtTheEndOfTheSection",
            "[ChartMetaData]\r\ntype=SEC\r\nxmin=1\r\n\r\n[Notes]\r\nby=me\r\n", setCustomZoom12,
            "[ChartMetaData]\r\ntype=SEC\r\nxmin=1\r\ncustomzoom=12\r\n\r\n[Notes]\r\nby=me\r\n"},
        WriteCase{"existingKeyInPlace", "[chartmetadata]\r\nCUSTOMZOOM = 3 \r\ntype=TAC\r\n",
                  setCustomZoom12, "[chartmetadata]\r\nCUSTOMZOOM = 12 \r\ntype=TAC\r\n"},
        WriteCase{"newSection", "[Notes]\r\nby=me\r\n", setCustomZoom12,
                  "[Notes]\r\nby=me\r\n[ChartMetaData]\r\ncustomzoom=12\r\n"},
        WriteCase{"newFile", std::nullopt, setCustomZoom12, "[ChartMetaData]\r\ncustomzoom=12\r\n"},
        WriteCase{"deleteKey", "[ChartMetaData]\r\ntype=SEC\r\ncustomzoom=9\r\nclat=1\r\n",
                  removeCustomZoom, "[ChartMetaData]\r\ntype=SEC\r\nclat=1\r\n"},
        WriteCase{"deleteMissingKey", "[ChartMetaData]\r\ntype=SEC\r\n", removeCustomZoom,
                  "[ChartMetaData]\r\ntype=SEC\r\n"},
        WriteCase{"deleteInMissingFile", std::nullopt, removeCustomZoom, std::nullopt},
        WriteCase{"saveIntoNewFile", std::nullopt, saveSeattleCoordinates, kSevenKeys},
        // A terminal area chart keeps its type, and so its closer zoom on the map.
        WriteCase{"saveKeepsCustomZoomAndType",
                  "[ChartMetaData]\r\ntype=TAC\r\nxmin=0\r\ncustomzoom=9\r\n",
                  saveSeattleCoordinates,
                  "[ChartMetaData]\r\ntype=TAC\r\nxmin=-123.25\r\ncustomzoom=9\r\n"
                  "xmax=-120.9\r\nymin=46.1\r\nymax=48.9\r\nclat=47.5\r\nclon=-122.075\r\n"},
        WriteCase{"saveIntoFileWithoutTypeWritesSec", "[ChartMetaData]\r\ncustomzoom=9\r\n",
                  saveSeattleCoordinates,
                  "[ChartMetaData]\r\ncustomzoom=9\r\ntype=SEC\r\nxmin=-123.25\r\n"
                  "xmax=-120.9\r\nymin=46.1\r\nymax=48.9\r\nclat=47.5\r\nclon=-122.075\r\n"},
        WriteCase{"saveAfterRemovingCustomZoom", kSevenKeys + "customzoom=9\r\n",
                  [](const QString& path) {
                      // Removing customzoom and then saving gives exactly kSevenKeys, since the
                      // save rewrites each existing key in place and adds none.
                      return removeCustomZoom(path) && saveSeattleCoordinates(path);
                  },
                  kSevenKeys},
        WriteCase{"saveTextsUnchanged", std::nullopt,
                  [](const QString& path) {
                      // Texts are written as given, comma and blanks included, and the fields left
                      // out of the initializer are written as "0".
                      return writeChartCoordinates(path, {.xMin = "-123,25", .cLon = " 5 "});
                  },
                  "[ChartMetaData]\r\ntype=SEC\r\nxmin=-123,25\r\nxmax=0\r\nymin=0\r\nymax=0\r\n"
                  "clat=0\r\nclon= 5 \r\n"}),
    [](const testing::TestParamInfo<WriteCase>& info) { return std::string(info.param.name); });

TEST_F(ChartCalibrationTest, AFailedSaveLeavesTheWholeFileAsItWas) {
    const QByteArray before = "[ChartMetaData]\r\ntype=TAC\r\nxmin=1\r\ncustomzoom=9\r\n";
    writeFile(before);
    // The last text would break the file's lines: the six before it must not be
    // written either.
    EXPECT_FALSE(writeChartCoordinates(path(), {.xMin = "-123.25", .cLon = "1\r\n[X]\r\ny=2"}));
    // The file keeps its exact bytes and no scratch copy is left beside it, so the write is all or
    // nothing.
    EXPECT_EQ(fileBytes(), before);
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("Seattle SEC.dat")});
}

// Ten megabytes of line ends beside a chart once cost a gigabyte and a frozen
// window: a file beyond the limit reads as no calibration, is never rewritten,
// and the log says why.
TEST_F(ChartCalibrationTest, AFileBeyondTheLimitIsNeitherReadNorRewritten) {
    // kProfileFileMaxBytes line ends after the header put the file past the limit, whatever the
    // limit's value.
    const QByteArray huge =
        "[ChartMetaData]\r\nxmin=1\r\n" + QByteArray(platform::kProfileFileMaxBytes, '\n');
    writeFile(huge);
    // Collects the warnings logged while it lives, so the test can check that the refusal was
    // logged with the file's path.
    const test::WarningLog log;
    // Even the valid xmin=1 at the top is not read: the whole file counts as no calibration.
    EXPECT_EQ(describe(readChartCalibration(path())), describe(ChartCalibration{}));
    EXPECT_FALSE(writeChartCoordinates(path(), {.xMin = "-123.25"}));
    EXPECT_EQ(fileBytes(), huge);
    ASSERT_FALSE(log.messages().isEmpty());
    EXPECT_TRUE(log.messages().front().contains(path())) << log.messages().front().toStdString();
}

TEST_F(ChartCalibrationTest, AFailedSaveCreatesNoFile) {
    // A value with a line break fails before anything is written, so no file appears where none
    // was.
    EXPECT_FALSE(writeChartCoordinates(path(), {.cLon = "1\n2"}));
    EXPECT_EQ(fileBytes(), std::nullopt);
}

// A file whose mode lets nobody write it stays as it is, whoever runs the
// program: a rename would otherwise replace it, and root passes any access check.
TEST_F(ChartCalibrationTest, AReadOnlyFileIsNotReplaced) {
    const std::vector<std::pair<const char*, std::function<bool(const QString&)>>> writes = {
        {"calibration save",
         [](const QString& path) { return writeChartCoordinates(path, {.xMin = "-123.25"}); }},
        {"custom zoom", [](const QString& path) { return setCustomZoom12(path); }},
        {"removal", [](const QString& path) { return deleteChartCalibrationKey(path, "type"); }},
    };
    const QByteArray before = "[ChartMetaData]\r\ntype=TAC\r\nxmin=1\r\n";
    const auto readOnly = QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther;
    for (const auto& [name, write] : writes) {
        // Gives back write access left off by the previous round so writeFile can overwrite the
        // file. In the first round the file does not exist yet and the call has no effect.
        QFile::setPermissions(path(), QFile::ReadOwner | QFile::WriteOwner);
        writeFile(before);
        ASSERT_TRUE(QFile::setPermissions(path(), readOnly));
        EXPECT_FALSE(write(path())) << name;
        EXPECT_EQ(fileBytes(), before) << name;
        // ReadUser and WriteUser describe the running user's access rather than the mode, so they
        // are masked out and only the owner, group and other bits are compared.
        EXPECT_EQ(QFile::permissions(path()) & ~(QFile::ReadUser | QFile::WriteUser), readOnly)
            << name;
    }
}

TEST_F(ChartCalibrationTest, AFolderInTheFilesPlaceIsNotWritten) {
    ASSERT_TRUE(QDir(m_dir.path()).mkdir(QStringLiteral("Seattle SEC.dat")));
    // A directory at the file's path makes the write fail and stays a directory.
    EXPECT_FALSE(setCustomZoom12(path()));
    EXPECT_TRUE(QFileInfo(path()).isDir());
}

TEST_F(ChartCalibrationTest, MissingFolderFails) {
    // The folder holding the file is not created on demand, so the write fails.
    EXPECT_FALSE(setCustomZoom12(m_dir.filePath(QStringLiteral("no/such/chart.dat"))));
}

} // namespace
} // namespace vtl
