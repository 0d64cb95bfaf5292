/*
 * One worker thread takes the single waiting record under the mutex, sends it with the lock
 * released, and reports the outcome. post overwrites the waiting slot and wakes the worker.
 */
#include "simbridge/RecordSender.h"

#include "shared/SimulatorWindow.h"

namespace vtl::simbridge {

RecordSender::RecordSender(Report report, std::chrono::milliseconds timeout)
    : m_report(std::move(report)), m_timeout(timeout),
      m_thread([this](const std::stop_token& stop) { run(stop); }) {}

RecordSender::~RecordSender() {
    m_thread.request_stop();
    m_thread.join();
}

bool RecordSender::post(platform::WindowHandle target, const TAircraftData& record) {
    bool replaced = false;
    {
        const std::lock_guard lock(m_mutex);
        replaced = m_waiting.has_value();
        m_waiting = Item{target, record};
    }
    m_wake.notify_one();
    return replaced;
}

bool RecordSender::idle() const {
    const std::lock_guard lock(m_mutex);
    return !m_waiting && !m_sending;
}

void RecordSender::run(const std::stop_token& stop) {
    for (;;) {
        Item item;
        {
            std::unique_lock lock(m_mutex);
            // The stop-aware wait returns false only when a stop was requested and nothing is
            // waiting.
            if (!m_wake.wait(lock, stop, [this] { return m_waiting.has_value(); })) {
                return; // asked to stop
            }
            item = *m_waiting;
            m_waiting.reset();
            m_sending = true;
        }
        // The send runs outside the lock, so post can replace the next record while this send
        // blocks for up to m_timeout.
        const bool answered = protocol::sendAircraftRecord(item.target, item.record, m_timeout);
        {
            // Idle before the report, so that whoever hears it sees the sender idle.
            const std::lock_guard lock(m_mutex);
            m_sending = false;
        }
        m_report(item.target, answered);
    }
}

} // namespace vtl::simbridge
