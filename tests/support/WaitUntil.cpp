#include "support/WaitUntil.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <atomic>
#include <thread>

namespace vtl::test {

bool waitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout) {
    QDeadlineTimer deadline(timeout);
    while (!condition()) {
        if (deadline.hasExpired()) {
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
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
