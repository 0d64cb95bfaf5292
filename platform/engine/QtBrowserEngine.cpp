// The browser engine's library: Qt WebEngine's profile, page and view behind the
// plain interface of BrowserEngine.h. Nothing else of the programs is in it.

#include "platform/BrowserEngine.h"

#include <QKeySequence>
#include <QLayout>
#include <QLoggingCategory>
#include <QPointer>
#include <QShortcut>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineView>
#include <QWidget>
#include <algorithm>
#include <climits>
#include <memory>
#include <utility>

namespace vtl::platform {

namespace {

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

class QtBrowserEngine : public BrowserEngine {
public:
    QtBrowserEngine(QWidget* host, const BrowserIdentity& identity, Events events)
        : events_(std::move(events)),
          profile_(std::make_unique<QWebEngineProfile>(QString::fromLatin1(kBrowserProfileName))) {
        profile_->setHttpUserAgent(identity.userAgent);
        // Revisited areas draw their tiles from disk, as the tile servers' caching
        // rules allow; the cache lies in the profile's own folder and is bounded.
        if (identity.cacheMegabytes > 0) {
            profile_->setHttpCacheType(QWebEngineProfile::DiskHttpCache);
            profile_->setHttpCacheMaximumSize(static_cast<int>(
                std::min<qint64>(qint64{identity.cacheMegabytes} * 1048576, INT_MAX)));
        } else {
            profile_->setHttpCacheType(QWebEngineProfile::NoCache);
        }
        page_ = std::make_unique<WebBrowserPage>(profile_.get(), identity.reloadsAsRequests,
                                                 [this] { events_.reloadRefused(); });
        QWebEngineSettings* settings = page_->settings();
        // The file:// page loads remote tiles and local chart pictures.
        settings->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, true);
        settings->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, true);
        settings->setAttribute(QWebEngineSettings::ShowScrollBars, false);
        settings->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
        settings->setAttribute(QWebEngineSettings::ErrorPageEnabled, false);

        view_ = new QWebEngineView(host);
        view_->setPage(page_.get());
        view_->setContextMenuPolicy(Qt::NoContextMenu);
        host->layout()->addWidget(view_);
        host->setFocusProxy(view_);
        wireSignals();
        addRefreshKeys();
    }

    ~QtBrowserEngine() override {
        // The view may already be gone with its parent window; otherwise it goes
        // first, then the page, then the profile the page belongs to.
        delete view_.data();
        page_.reset();
        profile_.reset();
    }

    QtBrowserEngine(const QtBrowserEngine&) = delete;
    QtBrowserEngine& operator=(const QtBrowserEngine&) = delete;

    void load(const QUrl& address) override {
        // A jump within the page loads nothing and may not pass the navigation
        // check, so it must not leave a pass behind.
        if (!page_->isFragmentJump(address)) {
            page_->allowNextNavigation();
        }
        page_->load(address);
    }
    bool isFragmentJump(const QUrl& address) const override {
        return page_->isFragmentJump(address);
    }
    bool hasPage() const override { return !page_->url().isEmpty(); }
    void reload() override {
        page_->allowNextNavigation();
        page_->triggerAction(QWebEnginePage::Reload);
    }
    void runJavaScript(const QString& text) override { page_->runJavaScript(text); }
    void runJavaScript(const QString& text, const ScriptAnswer& answer) override {
        page_->runJavaScript(text, answer);
    }
    QString cachePath() const override { return profile_->cachePath(); }

private:
    void wireSignals() {
        // A refused reload leaves the page as it was: no download events for it.
        QObject::connect(page_.get(), &QWebEnginePage::loadStarted, page_.get(), [this] {
            if (!page_->refusedNavigationPending()) {
                events_.loadStarted();
            }
        });
        QObject::connect(page_.get(), &QWebEnginePage::loadProgress, page_.get(),
                         [this](int progress) {
                             if (!page_->refusedNavigationPending()) {
                                 events_.loadProgress(progress);
                             }
                         });
        QObject::connect(page_.get(), &QWebEnginePage::loadFinished, page_.get(), [this](bool ok) {
            if (page_->refusedNavigationPending()) {
                page_->refusedNavigationEnded();
                return;
            }
            events_.loadFinished(ok);
        });
    }

    void addRefreshKeys() {
        // Shortcuts on the view also fire while the page (the view's focus proxy)
        // has the focus, and they keep the keys from reaching the page.
        for (const QKeySequence& keys :
             {QKeySequence(Qt::Key_F5), QKeySequence(Qt::CTRL | Qt::Key_R)}) {
            auto* shortcut = new QShortcut(keys, view_);
            shortcut->setContext(Qt::WidgetWithChildrenShortcut);
            QObject::connect(shortcut, &QShortcut::activated, page_.get(),
                             [this] { events_.refreshKey(); });
        }
    }

    Events events_;
    std::unique_ptr<QWebEngineProfile> profile_;
    std::unique_ptr<WebBrowserPage> page_;
    QPointer<QWebEngineView> view_;
};

} // namespace

} // namespace vtl::platform

extern "C" __attribute__((visibility("default"))) vtl::platform::BrowserEngine*
vtlCreateBrowserEngine(QWidget* host, const vtl::platform::BrowserIdentity& identity,
                       vtl::platform::BrowserEngine::Events events) {
    // The engine's start-up information (its version, GL and sandbox state) reads
    // like an error at every start; its warnings still come through, and a
    // user's QT_LOGGING_RULES still wins.
    QLoggingCategory::setFilterRules(QStringLiteral("qt.webenginecontext.info=false"));
    return new vtl::platform::QtBrowserEngine(host, identity, std::move(events));
}
