#pragma once

// A QR code of a text, as a picture to scan from a screen.

#include <QImage>
#include <QString>

namespace vtl::skyplot {

// Black modules on white, with the four-module quiet zone the standard asks
// for, each module the same whole number of pixels, as large as fits in
// largestSide. A null image when the text does not fit a code or the side.
QImage qrCodeImage(const QString& text, int largestSide);

} // namespace vtl::skyplot
