// Sharing from the map window: what the window shows reaches a browser on the
// network as the share server's messages, and the share panel's switch.

#include "MainWindowFixture.h"
#include "platform/ProfileFile.h"
#include "skyplot/MapSharing.h"
#include "skyplot/ShellFileList.h"
#include "support/SeattleChart.h"
#include "support/WaitUntil.h"

#include <QCheckBox>
#include <QComboBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPushButton>
#include <QTcpServer>
#include <QWebSocket>

using namespace vtl;
using namespace vtl::test;
using namespace vtl::skyplot;

namespace {

using namespace std::chrono_literals;

// Asks the system for a free local port by listening on port 0; the probe closes when it goes out
// of scope, so the window's share server can take that port.
quint16 freePort() {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

// Fixture that talks to the window's share server as a browser would: a web socket on the live
// address collects every message, and plain requests fetch files, both carrying the key read from
// the settings file.
class ShareTest : public MainWindowTest {
protected:
    QString settings() const { return appFile(QStringLiteral("VantrelleSkyplot.ini")); }
    // Empty while the settings hold no key.
    QString key() const {
        return platform::readProfileString(settings(), QStringLiteral("Share"),
                                           QStringLiteral("key"), QString());
    }

    // The newest message of a type a browser on the live address was sent.
    QJsonObject latest(const QString& type) const {
        // Searches newest first and returns an empty object when no message of that type has
        // arrived, so contains checks stay false until one does.
        for (auto it = m_messages.rbegin(); it != m_messages.rend(); ++it) {
            if ((*it)[QStringLiteral("type")].toString() == type) {
                return *it;
            }
        }
        return {};
    }
    void openLive() {
        // Connected before the socket opens, so no early message is missed; each text message is
        // kept as a JSON object.
        QObject::connect(&m_live, &QWebSocket::textMessageReceived, [this](const QString& text) {
            m_messages.push_back(QJsonDocument::fromJson(text.toUtf8()).object());
        });
        m_live.open(QUrl(QStringLiteral("ws://127.0.0.1:%1/live?key=%2").arg(m_port).arg(key())));
    }
    QByteArray fetch(const QString& path) {
        QNetworkAccessManager network;
        QNetworkReply* reply = network.get(QNetworkRequest(
            QUrl(QStringLiteral("http://127.0.0.1:%1/%2?key=%3").arg(m_port).arg(path, key()))));
        // Waits up to five seconds for the reply; the body is read whether or not it arrived.
        waitUntil([&] { return reply->isFinished(); }, 5s);
        const QByteArray body = reply->readAll();
        reply->deleteLater();
        return body;
    }

    // Each test gets its own port, which is written into the settings before the window starts.
    quint16 m_port = freePort();
    std::vector<QJsonObject> m_messages;
    QWebSocket m_live;
};

} // namespace

TEST_F(ShareTest, ABrowserSeesTheAircraftPlanChartAndBarAsTheWindowShowsThem) {
    writeFile(
        settings(),
        QStringLiteral("[Share]\nenabled=1\nlisten=127.0.0.1\nport=%1\n").arg(m_port).toUtf8());
    writeFile(xplaneFile(QStringLiteral("Output/FMS Plans/KSEA-KBOI.fms")), kSeattleToBoise);
    writeFile(appFile(QStringLiteral("charts_skyplot/US West/Seattle SEC.jpg")), "jpeg bytes");
    writeFile(appFile(QStringLiteral("charts_skyplot/US West/Seattle SEC.dat")),
              kSeattleCalibration);
    connectToSimulator();

    // Shared from the start, with a key made and kept in the settings.
    EXPECT_TRUE(child<QCheckBox>("cbShare")->isChecked());
    // The key is made at start-up and written to the settings, 22 characters long.
    ASSERT_EQ(key().size(), 22);
    EXPECT_EQ(child<QLabel>("lbShareAddress")->text(),
              QStringLiteral("http://127.0.0.1:%1/?key=%2").arg(m_port).arg(key()));
    openLive();
    // Waits for at least four messages, so the live connection has had its first ones before the
    // window changes anything.
    ASSERT_TRUE(waitUntil([&] { return m_messages.size() >= 4; }, 5s));

    window->WMCopyData(1, record(47.5, -122.25, 93));
    ASSERT_TRUE(waitUntil([&] { return latest("aircraft").contains("lat"); }, 5s));
    // The shared position equals the window's own exactly, with no rounding.
    EXPECT_EQ(latest("aircraft")["lat"].toDouble(), window->aircraft().AircraftLat());
    EXPECT_EQ(latest("aircraft")["lon"].toDouble(), window->aircraft().AircraftLon());
    EXPECT_EQ(latest("aircraft")["picture"].toString(), QStringLiteral("plane90.png"));

    window->btnPlanBoxSkyplotClick();
    selectFile("shlstFlightPlanSkyplot", QStringLiteral("KSEA-KBOI.fms"));
    window->btnFPLoadSkyplotClick();
    // The plan message lists three waypoints, each carrying the ident, heading text, icon and
    // formatted latitude that the map markers show.
    ASSERT_TRUE(waitUntil([&] { return latest("plan")["waypoints"].toArray().size() == 3; }, 5s));
    const QJsonArray waypoints = latest("plan")["waypoints"].toArray();
    EXPECT_EQ(waypoints[0].toObject()["ident"].toString(), QStringLiteral("KSEA"));
    EXPECT_EQ(waypoints[0].toObject()["heading"].toString(), QStringLiteral("DEPARTURE AIRPORT"));
    EXPECT_EQ(waypoints[1].toObject()["icon"].toString(), QStringLiteral("waypnt.png"));
    EXPECT_EQ(waypoints[2].toObject()["latText"].toString(), QStringLiteral("N43.564362"));
    window->btnFPClearSkyplotClick();
    ASSERT_TRUE(waitUntil([&] { return latest("plan")["waypoints"].toArray().isEmpty(); }, 5s));

    window->btnChartClick();
    window->cbCalibChartsSelect(QStringLiteral("US West"));
    selectFile("shlstCalibCharts", QStringLiteral("Seattle SEC.jpg"));
    window->btnLoadChartClick();
    ASSERT_TRUE(waitUntil([&] { return latest("chart").contains("url"); }, 5s));
    const QJsonObject chart = latest("chart");
    // The bounds come from the calibration file written above.
    EXPECT_EQ(chart["west"].toDouble(), -123.25);
    EXPECT_EQ(chart["north"].toDouble(), 48.9);
    EXPECT_EQ(fetch(chart["url"].toString()), "jpeg bytes");
    window->btnClearChartClick();
    ASSERT_TRUE(waitUntil([&] { return !latest("chart").contains("url"); }, 5s));
    // Once the chart is cleared, its old address serves nothing.
    EXPECT_TRUE(fetch(chart["url"].toString()).isEmpty());

    window->btnConnectSkyplotClick(); // the switch off: the bar says so
    ASSERT_TRUE(waitUntil([&] { return !latest("link")["notice"].toString().isEmpty(); }, 5s));
    EXPECT_EQ(latest("link")["notice"].toString(), QStringLiteral("Google Map Disconnected..."));
}

TEST_F(ShareTest, TheSwitchSharesAndSaysWhenThePortIsTaken) {
    QTcpServer taken;
    ASSERT_TRUE(taken.listen(QHostAddress::LocalHost, 0));
    writeFile(
        settings(),
        QStringLiteral("[Share]\nlisten=127.0.0.1\nport=%1\n").arg(taken.serverPort()).toUtf8());
    // There is no enabled entry, so the window opens with sharing off.
    open();
    auto* box = child<QCheckBox>("cbShare");
    EXPECT_FALSE(box->isChecked());
    EXPECT_FALSE(window->sharing().server().isRunning());

    // The port is taken, so switching on fails: the box stays unchecked, the status names the port
    // and no address is shown.
    box->click();
    EXPECT_FALSE(box->isChecked());
    EXPECT_TRUE(child<QLabel>("lbShareStatus")
                    ->text()
                    .contains(QStringLiteral("port %1 cannot be used").arg(taken.serverPort())));
    EXPECT_TRUE(child<QLabel>("lbShareAddress")->text().isEmpty());

    taken.close();
    // With the port free, the switch works, the server runs and enabled=1 is saved.
    box->click();
    EXPECT_TRUE(box->isChecked());
    EXPECT_TRUE(window->sharing().server().isRunning());
    EXPECT_EQ(platform::readProfileString(settings(), QStringLiteral("Share"),
                                          QStringLiteral("enabled"), QString()),
              QStringLiteral("1"));
    const QString firstKey = key();
    EXPECT_TRUE(child<QLabel>("lbShareAddress")->text().endsWith(firstKey));

    // A new key: the address changes with it.
    child<QPushButton>("btnShareNewKey")->click();
    EXPECT_NE(key(), firstKey);
    EXPECT_TRUE(child<QLabel>("lbShareAddress")->text().endsWith(key()));

    // Switching off stops the server and saves enabled=0.
    box->click();
    EXPECT_FALSE(window->sharing().server().isRunning());
    EXPECT_EQ(platform::readProfileString(settings(), QStringLiteral("Share"),
                                          QStringLiteral("enabled"), QString()),
              QStringLiteral("0"));
}
