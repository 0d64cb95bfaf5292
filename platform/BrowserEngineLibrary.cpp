#include "platform/BrowserEngineLibrary.h"

#include "platform/Paths.h"

#include <QFile>
#include <QFileInfo>
#include <dlfcn.h>

namespace vtl::platform {

BrowserEngineEntry loadBrowserEngine(const QString& libraryPath, const char* entryPoint) {
    // Always a path: a bare name would be looked for in the system's folders.
    void* handle = dlopen(QFile::encodeName(libraryPath).constData(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        return {nullptr, QString::fromLocal8Bit(dlerror())};
    }
    void* symbol = dlsym(handle, entryPoint);
    if (symbol == nullptr) {
        const QString cause = QString::fromLocal8Bit(dlerror());
        dlclose(handle);
        return {nullptr, cause};
    }
    return {reinterpret_cast<CreateBrowserEngine>(symbol), {}};
}

namespace {

QString& engineFolder() {
    static QString folder;
    return folder;
}

} // namespace

void setBrowserEngineFolder(const QString& folder) {
    engineFolder() = folder;
}

const BrowserEngineEntry& browserEngine() {
    static const BrowserEngineEntry entry = [] {
        // The program's path, not the application object's: with the graphics
        // card the engine is loaded before that object exists.
        const QString folder =
            engineFolder().isEmpty() ? QFileInfo(executablePath()).absolutePath() : engineFolder();
        return loadBrowserEngine(folder + QLatin1Char('/') + QLatin1String(kBrowserEngineLibrary),
                                 kCreateBrowserEngine);
    }();
    return entry;
}

} // namespace vtl::platform
