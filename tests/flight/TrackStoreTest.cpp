/*
 * Tests TrackStore, which writes a track's segments to a plain-text file and reads them back. Each
 * load returns a TrackLoad with a status: None when there is no file, Loaded, or Damaged. A
 * damaged file is renamed aside whole, under a name stamped from the clock the store was given,
 * and reported in one warning that names its line. The static parse does the same reading on bytes
 * in memory, with a file name only for messages. Saving must leave either the old file or the new
 * one, never a part. defaultTrackFile picks the file's place from XDG_DATA_HOME.
 */
#include "flight/TrackStore.h"

#include "support/FileBytes.h"
#include "support/ScopedEnvironment.h"
#include "support/WarningLog.h"
#include "support/WithoutPermissionOverride.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <array>
#include <bit>
#include <cmath>
#include <csignal>
#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace vtl::flight {
namespace {

// Every store built by the fixture reads this fixed clock, so the set-aside name a damaged load
// produces is known in advance.
const QDateTime kNow(QDate(2024, 6, 10), QTime(18, 5, 9));
const QString kSetAsideName = QStringLiteral("track.damaged-20240610-180509.txt");

// Equal to the bit, so that -0 is not 0 and every digit counts.
bool sameBits(const TrackSegments& a, const TrackSegments& b) {
    // Segment counts and then point counts are compared first, so b[s][i] is always in range.
    if (a.size() != b.size()) {
        return false;
    }
    for (qsizetype s = 0; s < a.size(); ++s) {
        if (a[s].size() != b[s].size()) {
            return false;
        }
        for (qsizetype i = 0; i < a[s].size(); ++i) {
            const TrackPoint& p = a[s][i];
            const TrackPoint& q = b[s][i];
            // Comparing bit patterns tells -0.0 from 0.0 and catches a last-digit change, both of
            // which == on doubles could hide.
            if (std::bit_cast<quint64>(p.lat) != std::bit_cast<quint64>(q.lat) ||
                std::bit_cast<quint64>(p.lon) != std::bit_cast<quint64>(q.lon) ||
                p.timeMs != q.timeMs) {
                return false;
            }
        }
    }
    return true;
}

// Doubles whose digits are hard to write back: a long fraction, the least step
// either side of a value, the range's ends, minus zero, tiny ones.
const TrackSegments kAwkward{
    {{47.449001200000003, -122.30900050000001, 1718035200000},
     {0.1 + 0.2, std::nextafter(180.0, 0.0), 1718035200050},
     {std::nextafter(-90.0, 0.0), -180.0, 1718035200100},
     {90.0, 180.0, 1718035200100},
     {-0.0, 0.0, 0},
     {1e-300, -4.9406564584124654e-324, kLatestTimeMs}},
    {{-33.946111, 151.177222, 1718040000000}},
    {{71.000000000000014, -179.99999999999997, 1718050000000},
     {70.999999999999986, 179.99999999999997, 1718050000999}},
};

// Each test gets its own temporary folder, removed with the fixture, so files never carry over
// between tests.
class TrackStoreTest : public testing::Test {
protected:
    QString path() const { return m_dir.filePath(QStringLiteral("track.txt")); }
    // A new TrackStore on each call, so anything a test checks has gone through the file rather
    // than through state held in one object.
    TrackStore store() const {
        return TrackStore(path(), [] { return kNow; });
    }
    // Hidden entries are listed too, so a temporary file left beside track.txt by a save, or a
    // stray set-aside file, would show.
    QStringList filesThere() const {
        return QDir(m_dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }

    QTemporaryDir m_dir;
};

// ---- round trip ---------------------------------------------------------------------

TEST_F(TrackStoreTest, ATrackReadsBackToTheBit) {
    // Saved by one store and loaded by another, so only the file carries the track.
    ASSERT_TRUE(store().save(kAwkward));
    const TrackLoad loaded = store().load();
    ASSERT_EQ(loaded.status, TrackLoadStatus::Loaded) << loaded.cause.toStdString();
    EXPECT_TRUE(sameBits(loaded.segments, kAwkward));
    // After a save only track.txt is left in the folder.
    EXPECT_EQ(filesThere(), QStringList{QStringLiteral("track.txt")});
}

TEST_F(TrackStoreTest, TheFileIsPlainText) {
    // One segment of two points and one of a single point, to show the layout: a header line, a
    // "segment" line opening each segment, one "latitude longitude time" line per point, and
    // "end".
    ASSERT_TRUE(store().save(
        {{{47.5, -122.25, 1718035200000}, {47.5, 0.00001, 1718035201250}}, {{-0.0, 8, 0}}}));
    // Numbers are written without an exponent (0.00001) and negative zero keeps its sign ("-0").
    EXPECT_EQ(vtl::test::fileBytes(path()), QByteArray("vantrelle-track 1\n"
                                                       "segment\n"
                                                       "47.5 -122.25 1718035200000\n"
                                                       "47.5 0.00001 1718035201250\n"
                                                       "segment\n"
                                                       "-0 8 0\n"
                                                       "end\n"));
}

TEST_F(TrackStoreTest, AnEmptyTrackIsStoredAndReadAsEmpty) {
    // An empty track still gets a file and loads as Loaded with no segments, unlike a missing
    // file.
    ASSERT_TRUE(store().save({}));
    const TrackLoad loaded = store().load();
    EXPECT_EQ(loaded.status, TrackLoadStatus::Loaded);
    EXPECT_TRUE(loaded.segments.isEmpty());
}

// A missing file is None with no cause, no warning and nothing created in the folder.
TEST_F(TrackStoreTest, NoFileIsNoTrack) {
    const vtl::test::WarningLog log;
    const TrackLoad loaded = store().load();
    EXPECT_EQ(loaded.status, TrackLoadStatus::None);
    EXPECT_TRUE(loaded.cause.isEmpty());
    EXPECT_TRUE(filesThere().isEmpty());
    EXPECT_TRUE(log.messages().isEmpty());
}

// Bytes handed to parse and the segments they must give, compared to the bit.
struct ReadCase {
    const char* name;
    QByteArray bytes;
    TrackSegments segments;
};

// gtest prints only the case name for a failure, not the bytes.
void PrintTo(const ReadCase& c, std::ostream* out) {
    *out << c.name;
}

// No fixture folder is needed, since parse works on bytes alone.
class TrackStoreReads : public testing::TestWithParam<ReadCase> {};

TEST_P(TrackStoreReads, ReadsWhatAHandMightHaveChanged) {
    // The name argument only prefixes error text; it is never opened.
    const TrackParse parsed = TrackStore::parse(GetParam().bytes, QStringLiteral("track.txt"));
    ASSERT_TRUE(parsed.ok()) << parsed.error.toStdString();
    EXPECT_TRUE(sameBits(parsed.segments, GetParam().segments));
}

INSTANTIATE_TEST_SUITE_P(
    Files, TrackStoreReads,
    testing::Values(
        ReadCase{"crlf", "vantrelle-track 1\r\nsegment\r\n1.5 2.5 3\r\nend\r\n", {{{1.5, 2.5, 3}}}},
        ReadCase{"blanks",
                 " vantrelle-track\t1 \n\nsegment \n\t1.5   2.5\t3 \n\n end\n\n",
                 {{{1.5, 2.5, 3}}}},
        ReadCase{"noLineFeedAfterEnd", "vantrelle-track 1\nsegment\n1 2 3\nend", {{{1, 2, 3}}}},
        ReadCase{"signsAndBareDigits",
                 "vantrelle-track 1\nsegment\n+1 -2 0\n-0.5 +180 9\nend\n",
                 {{{1, -2, 0}, {-0.5, 180, 9}}}},
        ReadCase{"nothingFlown", "vantrelle-track 1\nend\n", {}}),
    [](const testing::TestParamInfo<ReadCase>& info) { return std::string(info.param.name); });

// ---- damaged files ----------------------------------------------------------------------

struct DamageCase {
    // Bytes written as track.txt, and the cause expected after the file name and "line".
    const char* name;
    QByteArray bytes;
    const char* cause; // whole, after "track.txt line "
};

// Prints the case name instead of the raw bytes, some of which are not text.
void PrintTo(const DamageCase& c, std::ostream* out) {
    *out << c.name;
}

// Adds the fixture's temporary folder to the parameter, since these cases write and load a real
// file.
class TrackStoreDamage : public TrackStoreTest, public testing::WithParamInterface<DamageCase> {};

// A damaged file must load as empty segments, with a cause naming the line. It must be renamed to
// the clock-stamped name with its bytes unchanged, leaving nothing else in the folder, and
// reported in one warning that holds both the cause and the new path.
TEST_P(TrackStoreDamage, IsSetAsideWholeAndToldWithItsLine) {
    const DamageCase& c = GetParam();
    ASSERT_TRUE(vtl::test::writeFileBytes(path(), c.bytes));
    const vtl::test::WarningLog log;
    const TrackLoad loaded = store().load();
    EXPECT_EQ(loaded.status, TrackLoadStatus::Damaged);
    EXPECT_TRUE(loaded.segments.isEmpty());
    EXPECT_EQ(loaded.cause.toStdString(), "track.txt line " + std::string(c.cause));
    EXPECT_EQ(loaded.setAsidePath, m_dir.filePath(kSetAsideName));
    EXPECT_EQ(filesThere(), QStringList{kSetAsideName});
    EXPECT_EQ(vtl::test::fileBytes(loaded.setAsidePath), c.bytes);
    ASSERT_EQ(log.messages().size(), 1);
    EXPECT_TRUE(log.messages()[0].contains(loaded.cause) &&
                log.messages()[0].contains(loaded.setAsidePath))
        << log.messages()[0].toStdString();
    // The same bytes as given, without the file around them.
    EXPECT_EQ(TrackStore::parse(c.bytes, QStringLiteral("track.txt")).error, loaded.cause);
}

const QByteArray kHead = "vantrelle-track 1\nsegment\n47.5 -122.25 1718035200000\n";

INSTANTIATE_TEST_SUITE_P(
    Files, TrackStoreDamage,
    testing::Values(
        DamageCase{"emptyFile", "", "1: the file is empty"},
        DamageCase{"noHeader", "segment\n1 2 3\nend\n",
                   "1: the file does not begin with \"vantrelle-track 1\""},
        DamageCase{"newerVersion", "vantrelle-track 2\nend\n",
                   "1: the file does not begin with \"vantrelle-track 1\""},
        DamageCase{"binaryJunk", QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\xff\xfe", 18),
                   "1: the file does not begin with \"vantrelle-track 1\""},
        DamageCase{"truncatedLine", kHead + "47.50",
                   "4: \"47.50\" is neither a point nor \"segment\" nor \"end\""},
        DamageCase{"truncatedPoint", kHead + "47.5 -122.2",
                   "4: a point is \"latitude longitude time\"; this line has 2 fields"},
        DamageCase{"cutAtALineEnd", kHead,
                   "4: the file ends without its \"end\" line: it was cut off"},
        DamageCase{"lettersInLatitude", kHead + "4x.5 -122.25 1718035200000\nend\n",
                   "4: latitude \"4x.5\" is not a number"},
        DamageCase{"lettersInLongitude", kHead + "47.5 west 1718035200000\nend\n",
                   "4: longitude \"west\" is not a number"},
        DamageCase{"exponent", kHead + "4.75e1 -122.25 1718035200000\nend\n",
                   "4: latitude \"4.75e1\" is not a number"},
        DamageCase{"notANumber", kHead + "nan -122.25 1718035200000\nend\n",
                   "4: latitude \"nan\" is not a number"},
        DamageCase{"latitudeOutOfRange", kHead + "91 -122.25 1718035200000\nend\n",
                   "4: latitude \"91\" is beyond -90..90"},
        DamageCase{"longitudeOutOfRange", kHead + "47.5 -180.000001 1718035200000\nend\n",
                   "4: longitude \"-180.000001\" is beyond -180..180"},
        DamageCase{"hugeLatitude", kHead + "1" + QByteArray(400, '0') + " 0 0\nend\n",
                   "4: latitude \"1000000000000000000000000000000000000000...\" is beyond -90..90"},
        DamageCase{"negativeTime", kHead + "47.5 -122.25 -5\nend\n",
                   "4: time \"-5\" is not a whole number of milliseconds"},
        DamageCase{"fractionalTime", kHead + "47.5 -122.25 1718035200000.5\nend\n",
                   "4: time \"1718035200000.5\" is not a whole number of milliseconds"},
        DamageCase{"timeBeyond9999", kHead + "47.5 -122.25 253402300800000\nend\n",
                   "4: time \"253402300800000\" is beyond the year 9999"},
        DamageCase{"timeTooLong", kHead + "47.5 -122.25 9999999999999999999999\nend\n",
                   "4: time \"9999999999999999999999\" is not a whole number of milliseconds"},
        DamageCase{"pointBeforeSegment", "vantrelle-track 1\n1 2 3\nend\n",
                   "2: \"1 2 3\" before any \"segment\" line"},
        DamageCase{"emptySegment", kHead + "segment\nsegment\n1 2 3\nend\n",
                   "5: a segment without points ends here"},
        DamageCase{"emptyLastSegment", kHead + "segment\nend\n",
                   "5: a segment without points ends here"},
        DamageCase{"textAfterEnd", kHead + "end\n\nsegment\n", "6: text after the \"end\" line"},
        DamageCase{"fourFields", kHead + "47.5 -122.25 1718035200000 12\nend\n",
                   "4: a point is \"latitude longitude time\"; this line has 4 fields"},
        DamageCase{"controlBytes", kHead + QByteArray("\x01\x7f\xc3\xa9", 4) + "\nend\n",
                   "4: \"???\?\" is neither a point nor \"segment\" nor \"end\""}),
    [](const testing::TestParamInfo<DamageCase>& info) { return std::string(info.param.name); });

TEST_F(TrackStoreTest, AFileBeyondTheReadLimitIsDamaged) {
    // A point with blanks after it up to beyond the limit: fine but for its length.
    const QByteArray bytes =
        "vantrelle-track 1\nsegment\n1 2 3" + QByteArray(kTrackReadLimit, ' ') + "\nend\n";
    ASSERT_TRUE(vtl::test::writeFileBytes(path(), bytes));
    const vtl::test::WarningLog log;
    const TrackLoad loaded = store().load();
    EXPECT_EQ(loaded.status, TrackLoadStatus::Damaged);
    EXPECT_EQ(
        loaded.cause.toStdString(),
        "track.txt line 3: the file goes on beyond its first 64 MiB, more than a track holds");
    EXPECT_EQ(vtl::test::fileBytes(loaded.setAsidePath), bytes);
    EXPECT_EQ(TrackStore::parse(bytes, QStringLiteral("track.txt")).error, loaded.cause);
}

// Both loads read the same clock, so the second set-aside name gets "-2" and the first file is
// left as it was. With track.txt moved aside twice, a third load finds no file.
TEST_F(TrackStoreTest, ASetAsideFileIsNeverOverwritten) {
    ASSERT_TRUE(vtl::test::writeFileBytes(path(), "first"));
    const vtl::test::WarningLog log;
    EXPECT_EQ(store().load().setAsidePath, m_dir.filePath(kSetAsideName));
    ASSERT_TRUE(vtl::test::writeFileBytes(path(), "second"));
    const QString second = m_dir.filePath(QStringLiteral("track.damaged-20240610-180509-2.txt"));
    EXPECT_EQ(store().load().setAsidePath, second);
    EXPECT_EQ(vtl::test::fileBytes(m_dir.filePath(kSetAsideName)), QByteArray("first"));
    EXPECT_EQ(vtl::test::fileBytes(second), QByteArray("second"));
    EXPECT_EQ(store().load().status, TrackLoadStatus::None);
}

// A folder at the track's path is damaged and moved aside as a folder. This frees the path, so the
// next save succeeds.
TEST_F(TrackStoreTest, WhatIsNoFileIsSetAsideToo) {
    ASSERT_TRUE(QDir(m_dir.path()).mkdir(QStringLiteral("track.txt")));
    const vtl::test::WarningLog log;
    const TrackLoad loaded = store().load();
    EXPECT_EQ(loaded.status, TrackLoadStatus::Damaged);
    EXPECT_TRUE(loaded.cause.contains(QStringLiteral("not a regular file")))
        << loaded.cause.toStdString();
    EXPECT_TRUE(QFileInfo(loaded.setAsidePath).isDir());
    EXPECT_TRUE(store().save(kAwkward));
}

// The folder is made read-and-search only, so the file cannot be renamed out of it. Rights are
// given back before the checks so the temporary folder can still be removed.
TEST_F(TrackStoreTest, AFileThatCannotBeMovedIsToldSo) {
    ASSERT_TRUE(vtl::test::writeFileBytes(path(), "junk"));
    QFile::setPermissions(m_dir.path(), QFile::ReadOwner | QFile::ExeOwner);
    TrackLoad loaded;
    {
        const vtl::test::WarningLog log;
        const vtl::test::WithoutPermissionOverride asOrdinaryUser;
        loaded = store().load();
    }
    QFile::setPermissions(m_dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_EQ(loaded.status, TrackLoadStatus::Damaged);
    EXPECT_TRUE(loaded.setAsidePath.isEmpty());
    EXPECT_TRUE(loaded.cause.startsWith(QStringLiteral("track.txt line 1: ")) &&
                loaded.cause.contains(QStringLiteral("could not be set aside")))
        << loaded.cause.toStdString();
    EXPECT_EQ(vtl::test::fileBytes(path()), QByteArray("junk"));
}

// ---- saving --------------------------------------------------------------------------------

TEST_F(TrackStoreTest, TheFolderIsMadeWhenThereIsNone) {
    // Two folders below the temporary one do not exist yet; save must create them.
    const QString deep = m_dir.filePath(QStringLiteral("share/vantrelle/track.txt"));
    TrackStore fresh(deep);
    ASSERT_TRUE(fresh.save(kAwkward));
    EXPECT_TRUE(sameBits(fresh.load().segments, kAwkward));
}

// A write that fails, as one cut short by a kill would, leaves the old file whole.
TEST_F(TrackStoreTest, AFailedSaveLeavesTheOldFileWhole) {
    // A known good file first, so any change to it by the failing saves would show.
    ASSERT_TRUE(store().save(kAwkward));
    const std::optional<QByteArray> before = vtl::test::fileBytes(path());
    const TrackSegments other{{{1, 2, 3}}};

    // Without write rights on the folder no new file can be made there, so the save fails before
    // it could touch track.txt. The one warning names the path, and no temporary file is left
    // over.
    QFile::setPermissions(m_dir.path(), QFile::ReadOwner | QFile::ExeOwner);
    {
        const vtl::test::WarningLog log;
        const vtl::test::WithoutPermissionOverride asOrdinaryUser;
        EXPECT_FALSE(store().save(other));
        ASSERT_EQ(log.messages().size(), 1);
        EXPECT_TRUE(log.messages()[0].contains(path())) << log.messages()[0].toStdString();
    }
    QFile::setPermissions(m_dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_EQ(vtl::test::fileBytes(path()), before);
    EXPECT_EQ(filesThere(), QStringList{QStringLiteral("track.txt")});

    // Marked read-only: refused even for root.
    ASSERT_TRUE(QFile::setPermissions(path(), QFile::ReadOwner));
    {
        const vtl::test::WarningLog log;
        // Here the folder is writable again and only the file itself is marked read-only. The save
        // is still refused, with a warning that says so, and the file is unchanged.
        EXPECT_FALSE(store().save(other));
        ASSERT_EQ(log.messages().size(), 1);
        EXPECT_TRUE(log.messages()[0].contains(path()) &&
                    log.messages()[0].contains(QStringLiteral("read-only")))
            << log.messages()[0].toStdString();
    }
    EXPECT_EQ(vtl::test::fileBytes(path()), before);
    EXPECT_TRUE(sameBits(store().load().segments, kAwkward));
}

// A program killed while it saves, at whatever point of the write the kill
// lands: the store holds one whole track it saved, never a part of one.
TEST_F(TrackStoreTest, AKillAtAnyMomentLeavesAWholeTrack) {
    // Two tracks of a few hundred kilobytes, so that a kill often lands mid-write.
    TrackSegments first{{}};
    // The second track has two segments, even-numbered points in the first and odd-numbered in the
    // second, so the two tracks differ in shape as well as in values.
    TrackSegments second{{}, {}};
    // 8000 points each makes a write long enough for a kill to land inside it.
    for (int i = 0; i < 8000; ++i) {
        first[0].append({47.0 + i * 1e-4, -122.0, 1718035200000 + i});
        second[i % 2].append({-33.0 - i * 1e-4, 151.0, 1718035200000 + i});
    }
    // A whole track is on disk before any kill, so every load has one to find.
    ASSERT_TRUE(store().save(first));
    for (int attempt = 0; attempt < 12; ++attempt) {
        SCOPED_TRACE(attempt);
        // The child writes one byte after each save it finishes. Reading attempt % 4 + 1 bytes and
        // then killing lands the kill during the following save, after one to four completed
        // saves.
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        const pid_t saver = fork();
        ASSERT_GE(saver, 0);
        // The child saves second and first in turn forever. It leaves only by the kill, or by
        // _exit when the pipe breaks, never returning into the test runner.
        if (saver == 0) {
            close(ready[0]);
            for (int round = 0;; ++round) {
                store().save(round % 2 == 0 ? second : first);
                const char done = 1;
                if (write(ready[1], &done, 1) != 1) {
                    _exit(1);
                }
            }
        }
        close(ready[1]);
        // After a different number of saves each time, as the next one runs.
        for (int saved = 0; saved <= attempt % 4; ++saved) {
            char done = 0;
            ASSERT_EQ(read(ready[0], &done, 1), 1);
        }
        // SIGKILL cannot be caught, so the child gets no chance to tidy a half-written save.
        kill(saver, SIGKILL);
        // Reaping the child before loading makes sure it has stopped writing.
        waitpid(saver, nullptr, 0);
        close(ready[0]);

        // The load must succeed and equal one of the two tracks exactly, whichever save last
        // completed.
        const TrackLoad load = store().load();
        ASSERT_EQ(load.status, TrackLoadStatus::Loaded) << load.cause.toStdString();
        EXPECT_TRUE(sameBits(load.segments, first) || sameBits(load.segments, second));
    }
}

// A plain file named "share" sits where a folder is needed, so the folders cannot be made and the
// save fails with one warning naming the track's path.
TEST_F(TrackStoreTest, AFolderThatCannotBeMadeFailsTheSave) {
    ASSERT_TRUE(vtl::test::writeFileBytes(m_dir.filePath(QStringLiteral("share")), "a file"));
    const QString inside = m_dir.filePath(QStringLiteral("share/vantrelle/track.txt"));
    const vtl::test::WarningLog log;
    EXPECT_FALSE(TrackStore(inside).save(kAwkward));
    ASSERT_EQ(log.messages().size(), 1);
    EXPECT_TRUE(log.messages()[0].contains(inside)) << log.messages()[0].toStdString();
}

// A NaN latitude, a longitude of 181 and a time of -1 are each refused with a warning. The earlier
// file keeps its bytes, so nothing is written before the points are checked.
TEST_F(TrackStoreTest, WhatIsNoTrackPointIsNeverWritten) {
    ASSERT_TRUE(store().save(kAwkward));
    const std::optional<QByteArray> before = vtl::test::fileBytes(path());
    const vtl::test::WarningLog log;
    for (const TrackPoint& bad : {TrackPoint{std::numeric_limits<double>::quiet_NaN(), 0, 0},
                                  TrackPoint{0, 181, 0}, TrackPoint{0, 0, -1}}) {
        EXPECT_FALSE(store().save({{{1, 2, 3}, bad}}));
    }
    EXPECT_EQ(log.messages().size(), 3);
    EXPECT_EQ(vtl::test::fileBytes(path()), before);
}

// ---- where --------------------------------------------------------------------------------

TEST(TrackStore, TheFileIsInTheUsersDataFolder) {
    {
        // An absolute XDG_DATA_HOME is used as given, with the program's folder and track.txt
        // below it.
        const vtl::test::ScopedEnvironment data("XDG_DATA_HOME", "/srv/data");
        EXPECT_EQ(defaultTrackFile(), QStringLiteral("/srv/data/vantrelle/track.txt"));
    }
    const QString fallback = QDir::homePath() + QStringLiteral("/.local/share/vantrelle/track.txt");
    {
        // A relative value is ignored, falling back to .local/share under the home folder.
        const vtl::test::ScopedEnvironment relative("XDG_DATA_HOME", "data");
        EXPECT_EQ(defaultTrackFile(), fallback);
    }
    {
        // An empty value falls back the same way.
        const vtl::test::ScopedEnvironment empty("XDG_DATA_HOME", "");
        EXPECT_EQ(defaultTrackFile(), fallback);
    }
}

} // namespace
} // namespace vtl::flight
