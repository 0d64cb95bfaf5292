#pragma once

// The flight plan panel (pnlLoadFlightPlanSkyplot) over the map: the list of
// the simulator's plan files and the Clear, Load and Close buttons.

#include "skyplot/LoaderPanel.h"

namespace vtl::skyplot {

class FlightPlanPanel : public LoaderPanel {
    Q_OBJECT
public:
    explicit FlightPlanPanel(QWidget* parent);

    // The list shows names only, in one column wide enough for them.
    void SetupPlanListColumns();
};

} // namespace vtl::skyplot
