// The aircraft: the map follows it from report to report, and its marker is
// moved in place rather than drawn anew.
(function (global) {
    "use strict";

    var vtl = global.vtlMap;
    var leafletMap = vtl.leaflet;
    var toNumber = vtl.toNumber;
    var isValidLatLng = vtl.isValidLatLng;
    var toText = vtl.toText;

    var PLANE_ICON_SIZE = 40;
    var JUMP = { animate: false };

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

    // While the map follows the aircraft, the wheel and a double click zoom
    // about the middle, where the aircraft is, rather than about the pointer:
    // zooming never takes the aircraft out of the middle.
    function zoomAboutAircraft(on) {
        leafletMap.options.scrollWheelZoom = on ? "center" : true;
        leafletMap.options.doubleClickZoom = on ? "center" : true;
    }

    // Pans to a reported position of the aircraft, which the map then follows.
    function follow(point) {
        if (followed && followed[0] === point[0] && followed[1] === point[1]) {
            return; // the same report again
        }
        followed = point;
        zoomAboutAircraft(true);
        panNow(point);
    }

    // A new zoom or view places every marker anew from its own position, which
    // may lag the aircraft's latest by less than a pixel of the old view.
    leafletMap.on("zoomend viewreset", function () {
        if (plane) {
            plane.marker.setLatLng(plane.latest);
            plane.pixel = leafletMap.latLngToLayerPoint(plane.latest).round();
        }
    });

    // A user's drag leaves the map where it was put; the program stops sending
    // the aircraft's pans until the user asks for the aircraft again.
    leafletMap.on("dragstart", function () {
        followed = null;
        zoomAboutAircraft(false);
    });

    // --- the marker ----------------------------------------------------------------

    var plane = null; // { marker, icon, title }
    var planeIcons = {}; // by address: one icon object per picture

    // An icon that makes its picture element once and hands out that same
    // element ever after. A turn changes the aircraft's picture every 10
    // degrees; changing the address of one element would fetch, decode and
    // draw the picture again each time, where putting back an element that
    // holds it decoded costs one style change.
    var KeptIcon = L.Icon.extend({
        createIcon: function () {
            if (!this._kept) {
                this._kept = L.Icon.prototype.createIcon.call(this, null);
            }
            return this._kept;
        }
    });

    function keptIcon(url) {
        if (!planeIcons.hasOwnProperty(url)) {
            var half = PLANE_ICON_SIZE / 2;
            planeIcons[url] = new KeptIcon({
                iconUrl: url,
                iconSize: [PLANE_ICON_SIZE, PLANE_ICON_SIZE],
                iconAnchor: [half, half]
            });
        }
        return planeIcons[url];
    }

    // The page's own pictures come one per 10 degrees of heading
    // (img/plane0.png to img/plane350.png). When the program names one of them,
    // the others are loaded and decoded at once, not one by one as the aircraft
    // turns: a picture met for the first time in a turn would otherwise cost a
    // fetch and a second frame once it arrived.
    var HEADING_PICTURE = /^(.*\/plane)(\d+)(\.png)$/;
    var headingPicturesLoaded = {}; // by the address before the number

    function loadHeadingPictures(url) {
        var parts = HEADING_PICTURE.exec(url);
        if (!parts || headingPicturesLoaded.hasOwnProperty(parts[1])) {
            return;
        }
        headingPicturesLoaded[parts[1]] = true;
        for (var heading = 0; heading < 360; heading += 10) {
            var picture = keptIcon(parts[1] + heading + parts[3]).createIcon();
            if (picture.decode) {
                picture.decode().catch(function () {});
            }
        }
    }

    function planeIcon(url) {
        loadHeadingPictures(url);
        return keptIcon(url);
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

    vtl.aircraft = {
        follow: follow,
        // The next report brings the aircraft back to the middle.
        stopFollowing: function () {
            followed = null;
            zoomAboutAircraft(false);
        },
        zoomTo: zoomTo,
        flushPending: flushPending,
        drawPlaneMarker: drawPlaneMarker,
        removePlane: removePlane,
        // How many aircraft pictures the page holds loaded, ready to show.
        picturesReady: function () {
            return Object.keys(planeIcons).filter(function (url) {
                var picture = planeIcons[url]._kept;
                return picture && picture.complete && picture.naturalWidth > 0;
            }).length;
        },
        // The aircraft on the map, { marker, icon, title, latest: [lat, lng], pixel }; or null.
        plane: function () {
            return plane;
        }
    };
})(window);
