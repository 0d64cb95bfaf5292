#include "platform/PageAnswers.h"

#include "platform/Ticks.h"

#include <QEventLoop>
#include <QTimer>

namespace vtl::platform {

struct PageAnswers::Pending {
    QList<QVariant> answers;
    qsizetype outstanding = 0;
    QEventLoop* loop = nullptr; // set while wait() runs

    Browser::ScriptAnswer answerAt(qsizetype index, const std::shared_ptr<Pending>& self) {
        // The slot is taken at the index passed in, so each answer lands in the place of its
        // script even when answers arrive in another order.
        answers.append(QVariant());
        ++outstanding;
        // An answer after the wait gave up finds the list still there and changes
        // nothing that was reported.
        return [weak = std::weak_ptr<Pending>(self), index](const QVariant& value) {
            const auto pending = weak.lock();
            if (!pending) {
                return;
            }
            pending->answers[index] = value;
            // The last outstanding answer ends a running wait early; outside a wait, loop is null
            // and only the count drops.
            if (--pending->outstanding == 0 && pending->loop != nullptr) {
                pending->loop->quit();
            }
        };
    }

    QList<QVariant> wait(std::chrono::milliseconds limit) {
        if (outstanding > 0) {
            QEventLoop events;
            QTimer timer;
            timer.setSingleShot(true);
            QObject::connect(&timer, &QTimer::timeout, &events, &QEventLoop::quit);
            timer.start(limit);
            // Set only while exec runs, so an answer that comes after the wait has ended does not
            // quit a loop that no longer exists.
            loop = &events;
            events.exec();
            loop = nullptr;
        }
        // Slots still unanswered when the timer fires stay invalid QVariants.
        return answers;
    }
};

PageAnswers::PageAnswers(Browser& browser)
    : m_browser(browser), m_pending(std::make_shared<Pending>()) {}

PageAnswers::~PageAnswers() = default;

void PageAnswers::send(const QString& script) {
    m_browser.ExecScript(script, m_pending->answerAt(m_pending->answers.size(), m_pending));
}

void PageAnswers::ask(const QString& question) {
    m_browser.Ask(question, m_pending->answerAt(m_pending->answers.size(), m_pending));
}

QList<QVariant> PageAnswers::wait(std::chrono::milliseconds limit) {
    return m_pending->wait(limit);
}

QVariant askPage(Browser& browser, const QString& question, std::chrono::milliseconds limit) {
    PageAnswers answers(browser);
    answers.ask(question);
    return answers.wait(limit).value(0);
}

void BrowserPageLink::send(const QString& script) {
    m_browser.ExecScript(script);
}

QVariant BrowserPageLink::draw(const QString& script) {
    PageAnswers answers(m_browser);
    answers.send(script);
    return answers.wait(m_answerLimit).value(0);
}

QVariant BrowserPageLink::ask(const QString& question) {
    return askPage(m_browser, question, m_answerLimit);
}

void BrowserPageLink::pause(std::chrono::milliseconds duration) {
    Pause(static_cast<std::uint32_t>(duration.count()));
}

} // namespace vtl::platform
