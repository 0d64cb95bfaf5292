#pragma once

// Loading the browser engine's library (see BrowserEngine.h).

#include "platform/BrowserEngine.h"

#include <QString>

namespace vtl::platform {

struct BrowserEngineEntry {
    CreateBrowserEngine create = nullptr; // null when it could not be loaded
    QString error;                        // why not: the library and the loader's words
};

// Where the engine's library (kBrowserEngineLibrary) is: the programs' folder,
// [X-Plane]/Norvane. Without this, the running program's own folder. Set it
// before the first page; once loaded, the engine stays where it was found.
void setBrowserEngineFolder(const QString& folder);

// The engine's entry point, loaded on the first call and kept for the life of
// the process (the engine cannot be unloaded).
const BrowserEngineEntry& browserEngine();

// One library's entry point, loaded the same way; for the tests of the above.
BrowserEngineEntry loadBrowserEngine(const QString& libraryPath, const char* entryPoint);

} // namespace vtl::platform
