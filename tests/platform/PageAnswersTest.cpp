#include "platform/PageAnswers.h"

#include "support/FakeBrowser.h"

#include <QTimer>
#include <gtest/gtest.h>
#include <optional>

namespace vtl::platform {
namespace {

using namespace std::chrono_literals;

// A page that answers from the event loop, as the real one does; "stuck()" never.
class LaterBrowser : public test::FakeBrowser {
public:
    using test::FakeBrowser::FakeBrowser;
    void ExecScript(const QString& text) override { test::FakeBrowser::ExecScript(text); }
    void ExecScript(const QString& text, const ScriptAnswer& answer) override {
        scripts.append(text);
        if (text == QStringLiteral("stuck()")) {
            kept = answer;
            return;
        }
        QTimer::singleShot(0, this, [answer, text] { answer(text.startsWith(u'd')); });
    }
    ScriptAnswer kept;
};

TEST(PageAnswers, waitsForEveryAnswerAndKeepsTheirOrder) {
    QWidget host;
    LaterBrowser browser(&host);
    PageAnswers answers(browser);
    answers.send(QStringLiteral("drew()"));
    answers.send(QStringLiteral("refused()"));
    answers.send(QStringLiteral("drew(2)"));
    const QList<QVariant> got = answers.wait(10s);
    ASSERT_EQ(got.size(), 3);
    EXPECT_EQ(got[0], QVariant(true));
    EXPECT_EQ(got[1], QVariant(false));
    EXPECT_EQ(got[2], QVariant(true));
}

TEST(PageAnswers, aScriptThatNeverAnswersIsInvalidAndALateAnswerChangesNothing) {
    QWidget host;
    LaterBrowser browser(&host);
    QList<QVariant> got;
    {
        PageAnswers answers(browser);
        answers.send(QStringLiteral("stuck()"));
        got = answers.wait(0ms);
    }
    ASSERT_EQ(got.size(), 1);
    EXPECT_FALSE(got[0].isValid());
    ASSERT_TRUE(browser.kept);
    browser.kept(QVariant(true)); // after the wait and its object are gone
}

TEST(PageAnswers, answersGivenAtOnceNeedNoWaitAndQuestionsAreKeptApart) {
    QWidget host;
    test::FakeBrowser browser(&host);
    browser.answerFor = [](const QString& text) -> std::optional<QVariant> {
        return QVariant(text.size());
    };
    EXPECT_EQ(askPage(browser, QStringLiteral("chartImageLoaded"), 0ms), QVariant(16));
    EXPECT_EQ(browser.questions, QStringList{QStringLiteral("chartImageLoaded")});
    EXPECT_TRUE(browser.scripts.isEmpty());
}

} // namespace
} // namespace vtl::platform
