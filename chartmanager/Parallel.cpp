#include "chartmanager/Parallel.h"

#include <QThread>
#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace vtl::chartmanager {

namespace {

thread_local bool t_insideJob = false;

// Marks the current thread as running a job for as long as it lives.
class InsideJob {
public:
    InsideJob() : m_previous(t_insideJob) { t_insideJob = true; }
    ~InsideJob() { t_insideJob = m_previous; }
    InsideJob(const InsideJob&) = delete;
    InsideJob& operator=(const InsideJob&) = delete;

private:
    bool m_previous;
};

} // namespace

void runInParallel(int count, const std::function<void(int)>& job) {
    if (count <= 0) {
        return;
    }
    const int threads = std::min(count, std::max(1, QThread::idealThreadCount()));
    if (threads == 1 || t_insideJob) {
        const InsideJob inside;
        for (int i = 0; i < count; ++i) {
            job(i);
        }
        return;
    }
    std::atomic<int> next = 0;
    std::mutex failureLock;
    std::exception_ptr failure;
    const auto work = [&] {
        const InsideJob inside;
        try {
            for (int i = next++; i < count; i = next++) {
                job(i);
            }
        } catch (...) {
            // The others stop at their next job; the caller sees this one.
            next = count;
            const std::scoped_lock lock(failureLock);
            if (!failure) {
                failure = std::current_exception();
            }
        }
    };
    {
        // Joined when the block ends, whatever the calling thread's share did.
        std::vector<std::jthread> helpers;
        helpers.reserve(static_cast<size_t>(threads - 1));
        for (int i = 1; i < threads; ++i) {
            helpers.emplace_back(work);
        }
        work();
    }
    if (failure) {
        std::rethrow_exception(failure);
    }
}

} // namespace vtl::chartmanager
