#pragma once

// Root ignores folder permissions; for the lifetime of this object the calling
// thread does without that privilege (capabilities are per thread on Linux), so
// that a test of an unwritable folder means the same for root as for a user.

#include <array>
#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace vtl::test {

class WithoutPermissionOverride {
public:
    WithoutPermissionOverride() {
        if (syscall(SYS_capget, &m_header, m_saved.data()) != 0) {
            return;
        }
        Capabilities reduced = m_saved;
        reduced[0].effective &= ~((1U << CAP_DAC_OVERRIDE) | (1U << CAP_DAC_READ_SEARCH));
        m_active = syscall(SYS_capset, &m_header, reduced.data()) == 0;
    }
    ~WithoutPermissionOverride() {
        if (m_active) {
            syscall(SYS_capset, &m_header, m_saved.data());
        }
    }
    WithoutPermissionOverride(const WithoutPermissionOverride&) = delete;
    WithoutPermissionOverride& operator=(const WithoutPermissionOverride&) = delete;

private:
    using Capabilities = std::array<__user_cap_data_struct, 2>;

    __user_cap_header_struct m_header{_LINUX_CAPABILITY_VERSION_3, 0};
    Capabilities m_saved{};
    bool m_active = false;
};

} // namespace vtl::test
