/*
 * Connects the bridge to the printer. Notes from the bridge go straight to the printer, and a map
 * change redraws the status at once with the rates last measured. Each timer tick may print a
 * silence note, measures both rates from the counter readings since the previous tick, and then
 * redraws. The first interval's rates are measured against the readings taken at construction.
 */
#include "simbridge/StatusReporter.h"

namespace vtl::simbridge {

StatusReporter::StatusReporter(const Bridge& bridge, StatusPrinter& printer, Clock clock,
                               std::chrono::milliseconds interval, QObject* parent)
    : QObject(parent), m_bridge(bridge), m_printer(printer), m_clock(std::move(clock)),
      m_before(bridge.counters()), m_beforeAt(m_clock()) {
    connect(&bridge, &Bridge::note, this, [this](const QString& line) { m_printer.note(line); });
    connect(&bridge, &Bridge::mapChanged, this, &StatusReporter::show);
    connect(&m_timer, &QTimer::timeout, this, &StatusReporter::report);
    m_timer.start(interval);
}

void StatusReporter::report() {
    const SteadyTime now = m_clock();
    const Counters& counters = m_bridge.counters();
    const PositionSource& source = m_bridge.source();
    // Silence is measured from when the bridge last heard the source; any counted position means
    // data has come since the start.
    if (const auto line = m_silence.update(now - m_bridge.lastHeardAt(), source.description(),
                                           source.silenceAdvice(), counters.positions > 0)) {
        m_printer.note(*line);
    }
    m_inPerSecond = perSecond(m_before.positions, counters.positions, now - m_beforeAt);
    m_outPerSecond = perSecond(m_before.answered, counters.answered, now - m_beforeAt);
    // This reading becomes the baseline for the next report, so every rate covers exactly the time
    // between two reports, including a direct call. For example, 20 more positions over 1 s give
    // 20.0 in/s.
    m_before = counters;
    m_beforeAt = now;
    show();
}

void StatusReporter::show() {
    const PositionSource& source = m_bridge.source();
    StatusSnapshot status;
    status.source = source.description();
    status.receiving = source.receiving();
    status.inPerSecond = m_inPerSecond;
    status.outPerSecond = m_outPerSecond;
    status.last = m_bridge.lastPosition();
    status.map = m_bridge.map().mapWindow();
    status.counters = m_bridge.counters();
    m_printer.status(formatStatus(status));
}

} // namespace vtl::simbridge
