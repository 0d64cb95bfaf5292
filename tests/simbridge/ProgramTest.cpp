// The built program as a user runs it: a clear word on a wrong command line,
// and a clean end on SIGTERM and SIGINT (bus entry gone, X-Plane unsubscribed).

#include "BridgeHarness.h"
#include "FakeXPlane.h"
#include "shared/PluginProtocol.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <csignal>
#include <set>

using namespace vtl;
using namespace vtl::test;

namespace {

const QString kProgram = QStringLiteral(VTL_TOOLS_DIR "/vantrelle-simbridge");

QProcessEnvironment environmentFor(const PrivateBus& bus) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), bus.folder());
    return environment;
}

// The handle from the first line, "simulator window N"; 0 if it never came.
platform::WindowHandle simulatorWindowOf(QProcess& process) {
    QByteArray output;
    const bool said = waitUntil(
        [&] {
            output += process.readAllStandardOutput();
            return output.contains('\n') || process.state() == QProcess::NotRunning;
        },
        kHangLimit);
    const QByteArray first = output.left(output.indexOf('\n'));
    if (!said || !first.startsWith("simulator window ")) {
        ADD_FAILURE() << "first line: " << first.toStdString()
                      << "; errors: " << process.readAllStandardError().toStdString();
        return 0;
    }
    return first.mid(17).toUInt();
}

} // namespace

TEST(Program, WrongCommandLinesEndWithAReasonAndTheUsage) {
    PrivateBus bus;
    const struct {
        QStringList arguments;
        int code;
        const char* says;
    } cases[] = {
        {{}, 2, "xplane, flightgear or replay"},
        {{QStringLiteral("xplane"), QStringLiteral("--rate"), QStringLiteral("0")}, 2, "--rate"},
        {{QStringLiteral("replay")}, 2, "one track file"},
        {{QStringLiteral("replay"), bus.folder() + QStringLiteral("/none.txt")}, 1, "cannot open"},
        {{QStringLiteral("xplane"), QStringLiteral("--host"), QStringLiteral("no-such.invalid")},
         1,
         "cannot find the host"},
    };
    for (const auto& c : cases) {
        QProcess process;
        process.setProcessEnvironment(environmentFor(bus));
        process.start(kProgram, c.arguments);
        ASSERT_TRUE(waitUntil([&] { return process.state() == QProcess::NotRunning; }, kHangLimit));
        const QString errors = QString::fromUtf8(process.readAllStandardError());
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(process.exitCode(), c.code) << errors.toStdString();
        EXPECT_TRUE(errors.contains(QLatin1String(c.says))) << errors.toStdString();
        if (c.code == 2) {
            EXPECT_TRUE(errors.contains(QLatin1String("Usage:"))) << errors.toStdString();
        }
        EXPECT_TRUE(QDir(platform::busFolder()).entryList({QStringLiteral("*.win")}).isEmpty());
    }
}

TEST(Program, EndsCleanlyOnTerminationSignals) {
    for (const int signalNumber : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(signalNumber);
        PrivateBus bus;
        FakeXPlane fake;
        QProcess bridge;
        bridge.setProcessEnvironment(environmentFor(bus));
        bridge.start(kProgram, {QStringLiteral("xplane"), QStringLiteral("--port"),
                                QString::number(fake.port())});
        const platform::WindowHandle window = simulatorWindowOf(bridge);
        ASSERT_NE(window, 0U);
        EXPECT_EQ(platform::findWindow(protocol::kSimulatorWindowClass), window);
        ASSERT_TRUE(waitUntil([&] { return fake.subscriptions().size() == 3; }, kHangLimit));
        const std::size_t before = fake.requests().size();

        ASSERT_EQ(::kill(pid_t(bridge.processId()), signalNumber), 0);
        ASSERT_TRUE(waitUntil([&] { return bridge.state() == QProcess::NotRunning; }, kHangLimit));
        EXPECT_EQ(bridge.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(bridge.exitCode(), 0) << bridge.readAllStandardError().toStdString();

        // The window is off the bus, entry and socket both.
        EXPECT_EQ(platform::findWindow(protocol::kSimulatorWindowClass), 0U);
        const QString entry = platform::busFolder() + QStringLiteral("/%1").arg(window);
        EXPECT_FALSE(QFile::exists(entry + QStringLiteral(".win")));
        EXPECT_FALSE(QFile::exists(entry + QStringLiteral(".sock")));
        // And X-Plane heard that every subscription ends.
        ASSERT_TRUE(waitUntil([&] { return fake.subscriptions().empty(); }, kHangLimit));
        std::set<std::int32_t> ended;
        for (std::size_t i = before; i < fake.requests().size(); ++i) {
            EXPECT_EQ(fake.requests()[i].frequency, 0);
            ended.insert(fake.requests()[i].index);
        }
        EXPECT_EQ(ended, (std::set<std::int32_t>{0, 1, 2}));
        EXPECT_EQ(fake.badRequests(), 0);
    }
}

TEST(Program, FeedsAMapWindowFromTheReplayAndEnds) {
    PrivateBus bus;
    QTemporaryDir dir;
    const QString track = dir.filePath(QStringLiteral("short.txt"));
    QFile file(track);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("# half a second, 47 to 47.5 north\n0 47 -122 0\n0.5 47.5 -122 0\n");
    file.close();

    QProcess bridge;
    bridge.setProcessEnvironment(environmentFor(bus));
    bridge.start(kProgram,
                 {QStringLiteral("replay"), track, QStringLiteral("--rate"), QStringLiteral("20"),
                  QStringLiteral("--max-rate"), QStringLiteral("0")});
    const platform::WindowHandle window = simulatorWindowOf(bridge);
    ASSERT_NE(window, 0U);
    MapPeer map;
    map.registerWith(window); // another process answers: nothing to serve here
    ASSERT_TRUE(waitUntil([&] { return bridge.state() == QProcess::NotRunning; }, kHangLimit));
    EXPECT_EQ(bridge.exitCode(), 0) << bridge.readAllStandardError().toStdString();
    EXPECT_EQ(map.registrations(), 1);
    const auto records = map.records();
    ASSERT_GE(records.size(), 2U);
    EXPECT_NEAR(records.front().lat, 47, 0.01); // the replay's clock has run a moment
    EXPECT_EQ(records.back().lat, 47.5);
    const QString output = QString::fromUtf8(bridge.readAllStandardOutput());
    EXPECT_TRUE(output.contains(QStringLiteral("map window %1 registered").arg(map.handle())))
        << output.toStdString();
    EXPECT_TRUE(output.contains(QLatin1String("replay finished"))) << output.toStdString();
    EXPECT_FALSE(output.contains(QLatin1String("\033["))) << "no terminal codes into a pipe";
}
