/*
 * Finds the X-Plane install folders that X-Plane itself records under the user's home folder, and
 * tells whether a given folder looks like an X-Plane folder. recordedXPlaneFolders reads the
 * version 12 record and then the version 11 record, each through a size-limited read. It keeps
 * every absolute path once, in the order first seen, and reports unreadable records and relative
 * paths in problems instead of failing. whyNotXPlaneFolder checks the folder itself for a program
 * file and a Resources folder, and gives a reason when either is lacking.
 */
#include "setup/XPlaneFolders.h"

#include "platform/LimitedRead.h"

#include <QDir>
#include <QFileInfo>

namespace vtl::setup {

namespace {

// A recording file holds a few paths; anything larger is not X-Plane's.
constexpr qint64 kRecordLimit = qint64{64} * 1024;

// The program's name on Linux, and on Windows for a folder shared with it.
const QStringList kXPlanePrograms = {QStringLiteral("X-Plane-x86_64"), QStringLiteral("X-Plane"),
                                     QStringLiteral("X-Plane.exe")};

// Only trailing "/" are dropped, so "/home/u/X-Plane 12/" and "/home/u/X-Plane 12" count as the
// same folder, while the root "/" stays "/" instead of becoming empty.
QString withoutTrailingDelimiter(QString path) {
    while (path.size() > 1 && path.endsWith(QLatin1Char('/'))) {
        path.chop(1);
    }
    return path;
}

} // namespace

QStringList recordedXPlaneFolders(const QString& homeFolder, QStringList* problems) {
    QStringList folders;
    // Version 12 is read first, so a folder recorded by both versions keeps its version 12 place
    // in the list.
    for (const char* version : {"12", "11"}) {
        const QString record =
            homeFolder +
            QStringLiteral("/.x-plane/x-plane_install_%1.txt").arg(QLatin1String(version));
        if (!QFileInfo::exists(record)) {
            continue;
        }
        // A record larger than kRecordLimit comes back as a failed read, whose error goes into
        // problems; the other version's record is still read.
        const platform::FileRead read = platform::readFileLimited(record, kRecordLimit);
        if (!read.ok()) {
            problems->append(read.error);
            continue;
        }
        const QStringList lines = QString::fromUtf8(read.bytes).split(QLatin1Char('\n'));
        for (const QString& line : lines) {
            // trimmed() also drops the "\r" of a line ending in "\r\n", so records written with
            // Windows line ends give the same paths.
            const QString path = withoutTrailingDelimiter(line.trimmed());
            if (path.isEmpty()) {
                continue;
            }
            // A relative path would resolve against whatever the current folder is, so it is
            // reported and not used.
            if (QDir::isRelativePath(path)) {
                problems->append(QStringLiteral("%1: \"%2\" is not a full path").arg(record, path));
                continue;
            }
            if (!folders.contains(path)) {
                folders.append(path);
            }
        }
    }
    return folders;
}

QString whyNotXPlaneFolder(const QString& folder) {
    const QFileInfo info(folder);
    if (!info.exists()) {
        return QStringLiteral("there is no such folder");
    }
    if (!info.isDir()) {
        return QStringLiteral("it is not a folder");
    }
    const QDir dir(folder);
    bool hasProgram = false;
    for (const QString& name : kXPlanePrograms) {
        // Any one of the names counts, as long as it is a regular file and not a folder.
        hasProgram = hasProgram || QFileInfo(dir.filePath(name)).isFile();
    }
    const bool hasResources = QFileInfo(dir.filePath(QStringLiteral("Resources"))).isDir();
    // Both lacks are reported together, so the user does not learn of the second only after fixing
    // the first.
    if (!hasProgram && !hasResources) {
        return QStringLiteral(
            "it has neither X-Plane's program (X-Plane-x86_64) nor its Resources folder");
    }
    if (!hasProgram) {
        return QStringLiteral("it has no X-Plane program (X-Plane-x86_64)");
    }
    if (!hasResources) {
        return QStringLiteral("it has no Resources folder");
    }
    return {};
}

} // namespace vtl::setup
