#pragma once

// Where things lie on the skin, in window pixels. The window lays itself out
// from this table and the drawing program paints the skin from it, so the two
// cannot drift apart.

#include <QRect>
#include <QSize>

namespace vtl::skyplot::skin {

inline constexpr QSize kSize(600, 755);
// The frame's outline: a rounded rectangle inset by a pixel and a half, with
// this corner radius. Outside it the skin is not part of the window.
inline constexpr double kFrameInset = 1.5;
inline constexpr double kFrameRadius = 26;
// The map menu and the map panel take turns here.
inline constexpr QRect kMapArea(56, 62, 490, 635);
// The close button drawn on the skin, and the invisible hot spot over it.
inline constexpr QRect kCloseSpot(80, 724, 45, 22);
// The stay-on-top switch: its pictures are one pixel taller than the hot spot
// that shows them (the spot crops the last row).
inline constexpr QRect kTopMostSpot(475, 724, 45, 22);
inline constexpr QSize kTopMostPicture(45, 23);
// The notice panel lies over everything, in the middle of the map area.
inline constexpr QRect kNoticePanel(153, 303, 297, 63);

// Inside the map area.
inline constexpr int kToolBarHeight = 90;
inline constexpr QRect kMenuPicture(0, 53, 490, 400);
inline constexpr QSize kMenuButton(105, 50);
inline constexpr QSize kToolButton(70, 35);

} // namespace vtl::skyplot::skin
