#include "platform/TerminationSignals.h"

#include <QSocketNotifier>
#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace vtl::platform {

namespace {

constexpr std::array kSignals = {SIGTERM, SIGINT};

// A signal handler may only write to a pipe; the pipe's reading end wakes the
// event loop. The write end is the one piece of process-wide state this needs.
std::atomic<int> g_writeEnd{-1};

extern "C" void onTerminationSignal(int signalNumber) {
    const int savedErrno = errno;
    const int fd = g_writeEnd.load();
    if (fd >= 0) {
        const auto byte = static_cast<unsigned char>(signalNumber);
        // A full pipe already holds a wake-up: nothing is lost by dropping this one.
        [[maybe_unused]] const auto written = ::write(fd, &byte, 1);
    }
    errno = savedErrno;
}

void setHandler(void (*handler)(int)) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signalNumber : kSignals) {
        ::sigaction(signalNumber, &action, nullptr);
    }
}

} // namespace

TerminationSignals::TerminationSignals(QObject* parent) : QObject(parent) {
    std::array<int, 2> ends{-1, -1};
    if (::pipe2(ends.data(), O_CLOEXEC | O_NONBLOCK) != 0) {
        return; // the signals keep their default: the process ends at once
    }
    m_readEnd.reset(ends[0]);
    m_writeEnd.reset(ends[1]);
    int expected = -1;
    if (!g_writeEnd.compare_exchange_strong(expected, m_writeEnd.get())) {
        return; // another instance already listens
    }
    m_notifier = new QSocketNotifier(m_readEnd.get(), QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &TerminationSignals::drain);
    setHandler(&onTerminationSignal);
}

TerminationSignals::~TerminationSignals() {
    if (m_notifier != nullptr) {
        setHandler(SIG_DFL);
        g_writeEnd.store(-1);
    }
}

void TerminationSignals::drain() {
    std::array<unsigned char, 64> bytes{};
    ssize_t count = 0;
    while ((count = ::read(m_readEnd.get(), bytes.data(), bytes.size())) > 0) {
        for (ssize_t i = 0; i < count; ++i) {
            emit received(bytes[static_cast<std::size_t>(i)]);
        }
    }
}

} // namespace vtl::platform
