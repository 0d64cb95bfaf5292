/*
 * Helpers that drive a real browser page: load an address, run scripts and read values back. Each
 * evaluation hands a script to ExecScript and spins waitUntil until the callback has set a flag or
 * the time limit passes. evaluateJson and pageValue wrap the expression in JSON.stringify of a
 * one-element array and take element 0, so numbers and strings come back too. runReportingError
 * turns a thrown exception into text, and waitForTrue polls evaluate until the expression is
 * truthy.
 */
#include "PageFixture.h"

#include "shared/FileUrl.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QWidget>
#include <memory>

namespace vtl::test {

QString bundledPageUrl(const QString& fileName) {
    return FileToUrl(QDir(QStringLiteral(VTL_APP_DIR "/mappage")).filePath(fileName));
}

QJsonValue pageValue(platform::WebBrowser& browser, const QString& expression) {
    // Starts as undefined, so a script that never answers within kScriptTimeout gives back
    // undefined.
    QJsonValue result(QJsonValue::Undefined);
    bool done = false;
    // In an array, so that a number or a text is a JSON document too.
    browser.ExecScript(
        QStringLiteral("JSON.stringify([%1])").arg(expression), [&](const QVariant& value) {
            result = QJsonDocument::fromJson(value.toString().toUtf8()).array().at(0);
            done = true;
        });
    waitUntil([&] { return done; }, kScriptTimeout);
    return result;
}

QJsonObject skyplotStateOf(platform::WebBrowser& browser) {
    return pageValue(browser, QStringLiteral("skyplotState()")).toObject();
}

QString jsString(const QString& text) {
    // JSON string escaping is also a valid JavaScript literal: for a"b the compact document is
    // ["a\"b"], and stripping the brackets leaves "a\"b".
    const QByteArray array = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
    // Strip the brackets of the one-element array.
    return QString::fromUtf8(array.mid(1, array.size() - 2));
}

// A fixed 800 by 600 window that is shown, so the page lays out at a known size and grabs of the
// view have that size.
PageFixture::PageFixture() : browser_(std::make_unique<platform::WebBrowser>()) {
    view()->resize(800, 600);
    view()->show();
}

PageFixture::~PageFixture() = default;

bool PageFixture::load(const QString& url) {
    // The spy is made before Navigate so a downloadComplete sent during navigation is still
    // counted; the load only ends once that signal came and the browser is no longer busy.
    QSignalSpy complete(browser_.get(), &platform::Browser::downloadComplete);
    browser_->Navigate(url);
    return waitUntil([&] { return complete.count() > 0 && !browser_->Busy(); }, kLoadTimeout);
}

std::optional<QVariant> PageFixture::evaluate(const QString& script) {
    // Shared with the callback, which may still come after a timeout.
    struct Result {
        bool done = false;
        QVariant value;
    };
    auto result = std::make_shared<Result>();
    browser_->ExecScript(script, [result](const QVariant& value) {
        result->value = value;
        result->done = true;
    });
    if (!waitUntil([&] { return result->done; }, kScriptTimeout)) {
        return std::nullopt;
    }
    return result->value;
}

QJsonValue PageFixture::evaluateJson(const QString& expression) {
    // The parentheses keep a comma expression as one element: without them "a, b" would make a
    // two-element array and element 0 would be a alone.
    const auto text = evaluate(QStringLiteral("JSON.stringify([(%1)])").arg(expression));
    // Anything but a string, as when the script fails or times out, gives undefined.
    if (!text || text->typeId() != QMetaType::QString) {
        return QJsonValue(QJsonValue::Undefined);
    }
    const QJsonDocument document = QJsonDocument::fromJson(text->toString().toUtf8());
    return document.isArray() ? document.array().at(0) : QJsonValue(QJsonValue::Undefined);
}

QString PageFixture::runReportingError(const QString& text) {
    // An indirect eval runs at global scope, so "var x = ..." makes a global as
    // it does when the text is run on its own.
    const QString wrapped = QStringLiteral("(function () { try { (0, eval)(%1); return ''; } "
                                           "catch (e) { return 'error: ' + e; } })()")
                                .arg(jsString(text));
    const auto value = evaluate(wrapped);
    // Any non-empty text means failure: either the caught exception or the timeout.
    return value ? value->toString() : QStringLiteral("timed out");
}

bool PageFixture::waitForTrue(const QString& expression, std::chrono::milliseconds timeout) {
    return waitUntil(
        [&] {
            // The double negation makes the page return a plain boolean, and a timed-out
            // evaluation counts as false, so polling goes on; a single poll may itself wait up to
            // kScriptTimeout.
            const auto value = evaluate(QStringLiteral("!!(%1)").arg(expression));
            return value && value->toBool();
        },
        timeout);
}

} // namespace vtl::test
