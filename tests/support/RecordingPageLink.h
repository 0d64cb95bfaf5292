#pragma once

// A map page that records what it is sent and answers as it is told: by default
// as a page that drew everything and loaded every picture.

#include "platform/PageLink.h"

#include <QStringList>
#include <QVariant>
#include <functional>

namespace vtl::test {

class RecordingPageLink : public platform::PageLink {
public:
    void send(const QString& script) override { scripts.append(script); }
    QVariant draw(const QString& script) override {
        scripts.append(script);
        return drawAnswer(script);
    }
    QVariant ask(const QString& question) override {
        questions.append(question);
        return askAnswer(question);
    }
    void pause(std::chrono::milliseconds duration) override { paused += duration; }

    QStringList scripts;
    QStringList questions;
    std::chrono::milliseconds paused{0};
    std::function<QVariant(const QString&)> drawAnswer = [](const QString&) { return true; };
    std::function<QVariant(const QString&)> askAnswer = [](const QString&) { return true; };
};

} // namespace vtl::test
