#pragma once

// What the fuzz targets share: a failed check that the fuzzer reports as a
// crash, with what failed.

#include <QString>

namespace vtl::fuzz {

// Stops the run with the failed property's description; the fuzzer keeps the
// input as a crash.
[[noreturn]] void fail(const char* what, const QString& detail = {});

inline void check(bool holds, const char* what, const QString& detail = {}) {
    if (!holds) {
        fail(what, detail);
    }
}

} // namespace vtl::fuzz
