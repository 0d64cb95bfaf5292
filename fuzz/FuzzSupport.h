#pragma once

// What the fuzz targets share: a failed check that the fuzzer reports as a
// crash, and a scratch folder for the readers that only take a path.

#include <QByteArray>
#include <QString>
#include <cstddef>
#include <cstdint>

namespace vtl::fuzz {

// Stops the run with the failed property's description; the fuzzer keeps the
// input as a crash.
[[noreturn]] void fail(const char* what, const QString& detail = {});

inline void check(bool holds, const char* what, const QString& detail = {}) {
    if (!holds) {
        fail(what, detail);
    }
}

// A folder of this process's own, in memory (/dev/shm) where the machine has
// one, removed at exit. Files there cost no disk time per execution.
QString scratchFolder();

// Replaces the file's contents with the bytes; stops the run when it cannot.
void writeScratchFile(const QString& path, const std::uint8_t* data, std::size_t size);
QByteArray readScratchFile(const QString& path);

} // namespace vtl::fuzz
