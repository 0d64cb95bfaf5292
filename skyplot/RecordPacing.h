#pragma once

// What a position report changes on the map. The map moves the aircraft's
// picture and pans only by whole pixels, so at the zoom of a cruising flight
// most reports change nothing on the screen; their scripts may reach the page
// together with the next report's, which is far cheaper than one message each.
// A report moves the aircraft once it is a whole pixel from where the last
// move left it, measured along its path: flying obliquely, the page then moves
// the picture and the map in both directions in one frame, where counting each
// direction's pixels apart drew up to two. A report that only turns the
// picture may wait a little for the next move: drawn on its own it costs a
// frame of the whole map, drawn with the move nothing more.

#include <optional>

namespace vtl::skyplot {

enum class MapChange {
    Nothing,
    Picture, // the same pixel, another picture
    Place,   // a pixel away or another zoom, or nothing known to be shown yet
};

class RecordPacing {
public:
    // The aircraft at this position, with this picture, at `zoom`, against the
    // last report that changed the map.
    MapChange changeOf(double latitude, double longitude, int pictureNumber, int zoom);
    // A new page, or a view the program did not move: the next report shows.
    void reset() { m_shown.reset(); }

private:
    struct Shown {
        double x = 0; // in pixels of the page's projection at `zoom`
        double y = 0;
        int picture = 0;
        int zoom = 0;
    };
    std::optional<Shown> m_shown;
};

} // namespace vtl::skyplot
