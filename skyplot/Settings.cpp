#include "skyplot/Settings.h"

#include "platform/Paths.h"
#include "platform/ProfileFile.h"
#include "platform/TextGrammar.h"
#include "platform/WebBrowser.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <limits>

namespace vtl::skyplot {

QString folderOf(const QString& path) {
    return path.left(path.lastIndexOf(QLatin1Char('/')) + 1);
}

QString directoryPart(const QString& path) {
    QString dir = folderOf(path);
    // A root folder keeps its delimiter, as does one that follows another.
    if (dir.size() > 1 && dir.at(dir.size() - 2) != QLatin1Char('/')) {
        dir.chop(1);
    }
    return dir;
}

QString xplaneFolderOf(const QString& executablePath) {
    return directoryPart(directoryPart(executablePath));
}

QString fmsPlansFolderOf(const QString& executablePath) {
    return xplaneFolderOf(executablePath) + QStringLiteral("/Output/FMS Plans");
}

QString findFmsPlansFolder(const QString& executablePath) {
    QString expected = fmsPlansFolderOf(executablePath);
    if (QFileInfo(expected).isDir()) {
        return expected;
    }
    const QDir output(directoryPart(expected));
    const QString name = expected.mid(expected.lastIndexOf(QLatin1Char('/')) + 1);
    const QStringList folders = output.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString& folder : folders) {
        if (folder.compare(name, Qt::CaseInsensitive) == 0) {
            return output.filePath(folder);
        }
    }
    return expected;
}

QString ReadSettingString(const QString& file, const QString& section, const QString& key,
                          const QString& defaultValue) {
    return platform::readProfileString(file, section, key, defaultValue);
}

std::optional<int> parseSettingInteger(const QString& input) {
    return platform::readInteger32(input, true);
}

int ReadSettingInteger(const QString& file, const QString& section, const QString& key,
                       int defaultValue) {
    return parseSettingInteger(ReadSettingString(file, section, key, QString()))
        .value_or(defaultValue);
}

bool ReadSettingBool(const QString& file, const QString& section, const QString& key) {
    return ReadSettingInteger(file, section, key, 1) != 0;
}

AppliedSettings readAppliedSettings(const QString& settingsFile, const QString& appFolder) {
    AppliedSettings applied;
    QString chartFolder = appFolder + QStringLiteral("charts_skyplot");
    if (QFileInfo::exists(settingsFile)) {
        applied.memTrimEnabled =
            ReadSettingBool(settingsFile, QStringLiteral("MemControl"), QStringLiteral("memctrl"));
        const std::int64_t seconds = ReadSettingInteger(settingsFile, QStringLiteral("MemControl"),
                                                        QStringLiteral("meminterval"), 5);
        // A timer interval is an int: an absurd value is kept in range, not wrapped.
        applied.memTrimIntervalMs = static_cast<int>(
            std::clamp<std::int64_t>(seconds * 1000, 0, std::numeric_limits<int>::max()));
        applied.memLimitMB = ReadSettingInteger(settingsFile, QStringLiteral("MemControl"),
                                                QStringLiteral("memlimit"), 50);
        chartFolder = ReadSettingString(settingsFile, QStringLiteral("Charts"),
                                        QStringLiteral("chartfolder"), chartFolder);
    }
    if (!chartFolder.endsWith(QLatin1Char('/'))) {
        chartFolder += QLatin1Char('/');
    }
    applied.chartFolder = chartFolder;
    return applied;
}

int readTileCacheMegabytes(const QString& settingsFile) {
    constexpr int kDefault = platform::BrowserIdentity::kDefaultCacheMegabytes;
    constexpr int kMost = 100000;
    const int megabytes = ReadSettingInteger(settingsFile, QStringLiteral("Map"),
                                             QStringLiteral("tilecachemb"), kDefault);
    return megabytes < 0 ? kDefault : std::min(megabytes, kMost);
}

bool mapUsesGraphicsCard(const QString& settingsFile) {
    return ReadSettingInteger(settingsFile, QStringLiteral("Map"), QStringLiteral("gpu"), 0) == 1;
}

QString ownSettingsFile() {
    return folderOf(platform::executablePath()) + kSettingsFileName;
}

} // namespace vtl::skyplot
