// The offline map: a PMTiles file drawn as the page's base (see docs/map-page.md).
//
// The archive is read through pmtiles (vendor/pmtiles.js) and drawn by
// protomaps-leaflet (vendor/protomaps-leaflet.js) as a Leaflet grid layer of
// canvas tiles, styled like the built-in world map so that the two meet without
// a seam where the file's area ends.
(function (global) {
    "use strict";

    var L = global.L;
    var protomapsL = global.protomapsL;
    var pmtiles = global.pmtiles;

    // The built-in world map's land and water, so that the file's area meets it
    // without a seam; roads in warm tones that stand out from both, and labels
    // with a white halo that keeps them legible over roads and coast.
    var COLOURS = {
        earth: "#eeeadf",
        water: "#a9cbe6",
        waterLabel: "#47709f",
        park: "#d2e4c4",
        wood: "#c9ddbb",
        scrub: "#d8e4cc",
        farmland: "#eae6d3",
        urban: "#e7e2d8",
        sand: "#ebe4cf",
        glacier: "#f6f8f9",
        aerodrome: "#dedbe6",
        runway: "#8e8a9c",
        industrial: "#e3e1e3",
        buildings: "#d9d3c7",
        highway: "#f2b45c",
        highwayCasing: "#c98a3e",
        major: "#fcdc9a",
        majorCasing: "#d2b27a",
        minor: "#ffffff",
        minorCasing: "#d8d2c6",
        rail: "#9aa3a6",
        boundary: "#a78f9e",
        town: "#2f2f2f",
        region: "#8c8c8c",
        halo: "#ffffff",
        roadLabel: "#5f5a56",
        airport: "#5b4a8c"
    };
    var LANGUAGE = "en";
    var NAMES = ["name:" + LANGUAGE, "name"];

    var state = { url: null, tilesLoaded: 0, tileErrors: 0 };
    var archives = {}; // address -> pmtiles.PMTiles, shared by every layer of one file

    function abortError() {
        var error = new Error("aborted");
        error.name = "AbortError";
        return error;
    }

    // The text of an HTML fragment from the file, which is not trusted with the
    // page's markup; a parsed document runs no script and loads nothing.
    function textOf(html) {
        if (typeof html !== "string" || !html) {
            return "";
        }
        var text = new DOMParser().parseFromString(html, "text/html").body.textContent;
        return (text || "").trim();
    }

    function escapeHtml(text) {
        return String(text).replace(/[&<>"']/g, function (c) {
            return { "&": "&amp;", "<": "&lt;", ">": "&gt;", '"': "&quot;", "'": "&#39;" }[c];
        });
    }

    // --- reading the file --------------------------------------------------------

    // Bytes [offset, offset + length) of the address, asked for with a Range
    // header. Resolves to { data, partial } where partial says the answer is
    // known to be the range alone (206).
    function request(url, offset, length, signal) {
        return new Promise(function (resolve, reject) {
            if (signal && signal.aborted) {
                reject(abortError());
                return;
            }
            var xhr = new XMLHttpRequest();
            var onAbort = function () {
                xhr.abort();
            };
            var finish = function () {
                if (signal) {
                    signal.removeEventListener("abort", onAbort);
                }
            };
            xhr.open("GET", url, true);
            xhr.responseType = "arraybuffer";
            xhr.setRequestHeader("Range", "bytes=" + offset + "-" + (offset + length - 1));
            xhr.onload = function () {
                finish();
                var data = xhr.response;
                // A file address answers with status 0 or 200 (by browser), a server
                // with 200 or 206.
                var ok = xhr.status === 0 || (xhr.status >= 200 && xhr.status < 300);
                var empty = !(data instanceof ArrayBuffer) || (data.byteLength === 0 && length > 0);
                if (!ok || empty) {
                    reject(new Error("cannot read " + url + " (status " + xhr.status + ")"));
                    return;
                }
                resolve({ data: data, partial: xhr.status === 206 });
            };
            xhr.onerror = function () {
                finish();
                reject(new Error("cannot read " + url));
            };
            xhr.onabort = function () {
                finish();
                reject(abortError());
            };
            if (signal) {
                signal.addEventListener("abort", onAbort);
            }
            xhr.send();
        });
    }

    // A pmtiles Source on XMLHttpRequest, since fetch() cannot load file://
    // addresses. Chromium's file loader may ignore the Range header and answer
    // with the whole file: then the file is kept and every later range is cut
    // from it, so it is read only once.
    function XhrSource(url) {
        this.url = url;
        this.whole = null; // the whole file, once an answer turned out to be it
        this.firstAnswer = null; // settles when the first request has answered
    }

    XhrSource.prototype.getKey = function () {
        return this.url;
    };

    XhrSource.prototype.getBytes = function (offset, length, signal) {
        var self = this;
        var cut = function (buffer) {
            return { data: buffer.slice(offset, offset + length) };
        };
        if (self.whole) {
            return Promise.resolve(cut(self.whole));
        }
        // Later requests wait for the first answer (the header, always asked
        // for first) to learn whether ranges are honoured.
        var before = self.firstAnswer || Promise.resolve();
        var answer = before.then(function () {
            if (self.whole) {
                return cut(self.whole);
            }
            return request(self.url, offset, length, signal).then(function (reply) {
                var data = reply.data;
                // More than asked, or less from the start of the file: the
                // whole file. A range may only come short at the file's end.
                var whole =
                    !reply.partial &&
                    (data.byteLength > length || (offset === 0 && data.byteLength < length));
                if (whole) {
                    self.whole = data;
                    return cut(data);
                }
                return { data: data };
            });
        });
        if (!self.firstAnswer) {
            self.firstAnswer = answer.then(
                function () {},
                function () {}
            );
        }
        return answer;
    };

    function archiveFor(url) {
        if (!archives.hasOwnProperty(url)) {
            archives[url] = new pmtiles.PMTiles(new XhrSource(url));
        }
        return archives[url];
    }

    // --- the style -------------------------------------------------------------------
    //
    // For the layers and properties of the protomaps basemap (earth, landcover,
    // landuse, water, roads, buildings, boundaries, places, pois with kind,
    // kind_detail, name, ref, min_zoom, population_rank).

    function kindIn(kinds) {
        return function (z, f) {
            return kinds.indexOf(f.props.kind) >= 0;
        };
    }

    function polygonOf(kinds) {
        return function (z, f) {
            return f.geomType === protomapsL.GeomType.Polygon && (!kinds || kinds(z, f));
        };
    }

    function lineOf(kinds) {
        return function (z, f) {
            return f.geomType === protomapsL.GeomType.Line && kinds(z, f);
        };
    }

    function detailIs(detail) {
        return function (z, f) {
            return f.props.kind_detail === detail;
        };
    }

    function roadOf(kind) {
        return function (z, f) {
            return f.props.kind === kind && !f.props.is_tunnel;
        };
    }

    function adminLevel(test) {
        return function (z, f) {
            return typeof f.props.kind_detail === "number" && test(f.props.kind_detail);
        };
    }

    // minzoom may be left out.
    function fill(dataLayer, colour, filter, minzoom) {
        return {
            dataLayer: dataLayer,
            minzoom: minzoom,
            symbolizer: new protomapsL.PolygonSymbolizer({ fill: colour }),
            filter: polygonOf(filter)
        };
    }

    function stroke(dataLayer, options, filter, minzoom) {
        return {
            dataLayer: dataLayer,
            minzoom: minzoom,
            symbolizer: new protomapsL.LineSymbolizer(options),
            filter: filter
        };
    }

    // A line's width in pixels by zoom.
    function widths(stops) {
        return protomapsL.exp(1.6, stops);
    }

    function casingOf(width) {
        return function (z) {
            return width(z) + (z < 10 ? 1 : 1.5);
        };
    }

    var LANDCOVER = {
        forest: COLOURS.wood,
        grassland: COLOURS.scrub,
        scrub: COLOURS.scrub,
        farmland: COLOURS.farmland,
        barren: COLOURS.sand,
        glacier: COLOURS.glacier,
        urban_area: COLOURS.urban
    };
    var PARKS = ["national_park", "park", "protected_area", "nature_reserve", "cemetery",
        "golf_course", "village_green", "playground", "allotments"];

    // Drawn in this order: land, water, airfields, roads from the least to the
    // most important (each on its casing), borders.
    function paintRules() {
        var highway = widths([[5, 0.6], [8, 1.2], [10, 2], [12, 3], [15, 7], [18, 18]]);
        var major = widths([[7, 0.4], [10, 1.2], [12, 2.2], [15, 5], [18, 14]]);
        var minor = widths([[12, 0.5], [14, 1.5], [16, 4], [18, 10]]);
        var rail = widths([[8, 0.5], [12, 1], [18, 3]]);
        return [
            fill("earth", COLOURS.earth),
            fill("landcover", function (z, f) {
                return LANDCOVER[f.props.kind] || COLOURS.earth;
            }),
            fill("landuse", COLOURS.park, kindIn(PARKS), 7),
            fill("landuse", COLOURS.wood, kindIn(["wood", "forest"]), 7),
            fill("landuse", COLOURS.scrub, kindIn(["scrub", "grassland", "grass"]), 7),
            fill("landuse", COLOURS.sand, kindIn(["sand", "beach"])),
            fill("landuse", COLOURS.glacier, kindIn(["glacier"])),
            fill("landuse", COLOURS.industrial, kindIn(["industrial", "military", "railway"]), 10),
            fill("landuse", COLOURS.aerodrome, kindIn(["aerodrome", "airfield"])),
            fill("water", COLOURS.water),
            stroke("water", { color: COLOURS.water, width: widths([[8, 0.6], [12, 1.6], [18, 8]]) },
                lineOf(kindIn(["river", "canal"])), 8),
            stroke("water", { color: COLOURS.water, width: widths([[13, 0.5], [18, 3]]) },
                lineOf(kindIn(["stream"])), 13),
            stroke("roads", { color: COLOURS.runway, width: widths([[9, 0.8], [12, 3], [18, 40]]) },
                detailIs("runway")),
            stroke("roads", { color: COLOURS.runway, width: widths([[13, 0.8], [18, 10]]) },
                detailIs("taxiway"), 13),
            fill("buildings", COLOURS.buildings, null, 13),
            stroke("roads", { color: COLOURS.minor, width: widths([[14, 0.5], [18, 3]]) },
                kindIn(["path", "other"]), 14),
            stroke("roads", { color: COLOURS.minorCasing, width: casingOf(minor) },
                roadOf("minor_road"), 13),
            stroke("roads", { color: COLOURS.minor, width: minor }, roadOf("minor_road"), 12),
            stroke("roads", { color: COLOURS.majorCasing, width: casingOf(major) },
                roadOf("major_road"), 9),
            stroke("roads", { color: COLOURS.major, width: major }, roadOf("major_road"), 7),
            stroke("roads", { color: COLOURS.highwayCasing, width: casingOf(highway) },
                roadOf("highway"), 8),
            stroke("roads", { color: COLOURS.highway, width: highway }, roadOf("highway"), 5),
            stroke("roads", {
                color: COLOURS.rail,
                width: rail,
                dash: [3, 3],
                dashColor: COLOURS.rail,
                dashWidth: rail
            }, kindIn(["rail"]), 8),
            stroke("boundaries", {
                color: COLOURS.boundary,
                width: 1,
                dash: [4, 3],
                dashColor: COLOURS.boundary
            }, adminLevel(function (level) {
                return level <= 2;
            })),
            stroke("boundaries", { color: COLOURS.boundary, width: 0.6, opacity: 0.6 },
                adminLevel(function (level) {
                    return level > 2;
                }), 5)
        ];
    }

    function townFont(z, f) {
        var rank = (f && f.props.population_rank) || 0;
        var size = rank >= 12 ? 16 : rank >= 10 ? 14 : rank >= 8 ? 12 : 11;
        var minZoom = f && f.props.min_zoom;
        var weight = typeof minZoom === "number" && minZoom <= 5 ? 700 : 400;
        return weight + " " + size + "px sans-serif";
    }

    // Earlier rules win where labels would collide: airports, then towns, then
    // water and roads.
    function labelRules() {
        var byMinZoom = function (a, b) {
            return (a.min_zoom || 0) - (b.min_zoom || 0);
        };
        return [
            {
                dataLayer: "pois",
                symbolizer: new protomapsL.GroupSymbolizer([
                    new protomapsL.CircleSymbolizer({
                        radius: 3.5,
                        fill: COLOURS.airport,
                        stroke: COLOURS.halo,
                        width: 1.5
                    }),
                    new protomapsL.OffsetTextSymbolizer({
                        labelProps: ["icao", "ref"].concat(NAMES),
                        fill: COLOURS.airport,
                        stroke: COLOURS.halo,
                        width: 2,
                        offsetX: 6,
                        offsetY: 4.5,
                        font: "600 11px sans-serif"
                    })
                ]),
                filter: kindIn(["aerodrome"])
            },
            {
                dataLayer: "places",
                maxzoom: 8,
                sort: byMinZoom,
                symbolizer: new protomapsL.GroupSymbolizer([
                    new protomapsL.CircleSymbolizer({
                        radius: 2.5,
                        fill: COLOURS.town,
                        stroke: COLOURS.halo,
                        width: 1.5
                    }),
                    new protomapsL.OffsetTextSymbolizer({
                        labelProps: NAMES,
                        fill: COLOURS.town,
                        stroke: COLOURS.halo,
                        width: 2,
                        offsetX: 6,
                        offsetY: 4.5,
                        font: townFont
                    })
                ]),
                filter: kindIn(["locality"])
            },
            {
                dataLayer: "places",
                minzoom: 9,
                sort: byMinZoom,
                symbolizer: new protomapsL.CenteredTextSymbolizer({
                    labelProps: NAMES,
                    fill: COLOURS.town,
                    stroke: COLOURS.halo,
                    width: 2.5,
                    lineHeight: 1.3,
                    font: townFont
                }),
                filter: kindIn(["locality"])
            },
            {
                dataLayer: "places",
                symbolizer: new protomapsL.CenteredTextSymbolizer({
                    labelProps: NAMES,
                    fill: COLOURS.region,
                    stroke: COLOURS.halo,
                    width: 2,
                    lineHeight: 1.4,
                    letterSpacing: 1,
                    font: "600 12px sans-serif",
                    textTransform: "uppercase"
                }),
                filter: kindIn(["country", "region"])
            },
            {
                dataLayer: "water",
                symbolizer: new protomapsL.CenteredTextSymbolizer({
                    labelProps: NAMES,
                    fill: COLOURS.waterLabel,
                    lineHeight: 1.4,
                    letterSpacing: 1,
                    font: "italic 400 12px sans-serif",
                    textTransform: function (z, f) {
                        return ["ocean", "sea", "bay", "strait", "fjord"].indexOf(f.props.kind) >= 0
                            ? "uppercase"
                            : "";
                    }
                }),
                filter: function (z, f) {
                    return f.geomType === protomapsL.GeomType.Point;
                }
            },
            {
                dataLayer: "roads",
                minzoom: 12,
                symbolizer: new protomapsL.LineLabelSymbolizer({
                    labelProps: ["ref"].concat(NAMES),
                    fill: COLOURS.roadLabel,
                    stroke: COLOURS.halo,
                    width: 2,
                    font: "400 11px sans-serif"
                }),
                filter: kindIn(["highway", "major_road"])
            }
        ];
    }

    // --- the layer ---------------------------------------------------------------------

    function countTile(url, loaded) {
        if (state.url !== url) {
            return;
        }
        if (loaded) {
            state.tilesLoaded++;
        } else {
            state.tileErrors++;
        }
    }

    function useAttribution(layer, text) {
        var map = layer._map;
        var control = map && map.attributionControl;
        if (control) {
            control.removeAttribution(layer.options.attribution);
        }
        layer.options.attribution = text;
        if (control) {
            control.addAttribution(text);
        }
    }

    function makeLayer(url) {
        var archive = archiveFor(url);
        var layer = protomapsL.leafletLayer({
            url: archive,
            paintRules: paintRules(),
            labelRules: labelRules(),
            // Transparent where the file has nothing, so the built-in world map
            // shows around the file's area.
            backgroundColor: null,
            lang: LANGUAGE,
            // The file's own credit replaces this once its metadata is read.
            attribution: ""
        });

        // The tiles the layer draws come from the file's own zoom range; no tile
        // is drawn before the header says what that is.
        var ready = archive.getHeader().then(function (header) {
            layer.views.forEach(function (view) {
                view.maxDataLevel = header.maxZoom;
            });
        });
        archive.getMetadata().then(
            function (metadata) {
                var text = metadata && textOf(metadata.attribution);
                if (text) {
                    useAttribution(layer, escapeHtml(text));
                }
            },
            function () {}
        );

        // The library draws a tile whose data failed as an empty one and reports
        // it loaded; keep each tile's failure so that Leaflet reports it instead.
        var failures = {};
        layer.views.forEach(function (view) {
            var getDisplayTile = view.getDisplayTile;
            view.getDisplayTile = function (coords) {
                var key = layer._tileCoordsToKey(coords);
                return getDisplayTile.call(view, coords).then(
                    function (tile) {
                        delete failures[key];
                        return tile;
                    },
                    function (error) {
                        if (!error || error.name !== "AbortError") {
                            failures[key] = error || new Error("tile failed");
                        }
                        throw error;
                    }
                );
            };
        });

        layer.createTile = function (coords, done) {
            var element = L.DomUtil.create("canvas", "leaflet-tile");
            element.lang = layer.lang;
            var key = layer._tileCoordsToKey(coords);
            element.key = key;
            ready
                .then(function () {
                    return layer.renderTile(coords, element, key, function () {
                        var error = failures[key];
                        delete failures[key];
                        done(error, element);
                    });
                })
                .catch(function (error) {
                    done(error || new Error("tile failed"), element);
                });
            return element;
        };

        layer.on("tileload", function () {
            countTile(url, true);
        });
        layer.on("tileerror", function () {
            countTile(url, false);
        });
        return layer;
    }

    // A Leaflet layer drawing the PMTiles archive at the address; null when it
    // cannot be drawn. A missing or broken file still gives a layer, whose
    // tiles report 'tileerror'.
    global.vtlMakeOfflineLayer = function (url) {
        if (typeof url !== "string" || !url.trim() || !L || !protomapsL || !pmtiles) {
            return null;
        }
        var address = url.trim();
        try {
            var layer = makeLayer(address);
            if (state.url !== address) {
                state = { url: address, tilesLoaded: 0, tileErrors: 0 };
            }
            return layer;
        } catch (e) {
            return null;
        }
    };

    // For tests: the address of the last offline map made and how many of its
    // tiles were drawn or failed.
    global.vtlOfflineState = function () {
        return { url: state.url, tilesLoaded: state.tilesLoaded, tileErrors: state.tileErrors };
    };
})(window);
