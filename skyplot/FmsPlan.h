#pragma once

// The FMS flight plan reader: which lines of a plan file hold waypoints, the
// fields of a waypoint line, positions as 32-bit floats, the fixed waypoint table
// and hemisphere texts for display. It only reads; it never writes a plan.
//
// Two layouts are read into the same waypoints:
//
// - Classic (X-Plane 8 to 10, "3 version" on line 2, and anything else that is
//   not the layout below): lines 1 to 4 are a header that is never read;
//   waypoint k is on line k + 4 as "type ident altitude latitude longitude",
//   split at single spaces. The list ends before the first line from line 5 on
//   whose trimmed text is empty or starts with "0", at the end of the file, and
//   in any case after line 105, so a plan holds at most 101 waypoints.
//
// - "1100 Version" (X-Plane 11 and 12, as X-Plane's developer site describes
//   it in "Flightplan files - v11 .fms file format"): chosen when the second
//   line, trimmed, is the two words "1100" and "Version" (the latter in any
//   case). Header lines (CYCLE, ADEP/DEP, DEPRWY, SID, SIDTRANS, ADES/DES,
//   DESRWY, STAR, STARTRANS, APP, APPTRANS) up to the line "NUMENR n", then n
//   rows of "type ident via altitude latitude longitude", split at runs of
//   spaces and tabs. Only the NUMENR line and the rows are read: the other
//   header lines name procedures and runways, whose positions are not in the
//   file. Every row is a waypoint, in file order, whatever its via (airway,
//   DRCT, ADEP/ADES, DEP/DES). Blank lines among the rows are passed over. A
//   plan with more than 101 rows shows the first 101, as the classic layout
//   does. Damaged: no NUMENR line, a count that is not a plain number, or fewer
//   rows than the count says.
//
// Failures reach the caller as PlanReadError; the display shows all of them as
// an unreadable plan. A plan that cannot be loaded or a damaged "1100 Version"
// file fails before the first waypoint; a latitude or longitude that is not a
// number fails at its waypoint, after the ones before it have been read.
//
// Typical use, once per drawing, on the user-interface thread:
//
//     const PlanFile plan = readPlanFile(PlanFileName);
//     const int count = CountPlanWaypoints(plan);
//     for (int i = 1; i <= count; ++i) {
//         Waypoints[i].Lat = GetWaypointLat(plan, i);
//         Waypoints[i].Lon = GetWaypointLon(plan, i);
//         Waypoints[i].Ident = GetWaypointIdent(plan, i);
//         ... draw waypoint i ...
//     }
//
// or readFlightPlan(path), which runs the same loop and reports instead of
// throwing.

#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <cstdint>
#include <optional>
#include <stdexcept>

namespace vtl::skyplot {

// One waypoint of the plan.
struct TPlanWaypoint {
    float Lat = 0; // decimal degrees, north positive
    float Lon = 0; // decimal degrees, east positive
    QString Ident; // as it stands in the plan file
};

// Slots 1 to 101 of the table Waypoints (globals.h); slot 0 is never used.
inline constexpr int kMaxPlanWaypoints = 101;

// A plan file is read up to this many bytes: a real plan is a few kilobytes, and
// even 2,000 rows of "1100 Version" fit. The limit also bounds the memory that a
// stray large or binary file can take. A line that is not complete within it
// counts as unknown: asking for it fails with PlanFault::TooLarge, so no result
// is ever made from a cut line.
inline constexpr qsizetype kPlanReadLimit = qsizetype{256} * 1024;

enum class PlanFormat { Classic, Version1100 };

enum class PlanFault {
    CannotLoad, // missing, not a regular file, or not readable
    TooLarge,   // what was asked for lies beyond kPlanReadLimit
    NoSuchLine, // a line or waypoint number beyond the end of the plan
    NotANumber, // a latitude or longitude field that is not a decimal number
    Damaged,    // a "1100 Version" file whose NUMENR line or rows are wrong
};

class PlanReadError : public std::runtime_error {
public:
    PlanReadError(PlanFault fault, const QString& message);
    PlanFault fault() const { return m_fault; }

private:
    PlanFault m_fault;
};

// The lines of one plan file as loaded, and where its waypoints are.
class PlanFile {
public:
    // The lines of a file's first bytes; cutOff tells that the file goes on
    // beyond them, so a last line without a line break is incomplete.
    static PlanFile fromBytes(QByteArrayView bytes, bool cutOff = false);

    PlanFormat format() const { return m_format; }
    // Complete lines known, counted from 1.
    int lineCount() const { return static_cast<int>(m_lines.size()); }

private:
    friend QString GetPlanLine(const PlanFile& plan, int n);
    friend int CountPlanWaypoints(const PlanFile& plan);
    friend float GetWaypointLat(const PlanFile& plan, int i);
    friend float GetWaypointLon(const PlanFile& plan, int i);
    friend QString GetWaypointIdent(const PlanFile& plan, int i);

    const QString& lineAt(int n) const; // throws when line n is not known
    void findRows1100();
    QString rowField1100(int i, int field) const;

    QStringList m_lines; // decoded, not trimmed
    bool m_cutOff = false;
    PlanFormat m_format = PlanFormat::Classic;
    // "1100 Version" only: line numbers of the waypoint rows, at most 101, and
    // what makes the file unreadable.
    QList<int> m_rowLines;
    std::optional<PlanReadError> m_damage;
};

// Field n (from 1) of text split at separator; empty when text has fewer fields.
// Every separator splits, so two in a row enclose an empty field; an empty text
// gives empty text for every n, and n = 0 gives empty text.
QString GetToken(const QString& text, const QString& separator, std::uint8_t n);

// Loads a plan file: its first kPlanReadLimit bytes, split into lines at CR, LF
// or CRLF. Classic lines are single-byte text (Windows-1252, so every byte stands
// as it was); "1100 Version" lines are UTF-8, or Windows-1252 where a line is not
// valid UTF-8. Throws PlanReadError (CannotLoad) when the file cannot be read.
PlanFile readPlanFile(const QString& path);

// Line n (from 1), trimmed of blanks and control characters at both ends.
// Throws NoSuchLine beyond the end of the file (TooLarge beyond the read limit).
QString GetPlanLine(const PlanFile& plan, int n);

// The number of waypoints, 0 to 101, by the rules of the plan's layout. Throws
// Damaged for a damaged "1100 Version" file, TooLarge when the list runs beyond
// the read limit.
int CountPlanWaypoints(const PlanFile& plan);

// Waypoint i (from 1 to the count): latitude, longitude, ident. The position
// fields go through parsePlanNumber and throw NotANumber when it refuses them
// (a missing field is empty text); the ident is empty when the field is missing.
// Classic: fields 4, 5 and 2 of line i + 4. "1100 Version": fields 5, 6 and 2 of
// row i. Throw NoSuchLine when there is no such line or row.
float GetWaypointLat(const PlanFile& plan, int i);
float GetWaypointLon(const PlanFile& plan, int i);
QString GetWaypointIdent(const PlanFile& plan, int i);

// A plain decimal number with "." as separator, optionally signed ("47.449",
// "-122.309", "+3", ".5", "7."), rounded to the nearest 32-bit float. None for
// anything else: empty text, blanks, exponents, "inf", "nan", a comma, or a
// magnitude beyond the 32-bit range. Never depends on the locale.
std::optional<float> parsePlanNumber(QStringView text);

// The stored 32-bit value printed like "%0.6f": "47.449001", "-122.308998".
QString planCoordinateText(float value);

// "-33.946110" -> "S33.946110", anything else gets "N" in front ("N0.000000").
QString LatToText(const QString& text);
// "-122.308998" -> "W122.308998", anything else gets "E" in front.
QString LonToText(const QString& text);

// The outcome of reading a plan into Waypoints.
struct PlanReadResult {
    bool readable = false; // every waypoint was read
    int count = 0;         // waypoints in the plan; 0 when not even that is known
    int read = 0;          // slots 1..read of Waypoints hold waypoints 1..read
    PlanFormat format = PlanFormat::Classic;
    std::optional<PlanFault> fault; // why it is unreadable
    QString error;                  // the same, in words, for logs
};

// Loads the plan at path and reads waypoints 1 to the count, in order, into
// slots 1 to the count of Waypoints; stops at the first failure, with the
// waypoints before it in their slots. Slots above the count are left as they are.
PlanReadResult readFlightPlan(const QString& path);

} // namespace vtl::skyplot
