#include "chartmanager/Parallel.h"

#include <atomic>
#include <gtest/gtest.h>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

namespace vtl::test {
namespace {

using chartmanager::runInParallel;

TEST(ParallelTest, RunsEveryJobExactlyOnce) {
    for (const int count : {0, 1, 2, 3, 97}) {
        std::vector<std::atomic<int>> runs(static_cast<size_t>(count));
        runInParallel(count, [&](int i) { ++runs[static_cast<size_t>(i)]; });
        for (int i = 0; i < count; ++i) {
            EXPECT_EQ(runs[static_cast<size_t>(i)].load(), 1) << count << " jobs, job " << i;
        }
    }
}

TEST(ParallelTest, AFailingJobIsReportedToTheCaller) {
    std::atomic<int> finished = 0;
    EXPECT_THROW(runInParallel(50,
                               [&](int i) {
                                   if (i == 7) {
                                       throw std::runtime_error("job 7");
                                   }
                                   ++finished;
                               }),
                 std::runtime_error);
    EXPECT_LE(finished.load(), 49);
}

TEST(ParallelTest, NestedJobsRunOnTheirCallersThread) {
    std::mutex lock;
    std::vector<bool> sameThread;
    runInParallel(4, [&](int) {
        const auto outer = std::this_thread::get_id();
        runInParallel(3, [&](int) {
            const std::scoped_lock guard(lock);
            sameThread.push_back(std::this_thread::get_id() == outer);
        });
    });
    ASSERT_EQ(sameThread.size(), 12U);
    for (const bool same : sameThread) {
        EXPECT_TRUE(same);
    }
}

} // namespace
} // namespace vtl::test
