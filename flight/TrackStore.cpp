/*
 * Reads and writes the track file. format turns segments into the text, skipping empty ones; load
 * and parse both pass bytes to TrackParser, which reads the lines in order and stops at the first
 * fault with a cause naming the file and the line. load reads at most kTrackReadLimit bytes. If
 * the read or the parse fails, load renames the file aside under a timestamped name that never
 * replaces an existing file, and logs why. save checks every point and makes the folder before the
 * atomic write, so a bad snapshot changes nothing on disk.
 */
#include "flight/TrackStore.h"

#include "platform/AtomicFile.h"
#include "platform/LimitedRead.h"
#include "platform/Paths.h"
#include "platform/TextGrammar.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QLocale>
#include <algorithm>
#include <cmath>

namespace vtl::flight {

namespace {

constexpr QByteArrayView kHeaderWord = "vantrelle-track";
constexpr QByteArrayView kVersion = "1";
constexpr QByteArrayView kSegmentLine = "segment";
constexpr QByteArrayView kEndLine = "end";
// A time is at most kLatestTimeMs, fifteen digits.
constexpr qsizetype kMaxTimeDigits = 15;
// A quoted field in a cause is cut to this many characters.
constexpr qsizetype kQuotedLength = 40;
// Set-aside names tried before giving up: one a second is already plenty.
constexpr int kSetAsideAttempts = 100;

// Fixed notation with the shortest round-tripping digits, so a saved coordinate parses back to the
// same double.
QByteArray decimal(double value) {
    // Fixed notation, as plain decimals are read; the shortest digits that
    // read back as the same double. Qt writes minus zero as "0".
    if (value == 0 && std::signbit(value)) {
        // Without this branch minus zero would be written as "0" and read back with its sign bit
        // lost.
        return QByteArrayLiteral("-0");
    }
    return QByteArray::number(value, 'f', QLocale::FloatingPointShortest);
}

// A field from the file as a cause can show it, whatever bytes it holds.
QString quoted(QByteArrayView field) {
    QString text;
    // Bytes outside printable ASCII become '?', so a cause never carries control bytes into a log.
    // A 50-byte field shows its first 40 characters followed by "...".
    for (const char c : field.first(std::min(field.size(), kQuotedLength))) {
        text += (c >= 0x20 && c < 0x7F) ? QChar::fromLatin1(c) : QChar(u'?');
    }
    if (field.size() > kQuotedLength) {
        text += QStringLiteral("...");
    }
    return u'"' + text + u'"';
}

// Whole milliseconds: the grammar's integers stop at 32 bits.
std::optional<qint64> readMilliseconds(QByteArrayView text) {
    // At most 15 digits keeps the value below 10^15, so value * 10 + digit can never overflow
    // qint64. There is no sign, an empty field is refused, and leading zeros are accepted;
    // isTrackPoint later rejects times that are too large.
    if (text.isEmpty() || text.size() > kMaxTimeDigits) {
        return std::nullopt;
    }
    qint64 value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        value = value * 10 + (c - '0');
    }
    return value;
}

// One file's lines, read in order; the first fault ends the reading.
class TrackParser {
public:
    TrackParser(QByteArrayView bytes, bool cutOff, QString fileName)
        : m_bytes(bytes), m_cutOff(cutOff), m_fileName(std::move(fileName)) {}

    TrackParse read() {
        // A whole file with no bytes gets its own cause instead of the missing-header fault below.
        if (m_bytes.isEmpty() && !m_cutOff) {
            return fault(1, QStringLiteral("the file is empty"));
        }
        std::optional<QByteArrayView> line = nextLine();
        // The header must be the very first line, exactly two blank-separated fields; a blank line
        // before it is a fault.
        if (!line || !isHeader(*line)) {
            return fault(1, QStringLiteral("the file does not begin with \"%1 %2\"")
                                .arg(QLatin1String(kHeaderWord), QLatin1String(kVersion)));
        }
        bool inSegment = false;
        while ((line = nextLine())) {
            const QByteArrayView text = platform::trimmed(*line);
            if (text.isEmpty()) {
                continue;
            }
            // A "segment" or "end" line closes the open segment, which must hold a point. So two
            // "segment" lines in a row fail at the second, while "end" straight after the header
            // loads an empty track.
            if (text == kSegmentLine || text == kEndLine) {
                if (inSegment && m_segments.last().isEmpty()) {
                    return fault(m_lineNumber,
                                 QStringLiteral("a segment without points ends here"));
                }
                if (text == kEndLine) {
                    return finish();
                }
                m_segments.append(TrackSegment{});
                inSegment = true;
                continue;
            }
            // Points must follow a "segment" line.
            if (!inSegment) {
                return fault(m_lineNumber,
                             QStringLiteral("%1 before any \"segment\" line").arg(quoted(text)));
            }
            if (auto error = readPoint(text)) {
                return fault(m_lineNumber, *error);
            }
        }
        // The lines ran out without "end". If the input was cut at the limit, the cause is the
        // file's size, not truncation. The line number is the one after the last line read.
        if (m_cutOff) {
            return fault(m_lineNumber + 1,
                         QStringLiteral("the file goes on beyond its first %1, more than a "
                                        "track holds")
                             .arg(platform::byteCountText(kTrackReadLimit)));
        }
        return fault(m_lineNumber + 1,
                     QStringLiteral("the file ends without its \"end\" line: it was cut off"));
    }

private:
    // The next line without its line feed (or CR LF); none after the last. When the bytes
    // were cut off, the text after the last line feed may be a part of a line
    // and is not read.
    std::optional<QByteArrayView> nextLine() {
        if (m_next >= m_bytes.size()) {
            return std::nullopt;
        }
        const QByteArrayView rest = m_bytes.sliced(m_next);
        const qsizetype feed = rest.indexOf('\n');
        // A cut-off tail with no line feed may be half a line, so it is dropped, and the fault
        // lands after the last whole line.
        if (feed < 0 && m_cutOff) {
            return std::nullopt;
        }
        QByteArrayView line = feed < 0 ? rest : rest.first(feed);
        // Steps past the line feed, or to the end when the last line has none.
        m_next += feed < 0 ? rest.size() : feed + 1;
        ++m_lineNumber;
        // A file that went through an editor on Windows.
        if (line.endsWith('\r')) {
            line.chop(1);
        }
        return line;
    }

    static bool isHeader(QByteArrayView line) {
        const QList<QByteArrayView> fields = platform::blankSeparatedFields(line);
        return fields.size() == 2 && fields[0] == kHeaderWord && fields[1] == kVersion;
    }

    // Only blank lines may follow "end". The segments are moved out, so a parser gives one result.
    TrackParse finish() {
        while (const auto line = nextLine()) {
            if (!platform::trimmed(*line).isEmpty()) {
                return fault(m_lineNumber, QStringLiteral("text after the \"end\" line"));
            }
        }
        return {std::move(m_segments), {}};
    }

    // The fault with the point on this line, if any; the point joins the last
    // segment otherwise.
    std::optional<QString> readPoint(QByteArrayView text) {
        const QList<QByteArrayView> fields = platform::blankSeparatedFields(text);
        // A lone word is reported as an unknown keyword rather than as a wrong field count.
        if (fields.size() == 1) {
            return QStringLiteral("%1 is neither a point nor \"segment\" nor \"end\"")
                .arg(quoted(text));
        }
        if (fields.size() != 3) {
            return QStringLiteral("a point is \"latitude longitude time\"; this line has %1 fields")
                .arg(fields.size());
        }
        TrackPoint point;
        // Fields are checked as latitude, longitude, then time, and only the first fault is
        // reported.
        if (auto error = readDegrees(fields[0], "latitude", 90.0, point.lat)) {
            return error;
        }
        if (auto error = readDegrees(fields[1], "longitude", 180.0, point.lon)) {
            return error;
        }
        const std::optional<qint64> time = readMilliseconds(fields[2]);
        if (!time) {
            return QStringLiteral("time %1 is not a whole number of milliseconds")
                .arg(quoted(fields[2]));
        }
        point.timeMs = *time;
        if (!isTrackPoint(point)) {
            return QStringLiteral("time %1 is beyond the year 9999").arg(quoted(fields[2]));
        }
        m_segments.last().append(point);
        return std::nullopt;
    }

    static std::optional<QString> readDegrees(QByteArrayView field, const char* name, double limit,
                                              double& value) {
        const platform::NumberRead<double> read =
            platform::readDecimal(field, platform::kPlainDecimal);
        // A number the reader finds out of range is reported as beyond the limit, not as "not a
        // number".
        if (!read.ok() && read.fault() != platform::NumberFault::OutOfRange) {
            return QStringLiteral("%1 %2 is not a number").arg(QLatin1String(name), quoted(field));
        }
        // The limits are inclusive: 90 and -180 pass, 90.5 fails.
        if (!read.ok() || read.value() < -limit || read.value() > limit) {
            return QStringLiteral("%1 %2 is beyond -%3..%3")
                .arg(QLatin1String(name), quoted(field))
                .arg(limit);
        }
        value = read.value();
        return std::nullopt;
    }

    TrackParse fault(qsizetype lineNumber, const QString& what) const {
        return {{}, QStringLiteral("%1 line %2: %3").arg(m_fileName).arg(lineNumber).arg(what)};
    }

    QByteArrayView m_bytes;
    bool m_cutOff;
    QString m_fileName;
    qsizetype m_next = 0;       // where the next line starts
    qsizetype m_lineNumber = 0; // of the line last read, from 1
    TrackSegments m_segments;
};

struct SetAside {
    QString path;  // where the file lies now; empty when it could not be moved
    QString error; // why not
};

SetAside setAside(const QString& path, const QDateTime& now) {
    const QFileInfo info(path);
    // completeBaseName keeps inner dots: "a.b.txt" becomes "a.b.damaged-<stamp>.txt". Later
    // attempts add "-2", "-3" before the suffix.
    const QString stem = info.dir().filePath(info.completeBaseName() + QStringLiteral(".damaged-") +
                                             now.toString(QStringLiteral("yyyyMMdd-HHmmss")));
    const QString suffix = info.suffix().isEmpty() ? QString() : u'.' + info.suffix();
    QFile file(path);
    for (int attempt = 1; attempt <= kSetAsideAttempts; ++attempt) {
        const QString candidate =
            attempt == 1 ? stem + suffix
                         : QStringLiteral("%1-%2%3").arg(stem).arg(attempt).arg(suffix);
        // A rename never replaces a file that is there.
        if (QFileInfo::exists(candidate)) {
            continue;
        }
        if (file.rename(candidate)) {
            return {candidate, {}};
        }
        // The rename failed while the name is still free, so retrying other names would not help
        // and the error is returned. If the name appeared in the meantime, the next one is tried.
        if (!QFileInfo::exists(candidate)) {
            return {{}, file.errorString()};
        }
    }
    // All kSetAsideAttempts names exist; the file stays where it was.
    return {{}, QStringLiteral("every name for it is taken")};
}

} // namespace

QString defaultTrackFile() {
    return platform::userFolder(platform::UserFolder::Data) + QStringLiteral("/track.txt");
}

TrackStore::TrackStore(QString path, Clock now) : m_path(std::move(path)), m_now(std::move(now)) {}

bool TrackStore::save(const TrackSegments& snapshot) const {
    const auto fail = [this](const QString& why) {
        qWarning().noquote() << m_path + QStringLiteral(": track not saved: ") + why;
        return false;
    };
    for (const TrackSegment& segment : snapshot) {
        // Any point that fails isTrackPoint refuses the whole snapshot, since load would reject
        // the file it produced.
        if (!std::all_of(segment.cbegin(), segment.cend(), isTrackPoint)) {
            return fail(QStringLiteral("it holds a point that is not a position and time"));
        }
    }
    const QString folder = QFileInfo(m_path).absolutePath();
    if (!QDir().mkpath(folder)) {
        return fail(QStringLiteral("cannot make the folder %1").arg(folder));
    }
    // Logs its own failures with the path and the cause.
    return platform::writeFileAtomically(m_path, format(snapshot));
}

TrackLoad TrackStore::load() const {
    const platform::FileRead read = platform::readFileUpTo(m_path, kTrackReadLimit);
    // No file gives the default TrackLoad, whose status is None.
    if (read.missing) {
        return {};
    }
    // Starts as Damaged, with the read's error as the cause; a parse fault replaces it below.
    TrackLoad result{TrackLoadStatus::Damaged, {}, read.error, {}};
    if (read.ok()) {
        TrackParse parsed =
            TrackParser(read.bytes, read.cutOff, QFileInfo(m_path).fileName()).read();
        if (parsed.ok()) {
            return {TrackLoadStatus::Loaded, std::move(parsed.segments), {}, {}};
        }
        result.cause = parsed.error;
    }
    // The file is set aside whether it could not be read or could not be parsed, so the next save
    // starts afresh.
    const SetAside moved = setAside(m_path, m_now());
    result.setAsidePath = moved.path;
    if (moved.path.isEmpty()) {
        result.cause += QStringLiteral("; it could not be set aside: ") + moved.error;
        qWarning().noquote() << QStringLiteral("stored track not read: ") + result.cause;
    } else {
        qWarning().noquote() << QStringLiteral("stored track not read: %1; set aside as %2")
                                    .arg(result.cause, moved.path);
    }
    return result;
}

QByteArray TrackStore::format(const TrackSegments& segments) {
    QByteArray text = kHeaderWord.toByteArray() + ' ' + kVersion.toByteArray() + '\n';
    for (const TrackSegment& segment : segments) {
        // Empty segments are skipped because the parser refuses a segment without points. Segments
        // {[], [p]} write a single "segment" line.
        if (segment.isEmpty()) {
            continue;
        }
        text += kSegmentLine.toByteArray() + '\n';
        for (const TrackPoint& point : segment) {
            text += decimal(point.lat) + ' ' + decimal(point.lon) + ' ' +
                    QByteArray::number(point.timeMs) + '\n';
        }
    }
    return text + kEndLine.toByteArray() + '\n';
}

TrackParse TrackStore::parse(QByteArrayView bytes, const QString& fileName) {
    // Input longer than the limit is cut to it and flagged, so it fails with the "goes on beyond"
    // cause instead of being parsed in full.
    const bool cutOff = bytes.size() > kTrackReadLimit;
    return TrackParser(cutOff ? bytes.first(kTrackReadLimit) : bytes, cutOff, fileName).read();
}

} // namespace vtl::flight
