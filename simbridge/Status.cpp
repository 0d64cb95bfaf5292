/*
 * Builds the one-line status text from a snapshot and decides when a silence note is printed.
 * formatStatus joins comma-separated parts in a fixed order: the state, the two rates, the last
 * position or its absence, the map, optional thinned and replaced counts, and the drop count,
 * which is broken down by kind only when it is nonzero. perSecond turns two readings of a counter
 * into a rate. SilenceNotice remembers whether it has spoken, so that its notes come in pairs: one
 * when a silence passes the limit and one when data returns.
 */
#include "simbridge/Status.h"

#include <QStringList>
#include <cmath>

namespace vtl::simbridge {

namespace {

QString number(double value, int decimals) {
    return QString::number(value, 'f', decimals);
}

// One decimal always, so that the line does not jump between 9.9 and 10.
QString rate(double value) {
    return number(value, 1);
}

// 359.97 would read "360.0": a compass says 0.
double shownHeading(double heading) {
    // Rounds to the tenth that will be shown: 359.97 becomes 360.0 and is shown as 0, while 123.44
    // becomes 123.4.
    const double tenths = std::round(heading * 10) / 10;
    return tenths >= 360 ? 0 : tenths;
}

} // namespace

QString formatStatus(const StatusSnapshot& status) {
    QStringList parts;
    parts << (status.receiving ? QStringLiteral("receiving") : QStringLiteral("waiting"));
    parts << QStringLiteral("%1 in/s").arg(rate(status.inPerSecond));
    parts << QStringLiteral("%1 to map/s").arg(rate(status.outPerSecond));
    if (status.last) {
        parts << QStringLiteral("%1 %2 hdg %3")
                     .arg(number(status.last->lat, 5), number(status.last->lon, 5),
                          number(shownHeading(status.last->heading), 1));
    } else {
        parts << QStringLiteral("no position yet");
    }
    // A map window of 0 stands for no registration.
    parts << (status.map != 0 ? QStringLiteral("map %1 registered").arg(status.map)
                              : QStringLiteral("no map registered"));
    if (status.counters.thinned > 0) {
        parts << QStringLiteral("thinned %1 to the limit").arg(status.counters.thinned);
    }
    if (status.counters.replaced > 0) {
        parts << QStringLiteral("replaced %1 while the map was busy").arg(status.counters.replaced);
    }
    const quint64 dropped = status.counters.rejectedTotal();
    QString drops = QStringLiteral("dropped %1").arg(dropped);
    if (dropped > 0) {
        QStringList kinds;
        // Walks every rejection kind by its index and lists only those with a nonzero count, each
        // as the count followed by the kind's name.
        for (std::size_t i = 0; i < kRejectionKinds; ++i) {
            if (status.counters.rejected[i] > 0) {
                kinds << QStringLiteral("%1 %2")
                             .arg(status.counters.rejected[i])
                             .arg(rejectionName(Rejection(i)));
            }
        }
        drops += QStringLiteral(" (%1)").arg(kinds.join(QStringLiteral(", ")));
    }
    parts << drops;
    return QStringLiteral("%1: %2").arg(status.source, parts.join(QStringLiteral(", ")));
}

double perSecond(quint64 before, quint64 after, std::chrono::nanoseconds apart) {
    // A counter that went backwards, or an interval of zero or less, gives 0 instead of a negative
    // rate or a division by zero. Otherwise 100 then 120 taken 2 s apart gives 10.0.
    if (after < before || apart.count() <= 0) {
        return 0;
    }
    return double(after - before) / std::chrono::duration<double>(apart).count();
}

SilenceNotice::SilenceNotice(std::chrono::seconds limit) : m_limit(limit) {}

std::optional<QString> SilenceNotice::update(std::chrono::nanoseconds silentFor,
                                             const QString& source, const QString& advice,
                                             bool heardAny) {
    // Returns before any state changes, so an empty advice neither starts nor ends a silence.
    if (advice.isEmpty()) {
        return std::nullopt;
    }
    // m_said makes this fire once per silence. Whether anything had been heard is captured as the
    // silence begins, so the closing note can say "again" or "first".
    if (silentFor >= m_limit && !m_said) {
        m_said = true;
        m_heardBeforeSilence = heardAny;
        // Truncates to whole seconds: 5.9 s is shown as 5.
        const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(silentFor).count();
        return QStringLiteral("no data from %1 for %2 s \u2014 %3")
            .arg(source, QString::number(seconds), advice);
    }
    // The silence ends only after its note was said; a silence shorter than the limit passes
    // without any note.
    if (silentFor < m_limit && m_said) {
        m_said = false;
        return m_heardBeforeSilence ? QStringLiteral("data from %1 again").arg(source)
                                    : QStringLiteral("first data from %1").arg(source);
    }
    return std::nullopt;
}

} // namespace vtl::simbridge
