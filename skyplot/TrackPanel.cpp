#include "skyplot/TrackPanel.h"

#include "skyplot/SkinWidgets.h"

#include <QLabel>
#include <QPushButton>

namespace vtl::skyplot {

namespace {

const QRect kPanelArea(88, 90, 314, 122);
constexpr int kButtonTop = 76;

} // namespace

TrackPanel::TrackPanel(QWidget* parent) : QWidget(parent) {
    dressPanel(this, QStringLiteral("pnlTrack"), kPanelArea);
    makeLabel(this, QStringLiteral("lbTrack"), QStringLiteral("Flown Track"), QPoint(10, 9), 13,
              true);
    m_summary = makeLabel(this, QStringLiteral("lbTrackSummary"), QString(), QPoint(10, 40), 13);
    m_summary->setFixedWidth(kPanelArea.width() - 20);
    m_show = makeSmallButton(this, "btnTrackShow", QStringLiteral("Hide"), {6, kButtonTop});
    m_clear = makeSmallButton(this, "btnTrackClear", QStringLiteral("Clear"), {82, kButtonTop});
    m_export = makeSmallButton(this, "btnTrackExport", QStringLiteral("Export"), {158, kButtonTop});
    m_close = makeSmallButton(this, "btnTrackClose", QStringLiteral("Close"), {234, kButtonTop});
    hide();
}

void TrackPanel::showSummary(const QString& text) {
    m_summary->setText(text);
    m_summary->setAccessibleName(text);
}

void TrackPanel::showTrackShown(bool shown) {
    const QString caption = shown ? QStringLiteral("Hide") : QStringLiteral("Show");
    m_show->setText(caption);
    m_show->setAccessibleName(caption);
}

} // namespace vtl::skyplot
