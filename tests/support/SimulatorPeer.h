#pragma once

// The simulator's window on the bus (shared/SimulatorWindow.h), run on a thread
// of its own so that a program under test on the main thread can send to it and
// wait for the answer.

#include "platform/WindowBus.h"
#include "shared/SimulatorWindow.h"

#include <QSemaphore>
#include <QThread>
#include <atomic>
#include <future>

namespace vtl::test {

class SimulatorPeer : public QThread {
public:
    // answer false: take registrations but hold the answer until the peer goes.
    explicit SimulatorPeer(bool answer = true) : m_answer(answer) {
        start();
        m_handle = m_ready.get_future().get();
    }
    ~SimulatorPeer() override {
        // Every held answer goes now, however many registrations came.
        m_release.release(1 << 20);
        quit();
        wait();
    }

    platform::WindowHandle handle() const { return m_handle; }
    platform::WindowHandle registeredWindow() const { return m_registered.load(); }
    int registrations() const { return m_registrations.load(); }

protected:
    void run() override {
        const protocol::SimulatorWindow window([this](platform::WindowHandle map) {
            m_registered = map;
            ++m_registrations;
            if (!m_answer) {
                // Held until the peer goes: past any time limit of the sender.
                m_release.acquire();
            }
        });
        m_ready.set_value(window.handle());
        exec();
    }

private:
    bool m_answer;
    QSemaphore m_release;
    std::promise<platform::WindowHandle> m_ready;
    platform::WindowHandle m_handle = 0;
    // Kept here as well as in the window: tests read it from their own thread.
    std::atomic<platform::WindowHandle> m_registered{0};
    std::atomic<int> m_registrations{0};
};

} // namespace vtl::test
