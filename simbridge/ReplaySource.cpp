/*
 * Plays a recorded track as live positions. Construction only sets up a precise timer at the
 * configured rate; nothing is delivered until the first map registration fixes the start time.
 * Each tick takes the seconds since that start from the settings' clock, asks the track where the
 * aircraft is then, and delivers that position. Without looping, the first tick at or past the
 * track's duration stops the timer and emits finished, and every later tick returns at once.
 */
#include "simbridge/ReplaySource.h"

#include "platform/LimitedRead.h"

#include <algorithm>

namespace vtl::simbridge {

ReplaySource::ReplaySource(Track track, ReplaySettings settings, QObject* parent)
    : PositionSource(parent), m_track(std::move(track)), m_settings(std::move(settings)) {
    m_ticker.setTimerType(Qt::PreciseTimer);
    // The clamp keeps the rate within 1..1000, so the interval is never zero: 10 a second gives
    // 100 ms, 0 becomes 1 and gives 1000 ms, and 3 gives 333 ms by integer division.
    m_ticker.setInterval(1000 / std::clamp(m_settings.perSecond, 1, 1000));
    connect(&m_ticker, &QTimer::timeout, this, &ReplaySource::advance);
}

bool ReplaySource::start(QString*) {
    return true; // the track is read; playing waits for a map
}

void ReplaySource::stop() {
    m_ticker.stop();
}

QString ReplaySource::description() const {
    return QStringLiteral("replay of %1").arg(m_settings.name);
}

void ReplaySource::mapRegistered() {
    // Only the first registration starts the replay; a map that registers again does not restart
    // it from the beginning.
    if (!m_startedAt) {
        m_startedAt = m_settings.clock();
        m_ticker.start();
        // Delivers at once, so the first position does not wait a whole interval.
        advance();
    }
}

double ReplaySource::elapsedSeconds() const {
    if (!m_startedAt) {
        return 0;
    }
    return std::chrono::duration<double>(m_settings.clock() - *m_startedAt).count();
}

void ReplaySource::advance() {
    if (!m_startedAt || m_over) {
        return;
    }
    const double seconds = elapsedSeconds();
    deliver(m_track.positionAt(seconds, m_settings.loop));
    // The position delivered on this last tick is the track's last point, because positionAt holds
    // there after the end.
    if (!m_settings.loop && seconds >= m_track.durationSeconds()) {
        m_over = true;
        m_ticker.stop();
        emit finished();
    }
}

std::variant<Track, QString> loadTrack(const QString& path) {
    const platform::FileRead read = platform::readFileLimited(path, kMaxTrackBytes);
    if (!read.ok()) {
        return read.error;
    }
    auto parsed = parseTrack(read.bytes);
    if (const auto* error = std::get_if<TrackError>(&parsed)) {
        const QString where =
            error->line > 0 ? QStringLiteral("%1, line %2").arg(path).arg(error->line) : path;
        return QStringLiteral("%1: %2").arg(where, error->message);
    }
    return std::get<Track>(std::move(parsed));
}

} // namespace vtl::simbridge
