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
#include <optional>

namespace vtl::skyplot {

class SharedMap : public QObject {
    Q_OBJECT
public:
    // The parts, each sent whole: a browser needs only the newest of each.
    enum class Part { Aircraft, Plan, Chart, Link };
    static constexpr int kPartCount = 4;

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
    // Every part known, for a browser that joins.
    QList<QByteArray> snapshot() const;
    // The chart picture overlaid now, and the generation in its address (a
    // new chart gets a new address, so no browser shows one cached before).
    const QString& chartFile() const { return m_chartFile; }
    int chartGeneration() const { return m_chartGeneration; }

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
