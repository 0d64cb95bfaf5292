#pragma once

// The chart tool's run-wide values, each set in one place.

#include <QString>

namespace vtl::chartmanager {

// The executable's folder, ending in "/"; the chart root. Set by the main window.
extern QString AppFolder;

} // namespace vtl::chartmanager
