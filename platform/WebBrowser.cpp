#include "platform/WebBrowser.h"

#include "platform/MessageLog.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QKeySequence>
#include <QLoggingCategory>
#include <QShortcut>
#include <QStandardPaths>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineView>
#include <algorithm>
#include <climits>
#include <utility>

namespace vtl::platform {

namespace {

const QString kProfileName = QStringLiteral("Browser");

// One script that runs each of `texts` in turn as a script of its own: the
// global eval keeps every one apart, so one that does not parse or that throws
// stops none of the others, and a `var` it declares stays global.
QString joinedScript(const QStringList& texts) {
    if (texts.size() == 1) {
        return texts.front();
    }
    return QString::fromUtf8(
               QJsonDocument(QJsonArray::fromStringList(texts)).toJson(QJsonDocument::Compact)) +
           QStringLiteral(".forEach(function (text) { try { (0, eval)(text); } catch (e) {} })");
}

} // namespace

// The page keeps script dialogs, console output and new windows to itself, and
// turns reloads the page asks for into a request to the program.
class WebBrowserPage : public QWebEnginePage {
public:
    WebBrowserPage(QWebEngineProfile* profile, bool refuseReloads,
                   std::function<void()> reloadRefused)
        : QWebEnginePage(profile), refuseReloads_(refuseReloads),
          reloadRefused_(std::move(reloadRefused)) {}

    // The next main-frame navigation is ours and passes even when it is a reload.
    void allowNextNavigation() { ownNavigation_ = true; }

    // The engine still reports the start and the end of a refused navigation;
    // this is true from the refusal until that end.
    bool refusedNavigationPending() const { return refusedPending_; }
    void refusedNavigationEnded() { refusedPending_ = false; }

    // Going to another place in the page shown (the fragment) loads nothing.
    bool isFragmentJump(const QUrl& target) const {
        return target.hasFragment() && sameDocument(target, url());
    }

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override {
        if (!isMainFrame) {
            return true;
        }
        const bool own = std::exchange(ownNavigation_, false);
        refusedPending_ = refuseReloads_ && !own && isReload(url, type);
        if (refusedPending_) {
            reloadRefused_();
        }
        return !refusedPending_;
    }

    QWebEnginePage* createWindow(WebWindowType) override { return nullptr; }
    void javaScriptAlert(const QUrl&, const QString&) override {}
    bool javaScriptConfirm(const QUrl&, const QString&) override { return false; }
    bool javaScriptPrompt(const QUrl&, const QString&, const QString&, QString*) override {
        return false;
    }
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString&, int,
                                  const QString&) override {}

private:
    // location.reload() and history.go(0) reach us as a client redirect or a
    // history step to the page itself rather than as a reload.
    bool isReload(const QUrl& target, NavigationType type) const {
        switch (type) {
        case NavigationTypeReload:
            return true;
        case NavigationTypeRedirect:
        case NavigationTypeBackForward:
            return sameDocument(target, url());
        default:
            return false;
        }
    }

    static bool sameDocument(const QUrl& a, const QUrl& b) {
        return a.adjusted(QUrl::RemoveFragment) == b.adjusted(QUrl::RemoveFragment);
    }

    bool refuseReloads_;
    std::function<void()> reloadRefused_;
    bool ownNavigation_ = false;
    bool refusedPending_ = false;
};

namespace {

// Adds the switch to the engine's command line unless the user gave it already.
void addEngineSwitch(const QByteArray& name) {
    QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    if (!flags.contains(name)) {
        flags += flags.isEmpty() ? name : " " + name;
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags);
    }
}

} // namespace

void WebBrowser::useSoftwareRendering() {
    if (qEnvironmentVariableIsEmpty("QT_QUICK_BACKEND")) {
        qputenv("QT_QUICK_BACKEND", "software");
    }
    // Nothing is drawn through GL then, so the X connection loads no GL driver:
    // Mesa's software one brings LLVM, about 31 MB of the program's memory.
    if (!qEnvironmentVariableIsSet("QT_XCB_GL_INTEGRATION")) {
        qputenv("QT_XCB_GL_INTEGRATION", "none");
        // The engine still asks for a GL context at start and says it has none;
        // drawn in software, that is as it should be.
        dropMessage(QStringLiteral("QXcbIntegration: Cannot create platform OpenGL context, "
                                   "neither GLX nor EGL are enabled"));
        dropMessage(QStringLiteral("No suitable graphics backend found"));
    }
    addEngineSwitch("--disable-gpu");
}

void WebBrowser::useFewerProcesses() {
    addEngineSwitch("--no-unsandboxed-zygote");
}

WebBrowser::WebBrowser(QWidget* parentWidget, BrowserIdentity identity)
    : identity_(std::move(identity)), host_(new QWidget(parentWidget)),
      waitTimer_(new QTimer(this)) {
    waitTimer_->setSingleShot(true);
    connect(waitTimer_, &QTimer::timeout, this, &WebBrowser::sendHeldScripts);
    // The engine starts with the first page: a program that never shows its map
    // stays small and starts fast.
    host_->setContextMenuPolicy(Qt::NoContextMenu);
    auto* layout = new QVBoxLayout(host_);
    layout->setContentsMargins(0, 0, 0, 0);
}

WebBrowser::~WebBrowser() {
    // The view may already be gone with its parent window; otherwise it goes
    // first, then the page, then the profile the page belongs to.
    delete view_.data();
    page_.reset();
    profile_.reset();
}

void WebBrowser::ensureEngine() {
    if (page_) {
        return;
    }
    // The engine's start-up information (its version, GL and sandbox state) reads
    // like an error at every start; its warnings still come through, and a user's
    // QT_LOGGING_RULES still wins.
    QLoggingCategory::setFilterRules(QStringLiteral("qt.webenginecontext.info=false"));
    profile_ = std::make_unique<QWebEngineProfile>(kProfileName);
    profile_->setHttpUserAgent(identity_.userAgent);
    // Revisited areas draw their tiles from disk, as the tile servers' caching
    // rules allow; the cache lies in the profile's own folder and is bounded.
    if (identity_.cacheMegabytes > 0) {
        profile_->setHttpCacheType(QWebEngineProfile::DiskHttpCache);
        profile_->setHttpCacheMaximumSize(static_cast<int>(
            std::min<qint64>(qint64{identity_.cacheMegabytes} * 1048576, INT_MAX)));
    } else {
        profile_->setHttpCacheType(QWebEngineProfile::NoCache);
    }

    // Emitted later so that whoever answers with Refresh() or Navigate() does not
    // start a navigation from inside the engine's navigation check.
    page_ = std::make_unique<WebBrowserPage>(profile_.get(), identity_.reloadsAsRequests, [this] {
        QMetaObject::invokeMethod(this, &Browser::refreshRequest, Qt::QueuedConnection);
    });
    QWebEngineSettings* settings = page_->settings();
    // The file:// page loads remote tiles and local chart pictures.
    settings->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, true);
    settings->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, true);
    settings->setAttribute(QWebEngineSettings::ShowScrollBars, false);
    settings->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
    settings->setAttribute(QWebEngineSettings::ErrorPageEnabled, false);

    view_ = new QWebEngineView(host_);
    view_->setPage(page_.get());
    view_->setContextMenuPolicy(Qt::NoContextMenu);
    host_->layout()->addWidget(view_);
    host_->setFocusProxy(view_);
    wireSignals();
    addRefreshKeys();
}

QWidget* WebBrowser::widget() {
    return host_.data();
}

void WebBrowser::Navigate(const QString& url) {
    // Addresses arrive already percent-encoded: tolerant parsing keeps "%20" and
    // "%23" as they are instead of encoding the "%" again.
    const QUrl address(url, QUrl::TolerantMode);
    if (!address.isValid() || address.isEmpty() || address.isRelative()) {
        failed_ = true;
        return;
    }
    failed_ = false;
    sendHeldScripts();
    ensureEngine();
    // Busy at once, as callers that wait for the load expect, not only once the
    // engine reports the start. A jump within the page loads nothing and may
    // not pass the navigation check, so it must not leave a pass behind.
    if (!page_->isFragmentJump(address)) {
        page_->allowNextNavigation();
        busy_ = true;
    }
    page_->load(address);
}

void WebBrowser::Refresh() {
    if (!page_ || page_->url().isEmpty()) {
        return;
    }
    sendHeldScripts();
    page_->allowNextNavigation();
    busy_ = true;
    failed_ = false;
    page_->triggerAction(QWebEnginePage::Reload);
}

bool WebBrowser::Busy() const {
    return busy_;
}

bool WebBrowser::lastNavigationFailed() const {
    return failed_;
}

void WebBrowser::ExecScript(const QString& text) {
    if (!page_) {
        return;
    }
    if (!mayWaitFor_) {
        heldMayWait_ = false;
    } else if (heldScripts_.isEmpty() || QDeadlineTimer(*mayWaitFor_) < heldUntil_) {
        heldUntil_ = QDeadlineTimer(*mayWaitFor_);
    }
    heldScripts_.append(text);
    if (!scriptsGivenQueued_) {
        scriptsGivenQueued_ = true;
        QMetaObject::invokeMethod(this, &WebBrowser::scriptsGiven, Qt::QueuedConnection);
    }
}

void WebBrowser::ExecScript(const QString& text, const ScriptAnswer& answer) {
    if (!page_) {
        answer(QVariant()); // no page: the script fails, as it would on a blank one
        return;
    }
    sendHeldScripts();
    page_->runJavaScript(text, answer);
}

void WebBrowser::beginScriptsMayWait(std::chrono::milliseconds upTo) {
    mayWaitFor_ = upTo;
}

void WebBrowser::endScriptsMayWait() {
    mayWaitFor_.reset();
}

void WebBrowser::scriptsGiven() {
    scriptsGivenQueued_ = false;
    if (heldScripts_.isEmpty()) {
        return;
    }
    if (heldMayWait_ && !heldUntil_.hasExpired()) {
        waitTimer_->start(
            std::chrono::ceil<std::chrono::milliseconds>(heldUntil_.remainingTimeAsDuration()));
        return;
    }
    sendHeldScripts();
}

void WebBrowser::sendHeldScripts() {
    waitTimer_->stop();
    heldMayWait_ = true;
    if (heldScripts_.isEmpty()) {
        return;
    }
    const QStringList texts = std::exchange(heldScripts_, {});
    if (page_) {
        page_->runJavaScript(joinedScript(texts));
    }
}

QString WebBrowser::cacheFolder() const {
    if (profile_) {
        return profile_->cachePath();
    }
    // Where the engine puts a named profile's cache, known before it starts.
    return QStandardPaths::writableLocation(QStandardPaths::CacheLocation) +
           QStringLiteral("/QtWebEngine/") + kProfileName;
}

void WebBrowser::wireSignals() {
    // A refused reload leaves the page as it was: no download events for it.
    connect(page_.get(), &QWebEnginePage::loadStarted, this, [this] {
        if (page_->refusedNavigationPending()) {
            return;
        }
        busy_ = true;
        emit downloadBegin();
    });
    connect(page_.get(), &QWebEnginePage::loadProgress, this, [this](int progress) {
        if (!page_->refusedNavigationPending()) {
            emit progressChange(progress, 100);
        }
    });
    connect(page_.get(), &QWebEnginePage::loadFinished, this, [this](bool ok) {
        if (page_->refusedNavigationPending()) {
            page_->refusedNavigationEnded();
            return;
        }
        busy_ = false;
        failed_ = !ok;
        emit downloadComplete();
    });
}

void WebBrowser::addRefreshKeys() {
    // Shortcuts on the view also fire while the page (the view's focus proxy) has
    // the focus, and they keep the keys from reaching the page.
    for (const QKeySequence& keys :
         {QKeySequence(Qt::Key_F5), QKeySequence(Qt::CTRL | Qt::Key_R)}) {
        auto* shortcut = new QShortcut(keys, view_);
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        if (identity_.reloadsAsRequests) {
            connect(shortcut, &QShortcut::activated, this, &Browser::refreshRequest);
        } else {
            connect(shortcut, &QShortcut::activated, this, &WebBrowser::Refresh);
        }
    }
}

} // namespace vtl::platform
