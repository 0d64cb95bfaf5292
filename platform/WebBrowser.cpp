#include "platform/WebBrowser.h"

#include "platform/BrowserEngineLibrary.h"
#include "platform/MessageLog.h"

#include <QCoreApplication>
#include <QDebug>
#include <QJsonArray>
#include <QJsonDocument>
#include <QStandardPaths>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>
#include <QWidget>
#include <utility>

namespace vtl::platform {

namespace {

// Carries out one text as a script of its own: the global eval keeps every one
// apart, so one that does not parse or that throws stops none of the others,
// and a `var` it declares stays global. A page may carry out the texts it
// knows without eval, which compiles every text anew: window.vtlRunScript(text)
// answers true when it did.
const QString kRunOne = QStringLiteral(
    "function (text) { try { if (!(window.vtlRunScript && window.vtlRunScript(text))) {"
    " (0, eval)(text); } } catch (e) {} }");

QString compactJson(const QJsonArray& array) {
    return QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Compact));
}

// One script that carries out each of `texts` in turn.
QString joinedScript(const QStringList& texts) {
    if (texts.size() == 1) {
        return texts.front();
    }
    return compactJson(QJsonArray::fromStringList(texts)) + QStringLiteral(".forEach(") + kRunOne +
           QStringLiteral(")");
}

// As above, and its value is the list of the values of the texts at `asked`
// (ascending), in that order; undefined for one that failed. Only those are
// handed back: a pan's value is the whole map.
QString joinedScript(const QStringList& texts, const QList<qsizetype>& asked) {
    QJsonArray indexes;
    for (const qsizetype index : asked) {
        indexes.append(static_cast<qint64>(index));
    }
    return QStringLiteral("(function (texts, asked) { var answers = [], runOne = ") + kRunOne +
           QStringLiteral("; texts.forEach(function (text, i) {"
                          " if (asked.indexOf(i) < 0) { runOne(text); return; }"
                          " var value; try { value = (0, eval)(text); } catch (e) {}"
                          " answers.push(value); }); return answers; })(") +
           compactJson(QJsonArray::fromStringList(texts)) + QStringLiteral(", ") +
           compactJson(indexes) + QStringLiteral(")");
}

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
        // The engine still looks for a GL back end and says it found none;
        // drawn in software, that is as it should be.
        dropMessage(QStringLiteral("No suitable graphics backend found"));
    }
    addEngineSwitch("--disable-gpu");
    // Loaded with the first page, long after the application object, the engine
    // says it cannot share a GL context with it; drawn in software, none is needed.
    dropMessage(
        QStringLiteral("Qt WebEngine seems to be initialized from a plugin. Please set "
                       "Qt::AA_ShareOpenGLContexts using QCoreApplication::setAttribute and "
                       "QSGRendererInterface::OpenGLRhi using QQuickWindow::setGraphicsApi before "
                       "constructing QGuiApplication."));
}

void WebBrowser::useGraphicsCard() {
    // The engine shares the widgets' GL context, which it arranges only when it
    // is loaded before the application object exists.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    static_cast<void>(browserEngine());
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
    // The engine's view goes first; a host given to no window is ours to delete.
    engine_.reset();
    if (host_ != nullptr && host_->parent() == nullptr) {
        delete host_.data();
    }
}

bool WebBrowser::ensureEngine() {
    if (engine_) {
        return true;
    }
    const BrowserEngineEntry& entry = browserEngine();
    if (entry.create == nullptr) {
        qWarning().noquote() << QStringLiteral("The browser engine could not be loaded: ") +
                                    entry.error;
        return false;
    }
    // The engine hands over what it creates; the pointer is owned from here.
    engine_.reset(entry.create(host_, identity_, engineEvents()));
    return true;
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
    sendHeldScripts();
    if (!ensureEngine()) {
        failed_ = true;
        return;
    }
    failed_ = false;
    // Busy at once, as callers that wait for the load expect, not only once the
    // engine reports the start; a jump within the page loads nothing.
    if (!engine_->isFragmentJump(address)) {
        busy_ = true;
    }
    engine_->load(address);
}

void WebBrowser::Refresh() {
    if (!engine_ || !engine_->hasPage()) {
        return;
    }
    sendHeldScripts();
    busy_ = true;
    failed_ = false;
    engine_->reload();
}

bool WebBrowser::Busy() const {
    return busy_;
}

bool WebBrowser::lastNavigationFailed() const {
    return failed_;
}

void WebBrowser::ExecScript(const QString& text) {
    if (!engine_) {
        return;
    }
    hold(text);
}

void WebBrowser::Ask(const QString& question, const ScriptAnswer& answer) {
    if (!engine_ || mayWaitFor_.empty()) {
        ExecScript(question, answer);
        return;
    }
    heldQuestions_.push_back({heldScripts_.size(), answer});
    hold(question);
}

void WebBrowser::hold(const QString& text) {
    if (mayWaitFor_.empty()) {
        heldMayWait_ = false;
    } else if (heldScripts_.isEmpty() || QDeadlineTimer(mayWaitFor_.back()) < heldUntil_) {
        heldUntil_ = QDeadlineTimer(mayWaitFor_.back());
    }
    heldScripts_.append(text);
    if (!scriptsGivenQueued_) {
        scriptsGivenQueued_ = true;
        QMetaObject::invokeMethod(this, &WebBrowser::scriptsGiven, Qt::QueuedConnection);
    }
}

void WebBrowser::ExecScript(const QString& text, const ScriptAnswer& answer) {
    if (!engine_) {
        answer(QVariant()); // no page: the script fails, as it would on a blank one
        return;
    }
    sendHeldScripts();
    engine_->runJavaScript(text, answer);
}

void WebBrowser::beginScriptsMayWait(std::chrono::milliseconds upTo) {
    mayWaitFor_.push_back(upTo);
}

void WebBrowser::endScriptsMayWait() {
    if (!mayWaitFor_.empty()) {
        mayWaitFor_.pop_back();
    }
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
    const std::vector<HeldQuestion> questions = std::exchange(heldQuestions_, {});
    if (!engine_) {
        return;
    }
    if (questions.empty()) {
        engine_->runJavaScript(joinedScript(texts));
        return;
    }
    QList<qsizetype> asked;
    for (const HeldQuestion& question : questions) {
        asked.append(question.index);
    }
    engine_->runJavaScript(joinedScript(texts, asked), [questions](const QVariant& values) {
        const QVariantList answers = values.toList();
        for (std::size_t i = 0; i < questions.size(); ++i) {
            questions[i].answer(answers.value(static_cast<qsizetype>(i)));
        }
    });
}

QString WebBrowser::cacheFolder() const {
    if (engine_) {
        return engine_->cachePath();
    }
    // Where the engine puts a named profile's cache, known before it starts.
    return QStandardPaths::writableLocation(QStandardPaths::CacheLocation) +
           QStringLiteral("/QtWebEngine/") + QString::fromLatin1(kBrowserProfileName);
}

BrowserEngine::Events WebBrowser::engineEvents() {
    BrowserEngine::Events events;
    events.loadStarted = [this] {
        busy_ = true;
        emit downloadBegin();
    };
    events.loadProgress = [this](int progress) { emit progressChange(progress, 100); };
    events.loadFinished = [this](bool ok) {
        busy_ = false;
        failed_ = !ok;
        emit downloadComplete();
    };
    // Emitted later so that whoever answers with Refresh() or Navigate() does not
    // start a navigation from inside the engine's navigation check.
    events.reloadRefused = [this] {
        QMetaObject::invokeMethod(this, &Browser::refreshRequest, Qt::QueuedConnection);
    };
    events.refreshKey = [this] {
        if (identity_.reloadsAsRequests) {
            emit refreshRequest();
        } else {
            Refresh();
        }
    };
    return events;
}

} // namespace vtl::platform
