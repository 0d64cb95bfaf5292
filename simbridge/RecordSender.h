#pragma once

// Sends aircraft records over the window bus from a thread of its own. A send
// blocks until the map window answers, and the map may at that moment be
// blocked sending us its registration: sending from the event loop's thread
// would stall both until the time limit. Only the newest record waits its turn.

#include "platform/WindowBus.h"
#include "shared/AircraftData.h"

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <stop_token>
#include <thread>

namespace vtl::simbridge {

class RecordSender {
public:
    // Called on the sending thread after each send.
    using Report = std::function<void(platform::WindowHandle target, bool answered)>;

    explicit RecordSender(Report report,
                          std::chrono::milliseconds timeout = platform::kSendTimeout);
    // Waits for a send in flight (at most the time limit); a waiting record is dropped.
    ~RecordSender();
    RecordSender(const RecordSender&) = delete;
    RecordSender& operator=(const RecordSender&) = delete;

    // Queues the record for the window; true when it replaced one still waiting.
    bool post(platform::WindowHandle target, const TAircraftData& record);
    // Nothing waiting and nothing in flight.
    bool idle() const;

private:
    struct Item {
        platform::WindowHandle target = 0;
        TAircraftData record;
    };
    void run(const std::stop_token& stop);

    const Report m_report;
    const std::chrono::milliseconds m_timeout;
    mutable std::mutex m_mutex;
    std::condition_variable_any m_wake;
    std::optional<Item> m_waiting;
    bool m_sending = false;
    std::jthread m_thread; // last: it starts once everything above is ready
};

} // namespace vtl::simbridge
