// The stored track's reader, on a file's bytes as the store reads them: a track
// read is one the program can hold and writes back to the same track; a damaged
// file says on which line. What is read then flies as records through the flown
// track, whose line must pass every record within the tolerance at every moment.

#include "flight/FlownTrack.h"
#include "flight/TrackGeometry.h"
#include "flight/TrackStore.h"
#include "fuzz/FuzzSupport.h"

#include <QRegularExpression>
#include <algorithm>
#include <bit>

using namespace vtl;
using namespace vtl::flight;

namespace {

const QString kFileName = QStringLiteral("track.txt");
// Records flown through the track: the check at each costs the run so far.
constexpr qsizetype kMaxRecordsFlown = 2000;
// Rounding in the measure, far below anything a map shows.
constexpr double kSlackMetres = 1e-6;

QString describe(const TrackPoint& point) {
    return QStringLiteral("%1 %2 %3")
        .arg(point.lat, 0, 'g', 17)
        .arg(point.lon, 0, 'g', 17)
        .arg(point.timeMs);
}

bool sameBits(const TrackPoint& a, const TrackPoint& b) {
    return std::bit_cast<quint64>(a.lat) == std::bit_cast<quint64>(b.lat) &&
           std::bit_cast<quint64>(a.lon) == std::bit_cast<quint64>(b.lon) && a.timeMs == b.timeMs;
}

void checkRead(const TrackSegments& segments) {
    for (const TrackSegment& segment : segments) {
        fuzz::check(!segment.isEmpty(), "a segment read holds points");
        for (const TrackPoint& point : segment) {
            fuzz::check(isTrackPoint(point), "a point read is a track point",
                        [&] { return describe(point); });
        }
    }
    const QByteArray written = TrackStore::format(segments);
    const TrackParse again = TrackStore::parse(written, kFileName);
    fuzz::check(again.ok(), "what is written reads back", again.error);
    fuzz::check(again.segments.size() == segments.size(), "as many segments read back");
    for (qsizetype s = 0; s < segments.size(); ++s) {
        fuzz::check(again.segments[s].size() == segments[s].size(), "as many points read back");
        for (qsizetype i = 0; i < segments[s].size(); ++i) {
            fuzz::check(sameBits(again.segments[s][i], segments[s][i]),
                        "every point reads back to the bit", [&] {
                            return describe(segments[s][i]) + QStringLiteral(" / ") +
                                   describe(again.segments[s][i]);
                        });
        }
    }
}

// After each record, every record since the last kept point lies within the
// tolerance of the piece from it to the newest record.
void checkFlown(const TrackSegments& segments) {
    QList<TrackPoint> records;
    for (const TrackSegment& segment : segments) {
        for (const TrackPoint& point : segment) {
            if (records.size() < kMaxRecordsFlown) {
                records.append(point);
            }
        }
    }
    FlownTrack track;
    for (qsizetype i = 0; i < records.size(); ++i) {
        const AddResult result = track.add(records[i]);
        fuzz::check(result.change != TrackChange::Refused, "a track point is taken");
        fuzz::check(result.change != TrackChange::Rebuilt, "2,000 records stay within the bound");
        fuzz::check(track.latest() == records[i], "the newest record is the latest");
        const TrackPoint anchor = track.segments().last().last();
        qsizetype start = i;
        while (start >= 0 && !sameBits(records[start], anchor)) {
            --start;
        }
        fuzz::check(start >= 0, "the last kept point is a record");
        const LocalFrame frame(anchor);
        const PlanePoint end = frame.at(records[i]);
        for (qsizetype j = start; j <= i; ++j) {
            const double distance = distanceToSegment(frame.at(records[j]), end);
            fuzz::check(distance <= track.tolerance() + kSlackMetres,
                        "every record lies within the tolerance of the line", [&] {
                            return QStringLiteral("record %1 (%2) is %3 m from %4 - %5")
                                .arg(j)
                                .arg(describe(records[j]))
                                .arg(distance)
                                .arg(describe(anchor), describe(records[i]));
                        });
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    // A track of kMaxPoints takes about 1 MiB; the 64 MiB read limit is only a
    // length, which the unit tests reach.
    fuzz::acceptInputsUpTo(argc, argv, static_cast<std::size_t>(kMaxPoints) * 64);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes =
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const TrackParse parsed = TrackStore::parse(bytes, kFileName);
    if (!parsed.ok()) {
        static const QRegularExpression form(
            QStringLiteral(R"re(\Atrack\.txt line [1-9][0-9]*: .)re"));
        fuzz::check(form.match(parsed.error).hasMatch(), "a damaged file says on which line",
                    parsed.error);
        fuzz::check(parsed.segments.isEmpty(), "nothing is read from a damaged file");
        return 0;
    }
    checkRead(parsed.segments);
    checkFlown(parsed.segments);
    return 0;
}
