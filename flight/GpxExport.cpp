/*
 * Builds a track's GPX document in memory with QXmlStreamWriter, and writes it to a file in one
 * atomic step. gpxTrack writes the gpx root with its namespaces and schema location, then a
 * metadata time, then one trk whose trkseg elements follow the segments in order. Every coordinate
 * goes through decimal and every time through utcTime, so each number and time has a single
 * format. exportGpx adds only the track name, which it takes from the file's name.
 */
#include "flight/GpxExport.h"

#include "platform/AtomicFile.h"

#include <QFileInfo>
#include <QLocale>
#include <QXmlStreamWriter>
#include <cmath>

namespace vtl::flight {

namespace {

constexpr QStringView kSchemaInstance = u"http://www.w3.org/2001/XMLSchema-instance";
constexpr QStringView kSchemaLocation =
    u"http://www.topografix.com/GPX/1/1 http://www.topografix.com/GPX/1/1/gpx.xsd";

// xsd:decimal, as the schema has it: no exponent; the shortest digits that read
// back as the same double. Qt writes minus zero as "0".
QString decimal(double value) {
    // signbit is needed here because -0.0 == 0 compares equal.
    if (value == 0 && std::signbit(value)) {
        return QStringLiteral("-0");
    }
    // Format 'f' with FloatingPointShortest gives the fewest digits that read back as the same
    // double, with no exponent; 0.1 stays "0.1".
    return QString::number(value, 'f', QLocale::FloatingPointShortest);
}

QString utcTime(const QDateTime& time) {
    // The time is converted to UTC first, so the text carries Z and not an offset, and
    // ISODateWithMs keeps the milliseconds.
    return time.toUTC().toString(Qt::ISODateWithMs);
}

QString utcTime(qint64 timeMs) {
    return utcTime(QDateTime::fromMSecsSinceEpoch(timeMs, Qt::UTC));
}

} // namespace

QByteArray gpxTrack(const TrackSegments& segments, const QString& name, const QDateTime& created) {
    QByteArray document;
    QXmlStreamWriter xml(&document);
    xml.setAutoFormatting(true);
    xml.writeStartDocument();
    xml.writeDefaultNamespace(kGpxNamespace.toString());
    xml.writeNamespace(kSchemaInstance.toString(), QStringLiteral("xsi"));
    xml.writeStartElement(kGpxNamespace.toString(), QStringLiteral("gpx"));
    xml.writeAttribute(QStringLiteral("version"), QStringLiteral("1.1"));
    xml.writeAttribute(QStringLiteral("creator"), kGpxCreator.toString());
    xml.writeAttribute(kSchemaInstance.toString(), QStringLiteral("schemaLocation"),
                       kSchemaLocation.toString());

    xml.writeStartElement(QStringLiteral("metadata"));
    xml.writeTextElement(QStringLiteral("time"), utcTime(created));
    xml.writeEndElement();

    xml.writeStartElement(QStringLiteral("trk"));
    xml.writeTextElement(QStringLiteral("name"), name);
    for (const TrackSegment& segment : segments) {
        // An empty segment writes nothing, so every trkseg holds at least one trkpt.
        if (segment.isEmpty()) {
            continue;
        }
        xml.writeStartElement(QStringLiteral("trkseg"));
        for (const TrackPoint& point : segment) {
            xml.writeStartElement(QStringLiteral("trkpt"));
            xml.writeAttribute(QStringLiteral("lat"), decimal(point.lat));
            xml.writeAttribute(QStringLiteral("lon"), decimal(point.lon));
            xml.writeTextElement(QStringLiteral("time"), utcTime(point.timeMs));
            xml.writeEndElement();
        }
        xml.writeEndElement();
    }
    xml.writeEndElement(); // trk
    xml.writeEndElement(); // gpx
    xml.writeEndDocument();
    return document;
}

bool exportGpx(const QString& path, const TrackSegments& segments) {
    // completeBaseName drops only the last suffix, so "a.b.gpx" names the track "a.b".
    return platform::writeFileAtomically(path,
                                         gpxTrack(segments, QFileInfo(path).completeBaseName()));
}

} // namespace vtl::flight
