// Plays the simulator's side of the window bus for the map program, with the
// aircraft's position from X-Plane's or FlightGear's network output or from a
// recorded track. See docs/simulators.md.

#include "platform/MessageLog.h"
#include "platform/TerminationSignals.h"
#include "simbridge/Bridge.h"
#include "simbridge/CommandLine.h"
#include "simbridge/FlightGearSource.h"
#include "simbridge/MapLink.h"
#include "simbridge/ReplaySource.h"
#include "simbridge/StatusPrinter.h"
#include "simbridge/StatusReporter.h"
#include "simbridge/XPlaneSource.h"

#include <QCoreApplication>
#include <clocale>
#include <cstdio>
#include <memory>
#include <sys/ioctl.h>
#include <unistd.h>

using namespace vtl;
using namespace vtl::simbridge;

namespace {

void printError(const QString& message) {
    std::fprintf(stderr, "vantrelle-simbridge: %s\n", message.toLocal8Bit().constData());
}

// The source the command line asks for; none (and a message said) when its
// addresses or track file will not do.
std::unique_ptr<PositionSource> makeSource(const CommandLine& line) {
    switch (line.source) {
    case SourceKind::XPlane: {
        XPlaneSettings settings;
        const auto host = resolveHost(line.host);
        if (!host) {
            printError(QStringLiteral("cannot find the host %1").arg(line.host));
            return nullptr;
        }
        settings.host = *host;
        settings.port = line.port != 0 ? line.port : xplane::kDefaultPort;
        settings.answerPort = line.answerPort;
        settings.localPort = line.localPort;
        settings.perSecond = line.perSecond;
        return std::make_unique<XPlaneSource>(settings);
    }
    case SourceKind::FlightGear: {
        FlightGearSettings settings;
        const auto listen = resolveHost(line.listen);
        if (!listen) {
            printError(QStringLiteral("cannot find the address %1").arg(line.listen));
            return nullptr;
        }
        settings.listen = *listen;
        settings.port = line.port != 0 ? line.port : flightgear::kDefaultPort;
        if (!line.from.isEmpty()) {
            settings.from = resolveHost(line.from);
            if (!settings.from) {
                printError(QStringLiteral("cannot find the host %1").arg(line.from));
                return nullptr;
            }
        }
        return std::make_unique<FlightGearSource>(settings);
    }
    case SourceKind::Replay: {
        auto track = loadTrack(line.trackFile);
        if (const auto* error = std::get_if<QString>(&track)) {
            printError(*error);
            return nullptr;
        }
        ReplaySettings settings;
        settings.name = line.trackFile;
        settings.loop = line.loop;
        settings.perSecond = line.perSecond;
        return std::make_unique<ReplaySource>(std::get<Track>(std::move(track)), settings);
    }
    }
    return nullptr;
}

int terminalColumns() {
    winsize size{};
    return ::ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 ? size.ws_col : 0;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("vantrelle-simbridge"));
    vtl::platform::installMessageLog(QCoreApplication::applicationName());
    // Numbers in the status line and the track file use "." whatever the locale.
    std::setlocale(LC_NUMERIC, "C");

    const auto parsed = parseCommandLine(QCoreApplication::arguments().mid(1));
    if (std::holds_alternative<HelpWanted>(parsed)) {
        std::fputs(usageText().toLocal8Bit().constData(), stdout);
        return 0;
    }
    if (const auto* error = std::get_if<UsageError>(&parsed)) {
        printError(error->message);
        std::fputs(usageSynopsis().toLocal8Bit().constData(), stderr);
        std::fputs("vantrelle-simbridge --help says more.\n", stderr);
        return 2;
    }
    const CommandLine& line = std::get<CommandLine>(parsed);
    const std::unique_ptr<PositionSource> source = makeSource(line);
    if (!source) {
        return 1;
    }

    MapLink map;
    if (map.simulatorWindow() == 0) {
        printError(QStringLiteral("cannot publish the simulator window on the window bus"));
        return 1;
    }
    BridgeSettings settings;
    settings.maxPerSecond = line.maxPerSecond;
    Bridge bridge(*source, map, settings);

    const bool terminal = ::isatty(STDOUT_FILENO) == 1;
    StatusPrinter printer(
        [](const QByteArray& bytes) {
            std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), stdout);
            std::fflush(stdout);
        },
        terminal);
    StatusReporter reporter(bridge, printer);
    if (terminal) {
        printer.setColumns(terminalColumns());
        QObject::connect(&bridge, &Bridge::note, [&] { printer.setColumns(terminalColumns()); });
    }

    // Ctrl+C or the session's end: out through the event loop, so the bus entry
    // is removed and X-Plane hears that we are leaving.
    platform::TerminationSignals terminate;
    QObject::connect(&terminate, &platform::TerminationSignals::received, &app,
                     &QCoreApplication::quit);
    QObject::connect(&bridge, &Bridge::finished, &app, [&] {
        printer.note(QStringLiteral("replay finished"));
        QCoreApplication::quit();
    });

    QString error;
    if (!source->start(&error)) {
        printError(error);
        return 1;
    }
    printer.note(QStringLiteral("simulator window %1").arg(map.simulatorWindow()));
    printer.note(QStringLiteral("positions from %1").arg(source->description()));
    reporter.report();
    const int code = QCoreApplication::exec();
    source->stop();
    return code;
}
