#include "SetupFixture.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

namespace vtl::test {

TreeSnapshot snapshotOf(const QString& folder) {
    TreeSnapshot snapshot;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo info(path);
        QString entry =
            info.isSymLink() ? QStringLiteral("link ") + info.symLinkTarget()
            : info.isDir()   ? QStringLiteral("folder")
                             : QStringLiteral("file ") +
                                 QString::fromLatin1(QCryptographicHash::hash(
                                                         readFile(path), QCryptographicHash::Sha256)
                                                         .toHex());
        entry += QStringLiteral(" mode %1").arg(static_cast<int>(info.permissions()), 0, 16);
        // A folder's time moves with what comes and goes inside it; a file's
        // only when it is written.
        if (info.isFile()) {
            entry += QStringLiteral(" time %1").arg(info.lastModified().toMSecsSinceEpoch());
        }
        snapshot.insert(path.mid(folder.size() + 1), entry);
    }
    return snapshot;
}

void writeFile(const QString& path, const QByteArray& bytes, bool executable) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly)) {
        file.write(bytes);
    }
    file.close();
    if (executable) {
        file.setPermissions(file.permissions() | QFile::ExeOwner | QFile::ExeGroup |
                            QFile::ExeOther);
    }
}

QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

SetupHome::SetupHome() {
    writeFile(programs() + QStringLiteral("/VantrelleSkyplot"), "#!/bin/sh\necho map\n", true);
    writeFile(programs() + QStringLiteral("/charts_skyplot/VantrelleChartManager"),
              "#!/bin/sh\necho charts\n", true);
    writeFile(programs() + QStringLiteral("/mappage/index.html"), "<!doctype html>\n");
    writeFile(programs() + QStringLiteral("/mappage/leaflet/leaflet.js"), "// leaflet\n");
    writeFile(xplane() + QStringLiteral("/X-Plane-x86_64"),
              "\x7f"
              "ELF",
              true);
    QDir().mkpath(xplane() + QStringLiteral("/Resources/plugins"));
    writeFile(xplane() + QStringLiteral("/Output/FMS plans/KSEA-KBLI.fms"), "I\n1100 Version\n");
}

} // namespace vtl::test
