/*
 * Places a calibrated chart picture on the web map page. The work runs from finding the chart
 * files, through checking the calibration, to building script text and confirming that the page
 * loaded the picture. LoadChartOverlay finds the image and its calibration file and logs a warning
 * for any failure. showChartOverlay checks the calibration before touching the map, then sets the
 * zoom, clears any old chart, pans, draws and polls the page. Its order keeps the map unchanged
 * when the calibration is bad, and clears a half-shown chart on every later failure. The notice
 * and folder-list helpers serve the callers' menus and messages.
 */
#include "shared/ChartOverlay.h"

#include "platform/TextGrammar.h"
#include "shared/FileUrl.h"
#include "shared/NumberText.h"
#include "shared/ScriptText.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <cmath>

namespace vtl {

namespace {

// Blanks and control characters count as nothing at either end of a name.
QString trimmedName(const QString& name) {
    // Every code unit up to and including the space (0x20) counts as blank, which covers the
    // control characters as well as tabs and line breaks.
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
    // Sorted by name without regard to case, so "alaska" and "Seattle" interleave as a reader
    // expects.
    const QStringList entries =
        folder.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    QStringList names;
    for (const QString& name : entries) {
        const QString trimmed = trimmedName(name);
        // Names such as ". " or "..\t" are dropped as well as "." and "..", but kept names are
        // returned untrimmed so they still match the folders on disk.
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
    // Order of the script's arguments: west, east, north, south.
    const QString edges[] = {calibration.xMin, calibration.xMax, calibration.yMax,
                             calibration.yMin};
    // The image path is made absolute, turned into a file URL and escaped, so quotes or
    // backslashes in it cannot end the script string early.
    QString script = QStringLiteral("overlayChart(\"") +
                     escapeForScriptString(FileToUrl(absolutePathOf(imagePath))) +
                     QStringLiteral("\"");
    for (const QString& edge : edges) {
        // Any edge that is not in the plain decimal form stops the whole script, e.g. "-123.5"
        // passes while "1e2" gives none.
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
    case ChartOverlayResult::NotDrawn:
        return kChartNotDrawnNotice;
    }
    // Reached only for a value outside the listed cases, which gives an empty notice.
    return {};
}

std::optional<ChartOverlayOutcome> calibrationProblem(const ChartCalibration& calibration) {
    // Missing keys are reported before any value is judged, all in one message, e.g. "no xmin,
    // ymax in section [ChartMetaData]".
    if (!calibration.missingEdges.isEmpty()) {
        return ChartOverlayOutcome{
            ChartOverlayResult::CalibrationMissing,
            QStringLiteral("no %1 in section [%2]")
                .arg(calibration.missingEdges.join(QStringLiteral(", ")), kChartMetaDataSection)};
    }
    struct Edge {
        // References to the constant key names and to the calibration's own texts, both of which
        // outlive this array.
        const QString& key;
        const QString& text;
        double limit;
        double value = 0;
    };
    Edge edges[] = {{kChartKeyXMin, calibration.xMin, kMaxChartLongitude},
                    {kChartKeyXMax, calibration.xMax, kMaxChartLongitude},
                    {kChartKeyYMax, calibration.yMax, kMaxChartLatitude},
                    {kChartKeyYMin, calibration.yMin, kMaxChartLatitude}};
    const auto invalid = [](const QString& why) {
        return ChartOverlayOutcome{ChartOverlayResult::CalibrationInvalid, why};
    };
    for (Edge& edge : edges) {
        // The edges go into the script as they stand: the plain form only.
        const platform::NumberRead<double> read =
            platform::readDecimal(edge.text, platform::kPlainDecimal);
        // A number too large for a double falls through to the "beyond" message below, since it is
        // a number, only an impossible one.
        if (!read.ok() && read.fault() != platform::NumberFault::OutOfRange) {
            return invalid(QStringLiteral("%1 \"%2\" is not a decimal number")
                               .arg(edge.key, edge.text.left(40)));
        }
        if (!read.ok() || std::abs(read.value()) > edge.limit) {
            return invalid(QStringLiteral("%1 %2 is beyond %3")
                               .arg(edge.key, edge.text.left(40))
                               .arg(edge.limit));
        }
        edge.value = read.value();
    }
    const double west = edges[0].value;
    const double east = edges[1].value;
    const double north = edges[2].value;
    const double south = edges[3].value;
    // West must lie below east, and the span may be at most one turn: 178 to 182 passes across the
    // 180th meridian, while 10 to -10 fails.
    if (west >= east || east - west > 360) {
        return invalid(QStringLiteral("xmin %1 and xmax %2 enclose no chart")
                           .arg(calibration.xMin, calibration.xMax));
    }
    // Equal latitudes fail as well as reversed ones, because an empty strip shows nothing.
    if (south >= north) {
        return invalid(QStringLiteral("ymin %1 and ymax %2 enclose no chart")
                           .arg(calibration.yMin, calibration.yMax));
    }
    return std::nullopt;
}

ChartOverlayResult LoadChartOverlay(const QString& imagePath, const ChartOverlayHost& host) {
    const QString calibrationPath = chartCalibrationPath(imagePath);
    ChartOverlayOutcome outcome;
    // The image is checked first, so a missing picture is reported even when its calibration file
    // is missing too.
    if (!QFileInfo(imagePath).isFile()) {
        outcome = {ChartOverlayResult::ChartMissing, QStringLiteral("no such file")};
    } else if (!QFileInfo(calibrationPath).isFile()) {
        outcome = {ChartOverlayResult::CalibrationMissing,
                   QStringLiteral("no calibration file %1").arg(calibrationPath)};
    } else {
        outcome = showChartOverlay(imagePath, readChartCalibration(calibrationPath), host);
        if (outcome.result == ChartOverlayResult::CalibrationMissing ||
            outcome.result == ChartOverlayResult::CalibrationInvalid) {
            // Calibration causes get the calibration file's path in front, e.g. "/c/Seattle
            // SEC.dat: no xmin in section [ChartMetaData]".
            outcome.cause = calibrationPath + QStringLiteral(": ") + outcome.cause;
        }
    }
    if (outcome.result != ChartOverlayResult::Shown) {
        // Causes about the picture itself get the image path in front instead, so every warning
        // names the file it concerns.
        const bool aboutTheImage = outcome.result == ChartOverlayResult::ChartMissing ||
                                   outcome.result == ChartOverlayResult::NotDrawn;
        qWarning().noquote() << (aboutTheImage ? imagePath + QStringLiteral(": ") : QString()) +
                                    outcome.cause;
    }
    return outcome.result;
}

ChartOverlayOutcome showChartOverlay(const QString& imagePath, const ChartCalibration& calibration,
                                     const ChartOverlayHost& host) {
    // Checked before the zoom goes out: a chart that cannot be shown changes
    // nothing on the map.
    if (const auto problem = calibrationProblem(calibration)) {
        return *problem;
    }
    const std::optional<QString> overlay = overlayChartScript(imagePath, calibration);
    if (!overlay) {
        return {ChartOverlayResult::CalibrationInvalid, QStringLiteral("an edge is no number")};
    }
    // host.page is used without a check: a caller must always supply a page.
    platform::PageLink& page = *host.page;
    // setZoom, panToChart and shown are each optional, and are skipped when not set.
    if (host.setZoom) {
        host.setZoom(chartZoomLevel(calibration));
    }
    // The old chart is cleared before panning and drawing, so two charts are never on the map at
    // once.
    page.send(kClearChartScript);
    if (host.panToChart) {
        const auto send = [&page](const QString& script) { page.send(script); };
        if (calibration.hasCentre) {
            PanMapTo(calibration.cLat, calibration.cLon, send);
        } else {
            // A file without a usable centre still says where the chart is.
            PanMapTo(
                static_cast<float>((calibration.yMin.toDouble() + calibration.yMax.toDouble()) / 2),
                static_cast<float>((calibration.xMin.toDouble() + calibration.xMax.toDouble()) / 2),
                send);
        }
    }
    // Anything but a true answer counts as refused, including no answer at all, and the
    // just-cleared map is cleared again.
    if (page.draw(*overlay) != QVariant(true)) {
        page.send(kClearChartScript);
        return {ChartOverlayResult::NotDrawn, QStringLiteral("the map page refused the overlay")};
    }
    // The picture loads after the call has returned; the chart counts as shown
    // once the page says it has it.
    for (auto waited = std::chrono::milliseconds(0);; waited += kChartPictureAskEvery) {
        const QVariant loaded = page.ask(kChartPictureQuestion);
        if (loaded == QVariant(true)) {
            if (host.shown) {
                host.shown(calibration);
            }
            return {};
        }
        // A false answer ends the wait at once. Any other answer, such as none, means "not yet",
        // until the limit is reached.
        if (loaded == QVariant(false) || waited >= kChartPictureLimit) {
            page.send(kClearChartScript);
            return {ChartOverlayResult::NotDrawn,
                    loaded == QVariant(false)
                        ? QStringLiteral("the map page could not load the picture")
                        : QStringLiteral("the map page had not loaded the picture after %1 s")
                              .arg(kChartPictureLimit.count() / 1000)};
        }
        // Pausing through the page lets it keep working while the question waits.
        page.pause(kChartPictureAskEvery);
    }
}

} // namespace vtl
