#include "shared/Housekeeping.h"

#include "platform/Paths.h"
#include "platform/ProcessMemory.h"
#include "platform/Registry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThreadPool>

namespace vtl {

std::optional<std::uint32_t> browserEmulationValue(int mode) {
    switch (mode) {
    case 0:
        return 7000;
    case 1:
        return 8000;
    case 2:
        return 9999;
    case 3:
        return 10001;
    default:
        return std::nullopt;
    }
}

void SetBrowserEmulation(platform::Registry& registry, int mode, const QString& exeName) {
    const auto value = browserEmulationValue(mode);
    if (!value) {
        return;
    }
    const QString name =
        exeName.isEmpty() ? QFileInfo(platform::executablePath()).fileName() : exeName;
    if (registry.createKey(kBrowserEmulationKey)) {
        registry.writeNumber(kBrowserEmulationKey, name, *value);
    }
}

QString GetBrowserCacheFolder(const platform::Registry& registry) {
    if (!registry.keyExists(platform::Registry::kShellFoldersKey)) {
        return kNoCacheFolder;
    }
    QString folder =
        registry.readString(platform::Registry::kShellFoldersKey, QStringLiteral("Cache"))
            .value_or(QString());
    if (!folder.endsWith(QLatin1Char('/'))) {
        folder += QLatin1Char('/');
    }
    return folder;
}

void FindFilesRecursive(QStringList& list, const QString& folder, const QString& pattern) {
    const QString base = folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
    const QDir dir(base);
    const auto hiddenToo = QDir::Hidden | QDir::System;
    for (const QString& name : dir.entryList({pattern}, QDir::Files | hiddenToo, QDir::NoSort)) {
        list.append(base + name);
    }
    // Links to folders are not followed, so a loop in the tree cannot trap the walk.
    const auto subFolders = dir.entryList(
        QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks | hiddenToo, QDir::NoSort);
    for (const QString& name : subFolders) {
        FindFilesRecursive(list, base + name, pattern);
    }
}

namespace {

// The folder's absolute path with links and dot parts resolved; empty for a
// relative path or one that names no folder.
QString realFolder(const QString& folder) {
    if (folder.isEmpty() || QDir::isRelativePath(folder)) {
        return {};
    }
    const QFileInfo info(folder);
    return info.isDir() ? info.canonicalFilePath() : QString();
}

// Compared whole component by component, so "/cache-old" is not inside "/cache".
bool isSameOrInside(const QString& folder, const QString& root) {
    return folder == root || folder.startsWith(root + QLatin1Char('/'));
}

// The folder to sweep: the one the store names, when it is the browser's own
// cache folder or lies inside it; empty otherwise.
QString cachedPageScriptFolder(const platform::Registry& registry, const QString& ownCacheFolder) {
    const QString named = GetBrowserCacheFolder(registry);
    if (named == kNoCacheFolder || named == QLatin1String("/")) {
        return {};
    }
    const QString root = realFolder(ownCacheFolder);
    QString folder = realFolder(named);
    // Never the whole disk, whatever the browser claims as its cache.
    if (root.isEmpty() || root == QLatin1String("/") || folder.isEmpty() ||
        !isSameOrInside(folder, root)) {
        return {};
    }
    return folder;
}

void deleteCachedPageScriptsIn(const QString& folder) {
    QStringList found;
    FindFilesRecursive(found, folder, kCachedPageScriptPattern);
    for (const QString& path : found) {
        if (QFileInfo(path).isFile()) {
            QFile::remove(path); // a file in use is simply left
        }
    }
}

} // namespace

void DeleteCachedPageScripts(const platform::Registry& registry, const QString& ownCacheFolder) {
    const QString folder = cachedPageScriptFolder(registry, ownCacheFolder);
    if (!folder.isEmpty()) {
        deleteCachedPageScriptsIn(folder);
    }
}

CachedPageScriptSweep::CachedPageScriptSweep() : m_worker(std::make_unique<QThreadPool>()) {
    m_worker->setMaxThreadCount(1);
}

CachedPageScriptSweep::~CachedPageScriptSweep() {
    waitForDone();
}

bool CachedPageScriptSweep::start(const platform::Registry& registry,
                                  const QString& ownCacheFolder) {
    const QString folder = cachedPageScriptFolder(registry, ownCacheFolder);
    if (folder.isEmpty()) {
        return true;
    }
    return m_worker->tryStart([folder] { deleteCachedPageScriptsIn(folder); });
}

void CachedPageScriptSweep::waitForDone() {
    m_worker->waitForDone();
}

std::uint64_t GetWorkingSetSize() {
    return platform::workingSetSize();
}

bool isAboveMemoryLimit(std::uint64_t workingSetBytes, int limitMB) {
    const auto megabytes = static_cast<std::int64_t>(workingSetBytes / 1048576);
    return limitMB < megabytes;
}

void TrimWorkingSet(int limitMB) {
    if (isAboveMemoryLimit(GetWorkingSetSize(), limitMB)) {
        platform::trimWorkingSet();
    }
}

} // namespace vtl
