#include "simbridge/CommandLine.h"

#include <QHostInfo>
#include <QSet>
#include <cmath>

namespace vtl::simbridge {

namespace {

constexpr int kMaxSubscriptionRate = 100;
constexpr double kMaxRecordRate = 1000;

// Which options each source takes, each followed by a value unless it is a flag.
const QSet<QString> kFlags = {QStringLiteral("loop")};
QSet<QString> optionsFor(SourceKind source) {
    QSet<QString> common = {QStringLiteral("max-rate")};
    switch (source) {
    case SourceKind::XPlane:
        return common + QSet<QString>{QStringLiteral("host"), QStringLiteral("port"),
                                      QStringLiteral("answer-port"), QStringLiteral("local-port"),
                                      QStringLiteral("rate")};
    case SourceKind::FlightGear:
        return common + QSet<QString>{QStringLiteral("port"), QStringLiteral("listen"),
                                      QStringLiteral("from")};
    case SourceKind::Replay:
        return common + QSet<QString>{QStringLiteral("loop"), QStringLiteral("rate")};
    }
    return common;
}

std::optional<SourceKind> sourceNamed(const QString& name) {
    if (name == QLatin1String("xplane")) {
        return SourceKind::XPlane;
    }
    if (name == QLatin1String("flightgear")) {
        return SourceKind::FlightGear;
    }
    if (name == QLatin1String("replay")) {
        return SourceKind::Replay;
    }
    return std::nullopt;
}

std::optional<quint16> portFrom(const QString& text) {
    bool ok = false;
    const uint value = text.toUInt(&ok);
    if (!ok || value < 1 || value > 65535) {
        return std::nullopt;
    }
    return quint16(value);
}

UsageError usage(const QString& message) {
    return {message};
}

// Sets one option's value; a message when the value will not do.
std::optional<UsageError> apply(CommandLine& line, const QString& name, const QString& value) {
    if (name == QLatin1String("loop")) {
        line.loop = true;
    } else if (name == QLatin1String("max-rate")) {
        bool ok = false;
        const double rate = value.toDouble(&ok);
        if (!ok || !std::isfinite(rate) || rate < 0 || rate > kMaxRecordRate) {
            return usage(QStringLiteral("--max-rate wants records a second from 0 (no limit) to %1")
                             .arg(kMaxRecordRate));
        }
        line.maxPerSecond = rate;
    } else if (name == QLatin1String("rate")) {
        bool ok = false;
        const int rate = value.toInt(&ok);
        if (!ok || rate < 1 || rate > kMaxSubscriptionRate) {
            return usage(QStringLiteral("--rate wants a whole number from 1 to %1")
                             .arg(kMaxSubscriptionRate));
        }
        line.perSecond = rate;
    } else if (name == QLatin1String("port") || name == QLatin1String("answer-port") ||
               name == QLatin1String("local-port")) {
        const auto port = portFrom(value);
        if (!port) {
            return usage(QStringLiteral("--%1 wants a port number from 1 to 65535").arg(name));
        }
        (name == QLatin1String("port")          ? line.port
         : name == QLatin1String("answer-port") ? line.answerPort
                                                : line.localPort) = *port;
    } else if (value.trimmed().isEmpty()) {
        return usage(QStringLiteral("--%1 wants an address").arg(name));
    } else if (name == QLatin1String("host")) {
        line.host = value.trimmed();
    } else if (name == QLatin1String("listen")) {
        line.listen = value.trimmed();
    } else if (name == QLatin1String("from")) {
        line.from = value.trimmed();
    }
    return std::nullopt;
}

} // namespace

std::variant<CommandLine, UsageError, HelpWanted> parseCommandLine(const QStringList& arguments) {
    if (arguments.contains(QLatin1String("--help")) || arguments.contains(QLatin1String("-h"))) {
        return HelpWanted{};
    }
    if (arguments.isEmpty()) {
        return usage(QStringLiteral("say where positions come from: xplane, flightgear or replay"));
    }
    const auto source = sourceNamed(arguments.front());
    if (!source) {
        return usage(QStringLiteral("unknown source \"%1\": xplane, flightgear or replay")
                         .arg(arguments.front()));
    }
    CommandLine line;
    line.source = *source;
    const QSet<QString> allowed = optionsFor(*source);
    QStringList positional;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (!argument.startsWith(QLatin1String("--"))) {
            positional << argument;
            continue;
        }
        QString name = argument.mid(2);
        std::optional<QString> value;
        if (const qsizetype equals = name.indexOf(QLatin1Char('=')); equals >= 0) {
            value = name.mid(equals + 1);
            name.truncate(equals);
        }
        if (!allowed.contains(name)) {
            return usage(QStringLiteral("%1 takes no option --%2").arg(arguments.front(), name));
        }
        if (kFlags.contains(name)) {
            if (value) {
                return usage(QStringLiteral("--%1 takes no value").arg(name));
            }
        } else if (!value) {
            if (i + 1 >= arguments.size()) {
                return usage(QStringLiteral("--%1 wants a value").arg(name));
            }
            value = arguments[++i];
        }
        if (auto error = apply(line, name, value.value_or(QString()))) {
            return *error;
        }
    }
    if (*source == SourceKind::Replay) {
        if (positional.size() != 1) {
            return usage(QStringLiteral("replay wants one track file"));
        }
        line.trackFile = positional.front();
    } else if (!positional.isEmpty()) {
        return usage(QStringLiteral("unexpected \"%1\"").arg(positional.front()));
    }
    return line;
}

QString usageSynopsis() {
    return QStringLiteral(
        "Usage:\n"
        "  vantrelle-simbridge xplane [--host H] [--port P] [--answer-port P] [--local-port P]\n"
        "                             [--rate N] [--max-rate N]\n"
        "  vantrelle-simbridge flightgear [--port P] [--listen ADDRESS] [--from ADDRESS]\n"
        "                                 [--max-rate N]\n"
        "  vantrelle-simbridge replay FILE [--loop] [--rate N] [--max-rate N]\n");
}

QString usageText() {
    return usageSynopsis() +
           QStringLiteral(
               "\n"
               "Plays the simulator's side of the window bus for the map program, with the\n"
               "aircraft's position taken from a simulator or a recorded track.\n"
               "\n"
               "  xplane       subscribes to X-Plane 11/12's UDP output (RREF) at --host:--port\n"
               "               (127.0.0.1:49000), --rate times a second (10); answers must come\n"
               "               from --answer-port (the same as --port) to --local-port (any).\n"
               "  flightgear   listens on UDP --port (5500) at --listen (127.0.0.1) for the\n"
               "               generic protocol of vantrelle.xml; --from takes one host only.\n"
               "  replay       flies a track file (lines: seconds latitude longitude heading)\n"
               "               from the first map registration, --rate positions a second (10),\n"
               "               --loop to start over at the end.\n"
               "  --max-rate   records a second to the map at most, on average: a faster\n"
               "               stream is thinned, a slower one passes at once (10; 0 no limit)\n"
               "\n"
               "See docs/simulators.md.\n");
}

std::optional<QHostAddress> resolveHost(const QString& name) {
    if (name == QLatin1String("localhost")) {
        return QHostAddress(QHostAddress::LocalHost);
    }
    if (QHostAddress address; address.setAddress(name)) {
        return address;
    }
    const QList<QHostAddress> found = QHostInfo::fromName(name).addresses();
    for (const QHostAddress& address : found) {
        if (address.protocol() == QAbstractSocket::IPv4Protocol) {
            return address;
        }
    }
    if (!found.isEmpty()) {
        return found.front();
    }
    return std::nullopt;
}

} // namespace vtl::simbridge
