/*
 * Builds the text of a Desktop Entry menu file for each of the two programs and reads back the
 * X-Plane folder an existing entry names. desktopEntryText joins fixed keys with values passed
 * through escapedValue. The Exec value is first made a single argument by execArgument, and
 * execLine puts env in front of it when the path holds a "%". xplaneFolderOfEntry reverses
 * escapedValue on the folder key's line, so an entry written here gives back the folder it was
 * written for.
 */
#include "setup/DesktopEntry.h"

#include "setup/LayoutManifest.h"

#include <QList>

namespace vtl::setup {

namespace {

// Characters that oblige an Exec argument to be quoted.
constexpr QStringView kReserved = u" \t\n\"'\\><~|&;$*?#()`";

// Escapes for a value of type string: backslash and the line breaks.
QString escapedValue(const QString& text) {
    // Only the backslash is doubled, so "a\b" becomes "a\\b"; every other character is copied
    // unchanged.
    QString out;
    for (const QChar c : text) {
        if (c == QLatin1Char('\\')) {
            out += QStringLiteral("\\\\");
        } else {
            out += c;
        }
    }
    return out;
}

// QChar::Other_Control covers tab, line feed and carriage return, any of which would break a
// one-line key=value.
bool hasControlCharacter(const QString& text) {
    for (const QChar c : text) {
        if (c.category() == QChar::Other_Control) {
            return true;
        }
    }
    return false;
}

// Undoes escapedValue: a backslash is dropped and the character after it is taken as it is, so
// "a\\b" gives "a\b". A lone backslash at the very end is kept.
QString unescapedValue(const QString& value) {
    QString out;
    for (qsizetype i = 0; i < value.size(); ++i) {
        if (value.at(i) == QLatin1Char('\\') && i + 1 < value.size()) {
            ++i;
        }
        out += value.at(i);
    }
    return out;
}

// GLib looks for the program before it turns "%%" into "%": a program whose
// path has a "%" is started through env, which it finds.
QString execLine(const QString& exe) {
    // The "%" test runs on exe before any doubling. Example: "/opt/x%y" becomes the argument
    // "/opt/x%%y" and the line "env /opt/x%%y".
    const QString argument = execArgument(exe);
    return exe.contains(QLatin1Char('%')) ? QStringLiteral("env ") + argument : argument;
}

} // namespace

// A function-local static, built on the first call, to which callers get a reference. Each entry
// gives, in order, id, name, genericName, relativePath and windowClass. lay treats the first
// entry's relativePath as the sign that the package is installed.
const QList<MenuProgram>& menuPrograms() {
    static const QList<MenuProgram> programs = {
        {QStringLiteral("org.vantrelle.Skyplot"), QStringLiteral("Vantrelle Skyplot"),
         QStringLiteral("Moving map"), QStringLiteral("VantrelleSkyplot"),
         QStringLiteral("TfrmMain_Skyplot")},
        {QStringLiteral("org.vantrelle.ChartManager"), QStringLiteral("Vantrelle Chart Manager"),
         QStringLiteral("Chart calibration"),
         QStringLiteral("charts_skyplot/VantrelleChartManager"),
         QStringLiteral("VantrelleChartManager")},
    };
    return programs;
}

// The reserved test runs on the original program and the escaping on the already doubled copy.
// Example: "/home/a b/x" has a space and comes out as "\"/home/a b/x\"", while "/opt/x" comes back
// unchanged.
QString execArgument(const QString& program) {
    QString argument = program;
    argument.replace(QLatin1Char('%'), QStringLiteral("%%"));
    bool reserved = false;
    for (const QChar c : program) {
        reserved = reserved || kReserved.contains(c);
    }
    if (!reserved) {
        return argument;
    }
    QString quoted = QStringLiteral("\"");
    // Inside the double quotes only ", `, $ and backslash get a backslash in front of them.
    for (const QChar c : argument) {
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') ||
            c == QLatin1Char('\\')) {
            quoted += QLatin1Char('\\');
        }
        quoted += c;
    }
    return quoted + QLatin1Char('"');
}

std::optional<QByteArray> desktopEntryText(const MenuProgram& program,
                                           const QString& xplaneFolder) {
    // Checked first, because a control character in the folder would break the one-line values of
    // Comment, Path and the folder key.
    if (hasControlCharacter(xplaneFolder)) {
        return std::nullopt;
    }
    const QString exe = norvaneFolderIn(xplaneFolder) + QLatin1Char('/') + program.relativePath;
    // Values that can hold the folder are escaped; Name, GenericName, Icon and StartupWMClass come
    // from the fixed list. Path is exe cut before its last '/', which is the program's own folder.
    const QStringList lines = {
        QStringLiteral("[Desktop Entry]"),
        QStringLiteral("Type=Application"),
        QStringLiteral("Name=") + program.name,
        QStringLiteral("GenericName=") + program.genericName,
        QStringLiteral("Comment=") +
            escapedValue(
                QStringLiteral("%1 for X-Plane in %2").arg(program.genericName, xplaneFolder)),
        // The Exec value is a string too: its quoting escapes are escaped again.
        QStringLiteral("Exec=") + escapedValue(execLine(exe)),
        QStringLiteral("Path=") + escapedValue(exe.left(exe.lastIndexOf(QLatin1Char('/')))),
        QStringLiteral("Icon=") + program.id,
        QStringLiteral("Terminal=false"),
        QStringLiteral("Categories=Game;Simulation;"),
        QStringLiteral("StartupWMClass=") + program.windowClass,
        QString::fromLatin1(kXPlaneFolderKey) + QLatin1Char('=') + escapedValue(xplaneFolder),
    };
    // Every line ends in '\n', the last one too, and the text is UTF-8. planEntries compares these
    // bytes one for one with an existing entry.
    QByteArray text;
    for (const QString& line : lines) {
        text += line.toUtf8() + '\n';
    }
    return text;
}

QString xplaneFolderOfEntry(const QByteArray& entryText) {
    // The first line starting with the key wins. With no such line the result is an empty QString,
    // which callers read as an entry not written by the setup.
    const QByteArray prefix = kXPlaneFolderKey + '=';
    for (const QByteArray& line : entryText.split('\n')) {
        if (line.startsWith(prefix)) {
            return unescapedValue(QString::fromUtf8(line.mid(prefix.size())));
        }
    }
    return {};
}

} // namespace vtl::setup
