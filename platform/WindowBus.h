#pragma once

// Window search and window messages between processes of the same user.
//
// A published window owns a positive 32-bit handle, listens on
// <folder>/<handle>.sock and describes itself in <folder>/<handle>.win (class name
// and caption, one per line). A message is one connection: request, handler on the
// receiver's user-interface thread, reply. The wire format is documented for
// plug-in authors in docs/plugin-protocol.md.
//
// The pieces live under platform/bus/: the wire format, the bus folder (handles,
// search, stale entries), the sender and the receiver.

#include <QByteArray>
#include <QObject>
#include <QString>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>

namespace vtl::platform {

// --- Messages and their wire format -----------------------------------------

using WindowHandle = std::uint32_t;

inline constexpr std::uint32_t WM_COPYDATA = 0x004A;
inline constexpr std::uint32_t kMaxCopyDataBytes = 65536;

struct BusMessage {
    std::uint32_t message = 0;
    std::uint64_t wParam = 0;
    std::uint64_t lParam = 0;
    std::uint64_t dwData = 0;
    QByteArray data; // only WM_COPYDATA carries bytes
};

// The same number in every process for the same name (RegisterWindowMessage).
std::uint32_t registerWindowMessage(std::string_view name);

// Request encoding, shared by senders and by tests that play a hostile peer.
QByteArray encodeRequest(const BusMessage& message);

// --- The bus folder and window search ---------------------------------------

// The per-user bus folder: $XDG_RUNTIME_DIR/vantrelle-windows, or
// /tmp/vantrelle-windows-<uid> without that variable. Created with mode 0700.
QString busFolder();

// Lowest live handle whose class (and caption, when given) match exactly; 0 if none.
WindowHandle findWindow(const QString& className, const std::optional<QString>& caption = {});

// Whether the window is still on the bus (IsWindow): its publisher holds its
// entry, which ends with the publisher's process however it ends. Nothing is
// sent to the window.
bool isWindow(WindowHandle handle);

// Tells, from the bus folder, that a window came onto the bus or left it. A
// window whose process died without a word leaves its entry behind: isWindow
// finds that one.
class BusWatcher : public QObject {
    Q_OBJECT
public:
    explicit BusWatcher(QObject* parent = nullptr);
    ~BusWatcher() override;

signals:
    void windowsChanged();

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

// --- Sending ----------------------------------------------------------------

inline constexpr std::chrono::milliseconds kSendTimeout{5000};

// Blocks until the receiver answers or the time limit passes. No value on failure:
// no such window, refused connection, time-out or a malformed reply.
std::optional<std::int64_t> sendMessage(WindowHandle target, const BusMessage& message,
                                        std::chrono::milliseconds timeout = kSendTimeout);

// --- Receiving --------------------------------------------------------------

// A window published on the bus for as long as the object lives. Messages are
// handled on the thread that created it, inside whatever event loop runs there.
// A peer that has not finished its request by then is dropped, so a stalled
// client can neither hang the window nor keep a connection forever.
inline constexpr std::chrono::milliseconds kRequestTimeLimit{3000};

class BusWindow : public QObject {
    Q_OBJECT
public:
    using Handler = std::function<std::int64_t(const BusMessage&)>;

    BusWindow(const QString& className, const QString& caption, QObject* parent = nullptr);
    ~BusWindow() override;
    BusWindow(const BusWindow&) = delete;
    BusWindow& operator=(const BusWindow&) = delete;

    // 0 when the window could not be published (the bus folder is unusable).
    WindowHandle handle() const;
    QString className() const;
    void setHandler(Handler handler);
    // A peer that has not sent its whole request within this time is dropped
    // (kRequestTimeLimit unless set; tests shorten it).
    void setRequestTimeLimit(std::chrono::milliseconds limit);

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace vtl::platform
