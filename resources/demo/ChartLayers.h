#pragma once

// The layers of the demo chart, by family, in the order chartgen draws them.

class QImage;
class QPainter;

namespace vtl::demochart {

// ------------------------------------------------ land and water (TerrainLayers.cpp)

// Hypsometric tints with a faint line where one band meets the next.
void drawRelief(QImage& image);
void drawUrbanAreas(QPainter& p);
void drawWater(QPainter& p);
void drawRoads(QPainter& p);

// ------------------------------------------------ grid (GridLayers.cpp)

void drawGrid(QPainter& p);
void drawGridLabels(QPainter& p);
// Small labels inside the chart at every other crossing, so a part of the
// chart seen on the map still tells where its grid lines are.
void drawInnerGridLabels(QPainter& p);

// ------------------------------------------------ aeronautical (AirportLayers.cpp)

// The SEATTLE VORTAC with its compass rose.
void drawCompassRose(QPainter& p);
void drawAirports(QPainter& p);

// ------------------------------------------------ names (PlaceNames.cpp)

void drawPlaceNames(QPainter& p);

// ------------------------------------------------ furniture (ChartFurniture.cpp)

void drawLegend(QPainter& p);
void drawTitleBlock(QPainter& p);

} // namespace vtl::demochart
