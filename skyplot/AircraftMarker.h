#pragma once

// Turns aircraft records into script calls: pan the map to the aircraft and draw
// its marker anew with the picture for its heading. It owns the fact that the
// aircraft's position is known: until a record or a plan gives one, there is no
// aircraft to draw, and DrawAircraftMarker sends nothing.

#include "shared/AircraftData.h"

#include <QString>
#include <cstdint>
#include <functional>

namespace vtl::platform {
class Browser;
}

namespace vtl::skyplot {

// 0, 10, ... 350 for headings 0..359 (355..359 wrap to 0); 0 for anything else.
int aircraftIconNumber(std::int32_t heading);
// The page's picture of that number: "plane90.png".
QString aircraftPictureName(int iconNumber);

QString panToScript(double latitude, double longitude);
QString drawPlaneMarkerScript(const QString& iconUrl, double latitude, double longitude);
inline const QString kRemovePlaneScript = QStringLiteral("removePlane()");

class AircraftMarker {
public:
    // mapReady tells whether the map is on screen and the page idle.
    AircraftMarker(platform::Browser& browser, std::function<bool()> mapReady);

    // Keeps the record, takes its position and heading, then pans (while
    // following) and redraws when the map is ready.
    void UpdateAircraft(const TAircraftData& record);
    // Puts the aircraft at a position and makes it known; nothing is drawn.
    void SetAircraftPosition(double latitude, double longitude);
    bool PositionKnown() const { return m_positionKnown; }

    // The last record, and the position and heading the marker shows: 0, 0 and
    // 0 until a position is known.
    const TAircraftData& AircraftData() const { return m_record; }
    double AircraftLat() const { return m_lat; }
    double AircraftLon() const { return m_lon; }
    std::int32_t AircraftHeading() const { return m_heading; }
    void PanToAircraft();
    // Whether records pan the map to the aircraft: off once the user drags the
    // map to look around (the marker still moves), on again with Recentre.
    bool IsFollowing() const { return m_following; }
    void StopFollowing() { m_following = false; }
    // Follows again: pans to the known position at once, when the map is ready.
    void Recentre();
    // Removes the marker and draws it at the known position; nothing while no
    // position is known.
    void DrawAircraftMarker();
    void RemoveAircraftMarker();
    QString AircraftIconUrl() const;
    // The picture number the marker shows once it has this record: a heading
    // that is no usable number leaves the last good one in place.
    int PictureFor(const TAircraftData& record) const {
        return aircraftIconNumber(HeadingFor(record));
    }

private:
    std::int32_t HeadingFor(const TAircraftData& record) const;

    platform::Browser& m_browser;
    std::function<bool()> m_mapReady;
    TAircraftData m_record{};
    double m_lat = 0;
    double m_lon = 0;
    std::int32_t m_heading = 0;
    bool m_positionKnown = false;
    bool m_following = true;
};

} // namespace vtl::skyplot
