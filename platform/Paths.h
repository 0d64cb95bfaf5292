#pragma once

#include <QString>

namespace vtl::platform {

// The real path of the running executable (/proc/self/exe).
QString executablePath();

// The programs' own folder under one of the user's base folders, without a
// trailing "/": $XDG_CONFIG_HOME/vantrelle (settings kept by the programs),
// $XDG_DATA_HOME/vantrelle (what the user made, the flown track) or
// $XDG_STATE_HOME/vantrelle (the logs). A variable that is unset, empty or a
// relative path counts as unset, as the XDG base-folder rules say:
// then ~/.config, ~/.local/share or ~/.local/state.
enum class UserFolder { Config, Data, State };
QString userFolder(UserFolder kind);
// The base folder itself ($XDG_DATA_HOME or ~/.local/share, ...), by the same rules.
QString baseFolder(UserFolder kind);

// Whether the relative path, below the base folder, names a regular file (or a
// link to one) when each of its parts is matched without regard to case, as
// Windows matches file names. The base itself is taken as it is spelt; an empty
// base is the root folder, and the relative path may begin with "/".
bool fileExistsNoCase(const QString& base, const QString& relativePath);

} // namespace vtl::platform
