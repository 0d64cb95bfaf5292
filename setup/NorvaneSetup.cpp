#include "setup/NorvaneSetup.h"

#include "platform/AtomicFile.h"
#include "platform/LimitedRead.h"
#include "setup/DesktopEntry.h"
#include "setup/LayoutManifest.h"
#include "setup/XPlaneFolders.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <algorithm>
#include <fcntl.h>
#include <functional>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace vtl::setup {

namespace {

constexpr qint64 kManifestLimit = qint64{1024} * 1024;
constexpr qint64 kEntryLimit = qint64{64} * 1024;
constexpr int kNamedAtMost = 5;

const QString kNothingChanged = QStringLiteral(" Nothing was changed.");

QByteArray sha256Of(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(&file);
    return hash.result().toHex();
}

// An entry as it is, without following a last link: a link is never ours.
bool isLink(const QString& path) {
    return QFileInfo(path).isSymLink();
}

bool existsOrLinks(const QString& path) {
    return QFileInfo::exists(path) || isLink(path);
}

// With the effective rights: what a write would meet.
bool canWriteIn(const QString& folder) {
    return ::faccessat(AT_FDCWD, QFile::encodeName(folder).constData(), W_OK | X_OK, AT_EACCESS) ==
           0;
}

// "a, b, c and 4 more"
QString someOf(const QStringList& names) {
    QStringList shown = names.mid(0, kNamedAtMost);
    QString text = shown.join(QStringLiteral(", "));
    if (names.size() > kNamedAtMost) {
        text += QStringLiteral(" and %1 more").arg(names.size() - kNamedAtMost);
    }
    return text;
}

QString files(qsizetype count) {
    return count == 1 ? QStringLiteral("1 file") : QStringLiteral("%1 files").arg(count);
}

SetupReport refused(const QString& why) {
    SetupReport report;
    report.ok = false;
    report.error = why + kNothingChanged;
    return report;
}

// Reads the record of an earlier run: none when there is no record.
struct ManifestRead {
    std::optional<LayoutManifest> manifest;
    QString error;
};
ManifestRead readManifest(const QString& path) {
    if (!existsOrLinks(path)) {
        return {};
    }
    const platform::FileRead read = platform::readFileLimited(path, kManifestLimit);
    if (!read.ok()) {
        return {std::nullopt, read.error};
    }
    QString why;
    std::optional<LayoutManifest> manifest = LayoutManifest::parse(read.bytes, &why);
    if (!manifest) {
        return {std::nullopt, path + QStringLiteral(": ") + why};
    }
    return {std::move(manifest), {}};
}

// The first part of a relative path below the folder that is not a plain
// folder (a link, a file), or an empty text when every parent is one.
QString blockedParent(const QString& folder, const QString& relative) {
    const QStringList parts = relative.split(QLatin1Char('/'));
    QString path = folder;
    for (qsizetype i = 0; i + 1 < parts.size(); ++i) {
        path += QLatin1Char('/') + parts.at(i);
        if (isLink(path) || (QFileInfo::exists(path) && !QFileInfo(path).isDir())) {
            return path;
        }
    }
    return {};
}

// Copies through a temporary file and a rename, with the source's mode.
QString copyFile(const QString& source, const QString& target) {
    const QString temporary = target + QStringLiteral(".vantrelle-new");
    QFile::remove(temporary);
    QFile in(source);
    if (!in.copy(temporary)) {
        return QStringLiteral("cannot write %1: %2").arg(temporary, in.errorString());
    }
    QFile::setPermissions(temporary, QFileInfo(source).permissions());
    if (::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(target).constData()) !=
        0) {
        const QString why = QString::fromLocal8Bit(strerror(errno));
        QFile::remove(temporary);
        return QStringLiteral("cannot write %1: %2").arg(target, why);
    }
    return {};
}

// The steps of one run, undone in reverse when a later one fails.
class Journal {
public:
    void add(std::function<void()> undo) { m_undo.push_back(std::move(undo)); }
    void rollBack() {
        std::for_each(m_undo.rbegin(), m_undo.rend(), [](const auto& undo) { undo(); });
        m_undo.clear();
    }
    void commit(const std::function<void()>& cleanUp) {
        m_undo.clear();
        cleanUp();
    }

private:
    std::vector<std::function<void()>> m_undo;
};

QMap<QString, QString> programFiles(const QString& programFolder) {
    QMap<QString, QString> files; // relative path -> source path
    QDirIterator it(programFolder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        files.insert(path.mid(programFolder.size() + 1), path);
    }
    return files;
}

QString entryPath(const QString& applicationsFolder, const MenuProgram& program) {
    return applicationsFolder + QLatin1Char('/') + program.id + QStringLiteral(".desktop");
}

QByteArray entryFileText(const QString& path) {
    const platform::FileRead read = platform::readFileLimited(path, kEntryLimit);
    return read.ok() ? read.bytes : QByteArray();
}

} // namespace

NorvaneSetup::NorvaneSetup(QString programFolder, QString xplaneFolder, QString applicationsFolder)
    : m_programFolder(std::move(programFolder)), m_xplaneFolder(std::move(xplaneFolder)),
      m_applicationsFolder(std::move(applicationsFolder)) {}

QString NorvaneSetup::norvaneFolder() const {
    return m_xplaneFolder + QStringLiteral("/Norvane");
}

SetupReport NorvaneSetup::lay(bool bridge) const {
    const QString why = whyNotXPlaneFolder(m_xplaneFolder);
    if (!why.isEmpty()) {
        return refused(QStringLiteral("%1 is not an X-Plane folder: %2.").arg(m_xplaneFolder, why));
    }
    const QMap<QString, QString> sources = programFiles(m_programFolder);
    if (!sources.contains(menuPrograms().first().relativePath)) {
        return refused(QStringLiteral("The programs are not in %1: is the vantrelle package "
                                      "installed whole?")
                           .arg(m_programFolder));
    }
    struct stat owner {};
    if (::geteuid() == 0 && ::stat(QFile::encodeName(m_xplaneFolder).constData(), &owner) == 0 &&
        owner.st_uid != 0) {
        return refused(
            QStringLiteral("%1 belongs to another user than root: run vantrelle-setup as "
                           "that user, or its files could not be changed without root.")
                .arg(m_xplaneFolder));
    }

    const QString norvane = norvaneFolder();
    const QFileInfo norvaneInfo(norvane);
    if (existsOrLinks(norvane) && !norvaneInfo.isDir()) {
        return refused(QStringLiteral("%1 is there and is not a folder.").arg(norvane));
    }
    const QString manifestPath = norvane + QLatin1Char('/') + kManifestName;
    const ManifestRead earlier = readManifest(manifestPath);
    if (!earlier.error.isEmpty()) {
        return refused(earlier.error + QLatin1Char('.'));
    }
    if (!earlier.manifest && norvaneInfo.isDir()) {
        const QStringList there = QDir(norvane).entryList(
            QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
        if (!there.isEmpty()) {
            return refused(
                QStringLiteral("%1 holds something vantrelle-setup did not put there (%2). "
                               "Move it away, or name another X-Plane folder.")
                    .arg(norvane, someOf(there)));
        }
    }
    const QString writable = norvaneInfo.isDir() ? norvane : m_xplaneFolder;
    if (!canWriteIn(writable)) {
        return refused(QStringLiteral("You cannot write in %1.").arg(writable));
    }

    LayoutManifest wanted = earlier.manifest.value_or(LayoutManifest{});
    const LayoutManifest before = wanted;
    QMap<QString, QString> copies; // target -> source, for files to write
    QStringList replaced;          // of copies, those that replace an older file of ours
    SetupReport report;

    QMap<QString, QString> laid = sources;
    if (bridge || before.files.contains(kBridgeFileName)) {
        laid.insert(kBridgeFileName, QString()); // empty: no source, an empty file
    }
    QStringList conflicts;
    for (auto it = laid.cbegin(); it != laid.cend(); ++it) {
        const QString& relative = it.key();
        const QString target = norvane + QLatin1Char('/') + relative;
        const QByteArray sourceSha =
            it.value().isEmpty() ? QCryptographicHash::hash({}, QCryptographicHash::Sha256).toHex()
                                 : sha256Of(it.value());
        const QString parent = blockedParent(norvane, relative);
        if (!parent.isEmpty()) {
            conflicts.append(parent);
            continue;
        }
        if (!existsOrLinks(target)) {
            copies.insert(target, it.value());
            wanted.files.insert(relative, sourceSha);
            continue;
        }
        if (!before.files.contains(relative) || isLink(target) || !QFileInfo(target).isFile()) {
            // The user's own bridge file does what ours would.
            if (relative != kBridgeFileName || before.files.contains(relative)) {
                conflicts.append(target);
            }
            continue;
        }
        const QByteArray current = sha256Of(target);
        if (current == sourceSha) {
            wanted.files.insert(relative, sourceSha);
        } else if (current == before.files.value(relative)) {
            copies.insert(target, it.value());
            replaced.append(target);
            wanted.files.insert(relative, sourceSha);
        } else {
            report.kept.append(
                QStringLiteral("%1: changed since vantrelle-setup laid it, left as it is")
                    .arg(target));
        }
    }
    if (!conflicts.isEmpty()) {
        return refused(QStringLiteral("%1 holds something vantrelle-setup did not put there (%2). "
                                      "Move it away and run vantrelle-setup again.")
                           .arg(norvane, someOf(conflicts)));
    }
    // Files of an older package that this one no longer has.
    QStringList stale;
    for (auto it = before.files.cbegin(); it != before.files.cend(); ++it) {
        if (laid.contains(it.key())) {
            continue;
        }
        const QString target = norvane + QLatin1Char('/') + it.key();
        wanted.files.remove(it.key());
        if (!existsOrLinks(target)) {
            continue;
        }
        if (blockedParent(norvane, it.key()).isEmpty() && !isLink(target) &&
            sha256Of(target) == it.value()) {
            stale.append(target);
        } else {
            report.kept.append(
                QStringLiteral("%1: changed since vantrelle-setup laid it, left as it is")
                    .arg(target));
        }
    }

    // The folders to make, parents first.
    QStringList folders;
    if (!norvaneInfo.isDir()) {
        folders.append(norvane);
    }
    for (const QString& target : copies.keys()) {
        QStringList chain;
        for (QString folder = QFileInfo(target).path(); folder != norvane;
             folder = QFileInfo(folder).path()) {
            if (!QFileInfo(folder).isDir() && !folders.contains(folder)) {
                chain.prepend(folder);
            }
        }
        folders += chain;
    }
    for (const QString& folder : folders) {
        const QString relative =
            folder == norvane ? QStringLiteral(".") : folder.mid(norvane.size() + 1);
        if (!wanted.folders.contains(relative)) {
            wanted.folders.append(relative);
        }
    }

    // The menu entries: ours are replaced, a foreign one of the same name is not.
    QMap<QString, QByteArray> entries;
    for (const MenuProgram& program : menuPrograms()) {
        const std::optional<QByteArray> text = desktopEntryText(program, m_xplaneFolder);
        if (!text) {
            return refused(QStringLiteral("%1 has a control character in its path: a menu entry "
                                          "cannot name it.")
                               .arg(m_xplaneFolder));
        }
        const QString path = entryPath(m_applicationsFolder, program);
        if (existsOrLinks(path)) {
            const QByteArray existing = entryFileText(path);
            if (existing == *text) {
                continue;
            }
            if (xplaneFolderOfEntry(existing).isEmpty()) {
                return refused(
                    QStringLiteral("%1 is a menu entry vantrelle-setup did not write.").arg(path));
            }
        }
        entries.insert(path, *text);
    }
    if (!entries.isEmpty()) {
        QString folder = m_applicationsFolder;
        while (!QFileInfo(folder).isDir() && folder.contains(QLatin1Char('/'))) {
            folder = QFileInfo(folder).path();
        }
        if (!canWriteIn(folder)) {
            return refused(QStringLiteral("You cannot write in %1.").arg(folder));
        }
    }

    const bool manifestChanges = wanted.text() != before.text() || !earlier.manifest;
    if (copies.isEmpty() && stale.isEmpty() && entries.isEmpty() && !manifestChanges) {
        return report;
    }

    // Changes, each undone if a later one fails.
    Journal journal;
    const auto fail = [&journal](const QString& why) {
        journal.rollBack();
        SetupReport failed;
        failed.ok = false;
        failed.error = why + QStringLiteral(" What this run had changed is undone.");
        return failed;
    };
    for (const QString& folder : folders) {
        if (!QDir().mkdir(folder)) {
            return fail(QStringLiteral("Cannot make the folder %1.").arg(folder));
        }
        journal.add([folder] { QDir().rmdir(folder); });
    }
    // A file about to be replaced or removed is set aside until the run is through.
    QStringList backups;
    const auto setAside = [&journal, &backups](const QString& path) {
        const QString backup = path + QStringLiteral(".vantrelle-old");
        QFile::remove(backup);
        if (!QFile::rename(path, backup)) {
            return false;
        }
        backups.append(backup);
        journal.add([path, backup] {
            QFile::remove(path);
            QFile::rename(backup, path);
        });
        return true;
    };
    const auto written = [&journal](const QString& path) {
        journal.add([path] { QFile::remove(path); });
    };
    if (earlier.manifest && !setAside(manifestPath)) {
        return fail(QStringLiteral("Cannot replace %1.").arg(manifestPath));
    }
    if (!platform::writeFileAtomically(manifestPath, wanted.text())) {
        return fail(QStringLiteral("Cannot write %1.").arg(manifestPath));
    }
    if (!earlier.manifest) {
        written(manifestPath);
    }
    for (auto it = copies.cbegin(); it != copies.cend(); ++it) {
        const QString& target = it.key();
        const bool replacing = replaced.contains(target);
        if (replacing && !setAside(target)) {
            return fail(QStringLiteral("Cannot replace %1.").arg(target));
        }
        QString error;
        if (it.value().isEmpty()) {
            if (!platform::writeFileAtomically(target, {})) {
                error = QStringLiteral("cannot write %1").arg(target);
            }
        } else {
            error = copyFile(it.value(), target);
        }
        if (!error.isEmpty()) {
            return fail(error.at(0).toUpper() + error.mid(1) + QLatin1Char('.'));
        }
        if (!replacing) {
            written(target);
        }
    }
    for (const QString& target : stale) {
        if (!setAside(target)) {
            return fail(QStringLiteral("Cannot remove %1.").arg(target));
        }
    }
    if (!entries.isEmpty() && !QDir().mkpath(m_applicationsFolder)) {
        return fail(QStringLiteral("Cannot make the folder %1.").arg(m_applicationsFolder));
    }
    for (auto it = entries.cbegin(); it != entries.cend(); ++it) {
        const QString& path = it.key();
        const bool existed = existsOrLinks(path);
        if (existed && !setAside(path)) {
            return fail(QStringLiteral("Cannot replace the menu entry %1.").arg(path));
        }
        if (!platform::writeFileAtomically(path, it.value())) {
            return fail(QStringLiteral("Cannot write the menu entry %1.").arg(path));
        }
        if (!existed) {
            written(path);
        }
    }
    journal.commit([&backups] {
        for (const QString& backup : backups) {
            QFile::remove(backup);
        }
    });

    const QString bridgeTarget = norvane + QLatin1Char('/') + kBridgeFileName;
    const bool bridgeLaid = copies.contains(bridgeTarget);
    const qsizetype added = copies.size() - replaced.size() - (bridgeLaid ? 1 : 0);
    if (added > 0) {
        report.done.append(QStringLiteral("laid %1 in %2").arg(files(added), norvane));
    }
    if (bridgeLaid) {
        report.done.append(QStringLiteral("laid %1: the map program works through "
                                          "vantrelle-simbridge, without the plug-in")
                               .arg(bridgeTarget));
    }
    if (!replaced.isEmpty()) {
        report.done.append(
            QStringLiteral("replaced %1 with the installed package's").arg(files(replaced.size())));
    }
    if (!stale.isEmpty()) {
        report.done.append(QStringLiteral("removed %1 the installed package no longer has")
                               .arg(files(stale.size())));
    }
    for (auto it = entries.cbegin(); it != entries.cend(); ++it) {
        report.done.append(QStringLiteral("wrote the menu entry %1").arg(it.key()));
    }
    if (report.done.isEmpty()) {
        report.done.append(QStringLiteral("brought the record %1 up to date").arg(manifestPath));
    }
    return report;
}

SetupReport NorvaneSetup::remove() const {
    SetupReport report;
    const QString norvane = norvaneFolder();
    const QString manifestPath = norvane + QLatin1Char('/') + kManifestName;
    const ManifestRead earlier = readManifest(manifestPath);
    if (!earlier.error.isEmpty()) {
        return refused(earlier.error + QLatin1Char('.'));
    }
    if (earlier.manifest && !canWriteIn(norvane)) {
        return refused(QStringLiteral("You cannot write in %1.").arg(norvane));
    }

    bool allGone = true;
    if (earlier.manifest) {
        const LayoutManifest& manifest = *earlier.manifest;
        for (auto it = manifest.files.cbegin(); it != manifest.files.cend(); ++it) {
            const QString target = norvane + QLatin1Char('/') + it.key();
            if (!blockedParent(norvane, it.key()).isEmpty() || !existsOrLinks(target)) {
                continue;
            }
            if (isLink(target) || sha256Of(target) != it.value()) {
                report.kept.append(
                    QStringLiteral("%1: changed since vantrelle-setup laid it, left as it is")
                        .arg(target));
                continue;
            }
            if (!QFile::remove(target)) {
                report.kept.append(QStringLiteral("%1: could not be removed").arg(target));
                allGone = false;
            }
        }
        if (!allGone) {
            report.ok = false;
            report.error =
                QStringLiteral("Some files could not be removed; the record %1 is kept so "
                               "that a later run can finish.")
                    .arg(manifestPath);
            return report;
        }
        QFile::remove(manifestPath);
        QStringList folders = manifest.folders;
        // Deepest first; Norvane itself last.
        std::sort(folders.begin(), folders.end(), [](const QString& a, const QString& b) {
            const auto depth = [](const QString& path) {
                return path == QLatin1String(".") ? -1 : path.count(QLatin1Char('/'));
            };
            return depth(a) > depth(b);
        });
        for (const QString& relative : folders) {
            const QString folder =
                relative == QLatin1String(".") ? norvane : norvane + QLatin1Char('/') + relative;
            if (isLink(folder) || !QFileInfo(folder).isDir() ||
                (relative != QLatin1String(".") &&
                 !blockedParent(norvane, relative + QStringLiteral("/x")).isEmpty())) {
                continue;
            }
            if (!QDir().rmdir(folder)) {
                report.kept.append(
                    QStringLiteral("%1: holds files of yours, left as it is").arg(folder));
            }
        }
        report.done.append(
            QStringLiteral("removed what vantrelle-setup had laid in %1").arg(norvane));
    }
    for (const MenuProgram& program : menuPrograms()) {
        const QString path = entryPath(m_applicationsFolder, program);
        if (!isLink(path) && QFileInfo(path).isFile() &&
            xplaneFolderOfEntry(entryFileText(path)) == m_xplaneFolder) {
            if (QFile::remove(path)) {
                report.done.append(QStringLiteral("removed the menu entry %1").arg(path));
            } else {
                report.kept.append(QStringLiteral("%1: could not be removed").arg(path));
            }
        }
    }
    return report;
}

} // namespace vtl::setup
