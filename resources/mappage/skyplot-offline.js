// The offline map: a PMTiles file drawn as the page's base (see docs/map-page.md).
(function (global) {
    "use strict";

    // A Leaflet layer drawing the PMTiles archive at the address; null when it
    // cannot be drawn.
    global.vtlMakeOfflineLayer = function () {
        return null;
    };
    global.vtlOfflineState = function () {
        return null;
    };
})(window);
