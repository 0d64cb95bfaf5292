#pragma once

// The bridge's command line:
//
//   vantrelle-simbridge xplane [--host H] [--port P] [--answer-port P] [--local-port P] [--rate N]
//   vantrelle-simbridge flightgear [--port P] [--listen ADDRESS] [--from ADDRESS]
//   vantrelle-simbridge replay FILE [--loop] [--rate N]
//
// and for all of them --max-rate N (records a second to the map, 0 for no limit).

#include <QHostAddress>
#include <QString>
#include <QStringList>
#include <optional>
#include <variant>

namespace vtl::simbridge {

enum class SourceKind { XPlane, FlightGear, Replay };

struct CommandLine {
    SourceKind source = SourceKind::XPlane;
    double maxPerSecond = 10;
    // X-Plane
    QString host = QStringLiteral("127.0.0.1");
    quint16 answerPort = 0; // 0: the same as port
    quint16 localPort = 0;  // 0: any free port
    // X-Plane: subscription rate; replay: positions a second
    int perSecond = 10;
    // X-Plane and FlightGear; 0 for the source's usual port
    quint16 port = 0;
    // FlightGear
    QString listen = QStringLiteral("127.0.0.1");
    QString from; // empty: any sender
    // replay
    QString trackFile;
    bool loop = false;
};

struct UsageError {
    QString message;
};
struct HelpWanted {};

// The arguments after the program's name.
std::variant<CommandLine, UsageError, HelpWanted> parseCommandLine(const QStringList& arguments);

// The three forms of the command; then what each part does.
QString usageSynopsis();
QString usageText();

// An address as written, "localhost", or a host name looked up (blocking, at
// start-up only); IPv4 preferred. None when it resolves to nothing.
std::optional<QHostAddress> resolveHost(const QString& name);

} // namespace vtl::simbridge
