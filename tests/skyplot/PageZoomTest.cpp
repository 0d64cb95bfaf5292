// The page's own zoom, read back now and then: what the pacing of reports
// measures pixels at.

#include "skyplot/PageZoom.h"

#include "support/FakeBrowser.h"

#include <QWidget>
#include <gtest/gtest.h>
#include <limits>
#include <optional>

namespace vtl::skyplot {
namespace {

constexpr qint64 kEvery = 1000;

class PageZoomTest : public testing::Test {
protected:
    QWidget host;
    test::FakeBrowser browser{&host};
    int counter = 10;
    qint64 nowMs = 0;
    PageZoom zoom{browser, [this] { return counter; }, [this] { return nowMs; }, kEvery};

    // Lets the interval pass and has the page answer `answer` to the question.
    int zoomAfterAnswer(const QVariant& answer) {
        browser.answerFor = [answer](const QString&) -> std::optional<QVariant> { return answer; };
        zoom.zoom();
        nowMs += kEvery;
        return zoom.zoom();
    }
};

TEST_F(PageZoomTest, TheCounterHoldsUntilTheIntervalPasses) {
    EXPECT_EQ(zoom.zoom(), 10);
    nowMs += kEvery - 1;
    EXPECT_EQ(zoom.zoom(), 10);
    EXPECT_TRUE(browser.questions.isEmpty());
    nowMs += 1;
    zoom.zoom();
    EXPECT_EQ(browser.questions, QStringList{QStringLiteral("map.getZoom()")});
}

TEST_F(PageZoomTest, OnlyAWholeZoomThePageCanShowIsTaken) {
    struct Case {
        const char* name;
        QVariant answer;
        int expected;
    };
    const Case cases[] = {
        {"a zoom the user made", QVariant(15), 15},
        {"a number in a double", QVariant(14.0), 14},
        {"the page did not answer", QVariant(), 10},
        {"a yes", QVariant(true), 10},
        {"a text", QVariant(QStringLiteral("15")), 10},
        {"below the lowest", QVariant(-1), 10},
        {"beyond the highest", QVariant(19), 10},
        {"not a number", QVariant(std::numeric_limits<double>::quiet_NaN()), 10},
    };
    for (const Case& c : cases) {
        zoom.reset();
        EXPECT_EQ(zoomAfterAnswer(c.answer), c.expected) << c.name;
    }
}

TEST_F(PageZoomTest, AResetGoesBackToTheCounter) {
    EXPECT_EQ(zoomAfterAnswer(QVariant(15)), 15);
    zoom.reset();
    counter = 12;
    EXPECT_EQ(zoom.zoom(), 12);
}

// A browser whose page answers only when the test says so.
class LateBrowser : public test::FakeBrowser {
public:
    using FakeBrowser::FakeBrowser;
    void Ask(const QString& question, const ScriptAnswer& answer) override {
        questions.append(question);
        pending = answer;
    }
    ScriptAnswer pending;
};

TEST(PageZoom, AnAnswerToAQuestionFromBeforeAResetIsDropped) {
    QWidget host;
    LateBrowser browser(&host);
    qint64 nowMs = 0;
    PageZoom zoom(
        browser, [] { return 10; }, [&nowMs] { return nowMs; }, kEvery);
    zoom.zoom();
    nowMs += kEvery;
    zoom.zoom();
    ASSERT_TRUE(browser.pending);
    zoom.reset(); // the counter moved: the page is at the counter's zoom now
    browser.pending(QVariant(15));
    EXPECT_EQ(zoom.zoom(), 10);
}

} // namespace
} // namespace vtl::skyplot
