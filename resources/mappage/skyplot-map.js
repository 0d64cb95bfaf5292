// The map page of the Vantrelle programs, on Leaflet.
//
// The programs drive the page only by running short script texts in it (see
// docs/map-page.md). Those texts were written for a page with a google.maps
// style interface, so this page offers that small interface on top of Leaflet
// (skyplot-interface.js). Every entry point checks its arguments and does
// nothing with ones it cannot use, so a bad value never stops the scripts that
// follow. The drawing calls of plans and charts answer whether they drew (the
// value of the script), so the programs never report as shown what the page
// refused.
//
// This first script makes the Leaflet map and the one namespace the page's
// scripts share, window.vtlMap; index.html loads the others after it, in order.
(function (global) {
    "use strict";

    var MAX_ZOOM = 18;

    // --- argument checks -------------------------------------------------------

    var NUMBER_TEXT = /^\s*[-+]?(\d+(\.\d*)?|\.\d+)([eE][-+]?\d+)?\s*$/;

    // A finite number from a number or a plain decimal text; NaN otherwise.
    function toNumber(value) {
        if (typeof value === "number") {
            return isFinite(value) ? value : NaN;
        }
        if (typeof value === "string" && NUMBER_TEXT.test(value)) {
            return parseFloat(value);
        }
        return NaN;
    }

    function isValidLatLng(lat, lng) {
        return !isNaN(lat) && !isNaN(lng) && lat >= -90 && lat <= 90;
    }

    function toText(value) {
        return value === undefined || value === null ? "" : String(value);
    }

    // [lat, lng] from a google.maps.LatLng, a Leaflet LatLng or {lat, lng};
    // null when unusable.
    function latLngOf(value) {
        if (!value) {
            return null;
        }
        var lat = toNumber(typeof value.lat === "function" ? value.lat() : value.lat);
        var lng = toNumber(typeof value.lng === "function" ? value.lng() : value.lng);
        return isValidLatLng(lat, lng) ? [lat, lng] : null;
    }

    // --- the Leaflet map ---------------------------------------------------------

    // Lines (the plan's route, the flown track) are drawn for an area three
    // views wide and tall, and drawn again only once the view leaves it or the
    // zoom changes. Leaflet would draw every line again at the end of every
    // move, and the map moves by a pixel with nearly every aircraft report.
    var LinesOnce = L.SVG.extend({
        options: { padding: 1 },
        getEvents: function () {
            var events = L.SVG.prototype.getEvents.call(this);
            events.moveend = this._updateOutsideDrawnArea;
            return events;
        },
        _updateOutsideDrawnArea: function () {
            var map = this._map;
            if (this._bounds && this._zoom === map.getZoom()) {
                var view = L.bounds(
                    map.containerPointToLayerPoint([0, 0]),
                    map.containerPointToLayerPoint(map.getSize())
                );
                if (this._bounds.contains(view)) {
                    return;
                }
            }
            this._update();
        }
    });

    var leafletMap = L.map("map", {
        renderer: new LinesOnce(),
        center: [0, 0],
        zoom: 2,
        minZoom: 0,
        maxZoom: MAX_ZOOM,
        // The page is often drawn without a graphics card; program-driven
        // changes jump rather than animate, and read back at once.
        zoomAnimation: false,
        fadeAnimation: false,
        markerZoomAnimation: false
    });

    global.vtlMap = {
        leaflet: leafletMap,
        // A renderer like the map's own, for lines in a pane of their own.
        linesRenderer: function (pane) {
            return new LinesOnce({ pane: pane });
        },
        maxZoom: MAX_ZOOM,
        toNumber: toNumber,
        isValidLatLng: isValidLatLng,
        toText: toText,
        latLngOf: latLngOf
    };
})(window);
