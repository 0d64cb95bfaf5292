#pragma once

#include <QString>

namespace vtl::platform {

// The real path of the running executable (/proc/self/exe).
QString executablePath();

// Whether the relative path, below the base folder, names a regular file (or a
// link to one) when each of its parts is matched without regard to case, as
// Windows matches file names. The base itself is taken as it is spelt; an empty
// base is the root folder, and the relative path may begin with "/".
bool fileExistsNoCase(const QString& base, const QString& relativePath);

} // namespace vtl::platform
