#include "shared/ChartCalibration.h"

#include "platform/AtomicFile.h"
#include "platform/ProfileFile.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <system_error>

namespace vtl {

namespace {

// Tells a missing key from a present one whatever its value: no value of a
// profile file can hold a line break.
const QString kMissing = QStringLiteral("\n");

QString readText(const platform::ProfileContents& contents, const QString& key,
                 const QString& fallback) {
    return contents.read(kChartMetaDataSection, key, fallback);
}

// The file read once for all its keys; one that cannot be read reads as empty,
// which gives every key its default.
QByteArray fileContents(const QString& path) {
    QFile in(path);
    return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
}

bool isNumberCharacter(QChar c) {
    return (c >= u'0' && c <= u'9') || c == u'.' || c == u'-' || c == u'+' || c == u'e' ||
           c == u'E';
}

} // namespace

QString chartCalibrationPath(const QString& imagePath) {
    const qsizetype nameFrom = imagePath.lastIndexOf(u'/') + 1;
    const qsizetype dot = imagePath.lastIndexOf(u'.');
    const QString stem = dot >= nameFrom ? imagePath.left(dot) : imagePath;
    return stem + QStringLiteral(".dat");
}

std::optional<float> parseCalibrationNumber(const QString& text) {
    // from_chars alone would also take "inf" and "nan", which are no numbers here.
    if (text.isEmpty() || !std::all_of(text.begin(), text.end(), isNumberCharacter)) {
        return std::nullopt;
    }
    const std::string bytes = text.toStdString();
    const char* first = bytes.data();
    const char* last = first + bytes.size();
    // from_chars takes no "+", the decimal texts of the calibration may.
    if (*first == '+' && last - first > 1 && first[1] != '-') {
        ++first;
    }
    double value = 0;
    const auto [end, error] = std::from_chars(first, last, value, std::chars_format::general);
    if (error != std::errc() || end != last || !std::isfinite(value) ||
        std::abs(value) > std::numeric_limits<float>::max()) {
        return std::nullopt;
    }
    return static_cast<float>(value);
}

float calibrationNumber(const QString& text) {
    return parseCalibrationNumber(text).value_or(0);
}

int calibrationWholeNumber(const QString& text, int fallback) {
    if (text.isEmpty() || !std::all_of(text.begin(), text.end(), [](QChar c) {
            return (c >= u'0' && c <= u'9') || c == u'-' || c == u'+';
        })) {
        return fallback;
    }
    const std::string bytes = text.toStdString();
    const char* first = bytes.data();
    const char* last = first + bytes.size();
    if (*first == '+' && last - first > 1 && first[1] != '-') {
        ++first;
    }
    int value = 0;
    const auto [end, error] = std::from_chars(first, last, value);
    if (error != std::errc() || end != last) {
        return fallback;
    }
    return value;
}

ChartCalibration readChartCalibration(const QString& calibrationPath) {
    return chartCalibrationFromBytes(fileContents(calibrationPath));
}

ChartCalibration chartCalibrationFromBytes(const QByteArray& bytes) {
    const platform::ProfileContents contents(bytes);
    ChartCalibration calibration;
    const QString zoomText = readText(contents, kChartKeyCustomZoom, kMissing);
    calibration.hasCustomZoom = zoomText != kMissing;
    if (calibration.hasCustomZoom) {
        calibration.customZoom = calibrationWholeNumber(zoomText, kChartDefaultZoom);
    }
    calibration.type = readText(contents, kChartKeyType, {});
    calibration.missingEdges.clear();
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
    const platform::ProfileContents contents(fileContents(calibrationPath));
    ChartCoordinates coordinates;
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
    const QFileInfo target(calibrationPath);
    if (target.exists() && !target.isFile()) {
        return false;
    }
    QByteArray before;
    if (target.exists()) {
        QFile in(calibrationPath);
        if (!in.open(QIODevice::ReadOnly)) {
            return false;
        }
        before = in.readAll();
    }

    // The entries go into a scratch copy by the profile rules; the real file is
    // then replaced once, so a failure half-way leaves it as it was.
    const QTemporaryDir scratch;
    if (!scratch.isValid()) {
        return false;
    }
    const QString copy = scratch.filePath(QStringLiteral("calibration.dat"));
    if (target.exists() && !platform::writeFileAtomically(copy, before)) {
        return false;
    }
    for (const ChartCalibrationEntry& entry : entries) {
        if (!platform::writeProfileString(copy, kChartMetaDataSection, entry.key, entry.value)) {
            return false;
        }
    }

    QFile out(copy);
    if (!out.exists()) {
        return true; // only deletions, and no file to delete from
    }
    if (!out.open(QIODevice::ReadOnly)) {
        return false;
    }
    const QByteArray after = out.readAll();
    if (target.exists() && after == before) {
        return true;
    }
    return platform::writeFileAtomically(calibrationPath, after);
}

bool writeChartCalibrationKey(const QString& calibrationPath, const QString& key,
                              const QString& value) {
    return writeChartCalibrationKeys(calibrationPath, {{key, value}});
}

bool deleteChartCalibrationKey(const QString& calibrationPath, const QString& key) {
    return writeChartCalibrationKeys(calibrationPath, {{key, std::nullopt}});
}

bool writeChartCoordinates(const QString& calibrationPath, const ChartCoordinates& coordinates) {
    const QString type = platform::ProfileContents(fileContents(calibrationPath))
                             .read(kChartMetaDataSection, kChartKeyType, kMissing);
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
