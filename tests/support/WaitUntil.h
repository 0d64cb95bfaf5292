#pragma once

#include <chrono>
#include <functional>

namespace vtl::test {

// Handles events until the condition holds; false when the time ran out.
bool waitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout);

// Runs work on a thread of its own while this thread goes on handling events
// (answering the window bus, say) until the work is done; false when it took
// longer than the timeout. The thread is joined only once it has finished.
bool runWhileServing(const std::function<void()>& work,
                     std::chrono::milliseconds timeout = std::chrono::seconds(20));

} // namespace vtl::test
