// The shared map in two real browser engines: Chromium (the program's own
// engine) and WebKit (WebKitGTK's MiniBrowser, the engine of tablets' Safari,
// driven through Debian's WebKitWebDriver). Each loads the shared address and
// draws what the map program shows as it changes: the aircraft, a plan with
// its info windows and route, a chart, the bar, and their removal.

#include "PageFixture.h"
#include "skyplot/ShareServer.h"
#include "skyplot/SharedMap.h"
#include "support/WaitUntil.h"

#include <QDir>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace vtl::test {
namespace {

// The key given to the share server in SetUp and sent back in the address's key parameter.
const QString kKey = QStringLiteral("Vb3kq0yQ2m7c1rTn_x9AZw");

// What the test asks of a browser: open an address, read an expression's value.
class Engine {
public:
    // The one test body, followTheProgram, runs against either engine through this interface.
    virtual ~Engine() = default;
    virtual bool load(const QString& url) = 0;
    // The expression's value through JSON.stringify; undefined on a failure.
    virtual QJsonValue value(const QString& expression) = 0;
};

// Wraps a PageFixture, so the program's own engine is driven in-process.
class ChromiumEngine : public Engine {
public:
    bool load(const QString& url) override { return m_page.load(url); }
    QJsonValue value(const QString& expression) override { return m_page.evaluateJson(expression); }

private:
    PageFixture m_page;
};

// A W3C WebDriver session with WebKitWebDriver and MiniBrowser.
class WebKitEngine : public Engine {
public:
    // Listening on port 0 lets the system pick a free local port; it is closed again so the driver
    // can take that port. Only the process is launched here; start() must be called before any
    // load or value.
    WebKitEngine() {
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost, 0);
        m_port = probe.serverPort();
        probe.close();
        m_driver.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_driver.start(QStringLiteral("WebKitWebDriver"),
                       {QStringLiteral("--port=%1").arg(m_port)});
    }
    // The session is deleted first so the driver closes its browser, then the driver is stopped,
    // waiting up to five seconds for it to end.
    ~WebKitEngine() override {
        if (!m_session.isEmpty()) {
            call("DELETE", QString(), {});
        }
        m_driver.terminate();
        m_driver.waitForFinished(5000);
    }

    // The session, once the driver answers; the cause when it cannot start.
    QString start() {
        // Fails within five seconds when the driver executable cannot be launched.
        if (!m_driver.waitForStarted(5000)) {
            return QStringLiteral("WebKitWebDriver does not start: ") + m_driver.errorString();
        }
        // Only the two multiarch library folders are searched; empty when neither holds an
        // executable MiniBrowser.
        const QString browser = miniBrowser();
        if (browser.isEmpty()) {
            return QStringLiteral("no MiniBrowser in webkit2gtk-4.1");
        }
        // MiniBrowser is started in automation mode, which the WebKitGTK driver needs in order to
        // control it.
        QJsonObject options{{QStringLiteral("binary"), browser},
                            {QStringLiteral("args"), QJsonArray{QStringLiteral("--automation")}}};
        const QJsonObject capabilities{
            {QStringLiteral("capabilities"),
             QJsonObject{{QStringLiteral("alwaysMatch"),
                          QJsonObject{{QStringLiteral("webkitgtk:browserOptions"), options}}}}}};
        QJsonValue answer;
        // The driver may not be listening yet, so the new-session request is repeated until it
        // answers with an object, for up to 20 seconds.
        waitUntil(
            [&] {
                answer =
                    post(QStringLiteral("http://127.0.0.1:%1/session").arg(m_port), capabilities);
                return answer.isObject();
            },
            20s);
        // In a W3C new-session answer, sessionId sits inside the value object; when it is missing,
        // the whole answer is returned as the cause.
        m_session = answer[QStringLiteral("sessionId")].toString();
        return m_session.isEmpty()
                   ? QStringLiteral("no session: ") +
                         QString::fromUtf8(QJsonDocument(answer.toObject()).toJson())
                   : QString();
    }

    bool load(const QString& url) override {
        // A successful navigation answers with a null value; an error answers with an error object
        // and a failed request gives undefined, so only success passes isNull.
        return call("POST", QStringLiteral("/url"), {{QStringLiteral("url"), url}}).isNull();
    }
    QJsonValue value(const QString& expression) override {
        // Here the expression is not put in an array: JSON.stringify of an undefined value gives
        // undefined, which the driver sends as null and the string check turns into undefined.
        const QJsonValue text =
            call("POST", QStringLiteral("/execute/sync"),
                 {{QStringLiteral("script"),
                   QStringLiteral("return JSON.stringify(%1);").arg(expression)},
                  {QStringLiteral("args"), QJsonArray()}});
        if (!text.isString()) {
            return QJsonValue(QJsonValue::Undefined);
        }
        // The text is wrapped in brackets so that a bare number, string or boolean is a JSON
        // document that Qt's parser accepts.
        const QJsonDocument parsed = QJsonDocument::fromJson("[" + text.toString().toUtf8() + "]");
        return parsed.isArray() ? parsed.array().first() : QJsonValue(QJsonValue::Undefined);
    }

private:
    static QString miniBrowser() {
        for (const QString& folder :
             {QStringLiteral("/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1"),
              QStringLiteral("/usr/lib/aarch64-linux-gnu/webkit2gtk-4.1")}) {
            const QString file = folder + QStringLiteral("/MiniBrowser");
            if (QFileInfo(file).isExecutable()) {
                return file;
            }
        }
        return {};
    }

    // The "value" of the answer; undefined when there is none.
    QJsonValue post(const QString& url, const QJsonObject& body) {
        return send("POST", url, QJsonDocument(body).toJson());
    }
    QJsonValue call(const QByteArray& verb, const QString& path, const QJsonObject& body) {
        // The address is /session/<id> followed by the path, so DELETE with an empty path ends the
        // whole session; a DELETE carries no body.
        return send(
            verb,
            QStringLiteral("http://127.0.0.1:%1/session/%2%3").arg(m_port).arg(m_session, path),
            verb == "DELETE" ? QByteArray() : QJsonDocument(body).toJson());
    }
    QJsonValue send(const QByteArray& verb, const QString& url, const QByteArray& body) {
        QNetworkRequest request{QUrl(url)};
        request.setHeader(QNetworkRequest::ContentTypeHeader,
                          QByteArrayLiteral("application/json"));
        QNetworkReply* reply = m_network.sendCustomRequest(request, verb, body);
        // Waits up to 30 seconds; a reply that has not finished by then has no complete JSON and
        // gives undefined.
        waitUntil([&] { return reply->isFinished(); }, 30s);
        const QJsonDocument answer = QJsonDocument::fromJson(reply->readAll());
        reply->deleteLater();
        // W3C WebDriver wraps each command's result, success or error, in a value member.
        return answer.isObject() ? answer.object().value(QStringLiteral("value"))
                                 : QJsonValue(QJsonValue::Undefined);
    }

    QProcess m_driver;
    QNetworkAccessManager m_network;
    quint16 m_port = 0;
    QString m_session;
};

class SharedMapBrowserTest : public ::testing::Test {
protected:
    // The picture is saved as chart.jpg, so its format follows from the suffix. Port 0 lets the
    // server pick a free port, which address() reads back.
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        QImage picture(64, 64, QImage::Format_RGB32);
        picture.fill(Qt::darkCyan);
        ASSERT_TRUE(picture.save(chartFile()));
        skyplot::ShareSettings settings;
        settings.port = 0;
        settings.listen = QStringLiteral("127.0.0.1");
        settings.key = kKey;
        ASSERT_EQ(m_server.start(settings), std::nullopt);
    }

    QString chartFile() const { return QDir(m_dir.path()).filePath(QStringLiteral("chart.jpg")); }
    QString address() const {
        return QStringLiteral("http://127.0.0.1:%1/?key=%2").arg(m_server.port()).arg(kKey);
    }

    // Waits until the expression, read in the browser, is true.
    static bool shows(Engine& engine, const QString& expression) {
        // Only a JSON true counts: a truthy number or text does not, and a failed read gives
        // undefined and polling goes on for up to 20 seconds.
        return waitUntil([&] { return engine.value(expression) == QJsonValue(true); }, 20s);
    }

    void followTheProgram(Engine& engine) {
        m_map.setLinkNotice(QStringLiteral("Waiting for X-Plane..."));
        ASSERT_TRUE(engine.load(address()));
        ASSERT_TRUE(
            shows(engine, QStringLiteral("window.vtlMap && vtlMap.share && "
                                         "vtlMap.share.barText() === 'Waiting for X-Plane...'")));

        // Records, as they come: the marker moves with each, the map with it.
        m_map.setLinkNotice(QString());
        // Twenty records; the last is at 47.45 + 19 × 0.001 = 47.469, the latitude the check below
        // waits for, both for the marker and for the map's centre.
        for (int i = 0; i < 20; ++i) {
            m_map.setAircraft(47.45 + i * 0.001, -122.30, 90, 90);
        }
        EXPECT_TRUE(shows(engine, QStringLiteral("(function(){ var s = skyplotState(); return "
                                                 "!!s.plane && s.plane.lat === 47.469 && "
                                                 "s.plane.icon === 'img/plane90.png' && "
                                                 "Math.abs(s.center[0] - 47.469) < 0.01; })()")));
        // Clearing the notice must leave the bar with empty text.
        EXPECT_EQ(engine.value(QStringLiteral("vtlMap.share.barText()")), QJsonValue(QString()));

        // A plan: a marker with its info window per waypoint and the route.
        m_map.setPlan({{47.449F, -122.309F, QStringLiteral("KSEA")},
                       {47.024F, -120.477F, QStringLiteral("<img src=x onerror=alert(1)>")},
                       {43.564F, -116.223F, QStringLiteral("KBOI")}});
        // Three waypoints give three markers and one route of three points.
        EXPECT_TRUE(shows(engine, QStringLiteral("skyplotState().planMarkers.length === 3 && "
                                                 "skyplotState().polylines.length === 1 && "
                                                 "skyplotState().polylines[0].length === 3")));
        // Element 1 is the second waypoint, the one whose name is markup, and its window is
        // labelled from 1, as WAYPOINT [2].
        const QJsonValue second = engine.value(QStringLiteral("skyplotState().planMarkers[1]"));
        EXPECT_EQ(second[QStringLiteral("icon")].toString(), QStringLiteral("img/waypnt.png"));
        // A name in the plan shows as text, never as markup.
        EXPECT_TRUE(second[QStringLiteral("html")].toString().contains(
            QStringLiteral("&lt;img src=x onerror=alert(1)&gt;")));
        EXPECT_TRUE(
            second[QStringLiteral("html")].toString().contains(QStringLiteral("WAYPOINT [2]")));

        // A chart, laid over between its edges once its picture has loaded.
        m_map.setChart(chartFile(), -123.25, -120.9, 48.9, 46.1);
        EXPECT_TRUE(
            shows(engine, QStringLiteral("!!skyplotState().chart && chartImageLoaded === true")));
        // Of the four edges passed to setChart, only west (-123.25) and north (48.9) are checked.
        const QJsonValue bounds = engine.value(QStringLiteral("skyplotState().chart.bounds"));
        EXPECT_EQ(bounds[QStringLiteral("west")].toDouble(), -123.25);
        EXPECT_EQ(bounds[QStringLiteral("north")].toDouble(), 48.9);

        // Taken off, each of them.
        m_map.clearChart();
        // An empty plan must take away both the markers and the route.
        m_map.setPlan({});
        m_map.setLinkNotice(QStringLiteral("Google Map Disconnected..."));
        // Waits for all three removals and for the new notice together.
        EXPECT_TRUE(shows(
            engine, QStringLiteral("skyplotState().chart === null && "
                                   "skyplotState().planMarkers.length === 0 && "
                                   "skyplotState().polylines.length === 0 && "
                                   "vtlMap.share.barText() === 'Google Map Disconnected...'")));
    }

    // m_map is declared before m_server, which holds it, so it is built first and destroyed last.
    QTemporaryDir m_dir;
    skyplot::SharedMap m_map;
    skyplot::ShareServer m_server{
        m_map, {QDir(QStringLiteral(VTL_APP_DIR)).filePath(QStringLiteral("mappage")), {}}};
};

TEST_F(SharedMapBrowserTest, ChromiumFollowsTheProgram) {
    ChromiumEngine engine;
    followTheProgram(engine);
}

// A missing driver fails the test instead of skipping it, with the hint as the message.
TEST_F(SharedMapBrowserTest, WebKitFollowsTheProgram) {
    ASSERT_FALSE(QStandardPaths::findExecutable(QStringLiteral("WebKitWebDriver")).isEmpty())
        << "WebKitWebDriver is missing: run tools/install-deps.sh";
    WebKitEngine engine;
    // start() must succeed before followTheProgram, since the constructor only launches the
    // driver; its text is the cause of any failure.
    const QString problem = engine.start();
    ASSERT_TRUE(problem.isEmpty()) << problem.toStdString();
    followTheProgram(engine);
}

} // namespace
} // namespace vtl::test
