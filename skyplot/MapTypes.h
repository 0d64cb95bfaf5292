#pragma once

// The map types of the tool bar, in their order: the caption of each choice and
// the script that shows it.

#include <QString>
#include <array>

namespace vtl::skyplot {

struct MapTypeItem {
    const char* caption;
    const char* script;
};

inline constexpr std::array<MapTypeItem, 4> kMapTypes{{
    {"TERRAIN", "map.setMapTypeId(google.maps.MapTypeId.TERRAIN)"},
    {"ROADS", "map.setMapTypeId(google.maps.MapTypeId.ROADMAP)"},
    {"SATELLITE", "map.setMapTypeId(google.maps.MapTypeId.SATELLITE)"},
    {"HYBRID", "map.setMapTypeId(google.maps.MapTypeId.HYBRID)"},
}};

} // namespace vtl::skyplot
