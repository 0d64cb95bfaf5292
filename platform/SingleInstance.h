#pragma once

// A named "only one copy" block of the user's session. Whoever holds the lock
// owns the block; the lock goes away with its process.

#include "platform/UniqueFd.h"

#include <QString>

namespace vtl::platform {

class NamedInstanceBlock {
public:
    enum class State { Created, AlreadyExists, Failed };

    explicit NamedInstanceBlock(const QString& name);
    NamedInstanceBlock(const NamedInstanceBlock&) = delete;
    NamedInstanceBlock& operator=(const NamedInstanceBlock&) = delete;

    State state() const { return m_state; }

private:
    UniqueFd m_fd;
    State m_state = State::Failed;
};

} // namespace vtl::platform
