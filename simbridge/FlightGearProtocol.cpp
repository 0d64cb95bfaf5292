/*
 * Turns one FlightGear datagram into a position, and builds the fgfs option and log path that tell
 * a user how to make FlightGear send. The parser checks the size and the final newline, splits the
 * line into three numbers, and hands them to usablePosition for the range checks and the heading
 * normalisation.
 */
#include "simbridge/FlightGearProtocol.h"

#include "platform/TextGrammar.h"
#include "simbridge/NumberText.h"

#include <QString>
#include <array>

namespace vtl::simbridge::flightgear {

Parsed<Position> parseFlightGearLine(QByteArrayView datagram) {
    if (datagram.isEmpty()) {
        return Rejection::Short;
    }
    if (datagram.size() > kMaxLineSize) {
        return Rejection::Oversized;
    }
    // Without its newline the line may have been cut short.
    if (!datagram.endsWith('\n')) {
        return Rejection::Malformed;
    }
    QByteArrayView line = datagram.chopped(1);
    if (line.endsWith('\r')) {
        line.chop(1);
    }
    // A fourth field is a comma for a decimal point, or more than we asked for.
    const QList<QByteArrayView> fields = platform::separatedFields(line, ',');
    std::array<double, 3> numbers{};
    // Numbers are read before the field count is checked, so "nan,1,2,3" is a BadValue from its
    // first field rather than Malformed for having a fourth.
    for (std::size_t i = 0; i < numbers.size() && qsizetype(i) < fields.size(); ++i) {
        const auto number = parseNumber(fields[qsizetype(i)]);
        if (!number) {
            return number.rejection();
        }
        numbers[i] = *number;
    }
    if (fields.size() != qsizetype(numbers.size())) {
        return Rejection::Malformed;
    }
    return usablePosition(numbers[0], numbers[1], numbers[2]);
}

QString fgfsOption(quint16 port, int perSecond) {
    // The address is always loopback, so the option only fits an fgfs running on this machine.
    return QStringLiteral("--generic=socket,out,%1,127.0.0.1,%2,udp,%3")
        .arg(perSecond)
        .arg(port)
        .arg(QLatin1String(kProtocolName));
}

QString fgfsLogPath() {
    const QString home = qEnvironmentVariable("FG_HOME");
    return (home.isEmpty() ? QStringLiteral("~/.fgfs") : home) + QStringLiteral("/fgfs.log");
}

} // namespace vtl::simbridge::flightgear
