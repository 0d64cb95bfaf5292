#include "skyplot/globals.h"

namespace vtl::skyplot {

QString AssetBaseUrl;

} // namespace vtl::skyplot
