#pragma once

// About once a second: the status line from the bridge's counters, and a note
// when nothing has come from the source for a while.

#include "simbridge/Bridge.h"
#include "simbridge/Status.h"
#include "simbridge/StatusPrinter.h"

#include <QObject>
#include <QTimer>
#include <chrono>

namespace vtl::simbridge {

class StatusReporter : public QObject {
    Q_OBJECT
public:
    StatusReporter(const Bridge& bridge, StatusPrinter& printer, Clock clock = steadyClock(),
                   std::chrono::milliseconds interval = std::chrono::seconds(1),
                   QObject* parent = nullptr);

    // Measures the rates over the interval and shows the status (the timer
    // does so at every interval).
    void report();

private:
    // The status with the rates last measured: at once when the map changes.
    void show();

    const Bridge& m_bridge;
    StatusPrinter& m_printer;
    const Clock m_clock;
    QTimer m_timer;
    SilenceNotice m_silence;
    Counters m_before;
    SteadyTime m_beforeAt;
    double m_inPerSecond = 0;
    double m_outPerSecond = 0;
};

} // namespace vtl::simbridge
