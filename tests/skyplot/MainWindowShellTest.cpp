/*
 * Tests the map window's own frame: its layout against the skin, how it registers on the window
 * bus, which settings and conditions turn on popup mode and the memory timer, and how notices,
 * stay-on-top, the hot key, a second copy and closing behave. Most tests write the settings file
 * before open() and reset the window afterwards, so each open reads the settings anew. A timed
 * notice holds the calling code for its duration, so several tests measure the elapsed time
 * against scaled seconds instead of polling the panel.
 */
#include "MainWindowFixture.h"
#include "platform/Ticks.h"
#include "platform/WindowBus.h"
#include "support/SimulatorPeer.h"

#include <QCoreApplication>

using namespace vtl;
using namespace vtl::test;
using vtl::platform::findWindow;

TEST_F(MainWindowTest, ComponentsSitWhereTheSkinExpectsThem) {
    open();
    EXPECT_EQ(window->size(), QSize(600, 755));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Vantrelle Skyplot"));
    // The geometry and visibility each named child must have right after open.
    const struct {
        const char* name;
        QRect geometry;
        bool visible;
    } cases[] = {
        {"imgSurround", {0, 0, 600, 755}, true},
        {"imgClose", {80, 724, 45, 22}, true},
        {"imgTopMostOn", {475, 724, 45, 22}, false},
        {"imgTopMostOff", {475, 724, 45, 22}, true},
        {"pnlMapMenu", {56, 62, 490, 635}, true},
        {"pnlSkyplot", {56, 62, 490, 635}, false},
        {"btnVectorMap", {137, 489, 105, 50}, true},
        {"btnSkyplot", {248, 489, 105, 50}, true},
        {"imgMapMenuSplash", {0, 53, 490, 400}, true},
        {"pnlNorvaneOnly", {153, 303, 297, 63}, false},
        {"imgNorvaneOnly", {28, 16, 32, 32}, false},
        {"btnToggleTGlobe", {255, 47, 70, 35}, false},
        {"pnlReloadSkyplot", {97, 241, 297, 63}, false},
        {"pnlSkyplotBusy", {97, 241, 297, 63}, false},
    };
    for (const auto& c : cases) {
        const QWidget* widget = child(c.name);
        ASSERT_NE(widget, nullptr) << c.name;
        EXPECT_EQ(widget->geometry(), c.geometry) << c.name;
        EXPECT_EQ(widget->isVisible(), c.visible) << c.name;
    }
    EXPECT_TRUE(window->windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(window->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_EQ(child<QLabel>("lbMapMenuHdg")->height(), 55);
}

TEST_F(MainWindowTest, WindowIsFoundOnTheBusByClassAndCaption) {
    open();
    EXPECT_FALSE(window->isPopupMode());
    // Found by class and caption; the handle found is the window's own.
    EXPECT_EQ(findWindow(QStringLiteral("TfrmMain_Skyplot"), QStringLiteral("Vantrelle Skyplot")),
              window->windowHandle32());
    window.reset();
    // Once destroyed, the window is no longer on the bus.
    EXPECT_EQ(findWindow(QStringLiteral("TfrmMain_Skyplot")), 0u);
}

TEST_F(MainWindowTest, PopupModeOnlyWhileTheSimulatorRunsAndTheSettingAsksExactlyOne) {
    // PopupWnd=1 asks for popup mode, which takes effect only while a simulator is running.
    writeFile(appFile(QStringLiteral("VantrelleSkyplot.ini")), "[AppControl]\r\nPopupWnd=1\r\n");
    open(); // no simulator yet: an ordinary window
    EXPECT_FALSE(window->isPopupMode());
    window.reset();

    // The peer stands for a running simulator for as long as it exists.
    SimulatorPeer simulator;
    open();
    EXPECT_TRUE(window->isPopupMode());
    // The running-copy search looks for the normal class and so misses a popup.
    EXPECT_EQ(findWindow(QStringLiteral("TfrmMain_Skyplot"), QStringLiteral("Vantrelle Skyplot")),
              0u);
    // As a popup, the window registers under another class with the same caption.
    EXPECT_EQ(findWindow(QStringLiteral("SkyplotX"), QStringLiteral("Vantrelle Skyplot")),
              window->windowHandle32());
    window.reset();

    // Any value other than 1, here 2, keeps the ordinary window.
    writeFile(appFile(QStringLiteral("VantrelleSkyplot.ini")), "[AppControl]\r\nPopupWnd=2\r\n");
    open();
    EXPECT_FALSE(window->isPopupMode());
}

TEST_F(MainWindowTest, SettingsDriveTheMemoryTimer) {
    // No settings give an active timer at 5000 ms; memctrl=0 stops it but keeps the interval;
    // meminterval is read in seconds and accepts hex, 0x0A giving 10000 ms; an interval of 0 stops
    // the timer and sets it to 0.
    const struct {
        QByteArray ini;
        bool active;
        int interval;
    } cases[] = {
        {"", true, 5000},
        {"[MemControl]\r\nmemctrl=0\r\n", false, 5000},
        {"[MemControl]\r\nmeminterval=0x0A\r\n", true, 10000},
        {"[MemControl]\r\nmeminterval=0\r\n", false, 0},
    };
    for (const auto& c : cases) {
        writeFile(appFile(QStringLiteral("VantrelleSkyplot.ini")), c.ini);
        open();
        const auto* timer = window->findChild<QTimer*>(QStringLiteral("timMemTrim"));
        ASSERT_NE(timer, nullptr);
        EXPECT_EQ(timer->isActive(), c.active) << c.ini.toStdString();
        EXPECT_EQ(timer->interval(), c.interval) << c.ini.toStdString();
        window.reset();
    }
}

TEST_F(MainWindowTest, MissingPlanFolderIsReportedAndStartUpGoesOn) {
    QDir(xplaneFile(QStringLiteral("Output"))).removeRecursively();
    // Answers every message box with Ok and records the request, so start-up never waits on a
    // user.
    platform::ScopedMessageBoxAnswerer answerer(
        [](const platform::MessageBoxRequest&) { return platform::MessageResult::Ok; });
    open();
    ASSERT_EQ(answerer.requests().size(), 1u);
    const auto& box = answerer.requests().front();
    EXPECT_EQ(box.caption, QStringLiteral("Vantrelle Skyplot"));
    EXPECT_EQ(box.buttons, platform::MessageButtons::Ok);
    EXPECT_TRUE(box.topmost);
    EXPECT_EQ(
        box.text,
        QStringLiteral("Vantrelle Skyplot cannot find your \"FMS Plans\" folder here:\r\n\r\n") +
            xplaneFile(QStringLiteral("Output/FMS Plans")) +
            QStringLiteral("\r\n\r\nMake sure you are running Skyplot from the "
                           "[X-Plane]/Norvane folder!"));
    // After the box, start-up carries on to the map menu.
    EXPECT_TRUE(child("pnlMapMenu")->isVisible());
}

TEST_F(MainWindowTest, UntimedNoticeStaysAndTimedNoticesDoNotQueue) {
    open();
    // A duration of 0 leaves the notice up.
    window->ShowNotice(QStringLiteral("stays"), 0);
    // Lets pending events run, so any hide would already have taken effect.
    platform::Pause(50);
    EXPECT_TRUE(noticeShown());

    // A notice shown during another's wait replaces the text at once, and each
    // hides the panel when its own time is up.
    bool hiddenBeforeFirstEnded = false;
    QTimer::singleShot(scaled(300), [&] {
        window->ShowNotice(QStringLiteral("second"), 1);
        hiddenBeforeFirstEnded = !noticeShown();
    });
    QElapsedTimer clock;
    clock.start();
    // Blocks for its two seconds; the second notice is shown from inside that wait, and its own
    // one-second end hides the panel before the first ends.
    window->ShowNotice(QStringLiteral("first"), 2);
    EXPECT_GE(clock.elapsed(), scaled(2000));
    EXPECT_TRUE(hiddenBeforeFirstEnded);
    // The panel keeps the last text set, even though it is hidden.
    EXPECT_EQ(noticeText(), QStringLiteral("second"));
    EXPECT_FALSE(noticeShown());
}

TEST_F(MainWindowTest, VectorButtonsShowTheirTwoNotices) {
    open();
    for (const char* button : {"btnVectorMap", "btnToggleTGlobe"}) {
        QElapsedTimer clock;
        clock.start();
        // The click goes through the meta-object because child returns a plain widget; the two
        // notices are shown one after the other, about four seconds in all.
        const QStringList seen =
            noticesDuring([&] { QMetaObject::invokeMethod(child(button), "click"); });
        EXPECT_GE(clock.elapsed(), scaled(4000)) << button;
        EXPECT_EQ(seen, (QStringList{QStringLiteral("Only available within Norvane..."),
                                     QStringLiteral("Get Free Demo from Vantrelle...")}))
            << button;
        EXPECT_FALSE(noticeShown());
    }
}

TEST_F(MainWindowTest, StayOnTopTogglesWithExactlyOneSwitchShown) {
    open();
    // Each switch image flips the flag, swaps which image is visible and shows a notice; the
    // window stays visible through the flag change.
    window->imgTopMostOffClick();
    EXPECT_FALSE(window->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(child("imgTopMostOn")->isVisible());
    EXPECT_FALSE(child("imgTopMostOff")->isVisible());
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(noticeText(), QStringLiteral("Stay On Top Disabled..."));

    window->imgTopMostOnClick();
    EXPECT_TRUE(window->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_FALSE(child("imgTopMostOn")->isVisible());
    EXPECT_TRUE(child("imgTopMostOff")->isVisible());
    EXPECT_EQ(noticeText(), QStringLiteral("Stay On Top Enabled..."));
}

TEST_F(MainWindowTest, HotKeyHidesAndShowsAndAHiddenWindowKeepsItsBusEntry) {
    open();
    window->hkShowHidePress();
    EXPECT_FALSE(window->isVisible());
    // While hidden, the window is still registered on the bus.
    EXPECT_NE(findWindow(QStringLiteral("TfrmMain_Skyplot")), 0u);
    window->hkShowHidePress();
    EXPECT_TRUE(window->isVisible());
}

TEST_F(MainWindowTest, ASecondWindowWithTheSameBlockStepsAside) {
    open();
    // A box would hold the copy that is about to end: it shows none.
    QDir(xplaneFile(QStringLiteral("Output"))).removeRecursively();
    platform::ScopedMessageBoxAnswerer answerer(
        [](const platform::MessageBoxRequest&) { return platform::MessageResult::Ok; });
    // A second window built with its own options; its instance block is already held by the open
    // window, so it becomes a second copy.
    skyplot::TfrmMain_Skyplot::Options options;
    options.executablePath = appFile(QStringLiteral("VantrelleSkyplot"));
    options.registryFile = root.filePath(QStringLiteral("registry.json"));
    options.instanceBlockName = QStringLiteral("VtlSkyplotUnitTest");
    options.createBrowser = [](QWidget* parent) { return new FakeBrowser(parent); };
    const skyplot::TfrmMain_Skyplot second(options);
    EXPECT_TRUE(second.isSecondCopy());
    // A second copy never gets a bus handle, and the first window is still the one found.
    EXPECT_EQ(second.windowHandle32(), 0u);
    EXPECT_EQ(findWindow(QStringLiteral("TfrmMain_Skyplot")), window->windowHandle32());
    // No box is shown, even though the plan folder is missing.
    EXPECT_TRUE(answerer.requests().empty());
}

TEST_F(MainWindowTest, CloseSpotStopsRecordsAndClosesAfterItsNotice) {
    connectToSimulator();
    QElapsedTimer clock;
    clock.start();
    // Stops the record link, shows the closing notice for about two seconds and then hides the
    // window.
    window->imgCloseClick();
    EXPECT_GE(clock.elapsed(), scaled(2000));
    EXPECT_FALSE(window->connection().IsConnected());
    EXPECT_EQ(noticeText(), QStringLiteral("Shutting Down SKYPLOT..."));
    EXPECT_FALSE(window->isVisible());
}
