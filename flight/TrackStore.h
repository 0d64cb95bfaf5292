#pragma once

// The flown track across restarts, in $XDG_DATA_HOME/vantrelle/track.txt.
//
// The file is plain text, one item a line, each line ended by a line feed:
//
//     vantrelle-track 1
//     segment
//     47.4490012 -122.3090005 1718035200000
//     47.4502 -122.309 1718035201250
//     segment
//     ...
//     end
//
// the version line; "segment" before the points of each segment; a point as
// "latitude longitude time" (degrees as plain decimals with as many digits as it
// takes to read back the same double, milliseconds since the epoch in UTC); and
// "end", without which the file was cut off. Blanks around and between fields
// and empty lines are allowed, as is a CR before the line feed.
//
// Saving writes the whole file or leaves the old one (writeFileAtomically).
// A file that cannot be read as a track (or at all) is set aside beside it as
// track.damaged-YYYYMMDD-HHMMSS.txt (local time; "-2", "-3"... when taken), never
// deleted or overwritten, so the next save starts afresh and the user keeps it.

#include "flight/TrackPoint.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QDateTime>
#include <QString>
#include <functional>

namespace vtl::flight {

// The file is read up to this many bytes; a track of kMaxPoints is about 1 MiB,
// so a larger file is damaged.
inline constexpr qsizetype kTrackReadLimit = qsizetype{64} * 1024 * 1024;

// $XDG_DATA_HOME/vantrelle/track.txt; ~/.local/share when XDG_DATA_HOME is not
// set or not an absolute path.
QString defaultTrackFile();

// A file's bytes read as a track.
struct TrackParse {
    TrackSegments segments; // when ok()
    QString error;          // "track.txt line 7: latitude \"91\" is beyond -90..90"

    bool ok() const { return error.isEmpty(); }
};

enum class TrackLoadStatus {
    Loaded,  // segments hold the track (possibly empty)
    None,    // there is no stored track
    Damaged, // the file was not a track; see cause and setAsidePath
};

struct TrackLoad {
    TrackLoadStatus status = TrackLoadStatus::None;
    TrackSegments segments;
    // Damaged: why, naming the file and the line where it went wrong.
    QString cause;
    // Damaged: where the file lies now, for the user's notice; empty when it
    // could not be moved (cause then says why too).
    QString setAsidePath;
};

class TrackStore {
public:
    using Clock = std::function<QDateTime()>; // local time, for set-aside names

    explicit TrackStore(QString path = defaultTrackFile(), Clock now = &QDateTime::currentDateTime);

    const QString& path() const { return m_path; }

    // Writes the snapshot whole, making the folder if need be. False, with a
    // warning naming the file and why, when nothing was written, or when the
    // snapshot holds what is no track point (then nothing is written either).
    bool save(const TrackSegments& snapshot) const;
    // The stored track, none, or why the file is damaged (logged as well).
    TrackLoad load() const;

    // The file's form, without the file: what save writes and load reads.
    // Bytes beyond kTrackReadLimit make the track damaged; fileName goes
    // into the error.
    static QByteArray format(const TrackSegments& segments);
    static TrackParse parse(QByteArrayView bytes, const QString& fileName);

private:
    QString m_path;
    Clock m_now;
};

} // namespace vtl::flight
