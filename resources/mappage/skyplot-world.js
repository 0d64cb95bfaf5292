// The built-in world map: land, coastlines and country borders from Natural
// Earth (public domain), drawn beneath every map type so that without tiles the
// map still shows where the aircraft is and that it moves.
(function (global) {
    "use strict";

    var leafletMap = global.map && global.map.leaflet;
    var topojson = global.topojson;
    if (!leafletMap || !topojson || !global.vtlWorldLand) {
        return;
    }

    var ATTRIBUTION = 'Built-in map: <a href="https://www.naturalearthdata.com">Natural Earth</a>';
    var WATER = "#a9cbe6";
    var LAND = "#eeeadf";
    var COAST = "#7d9fbd";
    var BORDER = "#a78f9e";

    // Below the tiles (their pane is at 200) and the overlays.
    var pane = leafletMap.createPane("vtlWorld");
    pane.style.zIndex = 150;
    pane.style.pointerEvents = "none";
    leafletMap.getContainer().style.background = WATER;

    // One canvas for the whole built-in map; drawing it as SVG paths would cost
    // thousands of elements.
    var renderer = L.canvas({ pane: "vtlWorld", padding: 0.2 });

    var land = topojson.feature(global.vtlWorldLand, global.vtlWorldLand.objects.land);
    var landLayer = L.geoJSON(land, {
        pane: "vtlWorld",
        renderer: renderer,
        interactive: false,
        attribution: ATTRIBUTION,
        style: { stroke: true, color: COAST, weight: 1, fill: true, fillColor: LAND, fillOpacity: 1 }
    });

    var borderLayer = null;
    if (global.vtlWorldCountries) {
        var countries = global.vtlWorldCountries;
        // Only the lines between two countries: coasts are the land's outline.
        var borders = topojson.mesh(countries, countries.objects.countries, function (a, b) {
            return a !== b;
        });
        borderLayer = L.geoJSON(borders, {
            pane: "vtlWorld",
            renderer: renderer,
            interactive: false,
            style: { color: BORDER, weight: 1, dashArray: "4 3", fill: false }
        });
    }

    landLayer.addTo(leafletMap);
    if (borderLayer) {
        borderLayer.addTo(leafletMap);
    }
    // The sources are not needed once drawn.
    global.vtlWorldLand = null;
    global.vtlWorldCountries = null;
    global.vtlWorldMap = { land: landLayer, borders: borderLayer };
})(window);
