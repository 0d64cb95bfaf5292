// The window bus's sender: one message, one connection, a blocking wait for the
// reply within the time limit.

#include "platform/UniqueFd.h"
#include "platform/WindowBus.h"
#include "platform/bus/BusFolder.h"
#include "platform/bus/WireFormat.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>

namespace vtl::platform {

namespace {

using Clock = std::chrono::steady_clock;

int remainingMs(Clock::time_point deadline) {
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return int(std::clamp<long long>(left, 0, 1'000'000));
}

bool waitFor(int fd, short events, Clock::time_point deadline) {
    for (;;) {
        const int ms = remainingMs(deadline);
        if (ms <= 0) {
            return false;
        }
        pollfd entry{fd, events, 0};
        const int rc = ::poll(&entry, 1, ms);
        if (rc < 0 && errno == EINTR) {
            continue;
        }
        return rc > 0;
    }
}

bool sendAll(int fd, const QByteArray& bytes, Clock::time_point deadline) {
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n =
            ::send(fd, bytes.constData() + done, std::size_t(bytes.size() - done), MSG_NOSIGNAL);
        if (n > 0) {
            done += n;
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else if (n < 0 && errno == EAGAIN) {
            if (!waitFor(fd, POLLOUT, deadline)) {
                return false;
            }
        } else {
            return false;
        }
    }
    return true;
}

bool receiveExactly(int fd, char* out, std::size_t size, Clock::time_point deadline) {
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = ::recv(fd, out + done, size - done, 0);
        if (n > 0) {
            done += std::size_t(n);
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else if (n < 0 && errno == EAGAIN) {
            if (!waitFor(fd, POLLIN, deadline)) {
                return false;
            }
        } else {
            return false; // closed early or failed
        }
    }
    return true;
}

} // namespace

std::optional<std::int64_t> sendMessage(WindowHandle target, const BusMessage& message,
                                        std::chrono::milliseconds timeout) {
    if (target == 0 || timeout.count() <= 0 ||
        (message.message == WM_COPYDATA && std::size_t(message.data.size()) > kMaxCopyDataBytes)) {
        return std::nullopt;
    }
    const QString folder = busFolder();
    if (folder.isEmpty()) {
        return std::nullopt;
    }
    const auto deadline = Clock::now() + timeout;
    auto socket = bus::socketFor(bus::entryPath(folder, target, ".sock"), 0);
    if (!socket) {
        return std::nullopt;
    }
    UniqueFd& fd = socket->fd;
    // A blocking connect waits for room in a full backlog; the send time-out
    // bounds that wait.
    const auto micros = std::chrono::duration_cast<std::chrono::microseconds>(timeout).count();
    const timeval limit{static_cast<time_t>(micros / 1'000'000),
                        static_cast<suseconds_t>(std::max<long long>(micros % 1'000'000, 1))};
    ::setsockopt(fd.get(), SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof(limit));
    if (!bus::connectTo(fd.get(), socket->address)) {
        return std::nullopt;
    }
    const int flags = ::fcntl(fd.get(), F_GETFL);
    if (flags < 0 || ::fcntl(fd.get(), F_SETFL, flags | O_NONBLOCK) != 0) {
        return std::nullopt;
    }
    if (!sendAll(fd.get(), encodeRequest(message), deadline)) {
        return std::nullopt;
    }
    std::array<char, bus::kReplySize> reply{};
    if (!receiveExactly(fd.get(), reply.data(), reply.size(), deadline)) {
        return std::nullopt;
    }
    return bus::decodeReply(reply.data());
}

} // namespace vtl::platform
