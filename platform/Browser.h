#pragma once

// The embedded browser as the programs see it. WebBrowser is the real one; the
// unit tests use a recording fake.

#include <QObject>
#include <QString>
#include <QVariant>
#include <chrono>
#include <functional>

class QWidget;

namespace vtl::platform {

class Browser : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    virtual QWidget* widget() = 0;
    virtual void Navigate(const QString& url) = 0;
    virtual void Refresh() = 0;
    // True from the start of a load to its end.
    virtual bool Busy() const = 0;
    // Runs the text in the page's global scope, in order; the result is dropped,
    // failures are dropped, and without a page it does nothing.
    virtual void ExecScript(const QString& text) = 0;
    // Takes the value of a script's last expression as the page gave it (a
    // drawing call answers whether it drew); an invalid value when the script
    // failed or there was no page.
    using ScriptAnswer = std::function<void(const QVariant&)>;
    // Runs the text as ExecScript does, in the same order, and hands its value to
    // answer once: later from the event loop, or at once when there is no page.
    virtual void ExecScript(const QString& text, const ScriptAnswer& answer) = 0;
    // Reads something from the page without drawing anything, such as whether
    // a picture has loaded; answered as above.
    virtual void Ask(const QString& question, const ScriptAnswer& answer) {
        ExecScript(question, answer);
    }
    // Scripts given from here until endScriptsMayWait change nothing the user
    // can see yet: the browser may hold them back for up to `upTo`, to reach the
    // page with later ones. Any other script sends them at once, before itself.
    // Use ScriptsMayWait rather than the pair.
    virtual void beginScriptsMayWait(std::chrono::milliseconds upTo) { static_cast<void>(upTo); }
    virtual void endScriptsMayWait() {}
    // True when the last navigation could not load its page (a bad address, a
    // missing file, an unreachable host); false while it loads and once it loaded.
    virtual bool lastNavigationFailed() const { return false; }
    // The browser's disk cache folder; empty when it keeps none.
    virtual QString cacheFolder() const { return {}; }

signals:
    void downloadBegin();
    void downloadComplete();
    void progressChange(int progress, int progressMax);
    // Raised instead of reloading when the page or the user asks for a reload.
    void refreshRequest();
};

// The scripts given while it lives may wait (see Browser::beginScriptsMayWait).
class ScriptsMayWait {
public:
    ScriptsMayWait(Browser& browser, std::chrono::milliseconds upTo) : m_browser(browser) {
        m_browser.beginScriptsMayWait(upTo);
    }
    ~ScriptsMayWait() { m_browser.endScriptsMayWait(); }
    ScriptsMayWait(const ScriptsMayWait&) = delete;
    ScriptsMayWait& operator=(const ScriptsMayWait&) = delete;

private:
    Browser& m_browser;
};

} // namespace vtl::platform
