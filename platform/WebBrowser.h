#pragma once

// The real embedded browser: a Chromium view (Qt WebEngine) dressed with the
// surface of the old browser control.

#include "platform/Browser.h"

#include <QDeadlineTimer>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>

class QTimer;
class QWebEngineProfile;
class QWebEngineView;

namespace vtl::platform {

class WebBrowserPage;

// What sets one program's browser apart from the other's.
struct BrowserIdentity {
    QString userAgent = QStringLiteral("[VtlSkyplot for X-Plane]");
    // Reloads that the page or the user asks for become refreshRequest, for the
    // program to decide; otherwise they run at once.
    bool reloadsAsRequests = true;
    // The disk cache for map tiles, in megabytes; 0 keeps no cache.
    int cacheMegabytes = kDefaultCacheMegabytes;

    static constexpr int kDefaultCacheMegabytes = 300;
};

class WebBrowser : public Browser {
    Q_OBJECT
public:
    // Draws the pages without the graphics card, before the application object
    // exists: the simulator beside us wants the card, and a map drawn in software
    // costs less processor time and memory than one drawn through a software GL.
    // No GL driver is loaded. Flags and settings the user gave are kept.
    static void useSoftwareRendering();
    // Starts no zygote for the engine's unsandboxed helper processes, before the
    // application object exists: the network service runs inside the program, so
    // the map has no such helpers, and the idle zygote held about 9 MB. The
    // renderers keep their own zygote and sandbox.
    static void useFewerProcesses();

    // The view becomes a child of parentWidget. Each program keeps its own
    // profile (stored under the user's cache folder, named after the program).
    explicit WebBrowser(QWidget* parentWidget = nullptr, BrowserIdentity identity = {});
    ~WebBrowser() override;

    QWidget* widget() override;
    void Navigate(const QString& url) override;
    void Refresh() override;
    bool Busy() const override;
    bool lastNavigationFailed() const override;
    void ExecScript(const QString& text) override;
    // Scripts without an answer are carried out in the order given, together at
    // the end of the current event: a position report's pan, marker and track
    // scripts reach the page in one message instead of one each, and scripts
    // that may wait go with later ones. Every message costs the engine's
    // processes about a millisecond of processor time, whatever it carries.
    // A script that fails does not stop the ones after it.
    void ExecScript(const QString& text, const ScriptAnswer& answer) override;
    void beginScriptsMayWait(std::chrono::milliseconds upTo) override;
    void endScriptsMayWait() override;

    // The folder the browser's disk cache lives in.
    QString cacheFolder() const override;

private:
    void ensureEngine();
    // At the end of the event that gave scripts: sends them, unless all of
    // them may still wait.
    void scriptsGiven();
    // Sends the scripts held back so far; everything that reaches the page
    // calls it first, so nothing overtakes them.
    void sendHeldScripts();
    void wireSignals();
    void addRefreshKeys();

    BrowserIdentity identity_;
    std::unique_ptr<QWebEngineProfile> profile_;
    std::unique_ptr<WebBrowserPage> page_;
    QPointer<QWidget> host_;
    QPointer<QWebEngineView> view_;
    bool busy_ = false;
    bool failed_ = false;
    QStringList heldScripts_;
    bool heldMayWait_ = true;                             // every held script may wait
    QDeadlineTimer heldUntil_;                            // when the first of them must go
    std::optional<std::chrono::milliseconds> mayWaitFor_; // inside ScriptsMayWait
    bool scriptsGivenQueued_ = false;
    QTimer* waitTimer_ = nullptr;
};

} // namespace vtl::platform
