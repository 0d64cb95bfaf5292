#pragma once

// The actual-size view's scale, without widgets: additive steps of 0.1 from a
// single-precision value, a floor of 0.1 and no ceiling.

namespace vtl::chartmanager {

class ChartZoom {
public:
    static constexpr float kStart = 1.0F;
    static constexpr float kFloor = 0.1F;

    float scale() const { return m_scale; }
    // The sum is formed in extended precision and stored back as a float, so
    // ten steps from 1.0 do not give exactly 2.0.
    void zoomIn();
    // At or below 0.2 the scale becomes 0.1; it never goes lower.
    void zoomOut();
    void reset() { m_scale = kStart; }

private:
    float m_scale = kStart;
};

} // namespace vtl::chartmanager
