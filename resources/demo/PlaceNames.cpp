// The names of the demo chart's waters, islands, cities and towns.

#include "resources/demo/ChartDrawing.h"
#include "resources/demo/ChartLayers.h"

#include <QPainter>

namespace vtl::demochart {

void drawPlaceNames(QPainter& p) {
    const QFont water = chartFont(15, false, true);
    const QFont smallWater = chartFont(12, false, true);
    drawLabelAt(p, QStringLiteral("PUGET  SOUND"), water, {47.745, -122.425}, kWaterText, -72, 2);
    drawLabelAt(p, QStringLiteral("ELLIOTT BAY"), smallWater, {47.612, -122.385}, kWaterText);
    drawLabelAt(p, QStringLiteral("POSSESSION SOUND"), smallWater, {47.935, -122.322}, kWaterText,
                -56);
    drawLabelAt(p, QStringLiteral("ADMIRALTY INLET"), smallWater, {47.965, -122.622}, kWaterText,
                -62);
    drawLabelAt(p, QStringLiteral("HOOD CANAL"), smallWater, {47.785, -122.712}, kWaterText, -52);
    drawLabelAt(p, QStringLiteral("EAST PASSAGE"), smallWater, {47.425, -122.385}, kWaterText, -68);
    drawLabelAt(p, QStringLiteral("COMMENCEMENT BAY"), smallWater, {47.292, -122.452}, kWaterText,
                -28);
    drawLabelAt(p, QStringLiteral("CARR INLET"), smallWater, {47.318, -122.700}, kWaterText, -70);
    drawLabelAt(p, QStringLiteral("LAKE WASHINGTON"), smallWater, {47.640, -122.258}, kWaterText,
                -86);
    drawLabelAt(p, QStringLiteral("L. SAMMAMISH"), chartFont(11, false, true), {47.606, -122.122},
                kWaterText, -72);

    const QFont island = chartFont(12, true);
    drawLabelAt(p, QStringLiteral("BAINBRIDGE I."), island, {47.650, -122.538}, kInk, -80);
    drawLabelAt(p, QStringLiteral("VASHON I."), island, {47.430, -122.482}, kInk, -84);
    drawLabelAt(p, QStringLiteral("MAURY I."), chartFont(10, true), {47.376, -122.420}, kInk, -55);
    drawLabelAt(p, QStringLiteral("WHIDBEY I."), island, {47.962, -122.430}, kInk);
    drawLabelAt(p, QStringLiteral("FOX I."), chartFont(10, true), {47.236, -122.623}, kInk);
    drawLabelAt(p, QStringLiteral("KITSAP PENINSULA"), chartFont(13, true), {47.420, -122.650},
                kInk, -80, 3);

    const QFont city = chartFont(17, true);
    const QFont town = chartFont(12, true);
    drawLabelAt(p, QStringLiteral("SEATTLE"), city, {47.628, -122.318}, kInk, 0, 2);
    drawLabelAt(p, QStringLiteral("TACOMA"), city, {47.228, -122.470}, kInk, 0, 2);
    drawLabelAt(p, QStringLiteral("EVERETT"), city, {47.962, -122.160}, kInk, 0, 2);
    drawLabelAt(p, QStringLiteral("BELLEVUE"), town, {47.612, -122.168}, kInk);
    drawLabelAt(p, QStringLiteral("KIRKLAND"), town, {47.690, -122.175}, kInk);
    drawLabelAt(p, QStringLiteral("REDMOND"), town, {47.680, -122.100}, kInk);
    drawLabelAt(p, QStringLiteral("RENTON"), town, {47.478, -122.150}, kInk);
    drawLabelAt(p, QStringLiteral("KENT"), town, {47.378, -122.245}, kInk);
    drawLabelAt(p, QStringLiteral("AUBURN"), town, {47.318, -122.228}, kInk);
    drawLabelAt(p, QStringLiteral("FEDERAL WAY"), town, {47.318, -122.318}, kInk);
    drawLabelAt(p, QStringLiteral("PUYALLUP"), town, {47.178, -122.292}, kInk);
    drawLabelAt(p, QStringLiteral("LYNNWOOD"), town, {47.828, -122.300}, kInk);
    drawLabelAt(p, QStringLiteral("EDMONDS"), town, {47.805, -122.352}, kInk);
    drawLabelAt(p, QStringLiteral("BREMERTON"), town, {47.588, -122.665}, kInk);
    drawLabelAt(p, QStringLiteral("PORT ORCHARD"), town, {47.522, -122.640}, kInk);
    drawLabelAt(p, QStringLiteral("POULSBO"), town, {47.748, -122.675}, kInk);
    drawLabelAt(p, QStringLiteral("GIG HARBOR"), town, {47.335, -122.610}, kInk);
    drawLabelAt(p, QStringLiteral("ISSAQUAH"), town, {47.548, -122.012}, kInk);
}

} // namespace vtl::demochart
