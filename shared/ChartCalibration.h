#pragma once

// The chart calibration file: a profile file beside a chart image that says
// where on the earth the picture lies and at which map zoom it is shown. The
// chart tool writes it, both programs read it. Everything goes through the
// profile-file layer, so the files stay readable by the Windows edition.
//
// Section "ChartMetaData", keys in the order the calibration save writes them:
// type, xmin, xmax, ymin, ymax, clat, clon, and the optional customzoom.

#include "platform/ProfileFile.h"
#include "shared/MapZoom.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace vtl {

inline const QString kChartMetaDataSection = QStringLiteral("ChartMetaData");

inline const QString kChartKeyType = QStringLiteral("type");
inline const QString kChartKeyXMin = QStringLiteral("xmin");
inline const QString kChartKeyXMax = QStringLiteral("xmax");
inline const QString kChartKeyYMin = QStringLiteral("ymin");
inline const QString kChartKeyYMax = QStringLiteral("ymax");
inline const QString kChartKeyCLat = QStringLiteral("clat");
inline const QString kChartKeyCLon = QStringLiteral("clon");
inline const QString kChartKeyCustomZoom = QStringLiteral("customzoom");

// The zoom a chart gets without a custom zoom, and what a custom zoom that is
// not a whole number counts as.
inline constexpr int kChartDefaultZoom = 10;
// Terminal area charts ("TAC", with case) are shown one level closer.
inline constexpr int kChartTacZoom = 11;

// The calibration file of a chart image: in the same folder, the image's own
// name with everything from its last "." replaced by ".dat", or ".dat" added to
// a name without ".". "Seattle SEC.jpg" has "Seattle SEC.dat".
QString chartCalibrationPath(const QString& imagePath);

// The calibration as the overlay reads it. Each field holds the key's default
// when the key, the section or the whole file is missing.
struct ChartCalibration {
    QString type;                       // as text; empty
    QString xMin = QStringLiteral("0"); // west edge, as text; "0"
    QString xMax = QStringLiteral("0"); // east edge
    QString yMax = QStringLiteral("0"); // north edge
    QString yMin = QStringLiteral("0"); // south edge
    float cLat = 0;                     // centre, as numbers; 0
    float cLon = 0;                     //
    bool hasCustomZoom = false;         // whether the key is there at all
    int customZoom = kChartDefaultZoom; // its whole number; 10 when it is none
    // The edge keys the file lacks ("xmin", "xmax", "ymax", "ymin"): a file
    // holding only a custom zoom places no chart.
    QStringList missingEdges = {kChartKeyXMin, kChartKeyXMax, kChartKeyYMax, kChartKeyYMin};
    // Both centre keys are there as numbers within range; otherwise cLat and
    // cLon say nothing about where the chart is.
    bool hasCentre = false;
};

// Reads every key of the calibration file, names matched without case and
// blanks around values dropped. A file that cannot be read gives the defaults.
ChartCalibration readChartCalibration(const QString& calibrationPath);
// The same from the file's bytes.
ChartCalibration chartCalibrationFromBytes(const QByteArray& contents);

// The zoom level the chart is shown at: its custom zoom when the key is there,
// otherwise 11 for the type "TAC" and 10 for any other; within 1 to 20.
int chartZoomLevel(const ChartCalibration& calibration);

// A decimal number with "." (an exponent allowed) as a 32-bit float; none for an
// empty text, a text that is not such a number or one no float can hold.
std::optional<float> parseCalibrationNumber(const QString& text);
// The same with 0 for none.
float calibrationNumber(const QString& text);

// How far the edges and the centre may lie: latitudes to the poles, longitudes a
// whole turn either way, so a chart across the 180th meridian can say 178 to 182.
inline constexpr double kMaxChartLatitude = 90;
inline constexpr double kMaxChartLongitude = 360;

// A whole number in plain decimal digits with an optional sign; `fallback` for
// anything else, the empty text and numbers beyond 32 bits included.
int calibrationWholeNumber(const QString& text, int fallback);

// The six coordinate texts of the calibration editor, character for character.
struct ChartCoordinates {
    QString xMin = QStringLiteral("0");
    QString xMax = QStringLiteral("0");
    QString yMin = QStringLiteral("0");
    QString yMax = QStringLiteral("0");
    QString cLat = QStringLiteral("0");
    QString cLon = QStringLiteral("0");
};

// The six texts as the editor shows them, "0" for each that is missing.
// Reading never creates or changes the file.
ChartCoordinates readChartCoordinates(const QString& calibrationPath);

// One key to write, as the profile writer takes it.
using ChartCalibrationEntry = platform::ProfileEntry;

// Applies the entries in order to section "ChartMetaData", creating the section
// and the file when missing, and replaces the file once, whole, through a
// temporary file and a rename: either every entry is in the file afterwards or
// the file is as it was. False when the file could not be read or written, or a
// text would break the file's lines.
bool writeChartCalibrationKeys(const QString& calibrationPath,
                               const QList<ChartCalibrationEntry>& entries);

bool writeChartCalibrationKey(const QString& calibrationPath, const QString& key,
                              const QString& value);
bool deleteChartCalibrationKey(const QString& calibrationPath, const QString& key);

// The calibration save: the type, then the six texts unchanged, in the save's
// order, in one replacement of the file. A type the file already has stays (a
// terminal area chart keeps its closer zoom); a file without one gets "SEC".
// customzoom and everything else in the file stay as they are.
bool writeChartCoordinates(const QString& calibrationPath, const ChartCoordinates& coordinates);

} // namespace vtl
