#pragma once

// A map window installed in a temporary X-Plane folder, with a recording browser
// and a window bus of its own.

#include "platform/MessageBox.h"
#include "skyplot/AircraftMarker.h"
#include "skyplot/FlightPlanDrawing.h"
#include "skyplot/MainWindow.h"
#include "skyplot/MapToolBar.h"
#include "skyplot/ShellFileList.h"
#include "skyplot/SimulatorConnection.h"
#include "skyplot/globals.h"
#include "support/FakeBrowser.h"
#include "support/SimulatorPeer.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>

namespace vtl::test {

// A three-waypoint plan, Seattle to Boise, as the older layout writes it.
inline const QByteArray kSeattleToBoise = "I\r\n3 version\r\n1\r\n2\r\n"
                                          "1 KSEA 0.000000 47.449 -122.309\r\n"
                                          "3 ELN 0.000000 47.023956 -120.477417\r\n"
                                          "1 KBOI 0.000000 43.564362 -116.222748\r\n"
                                          "0 ---- 0 0.000000 0.000000\r\n";

// The window's waits run at this fraction of their designed length; the
// assertions on durations scale with them.
inline constexpr double kTimeScale = 0.02;
inline int scaled(int milliseconds) {
    return static_cast<int>(milliseconds * kTimeScale);
}

class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        qputenv("XDG_RUNTIME_DIR", runtime.path().toUtf8());
        QDir().mkpath(root.filePath(QStringLiteral("X-Plane/Norvane")));
        QDir().mkpath(root.filePath(QStringLiteral("X-Plane/Output/FMS Plans")));
        using namespace skyplot;
    }

    QString appFile(const QString& name) const {
        return root.filePath(QStringLiteral("X-Plane/Norvane/") + name);
    }
    QString xplaneFile(const QString& name) const {
        return root.filePath(QStringLiteral("X-Plane/") + name);
    }
    static void writeFile(const QString& path, const QByteArray& text = {}) {
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }

    skyplot::TfrmMain_Skyplot& open() {
        skyplot::TfrmMain_Skyplot::Options options;
        options.executablePath = appFile(QStringLiteral("VantrelleSkyplot"));
        options.registryFile = root.filePath(QStringLiteral("registry.json"));
        options.instanceBlockName = QStringLiteral("VtlSkyplotUnitTest");
        options.timeScale = kTimeScale;
        options.trackFile = trackFile;
        options.createBrowser = [this](QWidget* parent) {
            browser = new FakeBrowser(parent);
            return browser;
        };
        window = std::make_unique<skyplot::TfrmMain_Skyplot>(options);
        window->show();
        return *window;
    }

    // The window opened and connected to a simulator on the bus, the marker
    // file standing in for the plug-in's files.
    void connectToSimulator() {
        simulator = std::make_unique<SimulatorPeer>();
        writeFile(appFile(QStringLiteral("SimConnect.CFG")));
        if (!window) {
            open();
        }
        window->btnSkyplotClick();
        ASSERT_TRUE(window->connection().IsConnected());
    }

    // What the browser was sent, without the flown track's own scripts, which
    // come and go with the track's simplification.
    QStringList mapScripts() const {
        QStringList kept;
        for (const QString& script : browser->scripts) {
            if (!isTrackScript(script)) {
                kept.append(script);
            }
        }
        return kept;
    }
    static bool isTrackScript(const QString& script) {
        for (const char* call : {"drawTrack(", "extendTrack(", "moveTrackEnd(", "clearTrack("}) {
            if (script.startsWith(QLatin1String(call))) {
                return true;
            }
        }
        return false;
    }

    // A press, a move of `distance` pixels and a release on the map's view.
    void dragMap(int distance) {
        QWidget* view = browser->widget();
        const QPoint from(100, 100);
        const QPoint to = from + QPoint(distance, 0);
        QTest::mousePress(view, Qt::LeftButton, {}, from);
        QMouseEvent move(QEvent::MouseMove, QPointF(to), view->mapToGlobal(QPointF(to)),
                         Qt::NoButton, Qt::LeftButton, {});
        QCoreApplication::sendEvent(view, &move);
        QTest::mouseRelease(view, Qt::LeftButton, {}, to);
    }

    template <typename T = QWidget> T* child(const char* name) const {
        return window->findChild<T*>(QString::fromLatin1(name));
    }
    // Chooses the named file in a panel's file list, read afresh from its folder.
    void selectFile(const char* list, const QString& name) {
        auto* files = child<skyplot::ShellFileList>(list);
        files->refresh();
        const auto items = files->findItems(name, Qt::MatchExactly);
        ASSERT_EQ(items.size(), 1) << name.toStdString();
        files->setCurrentItem(items.front());
    }
    QString noticeText() const { return child<QLabel>("lbNorvaneOnly")->text(); }
    bool noticeShown() const { return child("pnlNorvaneOnly")->isVisible(); }

    // Every distinct notice text shown while the action runs, in order.
    QStringList noticesDuring(const std::function<void()>& action) {
        QStringList seen;
        QTimer sampler;
        QObject::connect(&sampler, &QTimer::timeout, [&] {
            if (noticeShown() && (seen.isEmpty() || seen.back() != noticeText())) {
                seen.append(noticeText());
            }
        });
        sampler.start(scaled(50));
        action();
        return seen;
    }

    // A record as the plug-in sends it.
    static QByteArray record(double lat, double lon, double heading) {
        TAircraftData data;
        data.setLatitude(lat);
        data.setLongitude(lon);
        data.setHeading(heading);
        return data.toBytes();
    }

    QTemporaryDir runtime;
    QTemporaryDir root;
    // Where the window keeps the flown track; empty keeps it in memory only.
    QString trackFile;
    FakeBrowser* browser = nullptr;
    // Goes after the window: the window must not wait on a simulator gone first.
    std::unique_ptr<SimulatorPeer> simulator;
    std::unique_ptr<skyplot::TfrmMain_Skyplot> window;
};

} // namespace vtl::test
