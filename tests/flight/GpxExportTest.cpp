#include "flight/GpxExport.h"

#include "support/FileBytes.h"
#include "support/WarningLog.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <cmath>
#include <gtest/gtest.h>
#include <string>

namespace vtl::flight {
namespace {

// Debian's own Python, for which python3-gpxpy is installed (tools/install-deps.sh);
// a python3 earlier on the PATH (a virtual environment, pyenv) may lack it.
const QString kPython = QStringLiteral("/usr/bin/python3");
const QString kReader = QStringLiteral(VTL_SOURCE_DIR "/tests/flight/read_gpx.py");
const QDateTime kCreated = QDateTime::fromMSecsSinceEpoch(1718046000123, Qt::UTC);

// A flight across the antimeridian, one near the pole, and a point alone; times
// with milliseconds, the epoch and the last time a track holds.
const TrackSegments kTrack{
    {{-16.8, 179.99, 1718035200000},
     {-16.80012, 179.999999999, 1718035200250},
     {-16.8003, -179.9999999, 1718035201001},
     {-16.80001, -179.98, 1718035209999}},
    {{89.9, 0.0, 1718036000000}, {89.9, 120.5, 1718036000050}, {89.9, -119.25, 1718036060007}},
    {{0.1 + 0.2, -0.0, 0}},
    {{-89.999999, 180.0, kLatestTimeMs}, {47.449001200000005, -122.30900050000001, 1718040000999}},
};

// What gpxpy read from the file, as the reader script tells it.
QJsonObject readWithGpxpy(const QString& path) {
    QProcess python;
    python.start(kPython, {kReader, path});
    if (!python.waitForFinished(60000) || python.exitStatus() != QProcess::NormalExit ||
        python.exitCode() != 0) {
        ADD_FAILURE() << "gpxpy could not read " << path.toStdString() << ": "
                      << python.readAllStandardError().toStdString()
                      << " (python3-gpxpy comes with tools/install-deps.sh)";
        return {};
    }
    return QJsonDocument::fromJson(python.readAllStandardOutput()).object();
}

class GpxExportTest : public testing::Test {
protected:
    QString path() const { return m_dir.filePath(QStringLiteral("EGLL-EGSH.gpx")); }

    QTemporaryDir m_dir;
};

// The test that runs everywhere reads the file with gpxpy alone; GDAL's ogrinfo
// read the same files when this was written.
TEST_F(GpxExportTest, AnotherProgramReadsBackEveryPointAndTime) {
    ASSERT_TRUE(exportGpx(path(), kTrack));
    const QJsonObject gpx = readWithGpxpy(path());
    EXPECT_EQ(gpx[u"version"].toString(), QStringLiteral("1.1"));
    EXPECT_EQ(gpx[u"creator"].toString(), QStringLiteral("Vantrelle Skyplot"));
    const QJsonArray tracks = gpx[u"tracks"].toArray();
    ASSERT_EQ(tracks.size(), 1);
    EXPECT_EQ(tracks[0][u"name"].toString(), QStringLiteral("EGLL-EGSH"));
    const QJsonArray segments = tracks[0][u"segments"].toArray();
    ASSERT_EQ(segments.size(), kTrack.size());
    for (qsizetype s = 0; s < kTrack.size(); ++s) {
        const QJsonArray points = segments[s].toArray();
        ASSERT_EQ(points.size(), kTrack[s].size()) << "segment " << s;
        for (qsizetype i = 0; i < kTrack[s].size(); ++i) {
            const QJsonArray point = points[i].toArray();
            const TrackPoint& sent = kTrack[s][i];
            EXPECT_NEAR(point[0].toDouble(), sent.lat, 1e-9) << s << "/" << i;
            EXPECT_NEAR(point[1].toDouble(), sent.lon, 1e-9) << s << "/" << i;
            EXPECT_EQ(point[2].toInteger(), sent.timeMs) << s << "/" << i;
        }
    }
}

TEST_F(GpxExportTest, TheDocumentIsGpx11WithItsTimeAndCreator) {
    const QByteArray document = gpxTrack(kTrack, QStringLiteral("Leg <1> & \"2\""), kCreated);
    QXmlStreamReader xml(document);
    ASSERT_TRUE(xml.readNextStartElement());
    EXPECT_EQ(xml.name(), u"gpx");
    EXPECT_EQ(xml.namespaceUri(), u"http://www.topografix.com/GPX/1/1");
    EXPECT_EQ(xml.attributes().value(QStringLiteral("version")), u"1.1");
    EXPECT_EQ(xml.attributes().value(QStringLiteral("creator")), u"Vantrelle Skyplot");
    QStringList times;
    QString name;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == u"time") {
            times.append(xml.readElementText());
        } else if (xml.isStartElement() && xml.name() == u"name") {
            name = xml.readElementText();
        }
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    EXPECT_EQ(name, QStringLiteral("Leg <1> & \"2\""));
    ASSERT_EQ(times.size(), 11);
    EXPECT_EQ(times[0], QStringLiteral("2024-06-10T19:00:00.123Z"));
    EXPECT_EQ(times[1], QStringLiteral("2024-06-10T16:00:00.000Z"));
    EXPECT_EQ(times[3], QStringLiteral("2024-06-10T16:00:01.001Z"));
    EXPECT_EQ(times[8], QStringLiteral("1970-01-01T00:00:00.000Z"));
    EXPECT_EQ(times[9], QStringLiteral("9999-12-31T23:59:59.999Z"));
    // Plain decimals, as xsd:decimal has them: no exponent.
    EXPECT_FALSE(document.contains("e-")) << document.toStdString();
}

// An empty track is no error: the file opens as a track without points.
TEST_F(GpxExportTest, AnEmptyTrackIsAValidDocument) {
    ASSERT_TRUE(exportGpx(path(), {}));
    const QJsonObject gpx = readWithGpxpy(path());
    const QJsonArray tracks = gpx[u"tracks"].toArray();
    ASSERT_EQ(tracks.size(), 1);
    EXPECT_TRUE(tracks[0][u"segments"].toArray().isEmpty());
    EXPECT_EQ(gpx[u"version"].toString(), QStringLiteral("1.1"));
}

TEST_F(GpxExportTest, AFailedExportLeavesTheOldFileAndSaysWhy) {
    ASSERT_TRUE(vtl::test::writeFileBytes(path(), "old"));
    ASSERT_TRUE(QFile::setPermissions(path(), QFile::ReadOwner));
    const vtl::test::WarningLog log;
    EXPECT_FALSE(exportGpx(path(), kTrack));
    EXPECT_EQ(vtl::test::fileBytes(path()), QByteArray("old"));
    ASSERT_EQ(log.messages().size(), 1);
    EXPECT_TRUE(log.messages()[0].contains(path())) << log.messages()[0].toStdString();
}

} // namespace
} // namespace vtl::flight
