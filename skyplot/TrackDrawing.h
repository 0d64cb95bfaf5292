#pragma once

// The flown track on the map and on disk. It owns the track: every record the
// map draws goes in, the kept points go to the page as they are kept, the
// line's open end follows the aircraft a few times a second, and the whole
// track is written to its store now and then (on a worker thread, so a slow
// disk never holds up the map) and at the end.

#include "flight/FlownTrack.h"
#include "flight/TrackStore.h"

#include <QObject>
#include <QString>
#include <QTimer>
#include <chrono>
#include <functional>
#include <future>
#include <optional>

namespace vtl::platform {
class Browser;
}

namespace vtl::skyplot {

class TrackDrawing : public QObject {
    Q_OBJECT
public:
    // How often a changed track is written. The open end moves once the
    // aircraft is this many pixels from it at the zoom shown, at most four
    // times a second: it stays under the aircraft's marker, and the line is not
    // drawn again for moves nobody could see.
    static constexpr std::chrono::milliseconds kSaveInterval{5000};
    static constexpr qint64 kOpenEndIntervalMs = 250;
    static constexpr double kOpenEndPixels = 3;

    // An empty store path keeps the track in memory only. mapReady tells
    // whether scripts reach a map on screen.
    TrackDrawing(platform::Browser& browser, const QString& storePath,
                 std::function<bool()> mapReady, QObject* parent = nullptr);
    ~TrackDrawing() override;

    // The stored track is read when it is first needed (a page, a record, the
    // panel), not while the window is made: a long track costs the start
    // nothing. Every call below reads it first.
    void add(const flight::TrackPoint& point);
    // A new page holds no track: it gets the whole one.
    void pageLoaded();

    // The zoom the map shows, for the open end's pixels.
    void setZoom(int level) { m_zoom = level; }
    bool isShown() const { return m_shown; }
    void setShown(bool shown);
    // Nothing flown, on the map and in the store.
    void clear();
    // Writes the track as GPX; false (logged) when it could not.
    bool exportTo(const QString& path);
    // "412 points over 1 h 35 min", or that nothing has been flown.
    QString summary();
    // The track as read so far.
    const flight::FlownTrack& track() const { return m_track; }

    // Writes a changed track now and waits for it: at the end of the program.
    void saveNow();

signals:
    // Points were kept or the track cleared: the summary may read otherwise.
    void changed();
    // The stored track could not be read and was set aside (load says where).
    void storeDamaged(const vtl::flight::TrackLoad& load);

private:
    void ensureRestored();
    void send(const QString& script);
    void drawAll();
    void saveInBackground();
    void waitForSave();

    platform::Browser& m_browser;
    std::function<bool()> m_mapReady;
    std::optional<flight::TrackStore> m_store;
    flight::FlownTrack m_track;
    bool m_restored = false;
    bool m_shown = true;
    bool m_pageStale = true; // the page lacks points: draw all at the next chance
    bool m_dirty = false;    // the store lacks records
    void moveOpenEnd(const flight::TrackPoint& point);

    std::optional<flight::TrackPoint> m_openEnd; // where the page has it
    int m_zoom = 10;
    QTimer m_saveTimer;
    std::future<bool> m_saving;
};

} // namespace vtl::skyplot
