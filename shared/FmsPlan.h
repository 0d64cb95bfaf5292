#pragma once

// The FMS flight plan reader, shared by the map program and the simulator
// stand-in. A plan file becomes a whole FlightPlan, or a PlanError whose cause
// names the file, the line and what is wrong there; nothing is made from a part
// of a plan. It only reads; it never writes a plan.
//
// Both layouts split a waypoint row into fields at runs of spaces and tabs,
// after the line is trimmed of blanks and control characters at both ends.
//
// - Classic (X-Plane 8 to 10, "3 version" on line 2, and anything else that is
//   not the layout below): lines 1 to 4 are a header that is never read;
//   waypoint k is on line k + 4 as "type ident altitude latitude longitude".
//   The list ends before the first line from line 5 on whose trimmed text is
//   empty or starts with "0", at the end of the file, and in any case after
//   line 105, so a plan holds at most 101 waypoints.
//
// - "1100 Version" (X-Plane 11 and 12, as X-Plane's developer site describes
//   it in "Flightplan files - v11 .fms file format"): chosen when the second
//   line, trimmed, is the two words "1100" and "Version" (the latter in any
//   case). Header lines (CYCLE, ADEP/DEP, DEPRWY, SID, SIDTRANS, ADES/DES,
//   DESRWY, STAR, STARTRANS, APP, APPTRANS) up to the line "NUMENR n", then
//   the rows "type ident via altitude latitude longitude". Only the NUMENR line
//   and the rows are read: the other header lines name procedures and runways,
//   whose positions are not in the file. Every row is a waypoint, in file
//   order, whatever its via (airway, DRCT, ADEP/ADES, DEP/DES).
//   The rows are the lines after NUMENR that are not blank. They end after the
//   n-th row, after the 101st (a longer plan shows its first 101, as the
//   classic layout does), or at the end of the file, whichever comes first;
//   lines after the n-th row are never read, whatever they hold. A count
//   larger than the rows present is the writer's miscount (published plans
//   count runway points they do not write): the rows present are the plan.
//   Damaged: no NUMENR line, or a count that is not a plain number.
//
// Either layout: a waypoint row that lacks a field, a latitude or longitude
// that is not a plain decimal number, or one beyond -90..90 / -180..180 (a
// swapped pair, say) makes the whole plan unreadable.
//
// Typical use, on any thread (it keeps no state):
//
//     const PlanReadResult result = readFlightPlan(path);
//     if (!result.readable()) {
//         qWarning().noquote() << result.error().cause;
//     } else {
//         for (const TPlanWaypoint& waypoint : result.plan().waypoints) { ... }
//     }

#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringView>
#include <optional>
#include <variant>

namespace vtl {

// One waypoint of the plan.
struct TPlanWaypoint {
    float Lat = 0; // decimal degrees, north positive, -90 to 90
    float Lon = 0; // decimal degrees, east positive, -180 to 180
    QString Ident; // as it stands in the plan file
};

// The most waypoints a plan shows.
inline constexpr int kMaxPlanWaypoints = 101;

// A plan file is read up to this many bytes: a real plan is a few kilobytes, and
// even 2,000 rows of "1100 Version" fit. The limit also bounds the memory that a
// stray large or binary file can take. A plan that needs a line not complete
// within it is unreadable (TooLarge), so nothing is ever made from a cut line.
inline constexpr qsizetype kPlanReadLimit = qsizetype{256} * 1024;

enum class PlanFormat { Classic, Version1100 };

struct FlightPlan {
    PlanFormat format = PlanFormat::Classic;
    QList<TPlanWaypoint> waypoints; // in file order, at most kMaxPlanWaypoints
};

enum class PlanFault {
    CannotLoad, // missing, not a regular file, or not readable
    TooLarge,   // the plan goes on beyond kPlanReadLimit
    Damaged,    // a waypoint row lacks a field; "1100 Version": no usable NUMENR line
    NotANumber, // a latitude or longitude that is not a plain decimal number
    OutOfRange, // a latitude beyond -90..90 or a longitude beyond -180..180
};

struct PlanError {
    PlanFault fault = PlanFault::CannotLoad;
    // For the log: "KSEA-KBOI.fms line 7: latitude 4900 is out of range"; a file
    // that cannot be loaded is named by its whole path.
    QString cause;
};

// A whole plan, or why there is none.
class PlanReadResult {
public:
    PlanReadResult(FlightPlan plan) : m_value(std::move(plan)) {}
    PlanReadResult(PlanError error) : m_value(std::move(error)) {}

    bool readable() const { return std::holds_alternative<FlightPlan>(m_value); }
    // plan() only when readable, error() only when not.
    const FlightPlan& plan() const { return std::get<FlightPlan>(m_value); }
    const PlanError& error() const { return std::get<PlanError>(m_value); }

private:
    std::variant<FlightPlan, PlanError> m_value;
};

// Reads the plan file at path: its first kPlanReadLimit bytes, split into lines
// at CR, LF or CRLF. Classic lines are single-byte text (Windows-1252, so every
// byte stands as it was); "1100 Version" lines are UTF-8, or Windows-1252 where
// a line is not valid UTF-8. Causes name the file by its name alone.
PlanReadResult readFlightPlan(const QString& path);

// The same on a file's bytes as read: the first kPlanReadLimit of them are the
// plan, and any beyond tell that the file goes on. fileName goes into causes.
PlanReadResult readFlightPlanBytes(QByteArrayView bytes, const QString& fileName);

// A plain decimal number with "." as separator, optionally signed ("47.449",
// "-122.309", "+3", ".5", "7."), rounded to the nearest 32-bit float. None for
// anything else: empty text, blanks, exponents, "inf", "nan", a comma, or a
// magnitude beyond the 32-bit range. Never depends on the locale.
std::optional<float> parsePlanNumber(QStringView text);

} // namespace vtl
