#pragma once

// Positions from a recorded track, in real time from the first registration of
// a map window (so a demo starts at the beginning however late the map comes),
// at a steady number a second; at the end it stops, or starts over when looping.

#include "simbridge/PositionSource.h"
#include "simbridge/Track.h"

#include <QString>
#include <QTimer>
#include <chrono>
#include <optional>
#include <variant>

namespace vtl::simbridge {

struct ReplaySettings {
    QString name; // for messages, usually the file's
    bool loop = false;
    int perSecond = 10;
    Clock clock = steadyClock();
};

class ReplaySource : public PositionSource {
    Q_OBJECT
public:
    ReplaySource(Track track, ReplaySettings settings, QObject* parent = nullptr);

    bool start(QString* error) override;
    void stop() override;
    QString description() const override;
    void mapRegistered() override;

    // Hands on the position for the clock's time now; the timer calls it, and
    // tests that move the clock themselves.
    void advance();
    bool playing() const { return m_startedAt.has_value() && !m_over; }
    // Seconds into the track; 0 before it starts.
    double elapsedSeconds() const;

private:
    Track m_track;
    ReplaySettings m_settings;
    QTimer m_ticker;
    std::optional<SteadyTime> m_startedAt;
    bool m_over = false;
};

// Reads and parses a track file; an error names the file and line.
std::variant<Track, QString> loadTrack(const QString& path);

} // namespace vtl::simbridge
