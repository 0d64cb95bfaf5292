#include "shared/MapPage.h"

#include "platform/Paths.h"
#include "platform/ProfileFile.h"
#include "shared/FileUrl.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>
#include <QUrl>

namespace vtl {

namespace {

const QString kSection = QStringLiteral("MapPage");

QString executableFolder() {
    return QFileInfo(platform::executablePath()).absolutePath();
}

// A value present in the deployment file is used as it stands; a missing or
// empty one falls back to the bundled default.
QString configured(const QString& appFolder, const QString& key, const QString& fallback) {
    const QString file = QDir(appFolder).filePath(QStringLiteral("mappage.ini"));
    const QString value = platform::readProfileString(file, kSection, key, QString());
    return value.isEmpty() ? fallback : value;
}

QString bundledPath(const QString& appFolder, const QString& name) {
    return QDir(appFolder).filePath(QStringLiteral("mappage/") + name);
}

// A path names a file, relative to the program folder unless absolute; a text
// with "://" is an address already.
QString addressOf(const QString& appFolder, const QString& value) {
    if (value.contains(QStringLiteral("://"))) {
        return value;
    }
    return FileToUrl(QDir(appFolder).absoluteFilePath(value));
}

} // namespace

QString GetMapPageUrl() {
    return GetMapPageUrl(executableFolder());
}

QString GetMapPageUrl(const QString& appFolder) {
    QString url = configured(appFolder, QStringLiteral("url"),
                             FileToUrl(bundledPath(appFolder, QStringLiteral("index.html"))));
    // The page's own options travel in its address, each value encoded whole.
    QStringList options;
    const QString pmtiles = configured(appFolder, QStringLiteral("pmtiles"), QString());
    if (!pmtiles.isEmpty()) {
        options.append(QStringLiteral("pmtiles=") +
                       QString::fromLatin1(QUrl::toPercentEncoding(addressOf(appFolder, pmtiles))));
    }
    const QString tiles = configured(appFolder, QStringLiteral("tiles"), QString());
    if (!tiles.isEmpty()) {
        options.append(QStringLiteral("tiles=") +
                       QString::fromLatin1(QUrl::toPercentEncoding(tiles)));
    }
    if (!options.isEmpty()) {
        url += (url.contains(QLatin1Char('?')) ? QLatin1Char('&') : QLatin1Char('?')) +
               options.join(QLatin1Char('&'));
    }
    return url;
}

QString GetAssetBaseUrl() {
    return GetAssetBaseUrl(executableFolder());
}

QString GetAssetBaseUrl(const QString& appFolder) {
    return configured(appFolder, QStringLiteral("assets"),
                      FileToUrl(bundledPath(appFolder, QStringLiteral("img/"))));
}

QString bundledPageFolder(const QString& appFolder) {
    return QDir(appFolder).filePath(QStringLiteral("mappage"));
}

QString offlineMapFile(const QString& appFolder) {
    const QString pmtiles = configured(appFolder, QStringLiteral("pmtiles"), QString());
    if (pmtiles.isEmpty()) {
        return {};
    }
    const QUrl address(addressOf(appFolder, pmtiles));
    return address.isLocalFile() ? address.toLocalFile() : QString();
}

QString chartToolPageFolder(const QString& chartRoot) {
    const QDir root(chartRoot);
    const auto hasPage = [](const QDir& folder) {
        return QFileInfo::exists(folder.filePath(QStringLiteral("mappage.ini"))) ||
               QFileInfo::exists(folder.filePath(QStringLiteral("mappage/index.html")));
    };
    QDir above = root;
    if (hasPage(root) || !above.cdUp() || !hasPage(above)) {
        return root.path();
    }
    return above.path();
}

} // namespace vtl
