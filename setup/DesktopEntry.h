#pragma once

// The menu entries vantrelle-setup writes for the user, in the Desktop Entry
// format: one per program, starting it from the X-Plane folder it was laid in.

#include <QByteArray>
#include <QString>
#include <optional>

namespace vtl::setup {

struct MenuProgram {
    QString id;           // file name without ".desktop", also the icon's name
    QString name;         // "Vantrelle Skyplot"
    QString genericName;  // "Moving map"
    QString relativePath; // below the Norvane folder: "VantrelleSkyplot"
    QString windowClass;  // the main window's WM_CLASS, for the desktop's task list
};

// The two programs' entries.
const QList<MenuProgram>& menuPrograms();

// The key that names the X-Plane folder an entry belongs to, so that --remove
// takes away only the entries of the folder it removes.
inline const QByteArray kXPlaneFolderKey = QByteArrayLiteral("X-Vantrelle-XPlane");

// A program path as one argument of an Exec line: quoted when it has a
// reserved character, with the quoting rule's escapes, "%" doubled.
QString execArgument(const QString& program);

// The entry's text for a program laid in [xplaneFolder]/Norvane. Nothing when
// the folder's path cannot be written in an entry (a control character).
std::optional<QByteArray> desktopEntryText(const MenuProgram& program, const QString& xplaneFolder);

// The X-Plane folder an existing entry names, or an empty text.
QString xplaneFolderOfEntry(const QByteArray& entryText);

} // namespace vtl::setup
