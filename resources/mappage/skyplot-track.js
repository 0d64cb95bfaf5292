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

    // The track's lines lie in a pane of their own, see-through as one: where
    // two of them meet, the joint is not drawn darker.
    var PANE = "vtlTrackPane";
    leafletMap.createPane(PANE).style.opacity = 0.9;
    leafletMap.getPane(PANE).style.zIndex = 400; // over the plan, under the markers
    var STYLE = {
        color: "#d9480f",
        weight: 3,
        opacity: 1,
        interactive: false,
        pane: PANE,
        renderer: vtl.linesRenderer(PANE)
    };
    // A kept point is added to a short line of the latest points, not to the
    // line of the whole track: a line given new points is projected and drawn
    // again whole, which for hours of flight took longer than everything else a
    // report costs. Once full, the short line stays as it is and another starts
    // at its last point.
    var RECENT_POINTS = 64;

    var segments = []; // arrays of L.LatLng, oldest first
    var lines = []; // polylines that no longer change
    var recent = null; // { line, segments }: the points kept since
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

    function removeLines() {
        lines.forEach(function (line) {
            leafletMap.removeLayer(line);
        });
        lines = [];
        if (recent) {
            leafletMap.removeLayer(recent.line);
            recent = null;
        }
    }

    function pointCount(parts) {
        return parts.reduce(function (sum, part) {
            return sum + part.length;
        }, 0);
    }

    // p joins the recent line, after `from` (the kept point before it), or in
    // a new segment when `from` is null.
    function addRecent(p, from) {
        if (recent && pointCount(recent.segments) >= RECENT_POINTS) {
            lines.push(recent.line);
            recent = null;
        }
        if (!recent) {
            recent = { line: null, segments: [from ? [from] : []] };
        } else if (!from) {
            recent.segments.push([]);
        }
        recent.segments[recent.segments.length - 1].push(p);
        if (recent.line) {
            recent.line.setLatLngs(recent.segments);
        } else {
            recent.line = L.polyline(recent.segments, STYLE).addTo(leafletMap);
        }
    }

    function clearTrack() {
        removeLines();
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
        lines.push(L.polyline(segments, STYLE).addTo(leafletMap));
        return true;
    }

    // One more kept point; startsSegment after a gap (a relocation).
    function extendTrack(lat, lng, startsSegment) {
        var p = pointOf(lat, lng);
        if (!p) {
            return false;
        }
        var starts = startsSegment === true || !segments.length;
        addRecent(p, starts ? null : lastPoint());
        if (starts) {
            segments.push([p]);
            endPoint = null;
        } else {
            segments[segments.length - 1].push(p);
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
