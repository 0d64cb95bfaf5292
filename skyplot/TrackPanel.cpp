#include "skyplot/TrackPanel.h"

#include "skyplot/SkinGeometry.h"
#include "skyplot/SkinWidgets.h"

#include <QLabel>
#include <QPushButton>

namespace vtl::skyplot {

namespace {

const QRect kPanelArea(88, 90, 314, 122);

QPushButton* makePanelButton(QWidget* parent, const char* name, const char* caption, int left) {
    return makeGraphicButton(parent, QString::fromLatin1(name), QString::fromLatin1(caption),
                             QRect(QPoint(left, 76), skin::kToolButton),
                             QStringLiteral("button_small.png"));
}

} // namespace

TrackPanel::TrackPanel(QWidget* parent) : QWidget(parent) {
    dressPanel(this, QStringLiteral("pnlTrack"), kPanelArea);
    makeLabel(this, QStringLiteral("lbTrack"), QStringLiteral("Flown Track"), QPoint(10, 9), 13,
              true);
    m_summary = makeLabel(this, QStringLiteral("lbTrackSummary"), QString(), QPoint(10, 40), 13);
    m_summary->setFixedWidth(kPanelArea.width() - 20);
    m_show = makePanelButton(this, "btnTrackShow", "Hide", 6);
    m_clear = makePanelButton(this, "btnTrackClear", "Clear", 82);
    m_export = makePanelButton(this, "btnTrackExport", "Export", 158);
    m_close = makePanelButton(this, "btnTrackClose", "Close", 234);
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
