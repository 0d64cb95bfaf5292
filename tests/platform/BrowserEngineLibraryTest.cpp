/*
 * Checks that the browser engine library is found and loaded, and that each way of failing to load
 * it is reported. The built library must give a non-null entry point and no error. A missing file,
 * a file that is not a library, or a symbol the library lacks must each give a null entry point
 * and an error naming the file or symbol. The last test points the engine folder at an empty
 * directory and then checks how a WebBrowser behaves and what it logs when it has no engine.
 */
#include "platform/BrowserEngineLibrary.h"

#include "platform/WebBrowser.h"
#include "support/WarningLog.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace vtl::platform {
namespace {

// Path of the library as built beside the app. The first and second tests load it directly.
const QString kBuiltEngine = QStringLiteral(VTL_APP_DIR "/") + QLatin1String(kBrowserEngineLibrary);

TEST(BrowserEngineLibrary, TheBuiltLibraryHasItsEntryPoint) {
    const BrowserEngineEntry entry = loadBrowserEngine(kBuiltEngine, kCreateBrowserEngine);
    EXPECT_NE(entry.create, nullptr) << entry.error.toStdString();
    EXPECT_TRUE(entry.error.isEmpty());
}

// Each refusal names what it could not use, for the log.
TEST(BrowserEngineLibrary, RefusesWhatItCannotUseAndSaysWhy) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // A text file with a library-style name, so any refusal has to come from its contents and not
    // from its name.
    const QString notALibrary = folder.filePath(QStringLiteral("libvantrelle-browser.so"));
    QFile text(notALibrary);
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("not a library\n");
    text.close();
    struct Case {
        const char* what;
        QString path;
        const char* entryPoint;
        QString named; // in the cause
    };
    // The third case loads the real library, so only the missing symbol can fail it, and its cause
    // must name that symbol rather than a path.
    const Case cases[] = {
        {"no such file", folder.filePath(QStringLiteral("missing.so")), kCreateBrowserEngine,
         folder.filePath(QStringLiteral("missing.so"))},
        {"not a library", notALibrary, kCreateBrowserEngine, notALibrary},
        {"no entry point", kBuiltEngine, "vtlNoSuchEntry", QStringLiteral("vtlNoSuchEntry")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const BrowserEngineEntry entry = loadBrowserEngine(c.path, c.entryPoint);
        EXPECT_EQ(entry.create, nullptr);
        EXPECT_TRUE(entry.error.contains(c.named)) << entry.error.toStdString();
    }
}

// This test program never uses the real engine, so the one load of the process
// may be the failed one.
TEST(BrowserEngineLibrary, WithoutTheLibraryAPageFailsAndTheCauseIsLogged) {
    QTemporaryDir empty;
    ASSERT_TRUE(empty.isValid());
    // Set before the WebBrowser is built, so the load it makes looks in the empty folder.
    setBrowserEngineFolder(empty.path());
    // Made before the browser, so the warning from the failed load is captured.
    const test::WarningLog log;
    WebBrowser browser;
    browser.Navigate(QStringLiteral("file:///nowhere/index.html"));
    EXPECT_TRUE(browser.lastNavigationFailed());
    EXPECT_FALSE(browser.Busy());
    // Exactly one warning, and it must carry the full path that was tried in the empty folder.
    ASSERT_EQ(test::WarningLog::messages().size(), 1);
    EXPECT_TRUE(test::WarningLog::messages().front().contains(
        empty.filePath(QLatin1String(kBrowserEngineLibrary))))
        << test::WarningLog::messages().front().toStdString();
    bool answered = false;
    browser.ExecScript(QStringLiteral("1"),
                       [&answered](const QVariant& value) { answered = !value.isValid(); });
    EXPECT_TRUE(answered); // no page: the script fails at once
}

} // namespace
} // namespace vtl::platform
