#include "chartmanager/ChartZoom.h"

#include <functional>
#include <gtest/gtest.h>
#include <vector>

namespace vtl::test {
namespace {

using chartmanager::ChartZoom;

// Each step of the same float arithmetic, written out: the previous value
// widened, 0.1 added or taken away, stored back as a float.
float stepIn(float scale) {
    return static_cast<float>(static_cast<long double>(scale) + 0.1L);
}

struct ZoomCase {
    const char* name;
    int stepsIn;
    int stepsOut;
    float expected;
};

TEST(ChartZoomTest, StepsFromTheStart) {
    float tenIn = 1.0F;
    for (int i = 0; i < 10; ++i) {
        tenIn = stepIn(tenIn);
    }
    const std::vector<ZoomCase> cases = {
        {"start", 0, 0, 1.0F},
        {"one in", 1, 0, 1.1F},
        {"ten in", 10, 0, tenIn},
        {"nine out reach the floor", 0, 9, 0.1F},
        {"further out stays at the floor", 0, 14, 0.1F},
        {"one out", 0, 1, 0.9F},
    };
    for (const ZoomCase& c : cases) {
        ChartZoom zoom;
        for (int i = 0; i < c.stepsIn; ++i) {
            zoom.zoomIn();
        }
        for (int i = 0; i < c.stepsOut; ++i) {
            zoom.zoomOut();
        }
        EXPECT_FLOAT_EQ(zoom.scale(), c.expected) << c.name;
    }
}

TEST(ChartZoomTest, TenStepsInAreNotExactlyTwo) {
    ChartZoom zoom;
    for (int i = 0; i < 10; ++i) {
        zoom.zoomIn();
    }
    EXPECT_NE(zoom.scale(), 2.0F);
    EXPECT_NEAR(zoom.scale(), 2.0F, 1e-5F);
}

TEST(ChartZoomTest, FloorAndNoCeiling) {
    ChartZoom zoom;
    for (int i = 0; i < 9; ++i) {
        zoom.zoomOut();
    }
    EXPECT_EQ(zoom.scale(), 0.1F);
    zoom.zoomOut();
    EXPECT_EQ(zoom.scale(), 0.1F);
    zoom.zoomIn();
    EXPECT_NEAR(zoom.scale(), 0.2F, 1e-6F);
    for (int i = 0; i < 500; ++i) {
        zoom.zoomIn();
    }
    EXPECT_GT(zoom.scale(), 50.0F);
    zoom.reset();
    EXPECT_EQ(zoom.scale(), 1.0F);
}

} // namespace
} // namespace vtl::test
