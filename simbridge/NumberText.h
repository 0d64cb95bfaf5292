#pragma once

// Decimal numbers in text as the simulators and track files write them: the C
// locale's form, whatever the user's locale says.

#include "simbridge/Rejection.h"

#include <QByteArrayView>

namespace vtl::simbridge {

// A decimal number with blanks (spaces, tabs) around it allowed. "nan", "inf"
// and numbers beyond a double's range are a BadValue; anything else that is not
// wholly one number is Malformed.
Parsed<double> parseNumber(QByteArrayView text);

} // namespace vtl::simbridge
