#pragma once

// How the readers read text: the blanks around and between fields, and numbers
// by the grammar each file format has. Every form is the C locale's, whatever
// the user's locale says.

#include <QByteArrayView>
#include <QList>
#include <QStringView>
#include <cstdint>
#include <optional>

namespace vtl::platform {

// ---- blanks ----------------------------------------------------------------

enum class Padding {
    Blanks,            // spaces and tabs: settings, calibrations, simulator lines
    ControlsAndBlanks, // everything up to and including the space: plan lines
};

QStringView trimmed(QStringView text, Padding padding = Padding::Blanks);
QByteArrayView trimmed(QByteArrayView text, Padding padding = Padding::Blanks);

// The fields of a line separated by runs of spaces and tabs.
QList<QStringView> blankSeparatedFields(QStringView line);
QList<QByteArrayView> blankSeparatedFields(QByteArrayView line);
// The fields between each separator, empty ones too: "a,,b" has three.
QList<QByteArrayView> separatedFields(QByteArrayView line, char separator);

// ---- decimal numbers ---------------------------------------------------------

// Every grammar takes an optional sign, digits, and a "." with digits after it.
struct DecimalGrammar {
    bool bareEnds = false; // ".5" and "7." too
    bool exponent = false; // "1e5", "2.5E-3" too
};

// Chart edges go into a script as they stand: the plain form only.
inline constexpr DecimalGrammar kPlainDecimal{};
// Plan positions, as planners write them: never an exponent.
inline constexpr DecimalGrammar kPlanDecimal{.bareEnds = true};
// Calibration centres and the simulators' values: any decimal number.
inline constexpr DecimalGrammar kAnyDecimal{.bareEnds = true, .exponent = true};

enum class NumberFault {
    Malformed,  // not wholly one number of the grammar (blanks included)
    NotFinite,  // "nan", "inf", "infinity", in any case and with a sign
    OutOfRange, // too large for the type; a number too small for it reads as zero
};

template <typename T> class NumberRead {
public:
    NumberRead(T value) : m_value(value) {}           // NOLINT(google-explicit-constructor)
    NumberRead(NumberFault fault) : m_fault(fault) {} // NOLINT(google-explicit-constructor)

    bool ok() const { return !m_fault.has_value(); }
    T value() const { return m_value; } // 0 unless ok()
    NumberFault fault() const { return *m_fault; }
    std::optional<T> toOptional() const { return ok() ? std::optional<T>(m_value) : std::nullopt; }

private:
    T m_value = 0;
    std::optional<NumberFault> m_fault;
};

// Whether the text has the grammar's form, whatever the size of its value.
bool hasDecimalForm(QStringView text, DecimalGrammar grammar);

// Nothing is trimmed: a blank is Malformed.
NumberRead<double> readDecimal(QStringView text, DecimalGrammar grammar);
NumberRead<double> readDecimal(QByteArrayView text, DecimalGrammar grammar);
// Rounded once, straight to the nearest float.
NumberRead<float> readDecimalFloat(QStringView text, DecimalGrammar grammar);

// ---- whole numbers -----------------------------------------------------------

// An optional sign and decimal digits; with hex also "$1F" and "0x1F" (eight hex
// digits fill the 32 bits, the top one being the sign, as the Windows edition
// wrote them). None when the text is not one or the value does not fit.
std::optional<std::int32_t> readInteger32(QStringView text, bool hex = false);

} // namespace vtl::platform
