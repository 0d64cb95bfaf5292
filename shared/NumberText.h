#pragma once

// Number texts for script calls, always with "." whatever the locale.

#include <QString>
#include <cstdint>
#include <optional>

namespace vtl {

// Rounded to 15 significant digits, trailing zeros and point dropped; exponent
// form ("5E-5", "1E15") below 0.0001 and from 10^15 on.
QString FormatNumber15(double value);

// Fixed point with six decimals ("47.500000").
QString FormatFixed6(double value);

// Rounded to the nearest whole number, halves to even; none when the value is
// not finite or does not fit a signed 32-bit integer.
std::optional<std::int32_t> roundHalfEven32(double value);

// An optional sign, digits, and optionally "." with more digits: nothing else,
// no blanks, no exponent. The only number texts from files that go into a
// script as they stand.
bool isPlainDecimalNumber(QStringView text);

// A plain decimal number as a script must see it to read it in decimal: zeros
// in front of the whole part's first digit dropped, because a script reads
// "010" as eight and refuses "00.5". Every other text is passed unchanged.
QString plainDecimalScriptText(const QString& text);

} // namespace vtl
