// The built-in world map: land, coastlines and country borders from Natural
// Earth (public domain), drawn beneath every map type so that without tiles the
// map still shows where the aircraft is and that it moves.
//
// The shapes are prepared at build time (make-world.mjs), kept as flat arrays of
// Web Mercator coordinates and drawn into 256-pixel canvas tiles, so a pan only draws the tiles that come into view and
// no map object exists per point. The coarser data set is drawn at once; the
// finer one is read after the page is ready and takes over from zoom 5.
(function (global) {
    "use strict";

    var leafletMap = global.map && global.map.leaflet;
    var shapes = global.vtlWorldShapes;
    if (!leafletMap || !shapes) {
        return;
    }

    var ATTRIBUTION = 'Built-in map: <a href="https://www.naturalearthdata.com">Natural Earth</a>';
    var LAND = "#eeeadf";
    var COAST = "#7d9fbd";
    var BORDER = "#a78f9e";
    var FINE_FROM_ZOOM = 5;
    var FINE_DATA = "world/land-10m.bin";

    // --- shapes as flat arrays ----------------------------------------------------

    // { xy: x, y pairs in the unit square of Web Mercator (x may pass 0 or 1 for
    // a line that crosses the antimeridian), lines: [{ start, end, minX, minY,
    // maxX, maxY }] } from the prepared data; null when it is unusable.
    function shapeStore(data) {
        if (!data || typeof data.points !== "string" || !Array.isArray(data.lengths)) {
            return null;
        }
        var bytes = atob(data.points);
        var buffer = new ArrayBuffer(bytes.length - (bytes.length % 8));
        var view = new Uint8Array(buffer);
        for (var b = 0; b < view.length; b++) {
            view[b] = bytes.charCodeAt(b);
        }
        return indexLines(new Float32Array(buffer), data.lengths);
    }

    // The same from the finer coastline's bytes (see make-world.mjs); null when
    // they are not such a file.
    function binaryShapeStore(buffer) {
        if (!(buffer instanceof ArrayBuffer) || buffer.byteLength < 8) {
            return null;
        }
        var head = new Uint8Array(buffer, 0, 4);
        if (String.fromCharCode(head[0], head[1], head[2], head[3]) !== "VWL1") {
            return null;
        }
        var count = new DataView(buffer).getUint32(4, true);
        var start = 8 + 4 * count;
        if (start > buffer.byteLength || (buffer.byteLength - start) % 8 !== 0) {
            return null;
        }
        return indexLines(new Float32Array(buffer, start), new Uint32Array(buffer, 8, count));
    }

    function indexLines(xy, lengths) {
        var lines = [];
        var at = 0;
        for (var n = 0; n < lengths.length; n++) {
            var line = { start: at, end: at + lengths[n], minX: Infinity, minY: Infinity, maxX: -Infinity, maxY: -Infinity };
            if (line.end * 2 > xy.length) {
                break;
            }
            for (var i = line.start; i < line.end; i++) {
                line.minX = Math.min(line.minX, xy[i * 2]);
                line.maxX = Math.max(line.maxX, xy[i * 2]);
                line.minY = Math.min(line.minY, xy[i * 2 + 1]);
                line.maxY = Math.max(line.maxY, xy[i * 2 + 1]);
            }
            lines.push(line);
            at = line.end;
        }
        return { xy: xy, lines: lines };
    }

    var coarseLand = shapeStore(shapes.land);
    var borders = shapeStore(shapes.borders);
    var fineLand = null;
    // The sources are not needed once read.
    global.vtlWorldShapes = null;
    if (!coarseLand) {
        return;
    }

    // --- drawing ------------------------------------------------------------------

    // Which sides of the tile, widened by a margin, a point lies beyond: left 1,
    // right 2, top 4, bottom 8, 0 inside.
    function outside(x, y, size) {
        var margin = 4;
        return (x < -margin ? 1 : x > size + margin ? 2 : 0) | (y < -margin ? 4 : y > size + margin ? 8 : 0);
    }

    // Traces the lines of the store that meet the tile, in tile pixels. Lines
    // past the antimeridian are also tried one world to the left or right.
    //
    // A run of points that all lie beyond the same side of the tile is traced as
    // one straight step from its first to its last point: the step stays beyond
    // that side too, so neither the fill nor the outline inside the tile
    // changes, and a continent's outline costs a tile only the points near it.
    function trace(context, store, tile, scale, everyPoint) {
        var size = (tile.maxX - tile.minX) * scale;
        var drawn = 0;
        for (var shift = -1; shift <= 1; shift++) {
            store.lines.forEach(function (line) {
                if (line.maxX + shift < tile.minX || line.minX + shift > tile.maxX ||
                    line.maxY < tile.minY || line.minY > tile.maxY) {
                    return;
                }
                var xy = store.xy;
                var i = line.start;
                var lastX = (xy[i * 2] + shift - tile.minX) * scale;
                var lastY = (xy[i * 2 + 1] - tile.minY) * scale;
                context.moveTo(lastX, lastY);
                var run = outside(lastX, lastY, size);
                var heldX = 0;
                var heldY = 0;
                var held = false;
                for (i = line.start + 1; i < line.end; i++) {
                    var x = (xy[i * 2] + shift - tile.minX) * scale;
                    var y = (xy[i * 2 + 1] - tile.minY) * scale;
                    var side = outside(x, y, size);
                    if ((run & side) !== 0 && !everyPoint) {
                        run &= side;
                        heldX = x;
                        heldY = y;
                        held = true;
                        continue;
                    }
                    if (held) {
                        context.lineTo(heldX, heldY);
                        held = false;
                    } else if (Math.abs(x - lastX) + Math.abs(y - lastY) < 0.25 && i < line.end - 1) {
                        // Points closer than a quarter pixel add nothing.
                        continue;
                    }
                    context.lineTo(x, y);
                    lastX = x;
                    lastY = y;
                    run = side;
                }
                if (held) {
                    context.lineTo(heldX, heldY);
                }
                drawn++;
            });
        }
        return drawn;
    }

    // Draws the tile at the coordinates onto the canvas; everyPoint traces every
    // point, as a reference for the drawing that leaves runs out.
    function drawTile(canvas, coords, everyPoint) {
        var worlds = Math.pow(2, coords.z);
        var scale = canvas.width * worlds;
        // Leaflet wraps the tile's column into the first world.
        var column = ((coords.x % worlds) + worlds) % worlds;
        var tile = {
            minX: column / worlds,
            maxX: (column + 1) / worlds,
            minY: coords.y / worlds,
            maxY: (coords.y + 1) / worlds
        };
        var context = canvas.getContext("2d");
        var land = coords.z >= FINE_FROM_ZOOM && fineLand ? fineLand : coarseLand;
        context.beginPath();
        trace(context, land, tile, scale, everyPoint);
        context.fillStyle = LAND;
        context.fill("evenodd");
        context.strokeStyle = COAST;
        context.lineWidth = 1;
        context.stroke();
        if (borders) {
            context.beginPath();
            trace(context, borders, tile, scale, everyPoint);
            context.setLineDash([4, 3]);
            context.strokeStyle = BORDER;
            context.stroke();
        }
        return canvas;
    }

    var WorldLayer = L.GridLayer.extend({
        createTile: function (coords) {
            var canvas = document.createElement("canvas");
            var size = this.getTileSize();
            canvas.width = size.x;
            canvas.height = size.y;
            return drawTile(canvas, coords, false);
        }
    });

    var pane = leafletMap.createPane("vtlWorld");
    pane.style.zIndex = 150; // below the tiles (200) and everything drawn on them
    pane.style.pointerEvents = "none";
    var layer = new WorldLayer({
        pane: "vtlWorld",
        attribution: ATTRIBUTION,
        updateWhenIdle: false,
        keepBuffer: 2
    }).addTo(leafletMap);

    global.vtlWorldMap = {
        layer: layer,
        fineLoaded: function () {
            return fineLand !== null;
        },
        drawTile: drawTile
    };

    // The finer coastline is read once the page is ready, so the page does not
    // wait for it.
    function loadFineLand() {
        var request = new XMLHttpRequest();
        request.open("GET", FINE_DATA);
        request.responseType = "arraybuffer";
        request.onload = function () {
            // A file read answers with status 0.
            if (request.status !== 0 && request.status !== 200) {
                return;
            }
            fineLand = binaryShapeStore(request.response);
            if (fineLand && leafletMap.getZoom() >= FINE_FROM_ZOOM) {
                layer.redraw();
            }
        };
        request.send();
    }
    if (document.readyState === "complete") {
        setTimeout(loadFineLand, 0);
    } else {
        global.addEventListener("load", function () {
            setTimeout(loadFineLand, 0);
        });
    }
})(window);
