/*
 * Checks the status text the bridge shows. formatStatus turns a snapshot into one line, and
 * perSecond derives a rate from two counter readings. SilenceNotice speaks once when a source
 * falls quiet and once when data returns. StatusPrinter redraws in place on a terminal and writes
 * plain lines elsewhere. Every test builds its input by hand and compares exact text, so any
 * change of wording in the formatter must be made here too.
 */
#include "simbridge/Status.h"

#include "simbridge/StatusPrinter.h"

#include <gtest/gtest.h>

using namespace vtl::simbridge;
using namespace std::chrono_literals;

// The expected line gives the order of the parts. First come the source and its state, then both
// rates to one decimal (9.96 shows as 10.0), the position to five decimals with the heading to
// one, and the map id. Last is dropped as the sum of all rejections, with each reason named in
// brackets: Short as "short", WrongSender as "stranger".
TEST(StatusLine, SaysSourceStateRatesPositionMapAndDrops) {
    StatusSnapshot status;
    status.source = QStringLiteral("X-Plane at 127.0.0.1:49000");
    status.receiving = true;
    status.inPerSecond = 20;
    status.outPerSecond = 9.96;
    status.last = Position{47.449, -122.309, 123.4};
    status.map = 1234;
    status.counters.rejectedFor(Rejection::Short) = 2;
    status.counters.rejectedFor(Rejection::WrongSender) = 1;
    EXPECT_EQ(
        formatStatus(status).toStdString(),
        "X-Plane at 127.0.0.1:49000: receiving, 20.0 in/s, 10.0 to map/s, "
        "47.44900 -122.30900 hdg 123.4, map 1234 registered, dropped 3 (2 short, 1 stranger)");

    // What the limit thinned and what waited for a busy map, once there is any.
    status.counters.thinned = 12;
    // Once thinned or replaced is non-zero it appears between the map part and the dropped part,
    // and in that order.
    status.counters.replaced = 3;
    EXPECT_TRUE(formatStatus(status).endsWith(
        QLatin1String("map 1234 registered, thinned 12 to the limit, replaced 3 while the map "
                      "was busy, dropped 3 (2 short, 1 stranger)")))
        << formatStatus(status).toStdString();

    // At one decimal 359.97 rounds to 360.0, yet the line shows 0.0, so the heading is wrapped
    // after rounding.
    status.last->heading = 359.97;
    EXPECT_TRUE(formatStatus(status).contains(QLatin1String(" hdg 0.0,")));

    // A default snapshot has no position and no map, and both rates are 0. "dropped 0" still
    // appears, with no bracketed breakdown.
    StatusSnapshot waiting;
    waiting.source = QStringLiteral("FlightGear on port 5500");
    EXPECT_EQ(formatStatus(waiting).toStdString(),
              "FlightGear on port 5500: waiting, 0.0 in/s, 0.0 to map/s, no position yet, "
              "no map registered, dropped 0");
}

TEST(StatusLine, RatesFromTwoReadings) {
    // The arguments are the earlier reading, the later reading and the time between them: (30 -
    // 10) / 2 s = 10.
    EXPECT_DOUBLE_EQ(perSecond(10, 30, 2s), 10);
    EXPECT_DOUBLE_EQ(perSecond(10, 10, 1s), 0);
    // A later reading below the earlier one gives 0, not a negative rate. A zero interval on the
    // next line also gives 0, with no division by zero.
    EXPECT_DOUBLE_EQ(perSecond(30, 10, 1s), 0) << "a counter never goes back";
    EXPECT_DOUBLE_EQ(perSecond(0, 10, 0s), 0);
}

TEST(SilenceNotice, SaysOnceWhenNothingComesAndOnceWhenItDoes) {
    // The first argument to update is the length of the silence so far. With the 5 s threshold, 4
    // s says nothing and 5.2 s crosses it. The message names the threshold, not the 5.2 s
    // measured.
    SilenceNotice notice(5s);
    const QString source = QStringLiteral("X-Plane at 127.0.0.1:49000");
    const QString advice = QStringLiteral("is it running, and is its network output on?");
    EXPECT_FALSE(notice.update(4s, source, advice, true));
    const auto said = notice.update(5200ms, source, advice, true);
    ASSERT_TRUE(said);
    EXPECT_EQ(said->toStdString(), "no data from X-Plane at 127.0.0.1:49000 for 5 s \u2014 is it "
                                   "running, and is its network output on?");
    // A longer silence (30 s) says nothing more. A short one afterwards (100 ms) counts as data
    // returning and yields "again" exactly once.
    EXPECT_FALSE(notice.update(30s, source, advice, true)) << "said once per silence";
    const auto back = notice.update(100ms, source, advice, true);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->toStdString(), "data from X-Plane at 127.0.0.1:49000 again");
    EXPECT_FALSE(notice.update(200ms, source, advice, true));
    // A source for which silence is normal (a replay waiting for its map).
    SilenceNotice quiet(5s);
    // With no advice and the last argument false, even 60 s of silence yields nothing.
    EXPECT_FALSE(quiet.update(60s, QStringLiteral("replay of x"), QString(), false));
}

// Data that comes after a silence from the start comes for the first time.
TEST(SilenceNotice, DataComesAgainOnlyWhenItHadComeBefore) {
    SilenceNotice notice(5s);
    const QString source = QStringLiteral("FlightGear on port 5500");
    // Here the silence is reported with the last argument false. When data then comes with it
    // true, the notice says "first data" rather than "again".
    ASSERT_TRUE(notice.update(6s, source, QStringLiteral("is it running?"), false));
    const auto first = notice.update(10ms, source, QStringLiteral("is it running?"), true);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->toStdString(), "first data from FlightGear on port 5500");
}

// On a terminal each status begins with a carriage return and an erase-line escape, so it
// overwrites the one before. A note clears the line, ends with a newline and redraws the current
// status under it. A status identical to the last one writes nothing.
TEST(StatusPrinter, RedrawsInPlaceOnATerminalAndWritesLinesElsewhere) {
    const struct {
        bool terminal;
        const char* expected;
    } cases[] = {
        {true, "\r\033[Kstatus one"
               "\r\033[Knote\nstatus one"
               "\r\033[Kstatus two"
               "\n"},
        {false, "status one\n"
                "note\n"
                "status two\n"},
    };
    for (const auto& c : cases) {
        QByteArray out;
        {
            // The inner block ends before the comparison, so the printer's destructor runs first.
            // On a terminal the destructor adds the closing newline seen in the expected text.
            StatusPrinter printer([&](const QByteArray& bytes) { out += bytes; }, c.terminal);
            printer.status(QStringLiteral("status one"));
            printer.note(QStringLiteral("note"));
            printer.status(QStringLiteral("status one")); // unchanged: not again
            printer.status(QStringLiteral("status two"));
        }
        EXPECT_EQ(out.toStdString(), c.expected) << c.terminal;
    }
}

TEST(StatusPrinter, CutsTheStatusToTheTerminalWidth) {
    QByteArray out;
    StatusPrinter printer([&](const QByteArray& bytes) { out += bytes; }, true);
    // The status is cut to one less than the column count: at 11 columns only the first 10 of 16
    // characters remain.
    printer.setColumns(11);
    printer.status(QStringLiteral("0123456789abcdef"));
    EXPECT_EQ(out.toStdString(), "\r\033[K0123456789");
}
