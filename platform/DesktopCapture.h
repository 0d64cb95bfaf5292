#pragma once

#include <QImage>
#include <QRect>

namespace vtl::platform {

// The part of the primary screen within `area` (in the screen's own coordinates,
// its top left at 0,0) as a 32-bit picture, cut to the screen; a null image when
// nothing of it is on the screen or the capture fails. Asking for only what is
// needed matters: a whole 4K screen is 33 MB to copy from the X server.
QImage CaptureDesktop(const QRect& area);

} // namespace vtl::platform
