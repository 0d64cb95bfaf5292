#pragma once

// Waiting for what the page made of the scripts sent to it. The drawing calls of
// the map page answer whether they drew, so the programs report a plan or a
// chart as shown only once the page has said so.

#include "platform/Browser.h"
#include "platform/PageLink.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <chrono>
#include <memory>

namespace vtl::platform {

// How long the page gets to answer a script; it answers within milliseconds
// unless it is gone or stuck, and either way the drawing did not happen.
inline constexpr std::chrono::milliseconds kPageAnswerLimit{3000};

class PageAnswers {
public:
    explicit PageAnswers(Browser& browser);
    PageAnswers(const PageAnswers&) = delete;
    PageAnswers& operator=(const PageAnswers&) = delete;
    ~PageAnswers();

    // Sends the script and keeps its answer.
    void send(const QString& script);
    // Asks a question (Browser::Ask) and keeps its answer among the others.
    void ask(const QString& question);
    // Handles events until every script sent so far has answered or the limit
    // has passed. The answers in the order sent: an invalid value for a script
    // that failed or did not answer in time.
    QList<QVariant> wait(std::chrono::milliseconds limit = kPageAnswerLimit);

private:
    struct Pending;
    Browser& m_browser;
    std::shared_ptr<Pending> m_pending; // shared with answers that come late
};

// Asks the page one question and waits for its answer, as above.
QVariant askPage(Browser& browser, const QString& question,
                 std::chrono::milliseconds limit = kPageAnswerLimit);

// The program's browser as a PageLink.
class BrowserPageLink : public PageLink {
public:
    explicit BrowserPageLink(Browser& browser,
                             std::chrono::milliseconds answerLimit = kPageAnswerLimit)
        : m_browser(browser), m_answerLimit(answerLimit) {}

    void send(const QString& script) override;
    QVariant draw(const QString& script) override;
    QVariant ask(const QString& question) override;
    void pause(std::chrono::milliseconds duration) override;

private:
    Browser& m_browser;
    std::chrono::milliseconds m_answerLimit;
};

} // namespace vtl::platform
