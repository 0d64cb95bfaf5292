#pragma once

// The zoom the page shows. The program sets it through the zoom counter, but
// the user may zoom the page itself (the wheel, a double click, its keys); the
// page is asked again now and then while reports come, the question going with
// the scripts the page gets next.

#include <QObject>
#include <functional>
#include <optional>

namespace vtl::platform {
class Browser;
}

namespace vtl::skyplot {

class PageZoom : public QObject {
    Q_OBJECT
public:
    // Milliseconds on any steady clock.
    using Clock = std::function<qint64()>;

    PageZoom(platform::Browser& browser, std::function<int()> counter, Clock now, qint64 askEveryMs,
             QObject* parent = nullptr);

    // The zoom last read from the page, or the counter's before the page has
    // answered; asks the page again once askEveryMs has passed since the last
    // question.
    int zoom();
    // The counter moved or a new page came: the counter's zoom is the page's.
    void reset();

private:
    platform::Browser& m_browser;
    std::function<int()> m_counter;
    Clock m_now;
    qint64 m_askEveryMs;
    std::optional<qint64> m_lastAskedMs;
    std::optional<int> m_read;
    int m_generation = 0; // answers to a question from before a reset are dropped
};

} // namespace vtl::skyplot
