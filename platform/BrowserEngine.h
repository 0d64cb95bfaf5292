#pragma once

// The browser engine behind WebBrowser lives in a library of its own, loaded
// with the first page: linked into the programs, its half a million relocations
// cost every start about 60 ms, whether the map is ever shown or not. Only this
// plain interface crosses into it; signals stay on the programs' side.

#include <QString>
#include <QUrl>
#include <QVariant>
#include <functional>

class QWidget;

namespace vtl::platform {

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

// The engine's profile, page and view inside a host widget.
class BrowserEngine {
public:
    // Called from the event loop; a refused reload reports no load at all.
    struct Events {
        std::function<void()> loadStarted;
        std::function<void(int percent)> loadProgress;
        std::function<void(bool ok)> loadFinished;
        // The page asked for a reload and it was refused (reloadsAsRequests).
        std::function<void()> reloadRefused;
        // F5 or Ctrl+R on the page.
        std::function<void()> refreshKey;
    };
    using ScriptAnswer = std::function<void(const QVariant&)>;

    virtual ~BrowserEngine() = default;

    // Loads the address; the navigation passes even when it is a reload.
    virtual void load(const QUrl& address) = 0;
    // Going to another place in the page shown loads nothing.
    virtual bool isFragmentJump(const QUrl& address) const = 0;
    // Whether an address was loaded; reload() reloads it, passing as load() does.
    virtual bool hasPage() const = 0;
    virtual void reload() = 0;
    virtual void runJavaScript(const QString& text) = 0;
    virtual void runJavaScript(const QString& text, const ScriptAnswer& answer) = 0;
    virtual QString cachePath() const = 0;
};

// The library's one entry point; the engine fills `host`, which must have a layout.
using CreateBrowserEngine = BrowserEngine* (*)(QWidget* host, const BrowserIdentity& identity,
                                               BrowserEngine::Events events);
inline constexpr const char* kBrowserEngineLibrary = "libvantrelle-browser.so";
inline constexpr const char* kCreateBrowserEngine = "vtlCreateBrowserEngine";

// The profile's name; its cache folder is known before the engine starts.
inline constexpr const char* kBrowserProfileName = "Browser";

} // namespace vtl::platform
