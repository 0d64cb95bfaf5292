#include "shared/PluginProtocol.h"

#include <gtest/gtest.h>
#include <optional>

namespace vtl::protocol {
namespace {

TEST(RegisteredMapWindow, OnlyTheRegistrationWithAUsableHandle) {
    constexpr std::uint32_t kRegister = 0xC123;
    const struct {
        const char* name;
        std::uint32_t message;
        std::uint64_t wParam;
        std::optional<platform::WindowHandle> expected;
    } cases[] = {
        {"registration", kRegister, 42, 42},
        {"largest handle", kRegister, 0xFFFFFFFFULL, 0xFFFFFFFFU},
        {"no handle", kRegister, 0, std::nullopt},
        {"handle past 32 bits", kRegister, 0x100000001ULL, std::nullopt},
        {"another message", kRegister + 1, 42, std::nullopt},
    };
    for (const auto& c : cases) {
        platform::BusMessage message;
        message.message = c.message;
        message.wParam = c.wParam;
        EXPECT_EQ(registeredMapWindow(message, kRegister), c.expected) << c.name;
    }
}

} // namespace
} // namespace vtl::protocol
