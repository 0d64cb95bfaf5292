// Options the program gives the page in its address (see docs/map-page.md):
//   pmtiles  the address of an offline map (a PMTiles file) to draw as the base
//   tiles    an address template ({z}, {x}, {y}) that replaces the tile servers
// Values are percent-encoded. The chart tool appends its own query with a second
// "?", so both "?" and "&" separate the pairs.
(function (global) {
    "use strict";

    function pageOptions(href) {
        var options = { pmtiles: null, tiles: null };
        var start = href.indexOf("?");
        if (start < 0) {
            return options;
        }
        var end = href.indexOf("#", start);
        var query = href.substring(start + 1, end < 0 ? href.length : end);
        query.split(/[?&]/).forEach(function (pair) {
            var equals = pair.indexOf("=");
            if (equals <= 0) {
                return;
            }
            var name = pair.substring(0, equals);
            if (!options.hasOwnProperty(name)) {
                return;
            }
            try {
                var value = decodeURIComponent(pair.substring(equals + 1).replace(/\+/g, " "));
                options[name] = value || null;
            } catch (e) {
                // A value that is not valid percent-encoding is left out.
            }
        });
        return options;
    }

    global.vtlPageOptions = Object.freeze(pageOptions(String(global.location.href)));
    global.vtlParsePageOptions = pageOptions;
})(window);
