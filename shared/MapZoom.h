#pragma once

// The zoom counter that both programs keep beside the page's own zoom: the
// level they assume the page shows. It stays within 1 to 20, starts at 2, and
// only the call below ever sends it to the page.

#include <QString>

namespace vtl {

inline constexpr int kZoomMin = 1;
inline constexpr int kZoomMax = 20;
inline constexpr int kZoomStart = 2;

// "map.setZoom(11)": what seZoomChange sends for the counter's value.
QString setZoomScript(int zoom);

} // namespace vtl
