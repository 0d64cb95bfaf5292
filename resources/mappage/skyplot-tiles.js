// The map types and their tiles: the sources that may be used freely, or the
// tile server or offline map named in the page's address; each source's credit,
// and the hint shown while tiles cannot be loaded.
(function (global) {
    "use strict";

    var vtl = global.vtlMap;
    var leafletMap = vtl.leaflet;
    var MAX_ZOOM = vtl.maxZoom;
    var toText = vtl.toText;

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

    vtl.tiles = {
        showMapType: showMapType,
        // The name of the map type shown; null before the first.
        mapType: function () {
            return currentMapType;
        },
        // The names of the tile layers the map type shows.
        shownLayers: function () {
            return activeTileNames.slice();
        },
        // Whether the hint that tiles cannot be loaded shows.
        failing: function () {
            return tileHint ? !tileHint.hidden : false;
        },
        // How many tiles have been drawn since the page loaded.
        loaded: function () {
            return tilesLoaded;
        }
    };
})(window);
