#include "skyplot/FlightPlanPanel.h"

#include "skyplot/ShellFileList.h"

namespace vtl::skyplot {

namespace {
constexpr int kNameColumnWidth = 260;
} // namespace

FlightPlanPanel::FlightPlanPanel(QWidget* parent)
    : LoaderPanel(parent,
                  {"pnlLoadFlightPlanSkyplot", "lbLoadFlightPlanSkyplot", "shlstFlightPlanSkyplot",
                   "btnFPClearSkyplot", "btnFPLoadSkyplot", "btnFPHideSkyplot"},
                  QStringLiteral("Load FMS Flight Plan"),
                  new ShellFileList(nullptr, QStringLiteral("*.fms"), ShellFileList::Columns::Name),
                  QRect(1, 32, 295, 286)) {
    fileList().setAccessibleName(QStringLiteral("FMS flight plans"));
}

void FlightPlanPanel::SetupPlanListColumns() {
    // Only the name column stays; it is given a fixed width.
    fileList().setColumnCount(1);
    fileList().setColumnWidth(0, kNameColumnWidth);
}

} // namespace vtl::skyplot
