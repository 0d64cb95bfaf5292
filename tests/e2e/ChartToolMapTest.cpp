// The chart tool's map test end to end: its real browser opens the recording
// page as the chart tool's page, and Load, the zoom buttons and the keypad reach
// it as script calls.

#include "PageFixture.h"
#include "chartmanager/MainWindow.h"
#include "chartmanager/Pages.h"
#include "platform/MessageBox.h"
#include "platform/WebBrowser.h"
#include "shared/FileUrl.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QKeyEvent>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace vtl::test {
namespace {

const QString kDemoChart = QStringLiteral(VTL_APP_DIR "/charts_skyplot/Puget Sound/Seattle TAC");

class ChartToolMap : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_root.isValid());
        const QDir root(m_root.path());
        ASSERT_TRUE(root.mkpath(QStringLiteral("Puget Sound")));
        for (const char* extension : {".jpg", ".dat"}) {
            ASSERT_TRUE(QFile::copy(kDemoChart + QLatin1String(extension),
                                    root.filePath(QStringLiteral("Puget Sound/Seattle TAC")) +
                                        QLatin1String(extension)));
        }
        QFile ini(root.filePath(QStringLiteral("mappage.ini")));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write("[MapPage]\r\nurl=" + bundledPageUrl(QStringLiteral("recording.html")).toUtf8() +
                  "\r\n");
        ini.close();

        chartmanager::TfrmMain_ChartManager::Options options;
        options.appFolder = m_root.path();
        options.registryFile = root.filePath(QStringLiteral("registry.json"));
        options.createBrowser = [this](QWidget* parent) {
            m_browser = new platform::WebBrowser(
                parent, {QStringLiteral("[VantrelleChartManager]"), false});
            return m_browser;
        };
        m_window = std::make_unique<chartmanager::TfrmMain_ChartManager>(options);
        m_window->show();
        auto* combo = child<QComboBox>("cbCalibCharts");
        combo->setCurrentIndex(combo->findText(QStringLiteral("Puget Sound")));
        m_window->cbCalibChartsSelect();
    }

    template <typename T = QWidget> T* child(const char* name) const {
        return m_window->findChild<T*>(QString::fromLatin1(name));
    }
    void chooseChart() const {
        child<chartmanager::ChartFileList>("lstJPGFiles")->setCurrentRow(0);
    }
    bool testsEnabled() const { return child("btnTest")->isEnabled(); }
    QStringList takeCalls() const {
        QStringList calls;
        bool done = false;
        m_browser->ExecScript(QStringLiteral("JSON.stringify(window.takeRecordedCalls())"),
                              [&](const QVariant& value) {
                                  for (const auto& call :
                                       QJsonDocument::fromJson(value.toString().toUtf8()).array()) {
                                      calls.append(call.toString());
                                  }
                                  done = true;
                              });
        waitUntil([&] { return done; }, kScriptTimeout);
        return calls;
    }
    void pressKeypadPlus() const {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Plus, Qt::KeypadModifier);
        QCoreApplication::sendEvent(child("lstJPGFiles"), &press);
    }

    QTemporaryDir m_root;
    platform::WebBrowser* m_browser = nullptr;
    std::unique_ptr<chartmanager::TfrmMain_ChartManager> m_window;
    // No box is expected: each would be a failure.
    platform::ScopedMessageBoxAnswerer m_boxes{[](const platform::MessageBoxRequest& request) {
        ADD_FAILURE() << "unexpected message box: " << request.text.toStdString();
        return platform::MessageResult::Ok;
    }};
};

TEST_F(ChartToolMap, OpenLoadAndZoomReachThePage) {
    chooseChart();
    m_window->btnOpenSkyplotClick();
    EXPECT_TRUE(child("pnlSkyplot")->isVisible());
    EXPECT_EQ(child<QPushButton>("btnOpenSkyplot")->text(), QStringLiteral("Refresh Google Map"));
    EXPECT_EQ(child<QSpinBox>("seZoom")->value(), 2);
    ASSERT_TRUE(waitUntil([this] { return testsEnabled(); }, kLoadTimeout));
    EXPECT_TRUE(takeCalls().isEmpty());

    const QString overlay =
        QStringLiteral("overlayChart(\"") +
        FileToUrl(m_root.filePath(QStringLiteral("Puget Sound/Seattle TAC.jpg"))) +
        QStringLiteral("\",-122.8,-121.9,48,47.2)");
    m_window->btnTestClick();
    QStringList calls = takeCalls();
    ASSERT_EQ(calls.size(), 4) << calls.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(calls[0], QStringLiteral("map.setZoom(11)")); // a terminal area chart
    EXPECT_EQ(calls[1], QStringLiteral("clearChart()"));
    EXPECT_TRUE(calls[2].startsWith(QStringLiteral("map.panTo(47.5"))) << calls[2].toStdString();
    EXPECT_EQ(calls[3], overlay);

    child<QCheckBox>("cbNoCenterSkyplot")->setChecked(true);
    child<QCheckBox>("cbNoZoomSkyplot")->setChecked(true);
    m_window->btnTestClick();
    EXPECT_EQ(takeCalls(), QStringList({QStringLiteral("clearChart()"), overlay}));

    child<QSpinBox>("seZoom")->setValue(20);
    m_window->btnZoomInSkyplotClick();
    pressKeypadPlus();
    m_window->btnClearClick();
    EXPECT_EQ(takeCalls(),
              QStringList({QStringLiteral("map.setZoom(20)"), QStringLiteral("map.setZoom(20)"),
                           QStringLiteral("clearChart()")}));

    // Choosing the chart again hides the map: the keypad leaves it alone.
    chooseChart();
    child<chartmanager::ChartFileList>("lstJPGFiles")->setCurrentRow(-1);
    chooseChart();
    EXPECT_FALSE(child("pnlSkyplot")->isVisible());
    pressKeypadPlus();
    EXPECT_TRUE(takeCalls().isEmpty());
}

TEST_F(ChartToolMap, ChoosingAChartWhileThePageLoadsLeavesTheTestsDisabled) {
    m_window->btnOpenSkyplotClick();
    ASSERT_TRUE(m_browser->Busy());
    chooseChart();
    EXPECT_FALSE(child("pnlSkyplot")->isVisible());
    ASSERT_TRUE(waitUntil([this] { return !m_browser->Busy(); }, kLoadTimeout));
    EXPECT_FALSE(testsEnabled());
}

} // namespace
} // namespace vtl::test
