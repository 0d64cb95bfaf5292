#pragma once

// FlightGear's generic protocol as vantrelle.xml sets it up: one UDP datagram per
// update holding "latitude-deg,longitude-deg,true-heading-deg\n" in decimal
// text, as printf writes it in the C locale.

#include "simbridge/Position.h"
#include "simbridge/Rejection.h"

#include <QByteArrayView>
#include <QtGlobal>

namespace vtl::simbridge::flightgear {

inline constexpr quint16 kDefaultPort = 5500;
// Three numbers as %.8f make well under 64 bytes; this leaves room for padded
// formats and still bounds the work on junk.
inline constexpr qsizetype kMaxLineSize = 256;
// The protocol file's name without ".xml", as fgfs's --generic option names it.
inline constexpr const char* kProtocolName = "vantrelle";

// One line: three comma-separated numbers (blanks around them allowed), ending
// in "\n" or "\r\n", nothing after it.
Parsed<Position> parseFlightGearLine(QByteArrayView datagram);

// The fgfs option that sends to this port on this machine.
QString fgfsOption(quint16 port, int perSecond = 10);

// Where FlightGear writes its log, which says why it sends nothing (a protocol
// file it could not load, say): $FG_HOME/fgfs.log, ~/.fgfs/fgfs.log by default.
QString fgfsLogPath();

} // namespace vtl::simbridge::flightgear
