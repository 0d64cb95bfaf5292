#pragma once

// What the fuzz targets share: a failed check that the fuzzer reports as a
// crash, with what failed.

#include <QString>
#include <concepts>
#include <cstddef>

namespace vtl::fuzz {

// Stops the run with the failed property's description; the fuzzer keeps the
// input as a crash.
[[noreturn]] void fail(const char* what, const QString& detail = {});

inline void check(bool holds, const char* what, const QString& detail = {}) {
    if (!holds) {
        fail(what, detail);
    }
}

// The same with a detail that costs something to make: it is made only when the
// check fails, so passing inputs run at full speed.
template <std::invocable MakeDetail>
inline void check(bool holds, const char* what, MakeDetail&& makeDetail) {
    if (!holds) {
        fail(what, makeDetail());
    }
}

// For LLVMFuzzerInitialize: lets the fuzzer make inputs as large as the reader
// accepts (its -max_len), so that the reader's limits are reached, unless the
// command line sets a length of its own.
void acceptInputsUpTo(int* argc, char*** argv, std::size_t bytes);

} // namespace vtl::fuzz
