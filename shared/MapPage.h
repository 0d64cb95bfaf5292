#pragma once

// Where the map page and its pictures come from: the bundled page beside the
// programs, unless the deployment file "mappage.ini" in the same folder names
// other addresses.

#include <QString>

namespace vtl {

// The address the browser loads.
QString GetMapPageUrl();
QString GetMapPageUrl(const QString& appFolder);

// The address the page's pictures are named under; ends in "/" by default.
QString GetAssetBaseUrl();
QString GetAssetBaseUrl(const QString& appFolder);

// The bundled page's folder, and the offline map file the deployment file
// names when it is a file on this machine (a path or a file address); empty
// when it names none or an address elsewhere.
QString bundledPageFolder(const QString& appFolder);
QString offlineMapFile(const QString& appFolder);

// The folder whose page and deployment file the chart tool uses: its own chart
// root when either is there, otherwise the folder above it, since the chart
// library normally lies in the map program's folder.
QString chartToolPageFolder(const QString& chartRoot);

} // namespace vtl
