/*
 * Reads and writes the ChartMetaData section of a chart's calibration file through the
 * profile-file layer. chartCalibrationFromBytes keeps the four edges as the text found, because
 * the overlay sends them on unchanged. It parses only the centre and the zoom as numbers, and
 * records which keys are absent, as opposed to merely unusual. chartZoomLevel turns a read
 * calibration into a map zoom. readChartCoordinates and writeChartCoordinates serve the editor's
 * six texts. Every write goes through writeChartCalibrationKeys, so each save replaces the file
 * once.
 */
#include "shared/ChartCalibration.h"

#include "platform/ProfileFile.h"
#include "platform/TextGrammar.h"

namespace vtl {

namespace {

// Tells a missing key from a present one whatever its value: no value of a
// profile file can hold a line break.
const QString kMissing = QStringLiteral("\n");

// All chart keys live in the one section. The fallback is what a missing key, section or file
// gives.
QString readText(const platform::ProfileContents& contents, const QString& key,
                 const QString& fallback) {
    return contents.read(kChartMetaDataSection, key, fallback);
}

} // namespace

QString chartCalibrationPath(const QString& imagePath) {
    // nameFrom is 0 when there is no "/". The last "." counts only when it lies in the file name:
    // "/charts/v1.2/Seattle" has its dot in a folder, so it gives "/charts/v1.2/Seattle.dat" and
    // not "/charts/v1.dat".
    const qsizetype nameFrom = imagePath.lastIndexOf(u'/') + 1;
    const qsizetype dot = imagePath.lastIndexOf(u'.');
    const QString stem = dot >= nameFrom ? imagePath.left(dot) : imagePath;
    return stem + QStringLiteral(".dat");
}

std::optional<float> parseCalibrationNumber(const QString& text) {
    return platform::readDecimalFloat(text, platform::kAnyDecimal).toOptional();
}

float calibrationNumber(const QString& text) {
    return parseCalibrationNumber(text).value_or(0);
}

int calibrationWholeNumber(const QString& text, int fallback) {
    return platform::readInteger32(text).value_or(fallback);
}

ChartCalibration readChartCalibration(const QString& calibrationPath) {
    return chartCalibrationFromBytes(platform::readProfileFile(calibrationPath));
}

ChartCalibration chartCalibrationFromBytes(const QByteArray& bytes) {
    const platform::ProfileContents contents(bytes);
    ChartCalibration calibration;
    const QString zoomText = readText(contents, kChartKeyCustomZoom, kMissing);
    // A present but unusable custom zoom still counts as custom: "customzoom=abc" gives
    // hasCustomZoom true with zoom 10, which overrides the TAC rule in chartZoomLevel.
    calibration.hasCustomZoom = zoomText != kMissing;
    if (calibration.hasCustomZoom) {
        calibration.customZoom = calibrationWholeNumber(zoomText, kChartDefaultZoom);
    }
    calibration.type = readText(contents, kChartKeyType, {});
    // The default list names all four edges, so it is emptied first; readEdge then adds back only
    // those truly absent.
    calibration.missingEdges.clear();
    // An edge that is present keeps its text as found, even an empty or non-numeric one. Judging
    // it is left to calibrationProblem.
    const auto readEdge = [&](const QString& key, QString& edge) {
        const QString text = readText(contents, key, kMissing);
        if (text == kMissing) {
            calibration.missingEdges.append(key);
        } else {
            edge = text;
        }
    };
    readEdge(kChartKeyXMin, calibration.xMin);
    readEdge(kChartKeyXMax, calibration.xMax);
    readEdge(kChartKeyYMax, calibration.yMax);
    readEdge(kChartKeyYMin, calibration.yMin);
    const std::optional<float> lat = parseCalibrationNumber(readText(contents, kChartKeyCLat, {}));
    const std::optional<float> lon = parseCalibrationNumber(readText(contents, kChartKeyCLon, {}));
    calibration.cLat = lat.value_or(0);
    calibration.cLon = lon.value_or(0);
    // The numbers are stored even when out of range, e.g. clat 95 gives cLat 95 with hasCentre
    // false, so readers must check hasCentre before using them.
    calibration.hasCentre =
        lat && lon && std::abs(*lat) <= kMaxChartLatitude && std::abs(*lon) <= kMaxChartLongitude;
    return calibration;
}

int chartZoomLevel(const ChartCalibration& calibration) {
    int level = kChartDefaultZoom;
    if (calibration.hasCustomZoom) {
        level = calibration.customZoom;
    } else if (calibration.type == QStringLiteral("TAC")) {
        level = kChartTacZoom;
    }
    // The zoom counter holds 1 to 20; a level outside goes to the nearest end.
    return std::clamp(level, kZoomMin, kZoomMax);
}

ChartCoordinates readChartCoordinates(const QString& calibrationPath) {
    const platform::ProfileContents contents(platform::readProfileFile(calibrationPath));
    ChartCoordinates coordinates;
    // Each field's own default "0" is the fallback, so a missing key reads as "0" while a present
    // key keeps its text exactly.
    coordinates.xMin = readText(contents, kChartKeyXMin, coordinates.xMin);
    coordinates.xMax = readText(contents, kChartKeyXMax, coordinates.xMax);
    coordinates.yMin = readText(contents, kChartKeyYMin, coordinates.yMin);
    coordinates.yMax = readText(contents, kChartKeyYMax, coordinates.yMax);
    coordinates.cLat = readText(contents, kChartKeyCLat, coordinates.cLat);
    coordinates.cLon = readText(contents, kChartKeyCLon, coordinates.cLon);
    return coordinates;
}

bool writeChartCalibrationKeys(const QString& calibrationPath,
                               const QList<ChartCalibrationEntry>& entries) {
    return platform::writeProfileStrings(calibrationPath, kChartMetaDataSection, entries);
}

bool writeChartCalibrationKey(const QString& calibrationPath, const QString& key,
                              const QString& value) {
    return writeChartCalibrationKeys(calibrationPath, {{key, value}});
}

bool deleteChartCalibrationKey(const QString& calibrationPath, const QString& key) {
    return writeChartCalibrationKeys(calibrationPath, {{key, std::nullopt}});
}

bool writeChartCoordinates(const QString& calibrationPath, const ChartCoordinates& coordinates) {
    // The existing type is read first so the save can keep it. kMissing tells an absent key, which
    // becomes "SEC", from a present empty one, which stays empty.
    const QString type = platform::ProfileContents(platform::readProfileFile(calibrationPath))
                             .read(kChartMetaDataSection, kChartKeyType, kMissing);
    // One call writes all seven keys, so the file never holds new edges with an old centre.
    return writeChartCalibrationKeys(
        calibrationPath, {
                             {kChartKeyType, type == kMissing ? QStringLiteral("SEC") : type},
                             {kChartKeyXMin, coordinates.xMin},
                             {kChartKeyXMax, coordinates.xMax},
                             {kChartKeyYMin, coordinates.yMin},
                             {kChartKeyYMax, coordinates.yMax},
                             {kChartKeyCLat, coordinates.cLat},
                             {kChartKeyCLon, coordinates.cLon},
                         });
}

} // namespace vtl
