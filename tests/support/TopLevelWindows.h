#pragma once

// What an X server shows, read as a window manager would: the top-level windows
// of a class and whether each is on screen. Xlib stays out of this header, as its
// macros clash with Qt and test names.

#include <functional>
#include <vector>

struct _XDisplay;

namespace vtl::test {

// One entry per top-level window whose WM_CLASS class is className: true when
// it is viewable. Windows that vanish while being read are skipped.
std::vector<bool> topLevelWindowsOfClass(_XDisplay* display, const char* className);

// Clicks the left button at (x, y) inside the first viewable top-level window of
// the class, as a user would; false when there is no such window.
bool clickInWindowOfClass(_XDisplay* display, const char* className, int x, int y);

// Drags with the left button from (x, y) inside the first viewable top-level
// window of the class by (dx, dy), in steps; betweenSteps runs after each
// step so that the program takes the events as they come. False when there is
// no such window.
bool dragInWindowOfClass(_XDisplay* display, const char* className, int x, int y, int dx, int dy,
                         const std::function<void()>& betweenSteps);

// Whether the first viewable top-level window of the class has a shape of its
// own, so that the point (x, y) inside its rectangle shows what lies beneath.
bool windowOfClassShowsThrough(_XDisplay* display, const char* className, int x, int y);

} // namespace vtl::test
