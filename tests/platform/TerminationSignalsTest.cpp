#include "platform/TerminationSignals.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <csignal>
#include <gtest/gtest.h>

namespace vtl::platform {
namespace {

TEST(TerminationSignals, ArriveAsEventsInsteadOfEndingTheProcess) {
    for (const int signalNumber : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(signalNumber);
        TerminationSignals listener;
        ASSERT_TRUE(listener.isActive());
        QSignalSpy received(&listener, &TerminationSignals::received);
        ASSERT_EQ(std::raise(signalNumber), 0);
        EXPECT_TRUE(received.wait(5000));
        ASSERT_EQ(received.count(), 1);
        EXPECT_EQ(received.at(0).at(0).toInt(), signalNumber);
    }
}

TEST(TerminationSignals, OnlyOneListensAtATime) {
    const TerminationSignals first;
    const TerminationSignals second;
    EXPECT_TRUE(first.isActive());
    EXPECT_FALSE(second.isActive());
}

} // namespace
} // namespace vtl::platform
