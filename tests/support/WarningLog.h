#pragma once

// Collects the warnings given through Qt's message logging while it lives, so a
// test can see that a failure logged its cause.

#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace vtl::test {

class WarningLog {
public:
    WarningLog() : m_previous(qInstallMessageHandler(&WarningLog::collect)) {}
    ~WarningLog() {
        qInstallMessageHandler(m_previous);
        messages().clear();
    }
    WarningLog(const WarningLog&) = delete;
    WarningLog& operator=(const WarningLog&) = delete;

    static QStringList& messages() {
        static QStringList collected;
        return collected;
    }

private:
    static void collect(QtMsgType type, const QMessageLogContext&, const QString& message) {
        if (type == QtWarningMsg) {
            messages().append(message);
        }
    }

    QtMessageHandler m_previous;
};

} // namespace vtl::test
