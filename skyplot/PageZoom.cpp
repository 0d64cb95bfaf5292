#include "skyplot/PageZoom.h"

#include "platform/Browser.h"

#include <QPointer>
#include <QVariant>
#include <cmath>

namespace vtl::skyplot {

namespace {

constexpr int kLowestZoom = 0;
constexpr int kHighestZoom = 18;

// A whole zoom level the page can show, from its answer; nothing otherwise.
std::optional<int> zoomFrom(const QVariant& answer) {
    const auto type = answer.typeId();
    if (type != QMetaType::Double && type != QMetaType::Int && type != QMetaType::LongLong) {
        return std::nullopt;
    }
    const double value = answer.toDouble();
    if (!std::isfinite(value) || value < kLowestZoom || value > kHighestZoom) {
        return std::nullopt;
    }
    return static_cast<int>(std::lround(value));
}

} // namespace

PageZoom::PageZoom(platform::Browser& browser, std::function<int()> counter, Clock now,
                   qint64 askEveryMs, QObject* parent)
    : QObject(parent), m_browser(browser), m_counter(std::move(counter)), m_now(std::move(now)),
      m_askEveryMs(askEveryMs) {}

int PageZoom::zoom() {
    const qint64 now = m_now();
    if (!m_lastAskedMs) {
        m_lastAskedMs = now;
    } else if (now - *m_lastAskedMs >= m_askEveryMs || now < *m_lastAskedMs) {
        m_lastAskedMs = now;
        const QPointer<PageZoom> self(this);
        const int generation = m_generation;
        // The question goes with the scripts the page gets next.
        const platform::ScriptsMayWait mayWait(m_browser, std::chrono::milliseconds{m_askEveryMs});
        m_browser.Ask(QStringLiteral("map.getZoom()"), [self, generation](const QVariant& answer) {
            if (self && self->m_generation == generation) {
                if (const auto read = zoomFrom(answer)) {
                    self->m_read = read;
                }
            }
        });
    }
    return m_read.value_or(m_counter());
}

void PageZoom::reset() {
    ++m_generation;
    m_read.reset();
}

} // namespace vtl::skyplot
