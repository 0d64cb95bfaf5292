#pragma once

// Where the user's X-Plane is, and whether a folder is one.

#include <QString>
#include <QStringList>

namespace vtl::setup {

// The install folders X-Plane records in ~/.x-plane/x-plane_install_12.txt and
// ..._11.txt (one absolute path a line, with a trailing "/"), version 12's first,
// each once, without the trailing "/". Folders that no longer exist are kept:
// the caller says which of them it passed over and why. A recording file that
// cannot be read is named in problems.
QStringList recordedXPlaneFolders(const QString& homeFolder, QStringList* problems);

// Why the folder is not an X-Plane folder ("has no Resources folder", ...), or
// an empty text when it is one: a folder with X-Plane's program and its
// Resources folder.
QString whyNotXPlaneFolder(const QString& folder);

} // namespace vtl::setup
