#include "skyplot/FlightPlanPanel.h"

#include "skyplot/ShellFileList.h"
#include "skyplot/SkinGeometry.h"
#include "skyplot/SkinWidgets.h"

#include <QPushButton>

namespace vtl::skyplot {

namespace {

constexpr int kNameColumnWidth = 260;

QPushButton* makePanelButton(QWidget* parent, const char* name, const char* caption, int left) {
    return makeGraphicButton(parent, QString::fromLatin1(name), QString::fromLatin1(caption),
                             QRect(QPoint(left, 323), skin::kToolButton),
                             QStringLiteral("button_small.png"));
}

} // namespace

FlightPlanPanel::FlightPlanPanel(QWidget* parent) : QWidget(parent) {
    dressPanel(this, QStringLiteral("pnlLoadFlightPlanSkyplot"), QRect(97, 90, 297, 364));
    makeLabel(this, QStringLiteral("lbLoadFlightPlanSkyplot"),
              QStringLiteral("Load FMS Flight Plan"), QPoint(10, 9), 13, true);

    m_list = new ShellFileList(this, QStringLiteral("*.fms"), ShellFileList::Columns::Name);
    m_list->setObjectName(QStringLiteral("shlstFlightPlanSkyplot"));
    m_list->setAccessibleName(QStringLiteral("FMS flight plans"));
    m_list->setGeometry(1, 32, 295, 286);
    m_list->setStyleSheet(
        QStringLiteral("QTreeWidget { background: rgb(131, 135, 150); color: white; border: none;"
                       " font-family: 'Segoe UI', 'DejaVu Sans'; font-size: 13px; }"
                       "QTreeWidget::item:selected { background: rgb(56, 75, 139); }"));
    connect(m_list, &QTreeWidget::itemDoubleClicked, this, &FlightPlanPanel::listDoubleClicked);

    m_clear = makePanelButton(this, "btnFPClearSkyplot", "Clear", 37);
    m_load = makePanelButton(this, "btnFPLoadSkyplot", "Load", 113);
    m_close = makePanelButton(this, "btnFPHideSkyplot", "Close", 189);
    hide();
}

void FlightPlanPanel::SetupPlanListColumns() {
    // Only the name column stays; it is given a fixed width.
    m_list->setColumnCount(1);
    m_list->setColumnWidth(0, kNameColumnWidth);
}

} // namespace vtl::skyplot
