#include "simbridge/FlightGearProtocol.h"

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
    std::array<double, 3> numbers{};
    std::size_t count = 0;
    for (qsizetype start = 0; start <= line.size();) {
        qsizetype end = line.indexOf(',', start);
        if (end < 0) {
            end = line.size();
        }
        if (count == numbers.size()) {
            return Rejection::Malformed; // a fourth field, or a comma for a decimal point
        }
        const auto number = parseNumber(line.sliced(start, end - start));
        if (!number) {
            return number.rejection();
        }
        numbers[count++] = *number;
        start = end + 1;
    }
    if (count != numbers.size()) {
        return Rejection::Malformed;
    }
    return usablePosition(numbers[0], numbers[1], numbers[2]);
}

QString fgfsOption(quint16 port, int perSecond) {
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
