// The real embedded browser: loading, busy state, reload requests, scripts and
// the settings the programs rely on.

#include "PageFixture.h"
#include "shared/FileUrl.h"
#include "support/ScopedEnvironment.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QWebEngineView>
#include <QWidget>
#include <chrono>
#include <gtest/gtest.h>
#include <vector>

namespace vtl::test {
namespace {

using platform::Browser;

// A page of our own in a folder whose name needs encoding in an address.
class LocalPage {
public:
    // The folder name holds a space and a '#', and the file name holds a literal '%1' that is
    // never passed through arg here. All three must be percent-encoded in a file address, so
    // encoding the address a second time would point at a file that does not exist.
    LocalPage() {
        const QString folder = temp_.filePath(QStringLiteral("my pages #1"));
        QDir().mkpath(folder);
        path_ = QDir(folder).filePath(QStringLiteral("page %1.html"));
        QFile file(path_);
        // If the file cannot be written, the constructor goes on silently; the page.load assertion
        // in the test then fails instead.
        if (file.open(QIODevice::WriteOnly)) {
            file.write("<!DOCTYPE html><html><head><title>local page</title></head>"
                       "<body><a id='self' href=''>again</a></body></html>");
        }
    }
    // The address is rebuilt from the stored path on each call; the tests load it and compare it
    // with what the page itself reports.
    QString url() const { return FileToUrl(path_); }

private:
    // Declared before path_ so the folder exists when the constructor fills path_; destroying the
    // LocalPage removes the folder and the page in it.
    QTemporaryDir temp_;
    QString path_;
};

TEST(WebBrowser, LoadsAnEncodedFileAddressWithoutEncodingItAgain) {
    PageFixture page;
    LocalPage local;
    ASSERT_TRUE(page.load(local.url()));
    EXPECT_EQ(page.evaluate(QStringLiteral("document.title"))->toString(), "local page");
    // QUrl::path gives the decoded path, so the two sides match only if the page was reached at
    // the file's real location and not at a doubly encoded one.
    EXPECT_EQ(page.evaluate(QStringLiteral("decodeURIComponent(location.pathname)"))->toString(),
              QUrl(local.url()).path());
}

// Busy must already be true when Navigate returns, before the engine has reported anything, and it
// must stay true until downloadComplete.
TEST(WebBrowser, IsBusyFromNavigateUntilTheLoadEnds) {
    PageFixture page;
    auto& browser = page.browser();
    EXPECT_FALSE(browser.Busy());

    std::vector<bool> busyAtBegin;
    // Records Busy at each downloadBegin; the vector shows both how many begins came and that the
    // browser was already busy at each one.
    QObject::connect(&browser, &Browser::downloadBegin,
                     [&] { busyAtBegin.push_back(browser.Busy()); });
    QSignalSpy progress(&browser, &Browser::progressChange);
    QSignalSpy complete(&browser, &Browser::downloadComplete);

    browser.Navigate(bundledPageUrl());
    EXPECT_TRUE(browser.Busy());
    ASSERT_TRUE(waitUntil([&] { return complete.count() == 1; }, kLoadTimeout));
    EXPECT_FALSE(browser.Busy());
    // Exactly one downloadBegin, seen while busy.
    EXPECT_EQ(busyAtBegin, std::vector<bool>{true});
    ASSERT_FALSE(progress.isEmpty());
    // The last progress report carries 100 in both arguments.
    EXPECT_EQ(progress.last(), (QList<QVariant>{100, 100}));
}

// A map page address from a deployment file may be wrong: the program must be
// able to tell a page that never came from one that loaded.
TEST(WebBrowser, TellsAFailedNavigationFromALoadedPage) {
    // The last case loads the bundled page again after two failures, so the failure flag must
    // clear on a later successful load.
    const struct {
        const char* name;
        QString url;
        bool fails;
    } cases[] = {
        {"the bundled page", bundledPageUrl(), false},
        {"a missing file", QStringLiteral("file://localhost/nonexistent/vtl/map.html"), true},
        {"not an address", QStringLiteral("not a page at all"), true},
        {"the bundled page again", bundledPageUrl(), false},
    };
    PageFixture page;
    auto& browser = page.browser();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh spy for each case, so a completion left over from the previous navigation cannot
        // end this wait.
        QSignalSpy complete(&browser, &Browser::downloadComplete);
        browser.Navigate(c.url);
        // A navigation may end without leaving the browser busy, so the test waits only while Busy
        // reports a load under way.
        if (browser.Busy()) {
            ASSERT_TRUE(waitUntil([&] { return !complete.isEmpty(); }, kLoadTimeout));
        }
        EXPECT_EQ(browser.lastNavigationFailed(), c.fails);
    }
}

// A jump to a fragment of the same page must not leave Busy set, and it must not open a path for a
// reload to replace the page afterwards.
TEST(WebBrowser, JumpWithinThePageNeitherStaysBusyNorLetsAReloadThrough) {
    PageFixture page;
    ASSERT_TRUE(page.load(bundledPageUrl()));
    // The mark lives only in the current document; it survives only if no reload replaced the
    // page.
    page.browser().ExecScript(QStringLiteral("window.vtlMark = 42"));
    page.browser().Navigate(bundledPageUrl() + QStringLiteral("#elsewhere"));
    EXPECT_TRUE(waitUntil([&] { return !page.browser().Busy(); }, kScriptTimeout));

    QSignalSpy refresh(&page.browser(), &Browser::refreshRequest);
    page.browser().ExecScript(QStringLiteral("location.reload()"));
    EXPECT_TRUE(waitUntil([&] { return refresh.count() > 0; }, kScriptTimeout));
    // The mark is still 42, so the reload was turned into a request and the page was kept.
    EXPECT_EQ(page.evaluate(QStringLiteral("window.vtlMark")), QVariant(42));
}

// Before any page exists, scripts, errors and Refresh must not throw, block or start a load.
TEST(WebBrowser, ScriptsAreSafeWithoutAPage) {
    PageFixture page;
    // drawPlaneMarker is a page function, and no page is loaded yet.
    page.browser().ExecScript(QStringLiteral(R"(drawPlaneMarker("p.png", "1", "2", "Aircraft"))"));
    page.browser().ExecScript(QStringLiteral("throw new Error('no page')"));
    page.browser().Refresh();
    EXPECT_FALSE(page.browser().Busy());
    // Nothing runs before the first page, and asking for a value answers at once.
    EXPECT_EQ(page.evaluate(QStringLiteral("6 * 7")), QVariant());
    // The first page still comes up normally afterwards.
    ASSERT_TRUE(page.load(bundledPageUrl()));
    // After the first load, evaluation returns real values.
    EXPECT_EQ(page.evaluate(QStringLiteral("6 * 7")), QVariant(42));
}

// Scripts given in one event reach the page together; each still runs as if
// alone, in order.
TEST(WebBrowser, ScriptsGivenTogetherRunInOrderEachOnItsOwn) {
    PageFixture page;
    ASSERT_TRUE(page.load(bundledPageUrl()));
    Browser& browser = page.browser();
    browser.ExecScript(QStringLiteral("window.ran = ['first']"));
    // A throwing script and an unparsable one must not stop the scripts after them, so each script
    // runs on its own even when they reach the page together.
    browser.ExecScript(QStringLiteral("throw new Error('a script that fails')"));
    browser.ExecScript(QStringLiteral("this is not a script ("));
    // Ends in a line comment: if the scripts were simply run together, the comment would swallow
    // whatever followed it.
    browser.ExecScript(QStringLiteral("window.ran.push('after a throw') // ends in a comment"));
    // A top-level var must become a property of window, so no script is wrapped in a function
    // scope.
    browser.ExecScript(QStringLiteral("var declared = 'global'"));
    browser.ExecScript(QStringLiteral("window.ran.push(typeof declared)"));
    // A script that answers runs after every one given before it.
    EXPECT_EQ(page.evaluate(QStringLiteral("window.ran.join(', ')")),
              QVariant(QStringLiteral("first, after a throw, string")));
    // Confirms that the var declared by an earlier script reached window.
    EXPECT_EQ(page.evaluate(QStringLiteral("window.declared")), QVariant(QStringLiteral("global")));

    // Given alone, a script is carried out at the end of its event too.
    browser.ExecScript(QStringLiteral("window.ran = ['alone']"));
    // With no question after it, nothing asks for the result, so the test polls until the lone
    // script has taken effect.
    EXPECT_TRUE(waitUntil(
        [&] { return page.evaluate(QStringLiteral("window.ran[0]")) == QVariant("alone"); },
        kScriptTimeout));
}

// Scripts that may wait are held back until their time is up, another script
// comes, or a question is asked; the page's title shows what arrived without
// asking the page anything.
TEST(WebBrowser, ScriptsThatMayWaitGoWithTheNextOrWhenTheirTimeIsUp) {
    PageFixture page;
    ASSERT_TRUE(page.load(bundledPageUrl()));
    Browser& browser = page.browser();
    // The title is read from the Qt view rather than through evaluate, because a question would
    // send the held scripts at once and spoil the timing being checked.
    auto* view = page.view()->findChild<QWebEngineView*>();
    ASSERT_NE(view, nullptr);
    const auto titleBecomes = [&](const QString& title) {
        return waitUntil([&] { return view->title() == title; }, kScriptTimeout);
    };

    // Measures how long the held script waited.
    QElapsedTimer clock;
    clock.start();
    {
        // While this object is alive, scripts may be held back for up to 300 ms.
        const platform::ScriptsMayWait mayWait(browser, std::chrono::milliseconds{300});
        browser.ExecScript(QStringLiteral("document.title = 'after its time'"));
    }
    EXPECT_TRUE(titleBecomes(QStringLiteral("after its time")));
    // Checks against 250 rather than 300 to allow for timer slack; only a held script can take
    // this long.
    EXPECT_GE(clock.elapsed(), 250);

    {
        // An hour never expires during the test, so only the next script, at 177, can release this
        // one.
        const platform::ScriptsMayWait mayWait(browser, std::chrono::hours{1});
        browser.ExecScript(QStringLiteral("window.order = ['waited']"));
    }
    browser.ExecScript(QStringLiteral("window.order.push('then')"));
    // The title shows both scripts ran, and in the order they were given.
    browser.ExecScript(QStringLiteral("document.title = window.order.join(', ')"));
    EXPECT_TRUE(titleBecomes(QStringLiteral("waited, then")));

    {
        // Again an hour; here only the evaluate question below can release the held script.
        const platform::ScriptsMayWait mayWait(browser, std::chrono::hours{1});
        browser.ExecScript(QStringLiteral("window.asked = 'before the question'"));
    }
    EXPECT_EQ(page.evaluate(QStringLiteral("window.asked")),
              QVariant(QStringLiteral("before the question")));
}

// A question asked while scripts may wait goes with them and is answered in its
// place among them: it sees the scripts given before it and none after.
TEST(WebBrowser, AQuestionAskedWhileScriptsMayWaitGoesWithThem) {
    PageFixture page;
    ASSERT_TRUE(page.load(bundledPageUrl()));
    Browser& browser = page.browser();
    std::vector<QVariant> answers;
    const auto keep = [&answers](const QVariant& answer) { answers.push_back(answer); };
    {
        // Everything given inside this scope, questions included, is held and goes to the page
        // together.
        const platform::ScriptsMayWait mayWait(browser, std::chrono::hours{1});
        browser.ExecScript(QStringLiteral("window.seen = ['before']"));
        browser.Ask(QStringLiteral("window.seen.join(', ')"), keep);
        browser.ExecScript(QStringLiteral("window.seen.push('after')"));
        browser.Ask(QStringLiteral("window.seen.join(', ')"), keep);
        // Both a thrown error and a parse failure must still call back, or the wait for five
        // answers would time out.
        browser.Ask(QStringLiteral("throw new Error('refused')"), keep);
        browser.Ask(QStringLiteral("(("), keep); // does not parse
        // A length of 2 shows the answer came before 'later' was pushed at 207.
        browser.Ask(QStringLiteral("window.seen.length"), keep);
    }
    // Given after the scope ends; no answer above may see it.
    browser.ExecScript(QStringLiteral("window.seen.push('later')"));
    ASSERT_TRUE(waitUntil([&] { return answers.size() == 5; }, kScriptTimeout));
    EXPECT_EQ(answers[0], QVariant(QStringLiteral("before")));
    EXPECT_EQ(answers[1], QVariant(QStringLiteral("before, after")));
    // An answer that failed must be invalid or null; the message prints whatever came back
    // instead.
    EXPECT_FALSE(answers[2].isValid() && !answers[2].isNull())
        << answers[2].toString().toStdString();
    EXPECT_FALSE(answers[3].isValid() && !answers[3].isNull())
        << answers[3].toString().toStdString();
    EXPECT_EQ(answers[4].toInt(), 2);
    EXPECT_EQ(page.evaluate(QStringLiteral("window.seen.join(', ')")),
              QVariant(QStringLiteral("before, after, later")));
}

TEST(WebBrowser, ScriptDialogsDoNotBlockAndNewWindowsDoNotOpen) {
    PageFixture page;
    ASSERT_TRUE(page.load(bundledPageUrl()));
    // A dialog shown would hold the script and the answer would never come.
    EXPECT_EQ(page.evaluate(QStringLiteral("alert('a'); [confirm('b'), prompt('c', 'd')]")),
              QVariant(QVariantList{false, QVariant()}));
    // window.open returns null, meaning no window was opened.
    EXPECT_EQ(page.evaluate(QStringLiteral("window.open('about:blank') === null")), QVariant(true));
}

TEST(WebBrowser, PresentsItselfAsTheProgram) {
    PageFixture page;
    ASSERT_TRUE(page.load(bundledPageUrl()));
    // The page sees a fixed user agent string.
    EXPECT_EQ(page.evaluate(QStringLiteral("navigator.userAgent"))->toString(),
              "[VtlSkyplot for X-Plane]");
    // The view shows no context menu, so there is no reload entry for a user to pick.
    EXPECT_EQ(page.view()->contextMenuPolicy(), Qt::NoContextMenu);
    EXPECT_FALSE(page.browser().cacheFolder().isEmpty());
}

// --- reloads ------------------------------------------------------------------------

struct ReloadTrigger {
    const char* name;
    // Receives the fixture so the key triggers can reach its view.
    std::function<void(PageFixture&)> trigger;
};

// Key presses go to the widget that takes input for the view, which is the focus proxy when one is
// set.
void pressInPage(PageFixture& page, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QWidget* view = page.view();
    view->activateWindow();
    // Focus is granted only in an active window, so the test waits for activation before setting
    // focus.
    ASSERT_TRUE(QTest::qWaitForWindowActive(view->window()));
    view->setFocus();
    QWidget* pageWidget = view->focusProxy() ? view->focusProxy() : view;
    // Focus can arrive later than setFocus returns, so the test polls for it before sending the
    // key.
    ASSERT_TRUE(waitUntil([&] { return pageWidget->hasFocus(); }, kScriptTimeout));
    QTest::keyClick(pageWidget, Qt::Key(key), modifiers);
}

class PageReload : public testing::TestWithParam<ReloadTrigger> {};

TEST_P(PageReload, RaisesRefreshRequestInsteadOfReloading) {
    PageFixture page;
    ASSERT_TRUE(page.load(bundledPageUrl()));
    page.browser().ExecScript(QStringLiteral("window.vtlMark = 42"));
    QSignalSpy refresh(&page.browser(), &Browser::refreshRequest);
    // A reload that really went ahead would emit downloadBegin and downloadComplete, so both
    // counts must stay zero.
    QSignalSpy begin(&page.browser(), &Browser::downloadBegin);
    QSignalSpy complete(&page.browser(), &Browser::downloadComplete);

    GetParam().trigger(page);
    ASSERT_TRUE(waitUntil([&] { return refresh.count() > 0; }, kScriptTimeout));
    // Leave a reload that wrongly went ahead the time to replace the page.
    QTest::qWait(500);
    // Each trigger raises exactly one request.
    EXPECT_EQ(refresh.count(), 1);
    EXPECT_EQ(page.evaluate(QStringLiteral("window.vtlMark")), QVariant(42));
    EXPECT_EQ(begin.count(), 0);
    EXPECT_EQ(complete.count(), 0);
    EXPECT_FALSE(page.browser().Busy());
}

// The last argument names each instance after its trigger, giving test names such as
// PageReload/CtrlR.
INSTANTIATE_TEST_SUITE_P(
    Triggers, PageReload,
    testing::Values(ReloadTrigger{"LocationReload",
                                  [](PageFixture& page) {
                                      page.browser().ExecScript(
                                          QStringLiteral("location.reload()"));
                                  }},
                    ReloadTrigger{"HistoryGoZero",
                                  [](PageFixture& page) {
                                      page.browser().ExecScript(QStringLiteral("history.go(0)"));
                                  }},
                    ReloadTrigger{"F5", [](PageFixture& page) { pressInPage(page, Qt::Key_F5); }},
                    ReloadTrigger{"CtrlR",
                                  [](PageFixture& page) {
                                      pressInPage(page, Qt::Key_R, Qt::ControlModifier);
                                  }}),
    [](const testing::TestParamInfo<ReloadTrigger>& info) { return info.param.name; });

// Unlike the page's own reload triggers, Refresh reloads: the browser turns busy at once, the mark
// is gone and no request is raised.
TEST(WebBrowser, RefreshReloadsThePage) {
    PageFixture page;
    ASSERT_TRUE(page.load(bundledPageUrl()));
    page.browser().ExecScript(QStringLiteral("window.vtlMark = 42"));
    QSignalSpy refresh(&page.browser(), &Browser::refreshRequest);
    QSignalSpy complete(&page.browser(), &Browser::downloadComplete);

    page.browser().Refresh();
    EXPECT_TRUE(page.browser().Busy());
    ASSERT_TRUE(waitUntil([&] { return complete.count() == 1; }, kLoadTimeout));
    EXPECT_EQ(page.evaluate(QStringLiteral("typeof window.vtlMark")), QVariant("undefined"));
    EXPECT_EQ(refresh.count(), 0);
}

// Navigating to the address already shown is a real load, not a reload request.
TEST(WebBrowser, NavigatingToTheSamePageAgainLoadsIt) {
    PageFixture page;
    ASSERT_TRUE(page.load(bundledPageUrl()));
    page.browser().ExecScript(QStringLiteral("window.vtlMark = 42"));
    QSignalSpy refresh(&page.browser(), &Browser::refreshRequest);
    ASSERT_TRUE(page.load(bundledPageUrl()));
    EXPECT_EQ(page.evaluate(QStringLiteral("typeof window.vtlMark")), QVariant("undefined"));
    EXPECT_EQ(refresh.count(), 0);
}

TEST(WebBrowser, LinkToAnotherPageStillNavigates) {
    PageFixture page;
    LocalPage local;
    ASSERT_TRUE(page.load(bundledPageUrl()));
    QSignalSpy complete(&page.browser(), &Browser::downloadComplete);
    // The address goes through jsString before it is placed in the assignment.
    page.browser().ExecScript(QStringLiteral("location.href = %1").arg(jsString(local.url())));
    ASSERT_TRUE(waitUntil([&] { return complete.count() == 1; }, kLoadTimeout));
    EXPECT_EQ(page.evaluate(QStringLiteral("document.title"))->toString(), "local page");
}

// The engine's command line as the programs set it before the engine starts:
// each switch once, after the flags the user gave.
TEST(WebBrowser, EngineSwitchesAreAddedOnceAfterTheUsersFlags) {
    struct Case {
        const char* given;
        const char* expected;
    };
    // The user's flags always come first. Each switch is appended only when it is absent, so in
    // the last case only --disable-gpu is added.
    const Case cases[] = {
        {"", "--disable-gpu --no-unsandboxed-zygote"},
        {"--no-sandbox", "--no-sandbox --disable-gpu --no-unsandboxed-zygote"},
        {"--disable-gpu", "--disable-gpu --no-unsandboxed-zygote"},
        {"--no-unsandboxed-zygote --js-flags=--lite-mode",
         "--no-unsandboxed-zygote --js-flags=--lite-mode --disable-gpu"},
    };
    // All are read only when the engine, the X connection and the first view
    // start; they are put back so later tests draw as before.
    const test::ScopedEnvironment flags("QTWEBENGINE_CHROMIUM_FLAGS", std::nullopt);
    // Each ScopedEnvironment puts the variable's earlier value back when the test ends.
    const test::ScopedEnvironment backend("QT_QUICK_BACKEND", std::nullopt);
    const test::ScopedEnvironment glIntegration("QT_XCB_GL_INTEGRATION", std::nullopt);
    for (const Case& c : cases) {
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", c.given);
        platform::WebBrowser::useSoftwareRendering();
        platform::WebBrowser::useFewerProcesses();
        // Called twice to show that a second call adds nothing.
        platform::WebBrowser::useFewerProcesses();
        EXPECT_EQ(qgetenv("QTWEBENGINE_CHROMIUM_FLAGS"), QByteArray(c.expected)) << c.given;
    }
    // Drawn in software, the programs load no GL driver, unless the user chose one.
    EXPECT_EQ(qgetenv("QT_XCB_GL_INTEGRATION"), QByteArray("none"));
    EXPECT_EQ(qgetenv("QT_QUICK_BACKEND"), QByteArray("software"));
    // Values the user set before the call must be left as they are.
    qputenv("QT_XCB_GL_INTEGRATION", "xcb_egl");
    qputenv("QT_QUICK_BACKEND", "opengl");
    platform::WebBrowser::useSoftwareRendering();
    EXPECT_EQ(qgetenv("QT_XCB_GL_INTEGRATION"), QByteArray("xcb_egl"));
    EXPECT_EQ(qgetenv("QT_QUICK_BACKEND"), QByteArray("opengl"));
}

} // namespace
} // namespace vtl::test
