#include "chartmanager/globals.h"

namespace vtl::chartmanager {

QString AppFolder;

} // namespace vtl::chartmanager
