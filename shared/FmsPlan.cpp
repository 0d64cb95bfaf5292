#include "shared/FmsPlan.h"

#include "platform/LimitedRead.h"
#include "platform/TextGrammar.h"
#include "platform/Windows1252.h"

#include <QFileInfo>
#include <QStringDecoder>
#include <QStringList>
#include <algorithm>
#include <string>

namespace vtl {
namespace {

constexpr int kFirstWaypointLine = 5;
constexpr int kLastWaypointLine = kFirstWaypointLine + kMaxPlanWaypoints - 1; // 105
// A quoted field in a cause is cut to this many characters.
constexpr qsizetype kQuotedLength = 40;

// Every character up to and including the space counts as blank at the ends of a
// line, control characters and tabs among them.
QStringView trimmed(QStringView text) {
    return platform::trimmed(text, platform::Padding::ControlsAndBlanks);
}

// Byte lines: a line ends at CR, LF or CRLF; a last line needs no line break, and
// a break at the very end makes no empty line after it. When the bytes were cut
// off, the text after the last break may be a part of a line and is dropped.
QList<QByteArrayView> splitLines(QByteArrayView bytes, bool cutOff) {
    QList<QByteArrayView> lines;
    qsizetype start = 0;
    qsizetype i = 0;
    while (i < bytes.size()) {
        const char c = bytes[i];
        if (c == '\r' || c == '\n') {
            lines.append(bytes.sliced(start, i - start));
            ++i;
            if (c == '\r' && i < bytes.size() && bytes[i] == '\n') {
                ++i;
            }
            start = i;
        } else {
            ++i;
        }
    }
    if (start < bytes.size() && !cutOff) {
        lines.append(bytes.sliced(start));
    }
    return lines;
}

bool namesVersion1100(QByteArrayView secondLine) {
    const QString line = QString::fromLatin1(secondLine);
    const QList<QStringView> words = platform::blankSeparatedFields(trimmed(line));
    return words.size() == 2 && words[0] == u"1100" &&
           words[1].compare(u"Version", Qt::CaseInsensitive) == 0;
}

QString decodeUtf8OrWindows1252(QByteArrayView bytes) {
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (utf8.hasError()) {
        return platform::fromWindows1252(bytes);
    }
    return text;
}

bool isAsciiDigits(QStringView text) {
    if (text.isEmpty()) {
        return false;
    }
    for (const QChar c : text) {
        if (c < u'0' || c > u'9') {
            return false;
        }
    }
    return true;
}

// The fields of a waypoint row, counted from 0.
struct RowLayout {
    qsizetype fieldCount;
    qsizetype ident;
    qsizetype lat;
    qsizetype lon;
    const char* names; // for causes
};
constexpr RowLayout kClassicRow{5, 1, 3, 4, "type, ident, altitude, latitude and longitude"};
constexpr RowLayout kRow1100{6, 1, 4, 5, "type, ident, via, altitude, latitude and longitude"};

// One plan's lines and where a cause points to in them.
class PlanReader {
public:
    PlanReader(QByteArrayView bytes, bool cutOff, QString fileName)
        : m_cutOff(cutOff), m_fileName(std::move(fileName)) {
        const QList<QByteArrayView> lines = splitLines(bytes, cutOff);
        if (lines.size() >= 2 && namesVersion1100(lines[1])) {
            m_format = PlanFormat::Version1100;
        }
        m_lines.reserve(lines.size());
        for (const QByteArrayView line : lines) {
            m_lines.append(m_format == PlanFormat::Version1100 ? decodeUtf8OrWindows1252(line)
                                                               : platform::fromWindows1252(line));
        }
    }

    PlanReadResult read() const {
        return m_format == PlanFormat::Version1100 ? read1100() : readClassic();
    }

private:
    int lineCount() const { return static_cast<int>(m_lines.size()); }
    // Line n, counted from 1, trimmed; n is at most lineCount().
    QStringView line(int n) const { return trimmed(m_lines[n - 1]); }

    PlanError errorAt(int n, PlanFault fault, const QString& what) const {
        return {fault, QStringLiteral("%1 line %2: %3").arg(m_fileName).arg(n).arg(what)};
    }
    // Asked for a line beyond the lines known: the end of the plan, or, when
    // the file was cut off at the read limit, the line the limit cuts.
    std::optional<PlanError> pastTheEnd() const {
        if (!m_cutOff) {
            return std::nullopt;
        }
        return errorAt(
            lineCount() + 1, PlanFault::TooLarge,
            QStringLiteral("the plan goes on beyond its first %1 bytes, as far as a plan is read")
                .arg(kPlanReadLimit));
    }

    PlanReadResult readClassic() const {
        FlightPlan plan{PlanFormat::Classic, {}};
        for (int n = kFirstWaypointLine; n <= kLastWaypointLine; ++n) {
            if (n > lineCount()) {
                if (auto error = pastTheEnd()) {
                    return *error;
                }
                break;
            }
            const QStringView text = line(n);
            if (text.isEmpty() || text.front() == u'0') {
                break;
            }
            auto waypoint = readRow(n, text, kClassicRow, plan.waypoints.size() + 1);
            if (auto* error = std::get_if<PlanError>(&waypoint)) {
                return std::move(*error);
            }
            plan.waypoints.append(std::get<TPlanWaypoint>(std::move(waypoint)));
        }
        return plan;
    }

    PlanReadResult read1100() const {
        int n = 3;
        qint64 count = -1;
        for (; n <= lineCount(); ++n) {
            const QStringView text = line(n);
            const QList<QStringView> words = platform::blankSeparatedFields(text);
            if (words.isEmpty() || words[0] != u"NUMENR") {
                continue;
            }
            if (words.size() == 1) {
                return errorAt(n, PlanFault::Damaged,
                               QStringLiteral("NUMENR gives no waypoint count"));
            }
            // Nine digits keep the number in range; a real plan has a few dozen rows.
            if (words.size() != 2 || !isAsciiDigits(words[1]) || words[1].size() > 9) {
                const QStringView said = text.sliced(words[1].data() - text.data());
                return errorAt(n, PlanFault::Damaged,
                               QStringLiteral("NUMENR says \"%1\", which is no waypoint count")
                                   .arg(said.left(kQuotedLength)));
            }
            count = words[1].toLongLong();
            break;
        }
        if (count < 0) {
            if (auto error = pastTheEnd()) {
                return *error;
            }
            return errorAt(lineCount(), PlanFault::Damaged,
                           QStringLiteral("the plan ends without a NUMENR line"));
        }

        FlightPlan plan{PlanFormat::Version1100, {}};
        const qint64 rows = std::min<qint64>(count, kMaxPlanWaypoints);
        for (++n; plan.waypoints.size() < rows; ++n) {
            if (n > lineCount()) {
                if (auto error = pastTheEnd()) {
                    return *error;
                }
                break;
            }
            const QStringView text = line(n);
            if (text.isEmpty()) {
                continue;
            }
            auto waypoint = readRow(n, text, kRow1100, plan.waypoints.size() + 1);
            if (auto* error = std::get_if<PlanError>(&waypoint)) {
                return std::move(*error);
            }
            plan.waypoints.append(std::get<TPlanWaypoint>(std::move(waypoint)));
        }
        return plan;
    }

    // Waypoint `number` of the plan, from the row on line n.
    std::variant<TPlanWaypoint, PlanError> readRow(int n, QStringView text, const RowLayout& layout,
                                                   qsizetype number) const {
        const QList<QStringView> fields = platform::blankSeparatedFields(text);
        if (fields.size() < layout.fieldCount) {
            return errorAt(
                n, PlanFault::Damaged,
                QStringLiteral("waypoint %1 has %2 %3; a waypoint row holds %4")
                    .arg(number)
                    .arg(fields.size())
                    .arg(fields.size() == 1 ? QStringLiteral("field") : QStringLiteral("fields"))
                    .arg(QLatin1String(layout.names)));
        }
        auto lat = readPosition(n, "latitude", fields[layout.lat], 90.0F);
        if (auto* error = std::get_if<PlanError>(&lat)) {
            return std::move(*error);
        }
        auto lon = readPosition(n, "longitude", fields[layout.lon], 180.0F);
        if (auto* error = std::get_if<PlanError>(&lon)) {
            return std::move(*error);
        }
        return TPlanWaypoint{std::get<float>(lat), std::get<float>(lon),
                             fields[layout.ident].toString()};
    }

    // A latitude (limit 90) or longitude (limit 180) field of the row on line n.
    // The stored 32-bit value is what is checked, as it is what is shown.
    std::variant<float, PlanError> readPosition(int n, const char* name, QStringView text,
                                                float limit) const {
        const auto value = parsePlanNumber(text);
        if (!value) {
            return errorAt(n, PlanFault::NotANumber,
                           QStringLiteral("%1 \"%2\" is not a number")
                               .arg(QLatin1String(name), text.left(kQuotedLength)));
        }
        if (*value < -limit || *value > limit) {
            return errorAt(n, PlanFault::OutOfRange,
                           QStringLiteral("%1 %2 is out of range")
                               .arg(QLatin1String(name), text.left(kQuotedLength)));
        }
        return *value;
    }

    QStringList m_lines; // decoded, not trimmed
    bool m_cutOff = false;
    QString m_fileName;
    PlanFormat m_format = PlanFormat::Classic;
};

} // namespace

PlanReadResult readFlightPlan(const QString& path) {
    const platform::FileRead read = platform::readFileUpTo(path, kPlanReadLimit);
    if (!read.ok()) {
        return PlanError{PlanFault::CannotLoad, read.error};
    }
    return PlanReader(read.bytes, read.cutOff, QFileInfo(path).fileName()).read();
}

PlanReadResult readFlightPlanBytes(QByteArrayView bytes, const QString& fileName) {
    const bool cutOff = bytes.size() > kPlanReadLimit;
    return PlanReader(cutOff ? bytes.first(kPlanReadLimit) : bytes, cutOff, fileName).read();
}

std::optional<float> parsePlanNumber(QStringView text) {
    return platform::readDecimalFloat(text, platform::kPlanDecimal).toOptional();
}

} // namespace vtl
