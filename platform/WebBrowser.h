#pragma once

// The real embedded browser: a Chromium view (Qt WebEngine) dressed with the
// surface of the old browser control.

#include "platform/Browser.h"
#include "platform/BrowserEngine.h"

#include <QDeadlineTimer>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>
#include <vector>

class QTimer;

namespace vtl::platform {

class WebBrowser : public Browser {
    Q_OBJECT
public:
    // Draws the pages without the graphics card, before the application object
    // exists: the simulator beside us wants the card, and a map drawn in software
    // costs less processor time and memory than one drawn through a software GL.
    // No GL driver is loaded. Flags and settings the user gave are kept.
    static void useSoftwareRendering();
    // Draws the pages through the graphics card, before the application object
    // exists: the engine's library is then loaded at once, not with the first
    // page, from the program's own folder.
    static void useGraphicsCard();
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
    // A question asked while scripts may wait is held with them, in its place
    // among them, and answered when they go: the map program's question every
    // second costs the page no message of its own and sends nothing early.
    void Ask(const QString& question, const ScriptAnswer& answer) override;
    // Scopes nest: the innermost one's wait holds for the scripts given in it.
    void beginScriptsMayWait(std::chrono::milliseconds upTo) override;
    void endScriptsMayWait() override;

    // The folder the browser's disk cache lives in.
    QString cacheFolder() const override;

private:
    // Loads the engine's library and starts it with the first page; false, with
    // the cause logged, when it cannot.
    bool ensureEngine();
    // Keeps a script to go with the others, and when it must go at the latest.
    void hold(const QString& text);
    // At the end of the event that gave scripts: sends them, unless all of
    // them may still wait.
    void scriptsGiven();
    // Sends the scripts held back so far; everything that reaches the page
    // calls it first, so nothing overtakes them.
    void sendHeldScripts();
    BrowserEngine::Events engineEvents();

    BrowserIdentity identity_;
    QPointer<QWidget> host_;
    std::unique_ptr<BrowserEngine> engine_;
    bool busy_ = false;
    bool failed_ = false;
    struct HeldQuestion {
        qsizetype index = 0; // among heldScripts_
        ScriptAnswer answer;
    };
    QStringList heldScripts_;
    std::vector<HeldQuestion> heldQuestions_;
    bool heldMayWait_ = true;                           // every held script may wait
    QDeadlineTimer heldUntil_;                          // when the first of them must go
    std::vector<std::chrono::milliseconds> mayWaitFor_; // open ScriptsMayWait scopes
    bool scriptsGivenQueued_ = false;
    QTimer* waitTimer_ = nullptr;
};

} // namespace vtl::platform
