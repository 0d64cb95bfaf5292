/*
 * Lays the installed programs into the Norvane folder of an X-Plane folder, with menu entries for
 * them, and removes them again. It touches only what the setup's record says it laid and what
 * still matches. lay checks the folders and reads the earlier record, then builds a LayPlan
 * through planFiles, planStaleFiles, planFolders and planEntries without changing anything.
 * applyPlan then carries the plan out, logging each step in a Journal so that a failure rolls the
 * run back. remove reads the same record and deletes the unchanged files, the record and the
 * folders it made, then the menu entries naming this X-Plane folder.
 */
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

// Returns the lower-case hex digest of the contents, or an empty array when the file cannot be
// opened. An empty result never equals a recorded digest, so an unreadable file counts as changed.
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

// Also true for a dangling link, which QFileInfo::exists alone reports as missing.
bool existsOrLinks(const QString& path) {
    return QFileInfo::exists(path) || isLink(path);
}

// With the effective rights: what a write would meet.
bool canWriteIn(const QString& folder) {
    // AT_EACCESS checks with the effective ids. X_OK is needed as well, because making or renaming
    // anything in a folder requires entering it.
    return ::faccessat(AT_FDCWD, QFile::encodeName(folder).constData(), W_OK | X_OK, AT_EACCESS) ==
           0;
}

// "a, b, c and 4 more"
QString someOf(const QStringList& names) {
    // Example: seven names give "a, b, c, d, e and 2 more".
    QStringList shown = names.mid(0, kNamedAtMost);
    QString text = shown.join(QStringLiteral(", "));
    if (names.size() > kNamedAtMost) {
        text += QStringLiteral(" and %1 more").arg(names.size() - kNamedAtMost);
    }
    return text;
}

// Singular only for exactly one: files(1) is "1 file", files(3) is "3 files".
QString files(qsizetype count) {
    return count == 1 ? QStringLiteral("1 file") : QStringLiteral("%1 files").arg(count);
}

// Used only for refusals made before anything is touched, which is why the sentence is appended.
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
// There are three outcomes: no record (both fields empty), a record, or an error naming the path.
// A dangling link at the path counts as present and is read, not skipped.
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
    // Only the parts before the last are checked: for "a/b/f" these are folder/a and folder/a/b.
    // The first that is a link, or exists and is not a folder, is returned as a full path.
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
    // The temporary lies beside the target, so the rename stays on one file system and replaces
    // the target in one step. A leftover temporary is removed first because QFile::copy does not
    // overwrite.
    const QString temporary = target + QStringLiteral(".vantrelle-new");
    QFile::remove(temporary);
    QFile in(source);
    if (!in.copy(temporary)) {
        return QStringLiteral("cannot write %1: %2").arg(temporary, in.errorString());
    }
    QFile::setPermissions(temporary, QFileInfo(source).permissions());
    if (::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(target).constData()) !=
        0) {
        // The reason is taken from errno before QFile::remove, which could change it.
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
    // Undo steps run newest first, so a file is removed before the folder it lies in.
    void rollBack() {
        std::for_each(m_undo.rbegin(), m_undo.rend(), [](const auto& undo) { undo(); });
        m_undo.clear();
    }
    // After commit the list is empty, so a later rollBack does nothing; cleanUp runs only here.
    void commit(const std::function<void()>& cleanUp) {
        m_undo.clear();
        cleanUp();
    }

private:
    std::vector<std::function<void()>> m_undo;
};

QMap<QString, QString> programFiles(const QString& programFolder) {
    QMap<QString, QString> files; // relative path -> source path
    // Collects regular and hidden files in every subfolder. Each key drops the program folder and
    // its '/', so programFolder/mappage/a.png gives "mappage/a.png".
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

// A failed read gives an empty text, which xplaneFolderOfEntry turns into an empty folder, so such
// an entry counts as not written by the setup.
QByteArray entryFileText(const QString& path) {
    const platform::FileRead read = platform::readFileLimited(path, kEntryLimit);
    return read.ok() ? read.bytes : QByteArray();
}

QString changedSinceLaid(const QString& target) {
    return QStringLiteral("%1: changed since vantrelle-setup laid it, left as it is").arg(target);
}

// What one run of NorvaneSetup::lay changes, worked out before anything is.
struct LayPlan {
    LayoutManifest before;             // the earlier run's record, or an empty one
    LayoutManifest wanted;             // the record once this run is through
    QMap<QString, QString> copies;     // target -> source; no source: an empty file
    QStringList replaced;              // of the copies, those replacing a file of ours
    QStringList stale;                 // ours, which the installed package no longer has
    QStringList folders;               // to make, parents first
    QMap<QString, QByteArray> entries; // menu entries to write, by path
    QStringList kept;                  // left as they are, and why
    QStringList conflicts;             // what is in the way and is not ours
};

// Each file to lay (relative path -> source): copied when missing, replaced
// when it is ours and unchanged, kept when the user changed it.
void planFiles(const QString& norvane, const QMap<QString, QString>& laid, LayPlan& plan) {
    // The digest of zero bytes stands for the bridge file, whose source is empty and which is
    // written as an empty file.
    const QByteArray emptySha = QCryptographicHash::hash({}, QCryptographicHash::Sha256).toHex();
    for (auto it = laid.cbegin(); it != laid.cend(); ++it) {
        const QString& relative = it.key();
        const QString target = norvane + QLatin1Char('/') + relative;
        const QByteArray sourceSha = it.value().isEmpty() ? emptySha : sha256Of(it.value());
        const QString parent = blockedParent(norvane, relative);
        // A blocked parent is reported and the file left out of the plan; lay refuses the run when
        // any conflict is found.
        if (!parent.isEmpty()) {
            plan.conflicts.append(parent);
            continue;
        }
        // A missing target is copied and recorded with the source digest.
        if (!existsOrLinks(target)) {
            plan.copies.insert(target, it.value());
            plan.wanted.files.insert(relative, sourceSha);
            continue;
        }
        // The target exists but is not ours to touch: the record does not claim it, or it is a
        // link, or it is not a regular file.
        if (!plan.before.files.contains(relative) || isLink(target) ||
            !QFileInfo(target).isFile()) {
            // The user's own bridge file does what ours would.
            if (relative != NorvaneSetup::kBridgeFileName || plan.before.files.contains(relative)) {
                plan.conflicts.append(target);
            }
            continue;
        }
        // There are three cases. A file equal to the source is only recorded, and one equal to
        // what was laid before is replaced. Anything else was changed by the user and is kept. In
        // that last case wanted keeps the old digest copied from before, so later runs still see
        // the file as changed.
        const QByteArray current = sha256Of(target);
        if (current == sourceSha) {
            plan.wanted.files.insert(relative, sourceSha);
        } else if (current == plan.before.files.value(relative)) {
            plan.copies.insert(target, it.value());
            plan.replaced.append(target);
            plan.wanted.files.insert(relative, sourceSha);
        } else {
            plan.kept.append(changedSinceLaid(target));
        }
    }
}

// Files of an older package that this one no longer has: removed when unchanged.
void planStaleFiles(const QString& norvane, const QMap<QString, QString>& laid, LayPlan& plan) {
    // Each recorded file the package no longer lays leaves the record. One that is already gone is
    // simply dropped. One that is unchanged and reachable is removed. Anything else is kept and no
    // longer claimed.
    for (auto it = plan.before.files.cbegin(); it != plan.before.files.cend(); ++it) {
        if (laid.contains(it.key())) {
            continue;
        }
        const QString target = norvane + QLatin1Char('/') + it.key();
        plan.wanted.files.remove(it.key());
        if (!existsOrLinks(target)) {
            continue;
        }
        if (blockedParent(norvane, it.key()).isEmpty() && !isLink(target) &&
            sha256Of(target) == it.value()) {
            plan.stale.append(target);
        } else {
            plan.kept.append(changedSinceLaid(target));
        }
    }
}

// The folders the copies need, parents first, and their place in the record.
void planFolders(const QString& norvane, bool norvaneExists, LayPlan& plan) {
    // A missing Norvane folder is listed first, ahead of any folder below it.
    if (!norvaneExists) {
        plan.folders.append(norvane);
    }
    for (const QString& target : plan.copies.keys()) {
        QStringList chain;
        // Walks up from the target's folder to Norvane; targets are always norvane + '/' +
        // relative, so the loop reaches it. Example: for Norvane/a/b/f with neither a nor b
        // present, chain becomes [Norvane/a, Norvane/a/b]. Folders already on disk are neither
        // made nor recorded.
        for (QString folder = QFileInfo(target).path(); folder != norvane;
             folder = QFileInfo(folder).path()) {
            if (!QFileInfo(folder).isDir() && !plan.folders.contains(folder)) {
                chain.prepend(folder);
            }
        }
        plan.folders += chain;
    }
    // Folders enter the record relative to Norvane, with Norvane itself as ".". A folder already
    // recorded is not added twice, so remove deletes only folders the setup made.
    for (const QString& folder : plan.folders) {
        const QString relative =
            folder == norvane ? QStringLiteral(".") : folder.mid(norvane.size() + 1);
        if (!plan.wanted.folders.contains(relative)) {
            plan.wanted.folders.append(relative);
        }
    }
}

// The menu entries: ours are replaced, a foreign one of the same name is not.
// Gives why the run is refused, or nothing.
QString planEntries(const QString& applicationsFolder, const QString& xplaneFolder, LayPlan& plan) {
    // The whole run is refused at the first entry that cannot be written or that is in the way,
    // before anything changes.
    for (const MenuProgram& program : menuPrograms()) {
        const std::optional<QByteArray> text = desktopEntryText(program, xplaneFolder);
        if (!text) {
            return QStringLiteral("%1 has a control character in its path: a menu entry "
                                  "cannot name it.")
                .arg(xplaneFolder);
        }
        const QString path = entryPath(applicationsFolder, program);
        if (existsOrLinks(path)) {
            const QByteArray existing = entryFileText(path);
            // An identical entry needs no write. Any other entry carrying the folder key counts as
            // ours and is replaced, even one written for another X-Plane folder.
            if (existing == *text) {
                continue;
            }
            if (xplaneFolderOfEntry(existing).isEmpty()) {
                return QStringLiteral("%1 is a menu entry vantrelle-setup did not write.")
                    .arg(path);
            }
        }
        plan.entries.insert(path, *text);
    }
    if (!plan.entries.isEmpty()) {
        QString folder = applicationsFolder;
        // The nearest existing ancestor is checked, since applyPlan makes the missing folders with
        // mkpath; the loop also stops at a name without '/'.
        while (!QFileInfo(folder).isDir() && folder.contains(QLatin1Char('/'))) {
            folder = QFileInfo(folder).path();
        }
        if (!canWriteIn(folder)) {
            return QStringLiteral("You cannot write in %1.").arg(folder);
        }
    }
    return {};
}

// Makes the changes, each undone if a later one fails; gives why it failed
// (everything undone by then), or nothing.
QString applyPlan(const LayPlan& plan, const QString& manifestPath, bool hadRecord,
                  const QString& applicationsFolder) {
    // Changes are made in this order: folders, the record, copies, stale files, the applications
    // folder, then menu entries. Each change adds its undo to the journal, and every failure
    // returns through fail, which runs those undo steps.
    Journal journal;
    const auto fail = [&journal](const QString& why) {
        journal.rollBack();
        return why;
    };
    for (const QString& folder : plan.folders) {
        // mkdir rather than mkpath: plan.folders lists parents first, so each parent exists before
        // its child, and each undo removes exactly one folder.
        if (!QDir().mkdir(folder)) {
            return fail(QStringLiteral("Cannot make the folder %1.").arg(folder));
        }
        journal.add([folder] { QDir().rmdir(folder); });
    }
    // A file about to be replaced or removed is set aside until the run is through.
    QStringList backups;
    // The old file is renamed to path.vantrelle-old. Its undo drops whatever was written at path
    // and renames the backup back. Backups are deleted only at commit.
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
    // With an earlier record, the old one is set aside so a roll-back restores it. Without one,
    // the new record is removed on roll-back.
    if (hadRecord && !setAside(manifestPath)) {
        return fail(QStringLiteral("Cannot replace %1.").arg(manifestPath));
    }
    if (!platform::writeFileAtomically(manifestPath, plan.wanted.text())) {
        return fail(QStringLiteral("Cannot write %1.").arg(manifestPath));
    }
    if (!hadRecord) {
        written(manifestPath);
    }
    // A file being replaced is set aside first; a new one gets an undo that removes it. An empty
    // source means the bridge file, written as an empty file.
    for (auto it = plan.copies.cbegin(); it != plan.copies.cend(); ++it) {
        const QString& target = it.key();
        const bool replacing = plan.replaced.contains(target);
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
            // copyFile's message starts in lower case, so its first letter is raised and a full
            // stop added, as in "Cannot write /x/f: ...".
            return fail(error.at(0).toUpper() + error.mid(1) + QLatin1Char('.'));
        }
        if (!replacing) {
            written(target);
        }
    }
    // Stale files are only set aside here; they go for good with the other backups at commit.
    for (const QString& target : plan.stale) {
        if (!setAside(target)) {
            return fail(QStringLiteral("Cannot remove %1.").arg(target));
        }
    }
    if (!plan.entries.isEmpty() && !QDir().mkpath(applicationsFolder)) {
        return fail(QStringLiteral("Cannot make the folder %1.").arg(applicationsFolder));
    }
    for (auto it = plan.entries.cbegin(); it != plan.entries.cend(); ++it) {
        const QString& path = it.key();
        // An existing entry is ours at this point, since planEntries refused the run for any
        // other.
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
    // Reached only when every step succeeded: the undo steps are dropped, then the set-aside files
    // are deleted.
    journal.commit([&backups] {
        for (const QString& backup : backups) {
            QFile::remove(backup);
        }
    });
    return {};
}

// What the run did, a line each, for the user.
QStringList whatWasDone(const LayPlan& plan, const QString& norvane, const QString& manifestPath) {
    QStringList done;
    const QString bridgeTarget = norvane + QLatin1Char('/') + NorvaneSetup::kBridgeFileName;
    const bool bridgeLaid = plan.copies.contains(bridgeTarget);
    // The bridge file gets its own line, and replaced files are counted apart. Example: 10 copies,
    // 3 of them replacements, bridge laid, gives 6 added.
    const qsizetype added = plan.copies.size() - plan.replaced.size() - (bridgeLaid ? 1 : 0);
    if (added > 0) {
        done.append(QStringLiteral("laid %1 in %2").arg(files(added), norvane));
    }
    if (bridgeLaid) {
        done.append(QStringLiteral("laid %1: the map program works through "
                                   "vantrelle-simbridge, without the plug-in")
                        .arg(bridgeTarget));
    }
    if (!plan.replaced.isEmpty()) {
        done.append(QStringLiteral("replaced %1 with the installed package's")
                        .arg(files(plan.replaced.size())));
    }
    if (!plan.stale.isEmpty()) {
        done.append(QStringLiteral("removed %1 the installed package no longer has")
                        .arg(files(plan.stale.size())));
    }
    for (auto it = plan.entries.cbegin(); it != plan.entries.cend(); ++it) {
        done.append(QStringLiteral("wrote the menu entry %1").arg(it.key()));
    }
    // Reached when only the record changed, for example when a file no longer laid was already
    // gone.
    if (done.isEmpty()) {
        done.append(QStringLiteral("brought the record %1 up to date").arg(manifestPath));
    }
    return done;
}

} // namespace

NorvaneSetup::NorvaneSetup(QString programFolder, QString xplaneFolder, QString applicationsFolder)
    : m_programFolder(std::move(programFolder)), m_xplaneFolder(std::move(xplaneFolder)),
      m_applicationsFolder(std::move(applicationsFolder)) {}

QString NorvaneSetup::norvaneFolder() const {
    return norvaneFolderIn(m_xplaneFolder);
}

// The checks below run in order and refuse before any change. They cover the X-Plane folder, the
// first program's presence, ownership under root, Norvane being a folder, a readable record, an
// empty Norvane when there is no record, and write access.
SetupReport NorvaneSetup::lay(bool bridge) const {
    const QString why = whyNotXPlaneFolder(m_xplaneFolder);
    if (!why.isEmpty()) {
        return refused(QStringLiteral("%1 is not an X-Plane folder: %2.").arg(m_xplaneFolder, why));
    }
    const QMap<QString, QString> sources = programFiles(m_programFolder);
    // The first program's file stands for the whole package; without it the run is refused.
    if (!sources.contains(menuPrograms().first().relativePath)) {
        return refused(QStringLiteral("The programs are not in %1: is the vantrelle package "
                                      "installed whole?")
                           .arg(m_programFolder));
    }
    struct stat owner {};
    // Run as root, an X-Plane folder owned by another user is refused. A failing stat lets the run
    // go on to the later checks.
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
    const QString manifestPath = manifestPathIn(norvane);
    const ManifestRead earlier = readManifest(manifestPath);
    if (!earlier.error.isEmpty()) {
        return refused(earlier.error + QLatin1Char('.'));
    }
    // Without a record, any entry in an existing Norvane folder, hidden ones included, means the
    // folder is not the setup's.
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
    // When Norvane does not exist yet it will be made inside the X-Plane folder, so that is where
    // writing must be allowed.
    const QString writable = norvaneInfo.isDir() ? norvane : m_xplaneFolder;
    if (!canWriteIn(writable)) {
        return refused(QStringLiteral("You cannot write in %1.").arg(writable));
    }

    LayPlan plan;
    plan.before = earlier.manifest.value_or(LayoutManifest{});
    plan.wanted = plan.before;
    QMap<QString, QString> laid = sources;
    // Once recorded, the bridge file stays laid, so a later run without the flag keeps it.
    if (bridge || plan.before.files.contains(kBridgeFileName)) {
        laid.insert(kBridgeFileName, QString()); // no source: an empty file
    }
    planFiles(norvane, laid, plan);
    // Conflicts refuse the run before stale files, folders and entries are planned.
    if (!plan.conflicts.isEmpty()) {
        return refused(QStringLiteral("%1 holds something vantrelle-setup did not put there (%2). "
                                      "Move it away and run vantrelle-setup again.")
                           .arg(norvane, someOf(plan.conflicts)));
    }
    planStaleFiles(norvane, laid, plan);
    planFolders(norvane, norvaneInfo.isDir(), plan);
    const QString entriesRefused = planEntries(m_applicationsFolder, m_xplaneFolder, plan);
    if (!entriesRefused.isEmpty()) {
        return refused(entriesRefused);
    }

    SetupReport report;
    report.kept = plan.kept;
    // A first run always writes a record, even with nothing to copy. Otherwise the two text()
    // outputs are compared, and these are stable because files come in key order.
    const bool recordChanges = plan.wanted.text() != plan.before.text() || !earlier.manifest;
    // With nothing to do, the report carries only the kept lines.
    if (plan.copies.isEmpty() && plan.stale.isEmpty() && plan.entries.isEmpty() && !recordChanges) {
        return report;
    }
    const QString failed =
        applyPlan(plan, manifestPath, earlier.manifest.has_value(), m_applicationsFolder);
    if (!failed.isEmpty()) {
        SetupReport undone;
        undone.ok = false;
        undone.error = failed + QStringLiteral(" What this run had changed is undone.");
        return undone;
    }
    report.done = whatWasDone(plan, norvane, manifestPath);
    return report;
}

// Without a record only menu entries are looked at. With one, the order is files, then the record,
// then folders, then entries.
SetupReport NorvaneSetup::remove() const {
    SetupReport report;
    const QString norvane = norvaneFolder();
    const QString manifestPath = manifestPathIn(norvane);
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
            // A file behind a blocked parent, or already gone, is skipped without a word. A link
            // or a changed file is kept and named.
            if (!blockedParent(norvane, it.key()).isEmpty() || !existsOrLinks(target)) {
                continue;
            }
            if (isLink(target) || sha256Of(target) != it.value()) {
                report.kept.append(changedSinceLaid(target));
                continue;
            }
            if (!QFile::remove(target)) {
                report.kept.append(QStringLiteral("%1: could not be removed").arg(target));
                allGone = false;
            }
        }
        // On any failed removal the run stops before the record, folders and entries, so the
        // record still lists the failed files for a later run.
        if (!allGone) {
            report.ok = false;
            report.error =
                QStringLiteral("Some files could not be removed; the record %1 is kept so "
                               "that a later run can finish.")
                    .arg(manifestPath);
            return report;
        }
        // The record goes before the folders so that Norvane itself can be emptied and removed.
        QFile::remove(manifestPath);
        QStringList folders = manifest.folders;
        // Deepest first; Norvane itself last.
        std::sort(folders.begin(), folders.end(), [](const QString& a, const QString& b) {
            // Depth is the count of '/', with "." given -1. So "a/b" (1) comes before "a" (0), and
            // "." comes last.
            const auto depth = [](const QString& path) {
                return path == QLatin1String(".") ? -1 : path.count(QLatin1Char('/'));
            };
            return depth(a) > depth(b);
        });
        for (const QString& relative : folders) {
            const QString folder =
                relative == QLatin1String(".") ? norvane : norvane + QLatin1Char('/') + relative;
            // Appending "/x" makes blockedParent check every part of relative itself, since it
            // skips the last part.
            if (isLink(folder) || !QFileInfo(folder).isDir() ||
                (relative != QLatin1String(".") &&
                 !blockedParent(norvane, relative + QStringLiteral("/x")).isEmpty())) {
                continue;
            }
            // rmdir removes only an empty folder, so one still holding files is left and named.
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
        // Only a regular file, not a link, whose folder key equals this X-Plane folder exactly is
        // removed; entries for other folders stay.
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
