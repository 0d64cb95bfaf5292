#include "support/TopLevelWindows.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/shape.h>
#include <cstring>
#include <optional>
#include <utility>

namespace vtl::test {

namespace {
int ignoreXErrors(Display* /*display*/, XErrorEvent* /*error*/) {
    return 0;
}

// Calls visit(window, viewable) for each top-level window of the class.
template <typename Visit>
void forEachTopLevelOfClass(Display* display, const char* className, Visit&& visit) {
    const XErrorHandler previous = XSetErrorHandler(&ignoreXErrors);
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count);
    for (unsigned i = 0; i < count; ++i) {
        XClassHint hint{};
        if (XGetClassHint(display, children[i], &hint) == 0) {
            continue;
        }
        if (hint.res_class != nullptr && std::strcmp(hint.res_class, className) == 0) {
            XWindowAttributes attributes{};
            XGetWindowAttributes(display, children[i], &attributes);
            visit(children[i], attributes.map_state == IsViewable);
        }
        XFree(hint.res_name);
        XFree(hint.res_class);
    }
    XFree(children);
    XSync(display, False);
    XSetErrorHandler(previous);
}

Window firstViewableOfClass(Display* display, const char* className) {
    Window target = 0;
    if (display != nullptr) {
        forEachTopLevelOfClass(display, className, [&](Window window, bool viewable) {
            if (viewable && target == 0) {
                target = window;
            }
        });
    }
    return target;
}

} // namespace

std::vector<bool> topLevelWindowsOfClass(Display* display, const char* className) {
    std::vector<bool> found;
    if (display != nullptr) {
        forEachTopLevelOfClass(display, className,
                               [&](Window, bool viewable) { found.push_back(viewable); });
    }
    return found;
}

bool windowOfClassShowsThrough(Display* display, const char* className, int x, int y) {
    const Window target = firstViewableOfClass(display, className);
    if (target == 0) {
        return false;
    }
    int count = 0;
    int ordering = 0;
    XRectangle* rectangles = XShapeGetRectangles(display, target, ShapeBounding, &count, &ordering);
    bool covered = false;
    for (int i = 0; i < count; ++i) {
        const XRectangle& r = rectangles[i];
        covered = covered || (x >= r.x && x < r.x + r.width && y >= r.y && y < r.y + r.height);
    }
    if (rectangles != nullptr) {
        XFree(rectangles);
    }
    return !covered;
}

namespace {

// Where (x, y) inside the first viewable window of the class lies on the
// screen; nothing without such a window.
std::optional<std::pair<int, int>> onScreen(Display* display, const char* className, int x, int y) {
    const Window target = firstViewableOfClass(display, className);
    if (target == 0) {
        return std::nullopt;
    }
    int rootX = 0;
    int rootY = 0;
    Window child = 0;
    XTranslateCoordinates(display, target, DefaultRootWindow(display), x, y, &rootX, &rootY,
                          &child);
    return std::pair{rootX, rootY};
}

} // namespace

bool clickInWindowOfClass(Display* display, const char* className, int x, int y) {
    const auto at = onScreen(display, className, x, y);
    if (!at) {
        return false;
    }
    XTestFakeMotionEvent(display, -1, at->first, at->second, CurrentTime);
    XTestFakeButtonEvent(display, 1, True, CurrentTime);
    XTestFakeButtonEvent(display, 1, False, CurrentTime);
    XSync(display, False);
    return true;
}

bool dragInWindowOfClass(Display* display, const char* className, int x, int y, int dx, int dy,
                         const std::function<void()>& betweenSteps) {
    const auto at = onScreen(display, className, x, y);
    if (!at) {
        return false;
    }
    constexpr int kSteps = 10;
    XTestFakeMotionEvent(display, -1, at->first, at->second, CurrentTime);
    XTestFakeButtonEvent(display, 1, True, CurrentTime);
    XSync(display, False);
    betweenSteps();
    for (int step = 1; step <= kSteps; ++step) {
        XTestFakeMotionEvent(display, -1, at->first + dx * step / kSteps,
                             at->second + dy * step / kSteps, CurrentTime);
        XSync(display, False);
        betweenSteps();
    }
    XTestFakeButtonEvent(display, 1, False, CurrentTime);
    XSync(display, False);
    betweenSteps();
    return true;
}

} // namespace vtl::test
