#pragma once

// The status line's content, and when to say that nothing is coming: pure
// functions of what the bridge knows, so they are tested without a terminal.

#include "simbridge/Counters.h"
#include "simbridge/Position.h"

#include <QString>
#include <chrono>
#include <optional>

namespace vtl::simbridge {

struct StatusSnapshot {
    QString source; // "X-Plane at 127.0.0.1:49000"
    bool receiving = false;
    double inPerSecond = 0;  // usable positions from the source
    double outPerSecond = 0; // records answered by the map
    std::optional<Position> last;
    quint32 map = 0; // the registered map window, 0 for none
    Counters counters;
};

// One line, e.g. "X-Plane at 127.0.0.1:49000: receiving, 20.0 in/s, 10.0 to
// map/s, 47.44900 -122.30900 hdg 123.4, map 5, dropped 2 (1 short, 1 stranger)".
QString formatStatus(const StatusSnapshot& status);

// Rates from two readings of a counter taken this far apart.
double perSecond(quint64 before, quint64 after, std::chrono::nanoseconds apart);

// Says once when a silence passes the limit, and once when it ends.
class SilenceNotice {
public:
    explicit SilenceNotice(std::chrono::seconds limit = std::chrono::seconds(5));

    // The line to print now, if any. An empty advice means silence is normal
    // for this source: nothing is said. heardAny: some data came since the
    // start, so that data after a silence comes "again" only when it had come
    // before.
    std::optional<QString> update(std::chrono::nanoseconds silentFor, const QString& source,
                                  const QString& advice, bool heardAny);

private:
    std::chrono::seconds m_limit;
    bool m_said = false;
    bool m_heardBeforeSilence = false;
};

} // namespace vtl::simbridge
