/*
 * Parses a track file's text into time-ordered points and answers where the aircraft is at a given
 * time into the track. parseTrack works line by line: it strips comments, a trailing carriage
 * return and blanks, splits the line into four fields, parses and range-checks them, and refuses
 * times that go back; the first error ends the parse and names its line. positionAt clamps or
 * wraps the requested time, finds the leg around it by binary search over the points' times, and
 * interpolates with the helpers, taking the shorter way round for longitude and heading.
 */
#include "simbridge/Track.h"

#include "platform/TextGrammar.h"
#include "simbridge/NumberText.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace vtl::simbridge {

namespace {

// The signed change from one angle to another the shorter way round, -180..180.
double shortestTurn(double from, double to) {
    // fmod keeps the sign of to - from, so the result lies in (-360, 360) before folding. From 350
    // to 10: -340 becomes +20; from 10 to 350: 340 becomes -20.
    double turn = std::fmod(to - from, 360.0);
    if (turn > 180) {
        turn -= 360;
    } else if (turn < -180) {
        turn += 360;
    }
    return turn;
}

double wrapLongitude(double lon) {
    // A start within -180..180 plus a turn of at most 180 needs at most one wrap. For example, 175
    // toward -175 turns +10; at 0.75 of the way that gives 182.5, which becomes -177.5.
    if (lon > 180) {
        return lon - 360;
    }
    if (lon < -180) {
        return lon + 360;
    }
    return lon;
}

Position between(const Position& a, const Position& b, double fraction) {
    Position p;
    p.lat = a.lat + (b.lat - a.lat) * fraction;
    p.lon = wrapLongitude(a.lon + shortestTurn(a.lon, b.lon) * fraction);
    // Adding 360 before fmod brings a negative result back into 0..360. For example, 5 toward 345
    // at the full fraction gives -15, and +360 gives 345.
    p.heading = std::fmod(a.heading + shortestTurn(a.heading, b.heading) * fraction + 360, 360);
    return p;
}

// Commas, or runs of blanks, separate the fields.
QList<QByteArrayView> fieldsOf(QByteArrayView line) {
    // A line with any comma is split at commas, and only otherwise at runs of blanks.
    return line.contains(',') ? platform::separatedFields(line, ',')
                              : platform::blankSeparatedFields(line);
}

TrackError errorAt(int line, const QString& message) {
    return {line, message};
}

} // namespace

Track::Track(std::vector<TrackPoint> points) : m_points(std::move(points)) {}

double Track::durationSeconds() const {
    // The difference between the first and last times, not the last time itself: 0 for a single
    // point.
    return m_points.empty() ? 0 : m_points.back().seconds - m_points.front().seconds;
}

Position Track::positionAt(double seconds, bool loop) const {
    if (m_points.empty()) {
        return {};
    }
    const double duration = durationSeconds();
    // NaN or infinity counts as 0, and a negative time is held at the start.
    double t = std::isfinite(seconds) ? std::max(0.0, seconds) : 0.0;
    if (loop && duration > 0) {
        // Duration 100 with t 250 gives 50. A duration of 0 skips fmod, which would give NaN when
        // dividing by 0.
        t = std::fmod(t, duration);
    }
    // Converts time since the start into the track's own times: with the first point at 1000, t 50
    // becomes 1050. The min holds t at the end.
    t = std::min(t, duration) + m_points.front().seconds;
    // The first point later than t; the one before it is where the leg starts.
    const auto after =
        std::upper_bound(m_points.begin(), m_points.end(), t,
                         [](double time, const TrackPoint& p) { return time < p.seconds; });
    // Reached only when t equals the last point's time.
    if (after == m_points.end()) {
        return m_points.back().position;
    }
    const TrackPoint& to = *after;
    // Since t is never before the first time, upper_bound never returns the first point, so prev
    // is valid. Of two points with equal times, from is the later one, which makes the jump.
    const TrackPoint& from = *std::prev(after);
    const double leg = to.seconds - from.seconds;
    // from.seconds <= t < to.seconds. From 10 s to 20 s with t 12.5, the fraction is 0.25.
    return between(from.position, to.position, leg > 0 ? (t - from.seconds) / leg : 1.0);
}

std::variant<Track, TrackError> parseTrack(QByteArrayView text) {
    // Checked here too, so text that did not come through loadTrack is bounded as well; shifting
    // by 20 gives whole MB, 64 for this limit.
    if (text.size() > kMaxTrackBytes) {
        return errorAt(0,
                       QStringLiteral("the file is larger than %1 MB").arg(kMaxTrackBytes >> 20));
    }
    std::vector<TrackPoint> points;
    int lineNumber = 0;
    for (qsizetype start = 0; start < text.size();) {
        // A last line without a newline runs to the end, and start then passes the size, which
        // ends the loop.
        qsizetype end = text.indexOf('\n', start);
        if (end < 0) {
            end = text.size();
        }
        QByteArrayView line = text.sliced(start, end - start);
        start = end + 1;
        ++lineNumber;
        // A '#' anywhere cuts off the rest of the line, even in the middle of a field.
        if (const qsizetype hash = line.indexOf('#'); hash >= 0) {
            line.truncate(hash);
        }
        if (line.endsWith('\r')) {
            line.chop(1);
        }
        line = platform::trimmed(line);
        if (line.isEmpty()) {
            continue;
        }
        const QList<QByteArrayView> fields = fieldsOf(line);
        if (fields.size() != 4) {
            return errorAt(lineNumber,
                           QStringLiteral("wants four numbers: time latitude longitude heading"));
        }
        std::array<double, 4> numbers{};
        for (std::size_t i = 0; i < numbers.size(); ++i) {
            const QByteArrayView field = fields[qsizetype(i)];
            const Parsed<double> number = parseNumber(field);
            if (!number) {
                return errorAt(
                    lineNumber,
                    QStringLiteral("\"%1\" is not a number")
                        .arg(QString::fromUtf8(
                            field.first(std::min<qsizetype>(field.size(), 40)).toByteArray())));
            }
            numbers[i] = *number;
        }
        const Parsed<Position> position = usablePosition(numbers[1], numbers[2], numbers[3]);
        if (!position) {
            return errorAt(lineNumber, QStringLiteral("latitude or longitude out of range"));
        }
        if (!points.empty() && numbers[0] < points.back().seconds) {
            return errorAt(lineNumber, QStringLiteral("time goes back"));
        }
        points.push_back({numbers[0], *position});
    }
    // A file with only blanks and comments fails here, which keeps Track's at-least-one-point
    // precondition.
    if (points.empty()) {
        return errorAt(0, QStringLiteral("no track points"));
    }
    return Track(std::move(points));
}

} // namespace vtl::simbridge
