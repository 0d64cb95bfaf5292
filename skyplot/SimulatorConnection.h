#pragma once

// The map window's connection to the simulator plug-in, as one state machine:
// the window published on the bus, the plug-in checks, the registration, the
// tracking switch and the decoding of aircraft records. The window shows the
// notices and drives the map page; this object decides what the connection is.
//
//     Idle ──check()──> Checking ──Ready──> Connecting ──registered──> Tracking
//       ^                  │                    │    │                 │   ^
//       └──── not ready ───┘    failed or closed│    │no simulator     gone  │registered
//                                               v    v                 v   │
//                                       Disconnected  Waiting <────────┘───┘
//                              switch off from Tracking or Waiting; on again
//                              registers (Tracking) or waits (Waiting)
//
// IsConnected() holds in Tracking alone: records are drawn only then. The
// tracking switch ("- DISC" / "+ CONN") is on from the moment the map page is
// up during a connect, and the user turns it off and on again. While the
// switch is on, the connection watches the bus: when the simulator's window
// goes (the simulator or the bridge ended), it waits for one, and registers
// with the next that comes.

#include "platform/WindowBus.h"
#include "shared/AircraftData.h"

#include <QObject>
#include <QString>
#include <QTimer>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace vtl::skyplot {

class SimulatorConnection : public QObject {
    Q_OBJECT
public:
    enum class State { Idle, Checking, Connecting, Tracking, Waiting, Disconnected };
    enum class CheckResult { Ready, NoSimulator, NoPlugin };
    // A simulator window that died without a word is noticed within this time;
    // one that closes is noticed at once, through the bus folder.
    static constexpr std::chrono::milliseconds kWatchInterval{1000};

    // Where the connection looks: the program's folder (for the marker file
    // that skips the checks) and the X-Plane folder (for the plug-in).
    struct Folders {
        QString appFolder;
        QString xplaneFolder;
    };
    using CopyDataHandler = std::function<std::int64_t(std::uint64_t dwData, const QByteArray&)>;

    // Publishes the window on the bus under its class and caption; a copy that
    // is about to end (publish false) stays off the bus.
    SimulatorConnection(const QString& windowClass, const QString& caption, Folders folders,
                        bool publish, QObject* parent = nullptr);
    ~SimulatorConnection() override;

    State state() const { return m_state; }
    // Records are drawn: registered (or switched on again by the user).
    bool IsConnected() const { return m_state == State::Tracking; }
    bool isTrackingOn() const { return m_trackingSwitch; }
    // The simulator's window found by the last registration; 0 without one.
    platform::WindowHandle XPlaneWindow() const { return m_simulator; }
    // The registration message's number, once registered.
    std::uint32_t RegisterWindowHandleMsg() const { return m_registerMessage; }
    // The map window's own handle on the bus; 0 when not published.
    platform::WindowHandle handle() const;

    // Where WM_COPYDATA messages go (the window's WMCopyData, which reads them
    // through recordFrom); every other message is answered 0.
    void setCopyDataHandler(CopyDataHandler handler);

    // The simulator's main window, 0 when it is not running.
    static platform::WindowHandle findSimulator();
    // One of the plug-in's files exists under the X-Plane folder, in any case.
    static bool isPluginInstalled(const QString& xplaneFolder);

    // The checks before a connect: the simulator runs and its plug-in is
    // installed, or the marker file "SimConnect.CFG" (any case) beside the
    // program skips both. Ready moves on to Connecting; otherwise the state
    // goes back to what it was.
    CheckResult check();
    // The map page is up: the tracking switch goes on.
    void mapShown();
    // Tells the plug-in to send records to this window: Tracking. Without a
    // simulator window, Waiting for one (the map is up, so this succeeds too);
    // on a registration that got no answer, Disconnected (the cause is
    // logged). The time limit holds for the registrations after it as well.
    bool registerWindow(std::chrono::milliseconds timeout);
    // The connect sequence ended before registering (the page failed, or the
    // window closes): Disconnected, or Idle when closing.
    void abandon();
    void close();
    // The tracking button: off is Disconnected; on registers again, or waits
    // for a simulator window when there is none or it does not answer.
    void setTracking(bool on);
    // How often the simulator's window is looked for while the switch is on,
    // besides every change on the bus (a window that died unseen).
    void setWatchInterval(std::chrono::milliseconds interval);

    // The aircraft record a WM_COPYDATA carries while IsConnected(); none
    // before or after, for another dwData, a
    // short record (which is never read past its end) or one whose position is
    // no place on earth (not finite, beyond the poles or ±180°). The first
    // refused record of a run is logged.
    std::optional<TAircraftData> recordFrom(std::uint64_t dwData, const QByteArray& data);

signals:
    void stateChanged(vtl::skyplot::SimulatorConnection::State state);

private:
    enum class Registration { Registered, NoSimulator, NoAnswer };
    Registration tryRegister();
    // Registered: Tracking; otherwise Waiting.
    void registerOrWait();
    // On a change on the bus or the watch timer: has the simulator's window
    // gone, or has one come?
    void watchSimulator();
    void moveTo(State state);

    Folders m_folders;
    std::unique_ptr<platform::BusWindow> m_window;
    CopyDataHandler m_copyData;
    State m_state = State::Idle;
    bool m_trackingSwitch = false;
    platform::WindowHandle m_simulator = 0;
    platform::WindowHandle m_unanswered = 0; // not asked again: it did not answer
    std::uint32_t m_registerMessage = 0;
    std::chrono::milliseconds m_registerTimeout = platform::kSendTimeout;
    QTimer* m_watchTimer = nullptr;
    bool m_refusingRecords = false; // the last record was refused and logged
};

} // namespace vtl::skyplot
