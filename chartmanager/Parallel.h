#pragma once

// Spreads independent pieces of work over the machine's cores.

#include <functional>

namespace vtl::chartmanager {

// Runs job(0) to job(count - 1), each once, on up to as many threads as there
// are cores, the calling thread taking its share; returns when all are done.
// The first exception thrown by a job is passed on once every thread has
// stopped. Called from inside such a job, it runs the jobs in the calling
// thread alone, so nested work does not start threads of its own.
void runInParallel(int count, const std::function<void(int)>& job);

} // namespace vtl::chartmanager
