#pragma once

// Inside the window bus: the entries of the bus folder, shared by the sender and
// the receiver. <handle>.win describes a window, <handle>.sock is where it listens.

#include "platform/UniqueFd.h"
#include "platform/WindowBus.h"

#include <QString>
#include <optional>
#include <sys/un.h>

namespace vtl::platform::bus {

// <folder>/<handle><suffix>, the suffix being ".win" or ".sock".
QString entryPath(const QString& folder, WindowHandle handle, const char* suffix);

// None when the path does not fit a socket address.
std::optional<sockaddr_un> socketAddress(const QString& path);

// A Unix stream socket (close-on-exec, plus extraFlags such as SOCK_NONBLOCK)
// and the address of the path it is for; none when either cannot be had.
struct PathSocket {
    UniqueFd fd;
    sockaddr_un address{};
};
std::optional<PathSocket> socketFor(const QString& path, int extraFlags);

// connect(), retried when a signal interrupts it; errno tells why it failed.
bool connectTo(int fd, const sockaddr_un& address);

// A handle taken on the bus with its description in place. The lock is held for
// the window's life: it tells searchers that the entry is live.
struct ClaimedHandle {
    WindowHandle handle = 0;
    UniqueFd lock;
};

// Takes a free handle (or a stale one) and publishes the description under it;
// none when the folder does not let us.
std::optional<ClaimedHandle> claimHandle(const QString& folder, const QString& className,
                                         const QString& caption);

} // namespace vtl::platform::bus
