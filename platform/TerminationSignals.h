#pragma once

// SIGTERM and SIGINT (a desktop logging out, Ctrl+C in a terminal) turned into
// an ordinary event of the user-interface thread, so that the program can end
// the normal way: bus entry removed, hot key released, files closed.

#include "platform/UniqueFd.h"

#include <QObject>

class QSocketNotifier;

namespace vtl::platform {

class TerminationSignals : public QObject {
    Q_OBJECT
public:
    // Only one may exist at a time: the signal handler is process-wide.
    explicit TerminationSignals(QObject* parent = nullptr);
    ~TerminationSignals() override;
    TerminationSignals(const TerminationSignals&) = delete;
    TerminationSignals& operator=(const TerminationSignals&) = delete;

    bool isActive() const { return m_notifier != nullptr; }

signals:
    void received(int signalNumber);

private:
    void drain();

    UniqueFd m_readEnd;
    UniqueFd m_writeEnd;
    QSocketNotifier* m_notifier = nullptr;
};

} // namespace vtl::platform
