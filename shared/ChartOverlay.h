#pragma once

// The chart library and the chart overlay, shared by the map program and the
// chart tool: the library's sub-folders, the pan call, and laying a calibrated
// chart over the map page. No widgets: scripts go to the page the window gives
// (its browser as a PageLink), and each program makes its own choices of zoom,
// pan and notices through ChartOverlayHost and the result.

#include "platform/PageLink.h"
#include "shared/ChartCalibration.h"

#include <QString>
#include <QStringList>
#include <chrono>
#include <functional>
#include <optional>

namespace vtl {

// Takes one script text for the map page, as the browser's ExecScript does.
using ScriptSink = std::function<void(const QString&)>;

inline const QString kClearChartScript = QStringLiteral("clearChart()");

inline const QString kLoadingChartNotice = QStringLiteral("Loading calibrated chart...");
inline const QString kChartMissingNotice = QStringLiteral("Unable to locate chart!");
inline const QString kCalibrationMissingNotice = QStringLiteral("No calibration file found!");
inline const QString kCalibrationInvalidNotice = QStringLiteral("Chart calibration is not valid!");
inline const QString kChartNotDrawnNotice = QStringLiteral("Unable to draw chart on the map!");
// How long the map program shows a failure, and the closing notice after a load.
inline constexpr int kChartFailureNoticeSeconds = 2;
inline constexpr int kChartLoadedNoticeSeconds = 1;

// The names of the sub-folders of the library root, as they stand, sorted by
// name without regard to case. Files, hidden folders, "." and ".." are left
// out; a root that is missing or cannot be read gives none. The caller appends
// them to its folder list.
QStringList FillChartFolderList(const QString& root);

// "map.panTo(new google.maps.LatLng(47.5, -122.074996948242))": each 32-bit
// value widened exactly and written with at most 15 significant digits.
QString panMapToScript(float lat, float lon);
void PanMapTo(float lat, float lon, const ScriptSink& sendScript);

// The overlay call for a chart image and its calibration: the image's file
// address escaped for the string literal, then the west, east, north and south
// edge texts. None when an edge is not a plain decimal number, since the edges
// go into the script as code.
std::optional<QString> overlayChartScript(const QString& imagePath,
                                          const ChartCalibration& calibration);

// The question whose answer says whether the overlaid picture has loaded: true
// once it has, false when it cannot be loaded, anything else while it loads.
inline const QString kChartPictureQuestion = QStringLiteral("chartImageLoaded");
// How long the page gets to load the picture, and how often it is asked.
inline constexpr std::chrono::milliseconds kChartPictureLimit{15000};
inline constexpr std::chrono::milliseconds kChartPictureAskEvery{50};

// What each program decides for itself when it lays a chart over the map.
struct ChartOverlayHost {
    // The map page: the program's browser. Must be set.
    platform::PageLink* page = nullptr;
    // Sets the program's zoom counter to the level (already within 1 to 20) and
    // sends it to the page once, as seZoomChange does. Empty: the zoom is left
    // alone (the chart tool's "Don't Zoom On Load").
    std::function<void(int level)> setZoom;
    // Pan to the chart's centre: the map program does while tracking is off, the
    // chart tool unless "Don't Center On Load" is ticked.
    bool panToChart = true;
    // Told the calibration once the chart is shown. May be empty.
    std::function<void(const ChartCalibration& calibration)> shown;
};

enum class ChartOverlayResult {
    Shown,              // the page drew the overlay and loaded its picture
    ChartMissing,       // no file at the image path; nothing sent
    CalibrationMissing, // no calibration file beside it, or one without the four edges; nothing
                        // sent
    CalibrationInvalid, // an edge that is no number or out of range; nothing sent
    NotDrawn,           // the page refused the overlay or could not load its picture
};

// What became of a chart, and why, in words for the log ("Seattle TAC.dat:
// ymax 95 is beyond 90"); empty for a chart shown.
struct ChartOverlayOutcome {
    ChartOverlayResult result = ChartOverlayResult::Shown;
    QString cause;
};

// Why the calibration cannot place its chart on the map: edges missing, not
// plain decimal numbers, beyond the poles or a whole turn, or enclosing no
// area. None when it can.
std::optional<ChartOverlayOutcome> calibrationProblem(const ChartCalibration& calibration);

// The notice for a result: the failure's text, or for Shown the closing notice.
QString chartOverlayNotice(ChartOverlayResult result);

// Reads the chart's calibration file and lays the chart over the map: the
// zoom (through host.setZoom), "clearChart()", the pan to the chart's centre
// (when host.panToChart; the middle of its edges when the file has no usable
// centre) and the overlay call, in this order. The calibration is checked before
// anything is sent, so a failure of the files leaves the map and the zoom
// counter as they were. Shown only once the page has answered that it drew the
// overlay and then that its picture loaded; a chart the page refused or could
// not load is taken off again. Every failure is logged with its cause. The
// caller shows the notice of the result: the map program for 2 seconds on a
// failure and for 1 second after Shown, the chart tool in a message box on a
// failure only.
ChartOverlayResult LoadChartOverlay(const QString& imagePath, const ChartOverlayHost& host);
// The same once both files are found and the calibration is read; the cause
// is the caller's to log.
ChartOverlayOutcome showChartOverlay(const QString& imagePath, const ChartCalibration& calibration,
                                     const ChartOverlayHost& host);

} // namespace vtl
