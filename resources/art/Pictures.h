#pragma once

// Every picture artgen draws, by family. Each call draws one finished picture;
// artgen.cpp names the files they are written to.

#include <QImage>
#include <QtGlobal>

namespace vtl::art {

// ------------------------------------------------ the skin (SkinPictures.cpp)

// The map window's face without the stay-on-top switch, which the two below add.
QImage skinBase();
QImage skin(const QImage& base);
// Opaque crop of the skin with the switch drawn over it, so it blends in exactly.
QImage topmostSwitch(const QImage& base, bool lit);

// ------------------------------------------------ buttons (ButtonPictures.cpp)

QImage menuButton(int width, int height, qreal radius);

// A magnifier for the zoom buttons of the chart tool, 24 x 24, drawn on the
// light face of a standard button: a navy rim, a pale lens and a sign inside.
enum class ZoomSign { Plus, Minus, Reset };
QImage zoomButton(ZoomSign sign);

// The map window's own controls over the map, 34 x 34, in the map page's
// control style (a white rounded square with a faint rim): bring the aircraft
// back to the middle, and the flown track's panel.
enum class MapControl { Recentre, Track };
QImage mapControl(MapControl control);

// ------------------------------------------------ notice icons (NoticeIcons.cpp)

QImage notice();
// An amber warning triangle with an exclamation mark, for a plan that cannot be read.
QImage warning();
QImage question();
QImage reloadYes();
QImage reloadNo();
QImage loading();
QImage disconnected();

// ------------------------------------------------ splash (Splash.cpp)

QImage splash();

// ------------------------------------------------ program icons (ProgramIcons.cpp)

// The programs' square icons, `size` pixels wide, each size drawn for itself:
// the smaller, the fewer the details. The map program's is a dial with the aircraft
// on its route; the chart tool's a chart sheet with calibration crosses.
QImage skyplotIcon(int size);
QImage chartManagerIcon(int size);

// ------------------------------------------------ map page symbols (MapSymbols.cpp)

// The aircraft turned `heading` degrees clockwise from north.
QImage plane(int heading);
QImage airport();
QImage waypoint();

// ------------------------------------------------ map menu (MapMenuPicture.cpp)

QImage mapMenu();

} // namespace vtl::art
