#include "skyplot/AircraftMarker.h"

#include "platform/Browser.h"
#include "shared/NumberText.h"
#include "shared/ScriptText.h"
#include "skyplot/globals.h"

namespace vtl::skyplot {

int aircraftIconNumber(std::int32_t heading) {
    if (heading < 0 || heading > 359) {
        return 0;
    }
    const int number = 10 * ((heading + 5) / 10);
    return number == 360 ? 0 : number;
}

QString aircraftPictureName(int iconNumber) {
    return QStringLiteral("plane%1.png").arg(iconNumber);
}

QString panToScript(double latitude, double longitude) {
    return QStringLiteral("map.panTo(new google.maps.LatLng(%1, %2))")
        .arg(FormatNumber15(latitude), FormatNumber15(longitude));
}

QString drawPlaneMarkerScript(const QString& iconUrl, double latitude, double longitude) {
    return QStringLiteral("drawPlaneMarker(\"%1\", \"%2\", \"%3\", \"Aircraft\")")
        .arg(escapeForScriptString(iconUrl), FormatNumber15(latitude), FormatNumber15(longitude));
}

AircraftMarker::AircraftMarker(platform::Browser& browser, std::function<bool()> mapReady)
    : m_browser(browser), m_mapReady(std::move(mapReady)) {}

void AircraftMarker::UpdateAircraft(const TAircraftData& record) {
    m_record = record;
    SetAircraftPosition(record.Latitude(), record.Longitude());
    m_heading = HeadingFor(record);
    if (m_mapReady()) {
        if (m_following) {
            PanToAircraft();
        }
        DrawAircraftMarker();
    }
}

std::int32_t AircraftMarker::HeadingFor(const TAircraftData& record) const {
    // A heading that is no usable number leaves the last good one in place.
    return roundHalfEven32(record.Heading()).value_or(m_heading);
}

void AircraftMarker::Recentre() {
    m_following = true;
    if (m_positionKnown && m_mapReady()) {
        PanToAircraft();
    }
}

void AircraftMarker::SetAircraftPosition(double latitude, double longitude) {
    m_lat = latitude;
    m_lon = longitude;
    m_positionKnown = true;
}

void AircraftMarker::PanToAircraft() {
    m_browser.ExecScript(panToScript(m_lat, m_lon));
}

void AircraftMarker::DrawAircraftMarker() {
    if (!m_positionKnown) {
        return;
    }
    RemoveAircraftMarker();
    m_browser.ExecScript(drawPlaneMarkerScript(AircraftIconUrl(), m_lat, m_lon));
}

void AircraftMarker::RemoveAircraftMarker() {
    m_browser.ExecScript(kRemovePlaneScript);
}

QString AircraftMarker::AircraftIconUrl() const {
    return AssetBaseUrl + aircraftPictureName(aircraftIconNumber(m_heading));
}

} // namespace vtl::skyplot
