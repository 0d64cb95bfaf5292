// The flown track: the line behind the aircraft. The program keeps the track
// and sends only what changes: the kept points as they are kept, and now and
// then where the line's open end (the aircraft) has got to. Each call answers
// whether it drew, like the plan and chart calls.
(function (global) {
    "use strict";

    var vtl = global.vtlMap;
    var leafletMap = vtl.leaflet;
    var toNumber = vtl.toNumber;
    var isValidLatLng = vtl.isValidLatLng;

    var STYLE = { color: "#d9480f", weight: 3, opacity: 0.9, interactive: false };

    var segments = []; // arrays of L.LatLng, oldest first
    var line = null; // one polyline for every kept segment
    var openEnd = null; // from the last kept point to the aircraft
    var endPoint = null;

    function pointOf(lat, lng) {
        var la = toNumber(lat);
        var ln = toNumber(lng);
        return isValidLatLng(la, ln) ? L.latLng(la, ln) : null;
    }

    function lastPoint() {
        var last = segments[segments.length - 1];
        return last && last.length ? last[last.length - 1] : null;
    }

    function redrawOpenEnd() {
        var from = lastPoint();
        if (!from || !endPoint) {
            if (openEnd) {
                leafletMap.removeLayer(openEnd);
                openEnd = null;
            }
            return;
        }
        if (openEnd) {
            openEnd.setLatLngs([from, endPoint]);
        } else {
            openEnd = L.polyline([from, endPoint], STYLE).addTo(leafletMap);
        }
    }

    function clearTrack() {
        if (line) {
            leafletMap.removeLayer(line);
            line = null;
        }
        segments = [];
        endPoint = null;
        redrawOpenEnd();
        return true;
    }

    // The whole track: [[[lat, lng], ...], ...]. All or nothing: one bad point
    // refuses the lot, so the map never shows a track the program does not hold.
    function drawTrack(parts) {
        if (!Array.isArray(parts)) {
            return false;
        }
        var drawn = [];
        for (var i = 0; i < parts.length; i++) {
            if (!Array.isArray(parts[i])) {
                return false;
            }
            var segment = [];
            for (var j = 0; j < parts[i].length; j++) {
                var p = Array.isArray(parts[i][j]) ? pointOf(parts[i][j][0], parts[i][j][1]) : null;
                if (!p) {
                    return false;
                }
                segment.push(p);
            }
            drawn.push(segment);
        }
        clearTrack();
        segments = drawn;
        line = L.polyline(segments, STYLE).addTo(leafletMap);
        return true;
    }

    // One more kept point; startsSegment after a gap (a relocation).
    function extendTrack(lat, lng, startsSegment) {
        var p = pointOf(lat, lng);
        if (!p) {
            return false;
        }
        if (startsSegment === true || !segments.length) {
            segments.push([p]);
            endPoint = null;
        } else {
            segments[segments.length - 1].push(p);
        }
        if (line) {
            line.setLatLngs(segments);
        } else {
            line = L.polyline(segments, STYLE).addTo(leafletMap);
        }
        redrawOpenEnd();
        return true;
    }

    function moveTrackEnd(lat, lng) {
        var p = pointOf(lat, lng);
        if (!p) {
            return false;
        }
        endPoint = p;
        redrawOpenEnd();
        return true;
    }

    vtl.track = {
        drawTrack: drawTrack,
        extendTrack: extendTrack,
        moveTrackEnd: moveTrackEnd,
        clearTrack: clearTrack,
        // What the map shows: the kept segments and the open end, as [lat, lng].
        state: function () {
            return {
                segments: segments.map(function (s) {
                    return s.map(function (p) {
                        return [p.lat, p.lng];
                    });
                }),
                end: openEnd ? [endPoint.lat, endPoint.lng] : null
            };
        }
    };
    global.drawTrack = drawTrack;
    global.extendTrack = extendTrack;
    global.moveTrackEnd = moveTrackEnd;
    global.clearTrack = clearTrack;
})(window);
