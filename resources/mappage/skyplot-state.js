// The read-back that tests use: skyplotState() tells what the map shows, as
// the user would see it, in one plain object.
(function (global) {
    "use strict";

    var vtl = global.vtlMap;
    var leafletMap = vtl.leaflet;

    function skyplotState() {
        vtl.aircraft.flushPending();
        var c = leafletMap.getCenter();
        var plane = vtl.aircraft.plane();
        var chart = vtl.chart.current();
        var api = vtl.api;
        var line = global.flightplan;
        return {
            center: [c.lat, c.lng],
            zoom: leafletMap.getZoom(),
            mapType: vtl.tiles.mapType(),
            tileLayers: vtl.tiles.shownLayers(),
            tilesFailing: vtl.tiles.failing(),
            tilesLoaded: vtl.tiles.loaded(),
            credits: leafletMap.attributionControl ? leafletMap.attributionControl.getContainer().textContent : "",
            plane: plane
                ? {
                      icon: plane.icon,
                      title: plane.title,
                      lat: plane.latest[0],
                      lng: plane.latest[1],
                      elements: document.querySelectorAll(".leaflet-marker-icon[title]").length
                  }
                : null,
            planePicturesReady: vtl.aircraft.picturesReady(),
            planMarkers: vtl.plan.markers().map(function (entry) {
                var p = entry.marker.getLatLng();
                return { icon: entry.icon, lat: p.lat, lng: p.lng, html: entry.html };
            }),
            flightplanOnMap: !!(line && line instanceof api.Polyline && line.getMap() === api.map),
            polylines: api.polylinesOnMap.map(function (line) {
                return line._layer.getLatLngs().map(function (p) {
                    return [p.lat, p.lng];
                });
            }),
            chart: chart ? chartState(chart) : null,
            track: vtl.track.state()
        };
    }

    // What the map really shows of the chart: the overlay layer's own bounds, and
    // where its picture lies on screen against where those corners fall.
    function chartState(chart) {
        var b = chart.overlay.getBounds();
        var image = chart.overlay.getElement();
        var box = image ? image.getBoundingClientRect() : null;
        var frame = leafletMap.getContainer().getBoundingClientRect();
        var nw = leafletMap.latLngToContainerPoint(b.getNorthWest());
        var se = leafletMap.latLngToContainerPoint(b.getSouthEast());
        return {
            url: chart.url,
            bounds: { west: b.getWest(), east: b.getEast(), north: b.getNorth(), south: b.getSouth() },
            onScreen: box
                ? {
                      left: box.left - frame.left,
                      top: box.top - frame.top,
                      right: box.right - frame.left,
                      bottom: box.bottom - frame.top
                  }
                : null,
            cornersOnScreen: { left: nw.x, top: nw.y, right: se.x, bottom: se.y }
        };
    }

    global.skyplotState = skyplotState;
})(window);
