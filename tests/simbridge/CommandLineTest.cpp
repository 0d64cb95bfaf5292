#include "simbridge/CommandLine.h"

#include <gtest/gtest.h>

using namespace vtl::simbridge;

namespace {

QStringList args(const char* text) {
    return QString::fromUtf8(text).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

CommandLine accepted(const char* text) {
    const auto parsed = parseCommandLine(args(text));
    if (const auto* error = std::get_if<UsageError>(&parsed)) {
        ADD_FAILURE() << text << ": " << error->message.toStdString();
        return {};
    }
    if (!std::holds_alternative<CommandLine>(parsed)) {
        ADD_FAILURE() << text << ": not a command";
        return {};
    }
    return std::get<CommandLine>(parsed);
}

} // namespace

TEST(CommandLine, EachSourceWithItsDefaults) {
    const CommandLine xplane = accepted("xplane");
    EXPECT_EQ(xplane.source, SourceKind::XPlane);
    EXPECT_EQ(xplane.host, QStringLiteral("127.0.0.1"));
    EXPECT_EQ(xplane.port, 0);
    EXPECT_EQ(xplane.perSecond, 10);
    EXPECT_EQ(xplane.maxPerSecond, 10);

    const CommandLine flightgear = accepted("flightgear");
    EXPECT_EQ(flightgear.source, SourceKind::FlightGear);
    EXPECT_EQ(flightgear.listen, QStringLiteral("127.0.0.1"));
    EXPECT_TRUE(flightgear.from.isEmpty());

    const CommandLine replay = accepted("replay track.txt");
    EXPECT_EQ(replay.source, SourceKind::Replay);
    EXPECT_EQ(replay.trackFile, QStringLiteral("track.txt"));
    EXPECT_FALSE(replay.loop);
}

TEST(CommandLine, TakesOptionsWithSpaceOrEquals) {
    const CommandLine xplane = accepted("xplane --host 192.0.2.7 --port=49001 --answer-port 49002 "
                                        "--local-port 49010 --rate=25 --max-rate 0");
    EXPECT_EQ(xplane.host, QStringLiteral("192.0.2.7"));
    EXPECT_EQ(xplane.port, 49001);
    EXPECT_EQ(xplane.answerPort, 49002);
    EXPECT_EQ(xplane.localPort, 49010);
    EXPECT_EQ(xplane.perSecond, 25);
    EXPECT_EQ(xplane.maxPerSecond, 0);

    const CommandLine flightgear =
        accepted("flightgear --port 5600 --listen 0.0.0.0 --from 192.0.2.9 --max-rate 2.5");
    EXPECT_EQ(flightgear.port, 5600);
    EXPECT_EQ(flightgear.listen, QStringLiteral("0.0.0.0"));
    EXPECT_EQ(flightgear.from, QStringLiteral("192.0.2.9"));
    EXPECT_EQ(flightgear.maxPerSecond, 2.5);

    const CommandLine replay = accepted("replay --loop demo.txt --rate 5");
    EXPECT_TRUE(replay.loop);
    EXPECT_EQ(replay.trackFile, QStringLiteral("demo.txt"));
    EXPECT_EQ(replay.perSecond, 5);
}

TEST(CommandLine, SaysWhatIsWrong) {
    const struct {
        const char* line;
        const char* says;
    } cases[] = {
        {"", "xplane, flightgear or replay"},
        {"msfs", "unknown source"},
        {"xplane --port", "wants a value"},
        {"xplane --port 0", "port number"},
        {"xplane --port 65536", "port number"},
        {"xplane --port fourty", "port number"},
        {"xplane --rate 0", "--rate"},
        {"xplane --rate 101", "--rate"},
        {"xplane --rate 2.5", "--rate"},
        {"xplane --max-rate -1", "--max-rate"},
        {"xplane --max-rate inf", "--max-rate"},
        {"xplane --host=", "address"},
        {"xplane --loop", "takes no option --loop"},
        {"xplane extra", "unexpected"},
        {"flightgear --host 10.0.0.1", "takes no option --host"},
        {"flightgear --rate 5", "takes no option --rate"},
        {"replay", "one track file"},
        {"replay a.txt b.txt", "one track file"},
        {"replay a.txt --loop=yes", "takes no value"},
        {"replay a.txt --port 5", "takes no option --port"},
    };
    for (const auto& c : cases) {
        const auto parsed = parseCommandLine(args(c.line));
        const auto* error = std::get_if<UsageError>(&parsed);
        ASSERT_TRUE(error) << c.line;
        EXPECT_TRUE(error->message.contains(QLatin1String(c.says)))
            << c.line << " -> " << error->message.toStdString();
    }
}

TEST(CommandLine, HelpAnywhere) {
    for (const char* line : {"--help", "-h", "xplane --help", "replay x.txt -h"}) {
        EXPECT_TRUE(std::holds_alternative<HelpWanted>(parseCommandLine(args(line)))) << line;
    }
    EXPECT_TRUE(usageText().startsWith(usageSynopsis()));
}

TEST(CommandLine, HostsAsWrittenOrLookedUp) {
    EXPECT_EQ(resolveHost(QStringLiteral("localhost")), QHostAddress(QHostAddress::LocalHost));
    EXPECT_EQ(resolveHost(QStringLiteral("192.0.2.7")), QHostAddress(QStringLiteral("192.0.2.7")));
    EXPECT_EQ(resolveHost(QStringLiteral("::1")), QHostAddress(QHostAddress::LocalHostIPv6));
    EXPECT_FALSE(resolveHost(QStringLiteral("no-such-host.invalid")));
}
