#pragma once

// Whether a position report changes what the map shows. The map moves the
// aircraft's picture and pans only by whole pixels, so at the zoom of a
// cruising flight most reports change nothing on the screen; their scripts may
// reach the page together with the next report's, which is far cheaper than
// one message each.

#include <cstdint>
#include <optional>

namespace vtl::skyplot {

class RecordPacing {
public:
    // True when the aircraft at this position, with this picture, lands on
    // another whole pixel of the map at `zoom` than the last report that
    // changed the map, or when nothing is known to be shown yet.
    bool changesMap(double latitude, double longitude, int pictureNumber, int zoom);
    // A new page, or a view the program did not move: the next report shows.
    void reset() { m_shown.reset(); }

private:
    struct Shown {
        std::int64_t x = 0;
        std::int64_t y = 0;
        int picture = 0;
        int zoom = 0;
        bool operator==(const Shown&) const = default;
    };
    std::optional<Shown> m_shown;
};

} // namespace vtl::skyplot
