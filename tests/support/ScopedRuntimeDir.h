#pragma once

// Sets XDG_RUNTIME_DIR (a null value unsets it) for the object's lifetime.

#include <QByteArray>
#include <QtGlobal>

namespace vtl::test {

class ScopedRuntimeDir {
public:
    explicit ScopedRuntimeDir(const QByteArray& value)
        : m_wasSet(qEnvironmentVariableIsSet("XDG_RUNTIME_DIR")),
          m_saved(qgetenv("XDG_RUNTIME_DIR")) {
        if (value.isNull()) {
            qunsetenv("XDG_RUNTIME_DIR");
        } else {
            qputenv("XDG_RUNTIME_DIR", value);
        }
    }
    ~ScopedRuntimeDir() {
        if (m_wasSet) {
            qputenv("XDG_RUNTIME_DIR", m_saved);
        } else {
            qunsetenv("XDG_RUNTIME_DIR");
        }
    }
    ScopedRuntimeDir(const ScopedRuntimeDir&) = delete;
    ScopedRuntimeDir& operator=(const ScopedRuntimeDir&) = delete;

private:
    bool m_wasSet;
    QByteArray m_saved;
};

} // namespace vtl::test
