#include "support/TempInstallation.h"

#include "platform/BrowserEngine.h"
#include "shared/FileUrl.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace vtl::test {

namespace {
void writeFile(const QString& path, const QByteArray& contents) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly)) {
        file.write(contents);
    }
}
} // namespace

TempInstallation::TempInstallation(const QString& pageFile) {
    QDir().mkpath(appFolder());
    QDir().mkpath(xplaneFolder() + QStringLiteral("/Output/FMS Plans"));
    const QString page = QStringLiteral(VTL_APP_DIR "/mappage/");
    addAppFile(QStringLiteral("mappage.ini"),
               QStringLiteral("[MapPage]\r\nurl=%1\r\nassets=%2\r\n")
                   .arg(FileToUrl(page + pageFile), FileToUrl(page + QStringLiteral("img/")))
                   .toUtf8());
}

bool copyMapProgram(const QString& folder) {
    for (const char* name : {"VantrelleSkyplot", platform::kBrowserEngineLibrary}) {
        const QString file = QString::fromLatin1(name);
        if (!QFile::copy(QStringLiteral(VTL_APP_DIR "/") + file,
                         folder + QLatin1Char('/') + file)) {
            return false;
        }
    }
    return true;
}

bool TempInstallation::addMapProgram() const {
    return copyMapProgram(appFolder());
}

QString TempInstallation::xplaneFolder() const {
    return m_root.filePath(QStringLiteral("X-Plane"));
}

QString TempInstallation::appFolder() const {
    return xplaneFolder() + QStringLiteral("/Norvane/");
}

QString TempInstallation::executablePath() const {
    return appFolder() + QStringLiteral("VantrelleSkyplot");
}

void TempInstallation::addXPlaneFile(const QString& relativePath) const {
    writeFile(xplaneFolder() + QLatin1Char('/') + relativePath, {});
}

void TempInstallation::addAppFile(const QString& name, const QByteArray& contents) const {
    writeFile(appFolder() + name, contents);
}

void TempInstallation::addMapPageSetting(const QString& key, const QString& value) const {
    // [MapPage] is the file's only section, so a key added at the end is in it.
    QFile file(appFolder() + QStringLiteral("mappage.ini"));
    if (file.open(QIODevice::Append)) {
        file.write((key + QLatin1Char('=') + value + QStringLiteral("\r\n")).toUtf8());
    }
}

} // namespace vtl::test
