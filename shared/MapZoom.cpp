#include "shared/MapZoom.h"

namespace vtl {

QString setZoomScript(int zoom) {
    return QStringLiteral("map.setZoom(%1)").arg(zoom);
}

} // namespace vtl
