#pragma once

// What the map shows of the connection: the tracking button's caption, and the
// red bar at the map's foot while the user has switched tracking off or while
// the map waits for a simulator to register with.

#include "skyplot/SimulatorConnection.h"

#include <QObject>
#include <QString>

namespace vtl::skyplot {

class MapPanel;

// The red bar's text while the map waits for a simulator to register with.
inline const QString kWaitingForSimulatorText = QStringLiteral("Waiting for X-Plane...");

class ConnectionStatus : public QObject {
    Q_OBJECT
public:
    // Follows the connection's state from now on; both outlive this object.
    ConnectionStatus(const SimulatorConnection& connection, MapPanel& panel,
                     QObject* parent = nullptr);

signals:
    // The bar over the map now says text; empty once it is hidden.
    void barChanged(const QString& text);

private:
    void show(SimulatorConnection::State state);

    const SimulatorConnection& m_connection;
    MapPanel& m_panel;
};

} // namespace vtl::skyplot
