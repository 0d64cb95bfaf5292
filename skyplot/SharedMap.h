#pragma once

// What the shared map shows, as the program shows it: the aircraft, the plan,
// the chart overlay and the connection bar. The window tells it every change;
// browsers on the network get each part as one structured message, and one
// that joins late gets all of them at once. No network here.

#include "shared/FmsPlan.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <array>
#include <optional>

namespace vtl::skyplot {

class SharedMap : public QObject {
    Q_OBJECT
public:
    // The parts, each sent whole: a browser needs only the newest of each.
    enum class Part { Aircraft, Plan, Chart, Link };
    static constexpr int kPartCount = 4;
    // The order a browser that joins gets them in: the bar and the plan
    // before the aircraft.
    static constexpr std::array<Part, kPartCount> kJoinOrder{Part::Link, Part::Plan, Part::Chart,
                                                             Part::Aircraft};

    explicit SharedMap(QObject* parent = nullptr);

    void setAircraft(double latitude, double longitude, int heading, int pictureNumber);
    // No waypoints: no plan.
    void setPlan(const QList<TPlanWaypoint>& waypoints);
    void setChart(const QString& imagePath, double west, double east, double north, double south);
    void clearChart();
    // The text of the bar over the map; empty while it is hidden.
    void setLinkNotice(const QString& notice);

    // The part's message, JSON text: {"type":"aircraft"|"plan"|"chart"|"link", ...}.
    QByteArray message(Part part) const;
    // The chart picture overlaid now, and its address relative to the page:
    // "chart/3.jpg", a new one for each chart, so that no browser shows one
    // it cached before.
    const QString& chartFile() const { return m_chartFile; }
    QString chartAddress() const;

signals:
    void changed(vtl::skyplot::SharedMap::Part part);

private:
    struct Aircraft {
        double latitude;
        double longitude;
        int heading;
        int pictureNumber;
    };
    struct ChartEdges {
        double west;
        double east;
        double north;
        double south;
    };

    std::optional<Aircraft> m_aircraft;
    QList<TPlanWaypoint> m_plan;
    QString m_chartFile;
    ChartEdges m_chartEdges{};
    int m_chartGeneration = 0;
    QString m_linkNotice;
};

} // namespace vtl::skyplot
