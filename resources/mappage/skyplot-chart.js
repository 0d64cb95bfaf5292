// The chart overlay: a chart's picture laid on the map between its edges.
(function (global) {
    "use strict";

    var vtl = global.vtlMap;
    var leafletMap = vtl.leaflet;
    var toNumber = vtl.toNumber;
    var isValidLatLng = vtl.isValidLatLng;
    var toText = vtl.toText;

    var CHART_OPACITY = 0.75;

    var chart = null; // { overlay, url, bounds }

    // west/east longitudes, north/south latitudes. Whether the picture then
    // loads is told by chartImageLoaded: true, false, or null while it loads.
    function overlayChart(url, west, east, north, south) {
        var w = toNumber(west);
        var e = toNumber(east);
        var n = toNumber(north);
        var s = toNumber(south);
        var address = toText(url);
        if (!address || isNaN(w) || isNaN(e) || !isValidLatLng(n, 0) || !isValidLatLng(s, 0)) {
            return false;
        }
        clearChart();
        var overlay = L.imageOverlay(address, [[s, w], [n, e]], {
            opacity: CHART_OPACITY,
            interactive: false
        });
        overlay.on("load", function () {
            if (chart && chart.overlay === overlay) {
                global.chartImageLoaded = true;
            }
        });
        overlay.on("error", function () {
            if (chart && chart.overlay === overlay) {
                global.chartImageLoaded = false;
            }
        });
        chart = { overlay: overlay, url: address, bounds: { west: w, east: e, north: n, south: s } };
        overlay.addTo(leafletMap);
        return true;
    }

    function clearChart() {
        if (chart) {
            leafletMap.removeLayer(chart.overlay);
            chart = null;
        }
        global.chartImageLoaded = null;
    }

    vtl.chart = {
        overlayChart: overlayChart,
        clearChart: clearChart,
        // The chart on the map, { overlay, url, bounds }; or null.
        current: function () {
            return chart;
        }
    };
})(window);
