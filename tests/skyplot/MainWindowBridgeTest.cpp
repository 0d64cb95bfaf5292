// The map window with the real simulator bridge beside it: the map registers
// with the bridge, notices when the bridge is killed (its process gone without
// a word), waits, and registers with the bridge started again.

#include "MainWindowFixture.h"
#include "support/WaitUntil.h"

#include <QLabel>
#include <QProcess>

using namespace vtl;
using namespace vtl::test;
using namespace std::chrono_literals;

namespace {

using State = skyplot::SimulatorConnection::State;

class BridgeTest : public MainWindowTest {
protected:
    // The bridge replaying the demo track, on this test's bus.
    std::unique_ptr<QProcess> startBridge() {
        auto bridge = std::make_unique<QProcess>();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
        environment.insert(QStringLiteral("XDG_STATE_HOME"), runtime.path());
        bridge->setProcessEnvironment(environment);
        bridge->start(QStringLiteral(VTL_TOOLS_DIR "/vantrelle-simbridge"),
                      {QStringLiteral("replay"),
                       QStringLiteral(VTL_SOURCE_DIR "/resources/demo/tracks/seattle-circuit.txt"),
                       QStringLiteral("--loop")});
        EXPECT_TRUE(bridge->waitForStarted());
        return bridge;
    }
    State state() const { return window->connection().state(); }
};

} // namespace

TEST_F(BridgeTest, TheMapFindsTheBridgeAgainAfterItWasKilled) {
    writeFile(appFile(QStringLiteral("SimConnect.CFG")));
    open();
    window->btnSkyplotClick();
    ASSERT_EQ(state(), State::Waiting) << "no bridge yet";

    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        const std::unique_ptr<QProcess> bridge = startBridge();
        ASSERT_TRUE(waitUntil([&] { return window->connection().IsConnected(); }, 10s))
            << bridge->readAllStandardError().toStdString();
        EXPECT_FALSE(child("pnlSkyplotDisc")->isVisible());
        // The track is flown to the map around Seattle.
        ASSERT_TRUE(waitUntil(
            [&] { return std::abs(window->aircraft().AircraftData().Latitude() - 47.45) < 0.5; },
            10s));

        bridge->kill();
        bridge->waitForFinished();
        ASSERT_TRUE(waitUntil([&] { return state() == State::Waiting; }, 10s));
        EXPECT_TRUE(child("pnlSkyplotDisc")->isVisible());
        EXPECT_EQ(child<QLabel>("lbSkyplotDisc")->text(), QStringLiteral("Waiting for X-Plane..."));
        // The last position known stays where the aircraft was.
        EXPECT_NEAR(window->aircraft().AircraftData().Latitude(), 47.45, 0.5);
    }
}
