#pragma once

// Per-user folders for files that no other user may plant, replace or remove:
// the window bus and the single-instance blocks live in them.

#include <QString>

namespace vtl::platform {

// What becomes of an existing folder of ours whose mode lets others in.
enum class LooseFolder { Tighten, Refuse };

// $XDG_RUNTIME_DIR/<name>, or /tmp/<name>-<uid> when that variable is unset or
// empty.
QString runtimeFolderPath(const QString& name);

// Makes the absolute path a folder that only the effective user can enter: created
// with mode 0700 when missing; an existing one must be a folder itself (not a
// link) owned by that user, and one with another mode is tightened or refused.
// False when the folder cannot be used.
bool makePrivateFolder(const QString& path, LooseFolder loose);

// The runtime folder of that name made private; empty when it cannot be.
QString privateRuntimeFolder(const QString& name, LooseFolder loose);

} // namespace vtl::platform
