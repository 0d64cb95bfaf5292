#pragma once

// The map page as logic without a browser sees it: scripts go out in order, and
// drawing calls and questions come back with the page's answer. The programs
// give their browser (BrowserPageLink); tests give a recording fake.

#include <QString>
#include <QVariant>
#include <chrono>

namespace vtl::platform {

class PageLink {
public:
    virtual ~PageLink() = default;

    // Sends a script whose value nobody needs.
    virtual void send(const QString& script) = 0;
    // Sends a drawing script and waits for its answer (the page's drawing calls
    // answer whether they drew); invalid when no answer came.
    virtual QVariant draw(const QString& script) = 0;
    // Reads something from the page and waits for the answer; invalid when none came.
    virtual QVariant ask(const QString& question) = 0;
    // Handles events for this long, between two questions about something that
    // takes time, such as a picture loading.
    virtual void pause(std::chrono::milliseconds duration) = 0;
};

} // namespace vtl::platform
