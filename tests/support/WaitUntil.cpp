#include "support/WaitUntil.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTimer>
#include <atomic>
#include <thread>

namespace vtl::test {

namespace {

// How often a wait looks at its condition when no event comes: the condition may
// change on another thread, which sends this one no event.
constexpr std::chrono::milliseconds kRecheckInterval{5};

} // namespace

bool waitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout) {
    QDeadlineTimer deadline(timeout);
    // Waiting for events rather than polling for them keeps the wait off the
    // processor; the timer bounds how long a change can go unnoticed.
    QTimer recheck;
    recheck.start(kRecheckInterval);
    while (!condition()) {
        if (deadline.hasExpired()) {
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
    return true;
}

bool runWhileServing(const std::function<void()>& work, std::chrono::milliseconds timeout) {
    std::atomic<bool> done{false};
    std::thread worker([&] {
        work();
        done = true;
    });
    const bool inTime = waitUntil([&] { return done.load(); }, timeout);
    // Late work still needs its answers: keep serving until it ends.
    waitUntil([&] { return done.load(); }, std::chrono::hours(1));
    worker.join();
    return inTime;
}

} // namespace vtl::test
