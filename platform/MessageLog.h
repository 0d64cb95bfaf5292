#pragma once

// The programs' log: every message of Qt's message logging goes to standard error
// as before, and warnings and worse also go to a small log file in the user's
// state folder, so that a user can tell why a plan was "unreadable" after the
// notice has gone. A failure is logged once, where its cause is known, with the
// file and line of the input it concerns:
//
//     qWarning().noquote() << "KSEA-KBOI.fms line 7: latitude 4900 is out of range";

#include <QString>
#include <QtGlobal>

namespace vtl::platform {

// $XDG_STATE_HOME/vantrelle, or ~/.local/state/vantrelle without the variable.
QString logFolder();

// The log file of a program: <logFolder()>/<programName>.log.
QString logFilePath(const QString& programName);

// A log file is rotated when a line would take it past this size: the file
// becomes <name>.log.1 (replacing the one before) and a new one is begun, so a
// program's log never takes more than twice this.
inline constexpr qint64 kLogFileLimit = qint64{256} * 1024;

// Installs the handler for the rest of the process. The folder is made when the
// first line is written; a log that cannot be written costs nothing but the
// file: standard error still has every message.
void installMessageLog(const QString& programName, qint64 limit = kLogFileLimit);

// Drops a message of exactly this text wherever it comes from: one that the
// program's own choices make expected and harmless, but that reads like an
// error at every start. Works once the log is installed, which may be before
// the application object exists.
void dropMessage(const QString& text);

// Puts Qt's own handler back (for tests).
void removeMessageLog();

} // namespace vtl::platform
