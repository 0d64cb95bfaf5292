#include "chartmanager/ChartZoom.h"

namespace vtl::chartmanager {

namespace {
constexpr long double kStep = 0.1L;
}

void ChartZoom::zoomIn() {
    m_scale = static_cast<float>(static_cast<long double>(m_scale) + kStep);
}

void ChartZoom::zoomOut() {
    if (static_cast<long double>(m_scale) <= 0.2L) {
        m_scale = kFloor;
    } else {
        m_scale = static_cast<float>(static_cast<long double>(m_scale) - kStep);
    }
}

} // namespace vtl::chartmanager
