// The map page of the Vantrelle programs, on Leaflet.
//
// The programs drive the page only by running short script texts in it (see
// docs/map-page.md). Those texts were written for a page with a google.maps
// style interface, so this page offers that small interface on top of Leaflet:
// google.maps.LatLng, google.maps.MapTypeId, google.maps.Polyline, the global
// `map`, and the drawing functions below. Every entry point checks its arguments
// and does nothing with ones it cannot use, so a bad value never stops the
// scripts that follow. The drawing calls of plans and charts answer whether
// they drew (the value of the script), so the programs never report as shown
// what the page refused.
(function (global) {
    "use strict";

    var PLANE_ICON_SIZE = 40;
    var CHART_OPACITY = 0.75;
    var MAX_ZOOM = 18;
    var PLAN_FIT_MAX_ZOOM = 15;

    var OSM_ATTRIBUTION =
        '&copy; <a href="https://www.openstreetmap.org/copyright">OpenStreetMap</a> contributors';
    var IMAGERY_ATTRIBUTION =
        '<a href="https://s2maps.eu">Sentinel-2 cloudless - https://s2maps.eu</a> by ' +
        '<a href="https://eox.at">EOX IT Services GmbH</a> ' +
        "(Contains modified Copernicus Sentinel data 2016 &amp; 2017), CC BY 4.0";

    // Tile sources that may be used freely with the credit shown.
    var TILE_SOURCES = {
        roadmap: {
            url: "https://tile.openstreetmap.org/{z}/{x}/{y}.png",
            options: { maxNativeZoom: 19, attribution: OSM_ATTRIBUTION }
        },
        terrain: {
            url: "https://{s}.tile.opentopomap.org/{z}/{x}/{y}.png",
            options: {
                subdomains: "abc",
                maxNativeZoom: 17,
                attribution:
                    "Map data: " + OSM_ATTRIBUTION + ", SRTM | Map style: &copy; " +
                    '<a href="https://opentopomap.org">OpenTopoMap</a> ' +
                    '(<a href="https://creativecommons.org/licenses/by-sa/3.0/">CC-BY-SA</a>)'
            }
        },
        imagery: {
            url: "https://tiles.maps.eox.at/wmts/1.0.0/s2cloudless_3857/default/g/{z}/{y}/{x}.jpg",
            options: { maxNativeZoom: 14, attribution: IMAGERY_ATTRIBUTION }
        },
        labels: {
            url: "https://tiles.maps.eox.at/wmts/1.0.0/overlay_bright_3857/default/g/{z}/{y}/{x}.png",
            options: {
                maxNativeZoom: 16,
                attribution: "Labels: " + OSM_ATTRIBUTION + ", rendering &copy; EOX"
            }
        }
    };

    var MAP_TYPES = {
        roadmap: ["roadmap"],
        terrain: ["terrain"],
        satellite: ["imagery"],
        hybrid: ["imagery", "labels"]
    };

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

    var leafletMap = L.map("map", {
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
    var JUMP = { animate: false };

    var tileLayers = {};
    var activeTileNames = [];
    var currentMapType = null;
    var options = global.vtlPageOptions || { pmtiles: null, tiles: null };

    // A tile server named in the page's address replaces every online source.
    if (options.tiles) {
        TILE_SOURCES.custom = {
            url: options.tiles,
            options: { maxNativeZoom: 19, attribution: "Map tiles: local server" }
        };
        Object.keys(MAP_TYPES).forEach(function (type) {
            MAP_TYPES[type] = ["custom"];
        });
    }

    // An offline map named in the page's address is the road and terrain base.
    var offlineLayer =
        options.pmtiles && typeof global.vtlMakeOfflineLayer === "function"
            ? global.vtlMakeOfflineLayer(options.pmtiles)
            : null;
    if (offlineLayer) {
        MAP_TYPES.roadmap = ["offline"];
        MAP_TYPES.terrain = ["offline"];
    }

    // --- tiles that cannot be loaded --------------------------------------------

    // Per layer, whether its latest tile failed. The hint shows while one of the
    // shown layers fails, and goes once its tiles load again. A source's credit
    // is shown only once one of its tiles was drawn.
    var tileFailing = {};
    var creditShown = {};
    var tilesLoaded = 0;
    var tileHint = document.getElementById("tile-hint");

    function updateTileHint() {
        var failing = activeTileNames.some(function (name) {
            return tileFailing[name];
        });
        if (tileHint) {
            tileHint.hidden = !failing;
        }
    }

    function showCredit(name, shown) {
        var layer = tileLayers[name];
        var text = layer && layer.vtlCredit;
        if (!text || !!creditShown[name] === shown) {
            return;
        }
        creditShown[name] = shown;
        if (shown) {
            leafletMap.attributionControl.addAttribution(text);
        } else {
            leafletMap.attributionControl.removeAttribution(text);
        }
    }

    function watchTiles(name, layer) {
        layer.on("tileload", function () {
            tilesLoaded++;
            tileFailing[name] = false;
            if (activeTileNames.indexOf(name) >= 0) {
                showCredit(name, true);
            }
            updateTileHint();
        });
        layer.on("tileerror", function () {
            tileFailing[name] = true;
            updateTileHint();
        });
    }

    function tileLayer(name) {
        if (!tileLayers[name]) {
            var layer;
            if (name === "offline") {
                layer = offlineLayer;
                layer.vtlCredit = layer.options && layer.options.attribution;
            } else {
                var source = TILE_SOURCES[name];
                var layerOptions = L.extend({ maxZoom: MAX_ZOOM }, source.options);
                delete layerOptions.attribution;
                layer = L.tileLayer(source.url, layerOptions);
                layer.vtlCredit = source.options.attribution;
            }
            if (layer.options) {
                layer.options.attribution = null; // credited by showCredit
            }
            watchTiles(name, layer);
            tileLayers[name] = layer;
        }
        return tileLayers[name];
    }

    function showMapType(id) {
        var key = toText(id).toLowerCase();
        if (!MAP_TYPES.hasOwnProperty(key)) {
            return;
        }
        activeTileNames.forEach(function (name) {
            showCredit(name, false);
            leafletMap.removeLayer(tileLayers[name]);
        });
        activeTileNames = MAP_TYPES[key].slice();
        activeTileNames.forEach(function (name) {
            tileFailing[name] = false;
            tileLayer(name).addTo(leafletMap);
        });
        currentMapType = key;
        updateTileHint();
    }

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

    // --- the followed aircraft ----------------------------------------------------

    // The program sends a pan, a removal and a new marker for every position
    // report, many times a second, most of them moving nothing visible. A pan is
    // held back below a pixel, and the removal waits for the next frame, where a
    // marker drawn in the meantime cancels it.
    var followed = null; // [lat, lng] of the latest pan asked for
    var pendingRemoval = false;
    var frameRequested = false;

    // A timer, not a frame request: asking for a frame would draw one for every
    // report even when nothing on screen changed.
    var REMOVAL_DELAY_MS = 100;

    function requestFrame() {
        if (frameRequested) {
            return;
        }
        frameRequested = true;
        global.setTimeout(function () {
            frameRequested = false;
            flushPending();
        }, REMOVAL_DELAY_MS);
    }

    // Also run before the view is read back, so that it shows every call made.
    function flushPending() {
        if (pendingRemoval) {
            pendingRemoval = false;
            dropPlane();
        }
    }

    // A move of less than a pixel either way shows nothing, and Leaflet would
    // still announce it to every layer: it waits until the aircraft has drifted a
    // whole pixel from the centre. The offset is taken from the map's real
    // centre each time, so what is left over never adds up.
    function panNow(point) {
        var offset = leafletMap
            .latLngToContainerPoint(point)
            .subtract(leafletMap.getSize().divideBy(2));
        if (Math.abs(offset.x) < 1 && Math.abs(offset.y) < 1) {
            return;
        }
        leafletMap.panTo(point, JUMP);
    }

    // Whether the map still shows the aircraft it was last panned to, to within
    // the pixel a held-back pan may leave.
    function isFollowing() {
        if (!followed) {
            return false;
        }
        var offset = leafletMap
            .latLngToContainerPoint(followed)
            .subtract(leafletMap.getSize().divideBy(2));
        return Math.abs(offset.x) < 1.5 && Math.abs(offset.y) < 1.5;
    }

    // A zoom keeps the followed aircraft exactly in the middle: a part-pixel
    // left over at one zoom would grow with every step in.
    function zoomTo(zoom) {
        if (isFollowing()) {
            leafletMap.setView(followed, zoom, JUMP);
        } else {
            leafletMap.setZoom(zoom, JUMP);
        }
    }

    // The global `map`: the part of a google.maps.Map the programs use.
    var mapFacade = {
        leaflet: leafletMap,
        panTo: function (latLng) {
            var point = latLngOf(latLng);
            if (!point) {
                return;
            }
            if (followed && followed[0] === point[0] && followed[1] === point[1]) {
                return; // the same report again
            }
            followed = point;
            panNow(point);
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
                zoomTo(Math.round(z));
            }
        },
        getZoom: function () {
            return leafletMap.getZoom();
        },
        setMapTypeId: showMapType,
        getMapTypeId: function () {
            return currentMapType;
        }
    };

    // A new zoom or view places every marker anew from its own position, which
    // may lag the aircraft's latest by less than a pixel of the old view.
    leafletMap.on("zoomend viewreset", function () {
        if (plane) {
            plane.marker.setLatLng(plane.latest);
            plane.pixel = leafletMap.latLngToLayerPoint(plane.latest).round();
        }
    });

    // A user's drag leaves the map where it was put until the next report.
    leafletMap.on("dragstart", function () {
        followed = null;
    });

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

    // --- the aircraft ------------------------------------------------------------

    var plane = null; // { marker, icon, title }
    var planeIcons = {}; // by address: one icon object per picture

    function planeIcon(url) {
        if (!planeIcons.hasOwnProperty(url)) {
            var half = PLANE_ICON_SIZE / 2;
            planeIcons[url] = L.icon({
                iconUrl: url,
                iconSize: [PLANE_ICON_SIZE, PLANE_ICON_SIZE],
                iconAnchor: [half, half]
            });
        }
        return planeIcons[url];
    }

    function drawPlaneMarker(icon, lat, lng, title) {
        var la = toNumber(lat);
        var ln = toNumber(lng);
        var url = toText(icon);
        var name = toText(title);
        if (!isValidLatLng(la, ln) || !url) {
            return;
        }
        // The program removes the aircraft before every redraw: the same marker
        // stays and is moved, and given the new picture, in place.
        if (plane && plane.title === name) {
            pendingRemoval = false;
            if (plane.icon !== url) {
                // Leaflet reuses the marker's picture element for the new icon.
                plane.marker.setIcon(planeIcon(url));
                plane.icon = url;
            }
            // Written to the page only when it moves the picture by a pixel:
            // an unchanged position still costs a style change and a frame.
            plane.latest = [la, ln];
            var pixel = leafletMap.latLngToLayerPoint(plane.latest).round();
            if (!pixel.equals(plane.pixel)) {
                plane.marker.setLatLng(plane.latest);
                plane.pixel = pixel;
            }
            return;
        }
        dropPlane();
        var marker = L.marker([la, ln], {
            icon: planeIcon(url),
            title: name,
            keyboard: false,
            interactive: false,
            zIndexOffset: 1000
        }).addTo(leafletMap);
        plane = {
            marker: marker,
            icon: url,
            title: name,
            latest: [la, ln],
            pixel: leafletMap.latLngToLayerPoint([la, ln]).round()
        };
    }

    function dropPlane() {
        if (plane) {
            leafletMap.removeLayer(plane.marker);
            plane = null;
        }
    }

    // Carried out before the next frame, unless a new marker is drawn first.
    function removePlane() {
        if (plane) {
            pendingRemoval = true;
            requestFrame();
        }
    }

    // --- the flight plan ---------------------------------------------------------

    var planMarkers = []; // { marker, icon, html }

    function drawFltPlnMarker(icon, lat, lng, html) {
        var la = toNumber(lat);
        var ln = toNumber(lng);
        var url = toText(icon);
        if (!isValidLatLng(la, ln) || !url) {
            return false;
        }
        var img = document.createElement("img");
        img.src = url;
        img.alt = "";
        var marker = L.marker([la, ln], {
            // The info window's tip stops just above the centred picture.
            icon: L.divIcon({
                html: img,
                className: "vtl-plan-icon",
                iconSize: null,
                popupAnchor: [0, -8]
            }),
            keyboard: false
        });
        // The program has already escaped the names inside the HTML.
        marker.bindPopup(toText(html));
        marker.addTo(leafletMap);
        planMarkers.push({ marker: marker, icon: url, html: toText(html) });
        return true;
    }

    function clearWptIcons() {
        planMarkers.forEach(function (entry) {
            leafletMap.removeLayer(entry.marker);
        });
        planMarkers = [];
    }

    function clearFlightPlan() {
        var line = global.flightplan;
        if (line && typeof line.setMap === "function") {
            line.setMap(null);
        }
    }

    function zoomToPlan(lat1, lng1, lat2, lng2) {
        var a = [toNumber(lat1), toNumber(lng1)];
        var b = [toNumber(lat2), toNumber(lng2)];
        if (!isValidLatLng(a[0], a[1]) || !isValidLatLng(b[0], b[1])) {
            return;
        }
        followed = null; // the next report brings the aircraft back to the middle
        leafletMap.fitBounds([a, b], {
            animate: false,
            padding: [20, 20],
            maxZoom: PLAN_FIT_MAX_ZOOM
        });
    }

    // --- zoom buttons ------------------------------------------------------------

    function zoomIn() {
        zoomTo(leafletMap.getZoom() + 1);
    }

    function zoomOut() {
        zoomTo(leafletMap.getZoom() - 1);
    }

    // --- chart overlay -------------------------------------------------------------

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

    // --- read-back for tests ---------------------------------------------------

    function skyplotState() {
        flushPending();
        var c = leafletMap.getCenter();
        var line = global.flightplan;
        return {
            center: [c.lat, c.lng],
            zoom: leafletMap.getZoom(),
            mapType: currentMapType,
            tileLayers: activeTileNames.slice(),
            tilesFailing: tileHint ? !tileHint.hidden : false,
            tilesLoaded: tilesLoaded,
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
            planMarkers: planMarkers.map(function (entry) {
                var p = entry.marker.getLatLng();
                return { icon: entry.icon, lat: p.lat, lng: p.lng, html: entry.html };
            }),
            flightplanOnMap: !!(line && line instanceof Polyline && line.getMap() === mapFacade),
            polylines: polylinesOnMap.map(function (line) {
                return line._layer.getLatLngs().map(function (p) {
                    return [p.lat, p.lng];
                });
            }),
            chart: chart ? chartState() : null
        };
    }

    // What the map really shows of the chart: the overlay layer's own bounds, and
    // where its picture lies on screen against where those corners fall.
    function chartState() {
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

    // --- globals -------------------------------------------------------------------

    global.google = global.google || {};
    global.google.maps = {
        LatLng: LatLng,
        MapTypeId: MapTypeId,
        Polyline: Polyline
    };
    global.map = mapFacade;
    global.drawPlaneMarker = drawPlaneMarker;
    global.removePlane = removePlane;
    global.zoomIn = zoomIn;
    global.zoomOut = zoomOut;
    global.drawFltPlnMarker = drawFltPlnMarker;
    global.clearWptIcons = clearWptIcons;
    global.clearFlightPlan = clearFlightPlan;
    global.zoomToPlan = zoomToPlan;
    global.overlayChart = overlayChart;
    global.clearChart = clearChart;
    global.skyplotState = skyplotState;
    global.chartImageLoaded = null;

    showMapType(MapTypeId.TERRAIN);
})(window);
