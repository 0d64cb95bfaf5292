#pragma once

// A map window on a thread of its own, as the map program is a process of its
// own: it registers with the simulator's window from its thread (the test's
// thread serves the bridge meanwhile) and keeps every aircraft record it gets.

#include "platform/WindowBus.h"

#include <QObject>
#include <QThread>
#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <mutex>
#include <vector>

namespace vtl::test {

class MapPeer : public QThread {
public:
    struct Record {
        double lat = 0;
        double lon = 0;
        double heading = 0;
        std::chrono::steady_clock::time_point at;
    };

    MapPeer();
    ~MapPeer() override;
    MapPeer(const MapPeer&) = delete;
    MapPeer& operator=(const MapPeer&) = delete;

    platform::WindowHandle handle() const { return m_handle; }

    // Sends REGISTER_WINDOW_HANDLE with this window's handle from the peer's
    // thread and returns at once; registrations() counts the answered ones.
    void registerWith(platform::WindowHandle simulator);
    int registrations() const { return m_registrations.load(); }
    int failedRegistrations() const { return m_failedRegistrations.load(); }

    std::vector<Record> records() const;
    std::size_t recordCount() const;
    // Messages that were not a whole aircraft record.
    int strangeMessages() const { return m_strange.load(); }
    // Called on the peer's thread after each record is kept.
    void setOnRecord(std::function<void()> onRecord);

protected:
    void run() override;

private:
    std::promise<platform::WindowHandle> m_ready;
    platform::WindowHandle m_handle = 0;
    QObject* m_context = nullptr; // lives on the peer's thread
    mutable std::mutex m_mutex;
    std::vector<Record> m_records;
    std::function<void()> m_onRecord;
    std::atomic<int> m_registrations{0};
    std::atomic<int> m_failedRegistrations{0};
    std::atomic<int> m_strange{0};
};

} // namespace vtl::test
