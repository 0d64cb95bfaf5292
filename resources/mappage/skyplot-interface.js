// The google.maps style interface the programs' scripts are written for:
// google.maps.LatLng, google.maps.MapTypeId, google.maps.Polyline, the global
// `map`, and the global drawing functions, each carried out by the layer it
// concerns. Loaded after the layers; the page shows its first map type once
// the globals are in place.
(function (global) {
    "use strict";

    var vtl = global.vtlMap;
    var leafletMap = vtl.leaflet;
    var toNumber = vtl.toNumber;
    var toText = vtl.toText;
    var latLngOf = vtl.latLngOf;
    var tiles = vtl.tiles;
    var aircraft = vtl.aircraft;
    var plan = vtl.plan;
    var chart = vtl.chart;

    // --- the google.maps names ----------------------------------------------------

    function LatLng(lat, lng) {
        if (!(this instanceof LatLng)) {
            return new LatLng(lat, lng);
        }
        this._lat = toNumber(lat);
        this._lng = toNumber(lng);
    }
    LatLng.prototype.lat = function () {
        return this._lat;
    };
    LatLng.prototype.lng = function () {
        return this._lng;
    };
    LatLng.prototype.toString = function () {
        return "(" + this._lat + ", " + this._lng + ")";
    };

    var MapTypeId = Object.freeze({
        ROADMAP: "roadmap",
        TERRAIN: "terrain",
        SATELLITE: "satellite",
        HYBRID: "hybrid"
    });

    // --- the map and its lines -------------------------------------------------------

    // The global `map`: the part of a google.maps.Map the programs use.
    var mapFacade = {
        leaflet: leafletMap,
        panTo: function (latLng) {
            var point = latLngOf(latLng);
            if (!point) {
                return;
            }
            aircraft.follow(point);
        },
        setCenter: function (latLng) {
            mapFacade.panTo(latLng);
        },
        getCenter: function () {
            var c = leafletMap.getCenter();
            return new LatLng(c.lat, c.lng);
        },
        setZoom: function (zoom) {
            var z = toNumber(zoom);
            if (!isNaN(z)) {
                aircraft.zoomTo(Math.round(z));
            }
        },
        getZoom: function () {
            return leafletMap.getZoom();
        },
        setMapTypeId: tiles.showMapType,
        getMapTypeId: tiles.mapType
    };

    var polylinesOnMap = [];

    function Polyline(options) {
        if (!(this instanceof Polyline)) {
            return new Polyline(options);
        }
        this._options = {};
        this._map = null;
        this._layer = null;
        this.setOptions(options);
    }
    Polyline.prototype.setOptions = function (options) {
        L.extend(this._options, options || {});
        var points = [];
        (Array.isArray(this._options.path) ? this._options.path : []).forEach(function (p) {
            var point = latLngOf(p);
            if (point) {
                points.push(point);
            }
        });
        var style = {
            color: toText(this._options.strokeColor) || "#FF00FF",
            weight: isNaN(toNumber(this._options.strokeWeight))
                ? 3
                : toNumber(this._options.strokeWeight),
            opacity: isNaN(toNumber(this._options.strokeOpacity))
                ? 1
                : toNumber(this._options.strokeOpacity),
            interactive: false
        };
        if (this._layer) {
            this._layer.setLatLngs(points);
            this._layer.setStyle(style);
        } else {
            this._layer = L.polyline(points, style);
        }
    };
    Polyline.prototype.getPath = function () {
        return this._layer.getLatLngs().map(function (p) {
            return new LatLng(p.lat, p.lng);
        });
    };
    Polyline.prototype.setMap = function (target) {
        if (target === mapFacade || target === leafletMap) {
            if (!this._map) {
                this._layer.addTo(leafletMap);
                polylinesOnMap.push(this);
            }
            this._map = mapFacade;
        } else if (!target) {
            if (this._map) {
                leafletMap.removeLayer(this._layer);
                polylinesOnMap.splice(polylinesOnMap.indexOf(this), 1);
            }
            this._map = null;
        }
    };
    Polyline.prototype.getMap = function () {
        return this._map;
    };

    // --- zoom buttons ------------------------------------------------------------

    function zoomIn() {
        aircraft.zoomTo(leafletMap.getZoom() + 1);
    }

    function zoomOut() {
        aircraft.zoomTo(leafletMap.getZoom() - 1);
    }

    // --- globals -------------------------------------------------------------------

    global.google = global.google || {};
    global.google.maps = {
        LatLng: LatLng,
        MapTypeId: MapTypeId,
        Polyline: Polyline
    };
    global.map = mapFacade;
    global.drawPlaneMarker = aircraft.drawPlaneMarker;
    global.removePlane = aircraft.removePlane;
    global.zoomIn = zoomIn;
    global.zoomOut = zoomOut;
    global.drawFltPlnMarker = plan.drawFltPlnMarker;
    global.clearWptIcons = plan.clearWptIcons;
    global.clearFlightPlan = plan.clearFlightPlan;
    global.zoomToPlan = plan.zoomToPlan;
    global.overlayChart = chart.overlayChart;
    global.clearChart = chart.clearChart;
    global.chartImageLoaded = null;

    vtl.api = {
        Polyline: Polyline,
        map: mapFacade,
        // The polylines on the map, in the order they were put there.
        polylinesOnMap: polylinesOnMap
    };

    tiles.showMapType(MapTypeId.TERRAIN);
})(window);
