// Draws the demo chart of the Puget Sound chart folder and writes its
// calibration file, so the demo library holds a chart whose overlay lines up
// with the map: ChartGeometry.h places and projects it, PugetSound.h holds
// what it shows, ChartLayers.h lists the layers it is drawn in.
// Usage: chartgen <output folder>

#include "resources/art/DrawingProgram.h"
#include "resources/demo/ChartDrawing.h"
#include "resources/demo/ChartGeometry.h"
#include "resources/demo/ChartLayers.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QString>
#include <QTextStream>

namespace {

using namespace vtl::demochart;

const QString kImageName = QStringLiteral("Seattle TAC.jpg");
const QString kCalibrationName = QStringLiteral("Seattle TAC.dat");

QImage drawChart() {
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    drawRelief(image);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    drawUrbanAreas(p);
    drawWater(p);
    drawRoads(p);
    drawGrid(p);
    drawCompassRose(p);
    drawAirports(p);
    drawPlaceNames(p);
    drawGridLabels(p);
    drawInnerGridLabels(p);
    drawLegend(p);
    drawTitleBlock(p);
    // The picture's own edge.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(kGrid, 2));
    p.drawRect(QRectF(1, 1, kWidth - 2, kHeight - 2));
    p.end();
    return image;
}

// The calibration as the chart tool would save it, plus the chart's type.
QByteArray calibration() {
    const auto number = [](double value, int decimals) {
        return QString::number(value, 'f', decimals).toLatin1();
    };
    return "[ChartMetaData]\r\n"
           "type=TAC\r\n"
           "xmin=" +
           number(kWest, 1) +
           "\r\n"
           "xmax=" +
           number(kEast, 1) +
           "\r\n"
           "ymin=" +
           number(kSouth, 1) +
           "\r\n"
           "ymax=" +
           number(kNorth, 1) +
           "\r\n"
           "clat=" +
           number(kCentreLat, 2) +
           "\r\n"
           "clon=" +
           number(kCentreLon, 2) + "\r\n";
}

} // namespace

int main(int argc, char** argv) {
    return vtl::art::runDrawingProgram(argc, argv, "chartgen", [](const QDir& dir) {
        const QString imagePath = dir.filePath(kImageName);
        if (!drawChart().save(imagePath, "JPEG", 88)) {
            QTextStream(stderr) << "chartgen: cannot write " << imagePath << '\n';
            return false;
        }
        QFile out(dir.filePath(kCalibrationName));
        if (!out.open(QIODevice::WriteOnly) || out.write(calibration()) < 0) {
            QTextStream(stderr) << "chartgen: cannot write " << out.fileName() << '\n';
            return false;
        }
        return true;
    });
}
