/*
 * Installs a Qt message handler that drops the listed texts, passes every other message on to the
 * handler it replaced, and appends warnings and worse as timestamped UTF-8 lines to a file that is
 * rotated into a .1 copy. All settings live in one static LogState. installMessageLog can be
 * called again to change the file or the limit without installing the handler twice.
 */
#include "platform/MessageLog.h"

#include "platform/Paths.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>
#include <QStringList>

namespace vtl::platform {

namespace {

// Shared by the handler on every thread; path, limit and dropped are only read or changed with
// mutex held.
struct LogState {
    QMutex mutex;
    QString path;
    qint64 limit = kLogFileLimit;
    QtMessageHandler previous = nullptr;
    bool installed = false;
    QStringList dropped;
};

LogState& state() {
    static LogState instance;
    return instance;
}

const char* typeName(QtMsgType type) {
    switch (type) {
    case QtDebugMsg:
        return "debug";
    case QtInfoMsg:
        return "info";
    case QtWarningMsg:
        return "warning";
    case QtCriticalMsg:
        return "critical";
    case QtFatalMsg:
        return "fatal";
    }
    return "message";
}

// Called with the mutex held.
void appendLine(const QString& path, qint64 limit, const QByteArray& line) {
    const QFileInfo info(path);
    if (!QDir().mkpath(info.absolutePath())) {
        return;
    }
    // A line that would take the file past limit starts a fresh file instead: with limit 262144, a
    // 262100-byte file and a 50-byte line, the file becomes .log.1 first.
    if (info.exists() && info.size() + line.size() > limit) {
        const QString older = path + QStringLiteral(".1");
        QFile::remove(older);
        QFile::rename(path, older);
    }
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Append)) {
        file.write(line);
    }
}

void handleMessage(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    // Anything the file code itself reports must not come back here.
    thread_local bool handling = false;
    LogState& log = state();
    {
        const QMutexLocker lock(&log.mutex);
        // Some of Qt's own lines end in a line break of their own.
        QStringView text(message);
        while (text.endsWith(u'\n')) {
            text.chop(1);
        }
        // Compared after the trailing line breaks are chopped, so a dropped text matches with or
        // without them; a dropped message reaches neither the previous handler nor the file.
        if (log.dropped.contains(text)) {
            return;
        }
    }
    // Called with the mutex released, so a message raised by that handler can come back here
    // without locking it twice.
    if (log.previous != nullptr) {
        log.previous(type, context, message);
    }
    // Debug and info messages stop here, and so does a message raised on this thread while its own
    // line is being written.
    if (type < QtWarningMsg || handling) {
        return;
    }
    handling = true;
    const QByteArray line = QDateTime::currentDateTime()
                                .toString(Qt::ISODate)
                                .append(u' ')
                                .append(QLatin1String(typeName(type)))
                                .append(QStringLiteral(": "))
                                .append(message)
                                .append(u'\n')
                                .toUtf8();
    {
        const QMutexLocker lock(&log.mutex);
        appendLine(log.path, log.limit, line);
    }
    handling = false;
}

} // namespace

QString logFolder() {
    return userFolder(UserFolder::State);
}

QString logFilePath(const QString& programName) {
    return logFolder() + u'/' + programName + QStringLiteral(".log");
}

void installMessageLog(const QString& programName, qint64 limit) {
    LogState& log = state();
    {
        const QMutexLocker lock(&log.mutex);
        log.path = logFilePath(programName);
        log.limit = limit;
    }
    if (!log.installed) {
        log.previous = qInstallMessageHandler(handleMessage);
        log.installed = true;
    }
}

void dropMessage(const QString& text) {
    LogState& log = state();
    const QMutexLocker lock(&log.mutex);
    if (!log.dropped.contains(text)) {
        log.dropped.append(text);
    }
}

void removeMessageLog() {
    LogState& log = state();
    if (log.installed) {
        qInstallMessageHandler(log.previous);
        log.previous = nullptr;
        log.installed = false;
    }
}

} // namespace vtl::platform
