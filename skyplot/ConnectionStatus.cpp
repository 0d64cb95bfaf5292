#include "skyplot/ConnectionStatus.h"

#include "skyplot/MapPanel.h"
#include "skyplot/MapToolBar.h"

namespace vtl::skyplot {

ConnectionStatus::ConnectionStatus(const SimulatorConnection& connection, MapPanel& panel,
                                   QObject* parent)
    : QObject(parent), m_connection(connection), m_panel(panel) {
    connect(&connection, &SimulatorConnection::stateChanged, this, &ConnectionStatus::show);
}

void ConnectionStatus::show(SimulatorConnection::State state) {
    using State = SimulatorConnection::State;
    switch (state) {
    case State::Tracking:
        m_panel.disconnectedBar()->hide();
        emit barChanged(QString());
        break;
    case State::Waiting:
        m_panel.showDisconnected(kWaitingForSimulatorText);
        emit barChanged(kWaitingForSimulatorText);
        break;
    case State::Disconnected:
        // A connect that failed says so in its notice; the bar is for the switch.
        if (!m_connection.isTrackingOn()) {
            m_panel.showDisconnected(kDisconnectedText);
            emit barChanged(kDisconnectedText);
        }
        break;
    case State::Idle:
    case State::Checking:
    case State::Connecting:
        break;
    }
    m_panel.toolBar().showTracking(m_connection.isTrackingOn());
}

} // namespace vtl::skyplot
