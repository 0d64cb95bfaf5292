// The simulator's window as a map window meets it, on a bus of the test's own.
// The class, the message numbers and the record's bytes are written out as
// docs/plugin-protocol.md gives them, not taken from the code under test.

#include "shared/SimulatorWindow.h"

#include "support/ScopedRuntimeDir.h"
#include "support/WaitUntil.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace vtl {
namespace {

constexpr std::uint32_t kRegisterWindowHandle = 0xE9C8;
constexpr std::uint32_t kCopyData = 0x004A;

class SimulatorWindowTest : public ::testing::Test {
protected:
    // Sends from a thread of its own while this one answers for the windows.
    static std::optional<std::int64_t> sendServing(platform::WindowHandle target,
                                                   std::uint32_t message, std::uint64_t wParam) {
        platform::BusMessage request;
        request.message = message;
        request.wParam = wParam;
        std::optional<std::int64_t> answer;
        EXPECT_TRUE(
            test::runWhileServing([&] { answer = platform::sendMessage(target, request); }));
        return answer;
    }

    QTemporaryDir runtime;
    test::ScopedRuntimeDir scopedRuntime{runtime.path().toUtf8()};
};

TEST_F(SimulatorWindowTest, IsFoundByItsClassAndTakesOnlyAMapWindowsRegistration) {
    std::vector<platform::WindowHandle> heard;
    protocol::SimulatorWindow simulator([&](platform::WindowHandle map) { heard.push_back(map); });
    ASSERT_NE(simulator.handle(), 0U);
    EXPECT_EQ(platform::findWindow(QStringLiteral("X-System")), simulator.handle());

    EXPECT_EQ(sendServing(simulator.handle(), kRegisterWindowHandle, 0), 0) << "no handle";
    EXPECT_EQ(sendServing(simulator.handle(), kRegisterWindowHandle + 1, 4321), 0)
        << "another message";
    EXPECT_EQ(simulator.mapWindow(), 0U);
    EXPECT_TRUE(heard.empty());

    EXPECT_EQ(sendServing(simulator.handle(), kRegisterWindowHandle, 4321), 1);
    EXPECT_EQ(simulator.mapWindow(), 4321U);
    EXPECT_EQ(heard, std::vector<platform::WindowHandle>{4321});
}

TEST_F(SimulatorWindowTest, SendsRecordsToTheRegisteredMapWhileItAnswers) {
    protocol::SimulatorWindow simulator;
    const TAircraftData record = TAircraftData::withPosition(47.5, -122.25, 275.5);
    std::vector<platform::BusMessage> received;
    bool sent = true;
    {
        platform::BusWindow map(QStringLiteral("TfrmMain_Skyplot"), QStringLiteral("Skyplot"));
        map.setHandler([&](const platform::BusMessage& m) -> std::int64_t {
            received.push_back(m);
            return 0;
        });
        ASSERT_TRUE(test::runWhileServing([&] { sent = simulator.sendRecord(record); }));
        EXPECT_FALSE(sent) << "no map has registered";
        EXPECT_TRUE(received.empty());

        ASSERT_EQ(sendServing(simulator.handle(), kRegisterWindowHandle, map.handle()), 1);
        ASSERT_TRUE(test::runWhileServing([&] { sent = simulator.sendRecord(record); }));
        EXPECT_TRUE(sent);
    }
    ASSERT_EQ(received.size(), 1U);
    const platform::BusMessage& message = received.front();
    EXPECT_EQ(message.message, kCopyData);
    EXPECT_EQ(message.dwData, 1U);
    ASSERT_EQ(message.data.size(), 136);
    QByteArray expected(136, '\0');
    expected.replace(8, 8, QByteArray::fromHex("0000000000c04740"));  // 47.5
    expected.replace(16, 8, QByteArray::fromHex("0000000000905ec0")); // -122.25
    expected.replace(64, 8, QByteArray::fromHex("0000000000387140")); // 275.5
    EXPECT_EQ(message.data, expected);

    // The map window has gone: the send fails, as it does for a plug-in.
    ASSERT_TRUE(test::runWhileServing([&] { sent = simulator.sendRecord(record); }));
    EXPECT_FALSE(sent);
}

} // namespace
} // namespace vtl
