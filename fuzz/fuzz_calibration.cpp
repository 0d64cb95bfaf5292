// The chart calibration file and the overlay laid from it, as both programs lay
// a chart: either nothing is sent, or the zoom, the clearing, the pan and the
// overlay call in its one valid form, with numbers and only numbers in the four
// edge places.

#include "fuzz/FuzzSupport.h"
#include "platform/ProfileFile.h"
#include "shared/ChartOverlay.h"
#include "shared/FileUrl.h"
#include "shared/ScriptText.h"
#include "tests/support/RecordingPageLink.h"

#include <QRegularExpression>
#include <QStringList>

using namespace vtl;

namespace {

struct Chart {
    QString imagePath;
    QRegularExpression overlayForm;
};

const Chart& chart() {
    static const Chart made = [] {
        // Where a chart library could lie; the image itself is never opened.
        const QString image = QStringLiteral("/opt/charts/Seattle SEC.jpg");
        const QString url = escapeForScriptString(FileToUrl(image));
        const QString edge = QStringLiteral(R"re([-+]?(?:0|[1-9][0-9]*)(?:\.[0-9]+)?)re");
        return Chart{image, QRegularExpression(
                                QStringLiteral(R"re(\AoverlayChart\("%1", %2, %2, %2, %2\)\z)re")
                                    .arg(QRegularExpression::escape(url), edge))};
    }();
    return made;
}

const QRegularExpression& panForm() {
    static const QRegularExpression form(
        QStringLiteral(R"re(\Amap\.panTo\(new google\.maps\.LatLng\(%1, %1\)\)\z)re")
            .arg(QStringLiteral(R"re(-?[0-9]+(?:\.[0-9]+)?(?:[eE][-+]?[0-9]+)?)re")));
    return form;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    fuzz::acceptInputsUpTo(argc, argv, static_cast<std::size_t>(platform::kProfileFileMaxBytes));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const Chart& target = chart();
    // LoadChartOverlay from where it has found the chart and read its calibration file.
    const ChartCalibration calibration = chartCalibrationFromBytes(
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));

    test::RecordingPageLink page;
    QList<int> zooms;
    const ChartOverlayHost host{
        &page,
        [&zooms](int level) { zooms.append(level); },
        true,
    };
    const ChartOverlayOutcome outcome = showChartOverlay(target.imagePath, calibration, host);
    const QStringList& scripts = page.scripts;
    const QString sent = scripts.join(u'\n');
    if (outcome.result != ChartOverlayResult::Shown) {
        fuzz::check(outcome.result == ChartOverlayResult::CalibrationInvalid ||
                        outcome.result == ChartOverlayResult::CalibrationMissing,
                    "a read calibration is shown, missing or invalid");
        fuzz::check(!outcome.cause.isEmpty(), "a refusal says why");
        fuzz::check(scripts.isEmpty() && zooms.isEmpty(), "a refused calibration sends nothing",
                    sent);
        return 0;
    }
    fuzz::check(zooms.size() == 1 && zooms[0] >= 1 && zooms[0] <= 20, "one zoom within 1 to 20");
    fuzz::check(scripts.size() == 3, "the clearing, the pan and the overlay", sent);
    fuzz::check(scripts[0] == kClearChartScript, "the old chart is cleared first", sent);
    fuzz::check(panForm().match(scripts[1]).hasMatch(), "the pan holds two numbers", scripts[1]);
    fuzz::check(target.overlayForm.match(scripts[2]).hasMatch(),
                "the overlay call has its one valid form", scripts[2]);
    return 0;
}
