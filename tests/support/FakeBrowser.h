#pragma once

// A browser that records what the program asks of it; tests raise its events.

#include "platform/Browser.h"

#include <QStringList>
#include <QWidget>
#include <functional>
#include <optional>

namespace vtl::test {

class FakeBrowser : public platform::Browser {
public:
    explicit FakeBrowser(QWidget* parent)
        : platform::Browser(parent), m_view(new QWidget(parent)) {}

    QWidget* widget() override { return m_view; }
    void Navigate(const QString& url) override { navigations.append(url); }
    void Refresh() override { ++refreshes; }
    bool Busy() const override { return busy; }
    void ExecScript(const QString& text) override { scripts.append(text); }
    // Answered at once, as a page that drew everything would answer.
    void ExecScript(const QString& text, const ScriptAnswer& answer) override {
        scripts.append(text);
        if (const auto value = answerFor(text)) {
            answer(*value);
        }
    }
    void Ask(const QString& question, const ScriptAnswer& answer) override {
        questions.append(question);
        if (const auto value = answerFor(question)) {
            answer(*value);
        }
    }
    QString cacheFolder() const override { return cache; }
    bool lastNavigationFailed() const override { return navigationFails; }

    // Simulates a page load from start to end.
    void load() {
        busy = true;
        emit downloadBegin();
        busy = false;
        emit downloadComplete();
    }

    QStringList navigations;
    QStringList scripts;
    QStringList questions;
    // The page's answer to a script or question; none for a page that never answers.
    std::function<std::optional<QVariant>(const QString&)> answerFor =
        [](const QString&) -> std::optional<QVariant> { return QVariant(true); };
    int refreshes = 0;
    bool busy = false;
    bool navigationFails = false;
    QString cache;

private:
    QWidget* m_view;
};

} // namespace vtl::test
