// The connection's states without a window: what each step moves it to, and
// that records count only while tracking.

#include "skyplot/SimulatorConnection.h"

#include "support/ScopedRuntimeDir.h"
#include "support/SimulatorPeer.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace vtl::skyplot {
namespace {

using State = SimulatorConnection::State;

class SimulatorConnectionTest : public testing::Test {
protected:
    SimulatorConnectionTest()
        : m_bus(m_runtime.path().toUtf8()),
          m_connection(QStringLiteral("TfrmMain_Skyplot"), QStringLiteral("Vantrelle Skyplot"),
                       {m_app.path() + u'/', m_xplane.path()}, true) {
        QObject::connect(&m_connection, &SimulatorConnection::stateChanged,
                         [this](State state) { m_states.push_back(state); });
    }

    void skipChecks() const {
        QFile marker(m_app.filePath(QStringLiteral("simconnect.cfg")));
        ASSERT_TRUE(marker.open(QIODevice::WriteOnly));
    }

    static QByteArray record(double lat, double lon) {
        TAircraftData data;
        data.setLatitude(lat);
        data.setLongitude(lon);
        return data.toBytes();
    }

    QTemporaryDir m_runtime;
    test::ScopedRuntimeDir m_bus;
    QTemporaryDir m_app;
    QTemporaryDir m_xplane;
    SimulatorConnection m_connection;
    std::vector<State> m_states;
};

TEST_F(SimulatorConnectionTest, ChecksThatFailLeaveItWhereItWas) {
    EXPECT_EQ(m_connection.check(), SimulatorConnection::CheckResult::NoSimulator);
    EXPECT_EQ(m_connection.state(), State::Idle);
    EXPECT_EQ(m_states, (std::vector<State>{State::Checking, State::Idle}));
    EXPECT_FALSE(m_connection.IsConnected());
    EXPECT_FALSE(m_connection.isTrackingOn());
}

TEST_F(SimulatorConnectionTest, FromConnectingToTrackingAndBackWithTheSwitch) {
    skipChecks();
    EXPECT_EQ(m_connection.check(), SimulatorConnection::CheckResult::Ready);
    EXPECT_EQ(m_connection.state(), State::Connecting);
    // Records that come while connecting are not drawn.
    EXPECT_FALSE(m_connection.recordFrom(1, record(47.5, -122.25)));

    m_connection.mapShown();
    EXPECT_TRUE(m_connection.isTrackingOn());
    EXPECT_FALSE(m_connection.IsConnected());
    // No simulator window: the map is up and waits for one.
    EXPECT_TRUE(m_connection.registerWindow(std::chrono::milliseconds(500)));
    EXPECT_EQ(m_connection.state(), State::Waiting);
    EXPECT_EQ(m_connection.XPlaneWindow(), 0u);
    EXPECT_FALSE(m_connection.recordFrom(1, record(47.5, -122.25)));

    // Switched off and on again, it registers with the simulator that is there.
    const test::SimulatorPeer simulator;
    m_connection.setTracking(false);
    EXPECT_EQ(m_connection.state(), State::Disconnected);
    m_connection.setTracking(true);
    EXPECT_TRUE(m_connection.IsConnected());
    EXPECT_EQ(m_connection.XPlaneWindow(), simulator.handle());
    EXPECT_EQ(simulator.registrations(), 1);
    EXPECT_NE(m_connection.RegisterWindowHandleMsg(), 0u);
    ASSERT_TRUE(m_connection.recordFrom(1, record(47.5, -122.25)));
    EXPECT_FALSE(m_connection.recordFrom(2, record(47.5, -122.25))); // another dwData
    m_connection.setTracking(false);
    EXPECT_FALSE(m_connection.recordFrom(1, record(47.5, -122.25)));

    m_connection.close();
    EXPECT_EQ(m_connection.state(), State::Idle);
    EXPECT_EQ(m_states, (std::vector<State>{State::Checking, State::Connecting, State::Waiting,
                                            State::Disconnected, State::Tracking,
                                            State::Disconnected, State::Idle}));
}

TEST_F(SimulatorConnectionTest, AnAbandonedConnectIsDisconnectedWithTheSwitchAsItWas) {
    skipChecks();
    m_connection.check();
    m_connection.abandon();
    EXPECT_EQ(m_connection.state(), State::Disconnected);
    EXPECT_FALSE(m_connection.isTrackingOn());
}

} // namespace
} // namespace vtl::skyplot
