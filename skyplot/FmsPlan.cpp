#include "skyplot/FmsPlan.h"

#include "platform/Windows1252.h"
#include "shared/NumberText.h"
#include "skyplot/globals.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <charconv>
#include <limits>
#include <string>

namespace vtl::skyplot {
namespace {

constexpr int kFirstWaypointLine = 5;
constexpr int kLastWaypointLine = kFirstWaypointLine + kMaxPlanWaypoints - 1; // 105

// Every character up to and including the space counts as blank at the ends of a
// line, control characters and tabs among them.
QStringView trimmed(QStringView text) {
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text[begin].unicode() <= u' ') {
        ++begin;
    }
    while (end > begin && text[end - 1].unicode() <= u' ') {
        --end;
    }
    return text.sliced(begin, end - begin);
}

// The 1100 layout separates its columns by any run of spaces and tabs.
QList<QStringView> blankSeparatedFields(QStringView line) {
    QList<QStringView> fields;
    qsizetype i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == u' ' || line[i] == u'\t')) {
            ++i;
        }
        const qsizetype start = i;
        while (i < line.size() && line[i] != u' ' && line[i] != u'\t') {
            ++i;
        }
        if (i > start) {
            fields.append(line.sliced(start, i - start));
        }
    }
    return fields;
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
    const QList<QStringView> words = blankSeparatedFields(trimmed(line));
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

float convertPosition(const QString& field, const char* what, int i) {
    const auto value = parsePlanNumber(field);
    if (!value) {
        throw PlanReadError(PlanFault::NotANumber,
                            QStringLiteral("%1 of waypoint %2 is not a number: \"%3\"")
                                .arg(QLatin1String(what))
                                .arg(i)
                                .arg(field.left(40)));
    }
    return *value;
}

} // namespace

PlanReadError::PlanReadError(PlanFault fault, const QString& message)
    : std::runtime_error(message.toStdString()), m_fault(fault) {}

PlanFile PlanFile::fromBytes(QByteArrayView bytes, bool cutOff) {
    PlanFile plan;
    plan.m_cutOff = cutOff;
    const QList<QByteArrayView> lines = splitLines(bytes, cutOff);
    if (lines.size() >= 2 && namesVersion1100(lines[1])) {
        plan.m_format = PlanFormat::Version1100;
    }
    plan.m_lines.reserve(lines.size());
    for (const QByteArrayView line : lines) {
        plan.m_lines.append(plan.m_format == PlanFormat::Version1100
                                ? decodeUtf8OrWindows1252(line)
                                : platform::fromWindows1252(line));
    }
    if (plan.m_format == PlanFormat::Version1100) {
        plan.findRows1100();
    }
    return plan;
}

const QString& PlanFile::lineAt(int n) const {
    if (n < 1 || n > lineCount()) {
        if (m_cutOff && n > lineCount()) {
            throw PlanReadError(PlanFault::TooLarge,
                                QStringLiteral("line %1 lies beyond the first %2 bytes of the plan")
                                    .arg(n)
                                    .arg(kPlanReadLimit));
        }
        throw PlanReadError(PlanFault::NoSuchLine,
                            QStringLiteral("the plan has no line %1").arg(n));
    }
    return m_lines[n - 1];
}

void PlanFile::findRows1100() {
    const auto fail = [this](PlanFault fault, const QString& message) {
        m_rowLines.clear();
        m_damage.emplace(fault, message);
    };
    const auto runsOut = [this, &fail](const QString& what) {
        if (m_cutOff) {
            fail(PlanFault::TooLarge,
                 QStringLiteral("%1 lies beyond the first %2 bytes").arg(what).arg(kPlanReadLimit));
        } else {
            fail(PlanFault::Damaged, what);
        }
    };

    int n = 3;
    qint64 declared = -1;
    for (; n <= lineCount(); ++n) {
        const QList<QStringView> words = blankSeparatedFields(trimmed(m_lines[n - 1]));
        if (!words.isEmpty() && words[0] == u"NUMENR") {
            // Nine digits keep the number in range; a real plan has a few dozen rows.
            if (words.size() != 2 || !isAsciiDigits(words[1]) || words[1].size() > 9) {
                fail(PlanFault::Damaged, QStringLiteral("line %1 holds no waypoint count: \"%2\"")
                                             .arg(n)
                                             .arg(trimmed(m_lines[n - 1]).left(40)));
                return;
            }
            declared = words[1].toLongLong();
            break;
        }
    }
    if (declared < 0) {
        runsOut(QStringLiteral("the NUMENR line"));
        return;
    }

    qint64 found = 0;
    for (++n; found < declared && n <= lineCount(); ++n) {
        if (trimmed(m_lines[n - 1]).isEmpty()) {
            continue;
        }
        ++found;
        if (m_rowLines.size() < kMaxPlanWaypoints) {
            m_rowLines.append(n);
        }
    }
    if (found < declared) {
        runsOut(
            QStringLiteral("NUMENR says %1 waypoints, the plan holds %2").arg(declared).arg(found));
    }
}

QString PlanFile::rowField1100(int i, int field) const {
    if (m_damage) {
        throw *m_damage;
    }
    if (i < 1 || i > m_rowLines.size()) {
        throw PlanReadError(PlanFault::NoSuchLine,
                            QStringLiteral("the plan has no waypoint %1").arg(i));
    }
    const QList<QStringView> fields = blankSeparatedFields(trimmed(m_lines[m_rowLines[i - 1] - 1]));
    return field <= fields.size() ? fields[field - 1].toString() : QString();
}

QString GetToken(const QString& text, const QString& separator, std::uint8_t n) {
    QString rest = text;
    QString token;
    int field = 1;
    while (field <= n && !rest.isEmpty()) {
        // An empty separator is never found, as a substring search for it reports.
        const qsizetype found = separator.isEmpty() ? -1 : rest.indexOf(separator);
        if (found < 0) {
            token = rest;
            break;
        }
        // Up to and including the separator's first character, so that the last
        // field is the text after the last separator.
        token = rest.left(found);
        rest.remove(0, found + 1);
        ++field;
    }
    return field < n ? QString() : token;
}

PlanFile readPlanFile(const QString& path) {
    // A FIFO or device would block or never end; only regular files are plans.
    if (!QFileInfo(path).isFile()) {
        throw PlanReadError(PlanFault::CannotLoad, QStringLiteral("no plan file at %1").arg(path));
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        throw PlanReadError(PlanFault::CannotLoad,
                            QStringLiteral("cannot open %1: %2").arg(path, file.errorString()));
    }
    QByteArray bytes = file.read(kPlanReadLimit + 1);
    if (file.error() != QFileDevice::NoError) {
        throw PlanReadError(PlanFault::CannotLoad,
                            QStringLiteral("cannot read %1: %2").arg(path, file.errorString()));
    }
    const bool cutOff = bytes.size() > kPlanReadLimit;
    if (cutOff) {
        bytes.truncate(kPlanReadLimit);
    }
    return PlanFile::fromBytes(bytes, cutOff);
}

QString GetPlanLine(const PlanFile& plan, int n) {
    return trimmed(plan.lineAt(n)).toString();
}

int CountPlanWaypoints(const PlanFile& plan) {
    if (plan.m_format == PlanFormat::Version1100) {
        if (plan.m_damage) {
            throw *plan.m_damage;
        }
        return static_cast<int>(plan.m_rowLines.size());
    }
    int line = kFirstWaypointLine;
    for (; line <= kLastWaypointLine; ++line) {
        if (line > plan.lineCount() && !plan.m_cutOff) {
            break;
        }
        const QString text = GetPlanLine(plan, line);
        if (text.isEmpty() || text.front() == u'0') {
            break;
        }
    }
    return line - kFirstWaypointLine;
}

float GetWaypointLat(const PlanFile& plan, int i) {
    if (plan.m_format == PlanFormat::Version1100) {
        return convertPosition(plan.rowField1100(i, 5), "the latitude", i);
    }
    // Beyond the int range the line cannot exist anyway.
    const int line = i > std::numeric_limits<int>::max() - 4 ? -1 : i + 4;
    return convertPosition(GetToken(GetPlanLine(plan, line), QStringLiteral(" "), 4),
                           "the latitude", i);
}

float GetWaypointLon(const PlanFile& plan, int i) {
    if (plan.m_format == PlanFormat::Version1100) {
        return convertPosition(plan.rowField1100(i, 6), "the longitude", i);
    }
    const int line = i > std::numeric_limits<int>::max() - 4 ? -1 : i + 4;
    return convertPosition(GetToken(GetPlanLine(plan, line), QStringLiteral(" "), 5),
                           "the longitude", i);
}

QString GetWaypointIdent(const PlanFile& plan, int i) {
    if (plan.m_format == PlanFormat::Version1100) {
        return plan.rowField1100(i, 2);
    }
    const int line = i > std::numeric_limits<int>::max() - 4 ? -1 : i + 4;
    return GetToken(GetPlanLine(plan, line), QStringLiteral(" "), 2);
}

std::optional<float> parsePlanNumber(QStringView text) {
    qsizetype i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) {
        negative = text[i] == u'-';
        ++i;
    }
    std::string digits; // without the sign: from_chars takes no "+"
    digits.reserve(static_cast<std::size_t>(text.size()));
    bool seenDigit = false;
    bool seenPoint = false;
    bool nonZeroBeforePoint = false;
    for (; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c >= u'0' && c <= u'9') {
            seenDigit = true;
            nonZeroBeforePoint = nonZeroBeforePoint || (!seenPoint && c != u'0');
        } else if (c == u'.' && !seenPoint) {
            seenPoint = true;
        } else {
            return std::nullopt;
        }
        digits += static_cast<char>(c.unicode());
    }
    if (!seenDigit) {
        return std::nullopt;
    }
    float value = 0;
    const auto result = std::from_chars(digits.data(), digits.data() + digits.size(), value,
                                        std::chars_format::fixed);
    if (result.ptr != digits.data() + digits.size()) {
        return std::nullopt;
    }
    if (result.ec == std::errc::result_out_of_range) {
        // Too small for a float rounds to zero; too large is no position at all.
        if (nonZeroBeforePoint) {
            return std::nullopt;
        }
        value = 0;
    } else if (result.ec != std::errc()) {
        return std::nullopt;
    }
    return negative ? -value : value;
}

QString planCoordinateText(float value) {
    return FormatFixed6(static_cast<double>(value));
}

QString LatToText(const QString& text) {
    return text.startsWith(u'-') ? QStringLiteral("S") + text.mid(1) : QStringLiteral("N") + text;
}

QString LonToText(const QString& text) {
    return text.startsWith(u'-') ? QStringLiteral("W") + text.mid(1) : QStringLiteral("E") + text;
}

PlanReadResult readFlightPlan(const QString& path) {
    PlanReadResult result;
    try {
        const PlanFile plan = readPlanFile(path);
        result.format = plan.format();
        result.count = CountPlanWaypoints(plan);
        for (int i = 1; i <= result.count; ++i) {
            TPlanWaypoint& slot = Waypoints[static_cast<std::size_t>(i)];
            slot.Lat = GetWaypointLat(plan, i);
            slot.Lon = GetWaypointLon(plan, i);
            slot.Ident = GetWaypointIdent(plan, i);
            result.read = i;
        }
        result.readable = true;
    } catch (const PlanReadError& e) {
        result.fault = e.fault();
        result.error = QString::fromStdString(e.what());
    }
    return result;
}

} // namespace vtl::skyplot
