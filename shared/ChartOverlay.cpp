#include "shared/ChartOverlay.h"

#include "shared/FileUrl.h"
#include "shared/NumberText.h"
#include "shared/ScriptText.h"

#include <QDir>
#include <QFileInfo>

namespace vtl {

namespace {

// Blanks and control characters count as nothing at either end of a name.
QString trimmedName(const QString& name) {
    qsizetype from = 0;
    qsizetype to = name.size();
    while (from < to && name[from].unicode() <= u' ') {
        ++from;
    }
    while (to > from && name[to - 1].unicode() <= u' ') {
        --to;
    }
    return name.mid(from, to - from);
}

QString absolutePathOf(const QString& path) {
    return QDir::isAbsolutePath(path) ? path : QDir::current().absoluteFilePath(path);
}

} // namespace

QStringList FillChartFolderList(const QString& root) {
    if (root.isEmpty()) {
        return {};
    }
    // Without QDir::Hidden and QDir::System, dot folders are not listed, as the
    // folder search leaves out hidden and system entries.
    const QDir folder(root);
    const QStringList entries =
        folder.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    QStringList names;
    for (const QString& name : entries) {
        const QString trimmed = trimmedName(name);
        if (trimmed == QStringLiteral(".") || trimmed == QStringLiteral("..")) {
            continue;
        }
        names.push_back(name);
    }
    return names;
}

QString panMapToScript(float lat, float lon) {
    return QStringLiteral("map.panTo(new google.maps.LatLng(") +
           FormatNumber15(static_cast<double>(lat)) + QStringLiteral(", ") +
           FormatNumber15(static_cast<double>(lon)) + QStringLiteral("))");
}

void PanMapTo(float lat, float lon, const ScriptSink& sendScript) {
    sendScript(panMapToScript(lat, lon));
}

std::optional<QString> overlayChartScript(const QString& imagePath,
                                          const ChartCalibration& calibration) {
    const QString edges[] = {calibration.xMin, calibration.xMax, calibration.yMax,
                             calibration.yMin};
    QString script = QStringLiteral("overlayChart(\"") +
                     escapeForScriptString(FileToUrl(absolutePathOf(imagePath))) +
                     QStringLiteral("\"");
    for (const QString& edge : edges) {
        if (!isPlainDecimalNumber(edge)) {
            return std::nullopt;
        }
        script += QStringLiteral(", ") + plainDecimalScriptText(edge);
    }
    return script + QStringLiteral(")");
}

QString chartOverlayNotice(ChartOverlayResult result) {
    switch (result) {
    case ChartOverlayResult::Shown:
        return kLoadingChartNotice;
    case ChartOverlayResult::ChartMissing:
        return kChartMissingNotice;
    case ChartOverlayResult::CalibrationMissing:
        return kCalibrationMissingNotice;
    case ChartOverlayResult::CalibrationInvalid:
        return kCalibrationInvalidNotice;
    }
    return {};
}

ChartOverlayResult LoadChartOverlay(const QString& imagePath, const ChartOverlayHost& host) {
    if (!QFileInfo(imagePath).isFile()) {
        return ChartOverlayResult::ChartMissing;
    }
    const QString calibrationPath = chartCalibrationPath(imagePath);
    if (!QFileInfo(calibrationPath).isFile()) {
        return ChartOverlayResult::CalibrationMissing;
    }
    return showChartOverlay(imagePath, readChartCalibration(calibrationPath), host);
}

ChartOverlayResult showChartOverlay(const QString& imagePath, const ChartCalibration& calibration,
                                    const ChartOverlayHost& host) {
    // Checked before the zoom goes out: a chart that cannot be shown changes
    // nothing on the map.
    const std::optional<QString> overlay = overlayChartScript(imagePath, calibration);
    if (!overlay) {
        return ChartOverlayResult::CalibrationInvalid;
    }
    if (host.setZoom) {
        host.setZoom(chartZoomLevel(calibration));
    }
    host.sendScript(kClearChartScript);
    if (host.panToChart) {
        PanMapTo(calibration.cLat, calibration.cLon, host.sendScript);
    }
    host.sendScript(*overlay);
    return ChartOverlayResult::Shown;
}

} // namespace vtl
