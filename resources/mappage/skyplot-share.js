// The map shared on the local network: a browser that opened the program's
// share address gets the map's live parts over a WebSocket, as structured
// messages, and draws each with the page's own drawing functions. It only
// reads: nothing it does goes back to the program. It pans and zooms on its
// own, follows the aircraft until the user drags the map, and picks its own
// map type.
(function (global) {
    "use strict";

    var vtl = global.vtlMap;
    var leafletMap = vtl.leaflet;
    var document = global.document;

    var RECONNECT_FIRST_MS = 1000;
    var RECONNECT_MOST_MS = 10000;
    var FIRST_ZOOM = 10;
    var AIRCRAFT_TITLE = "Aircraft";

    var following = true;
    var aircraft = null; // the newest { lat, lon }
    var zoomedOnce = false;
    var messagesApplied = 0;

    // --- the bar over the map: the program's own notice, or the link's state ----

    var bar = document.createElement("div");
    bar.className = "vtl-share-bar";
    bar.hidden = true;
    document.body.appendChild(bar);

    function showBar(text) {
        bar.textContent = text || "";
        bar.hidden = !text;
    }

    // --- follow and map type controls ------------------------------------------------

    var followButton = document.createElement("button");
    followButton.type = "button";
    followButton.className = "vtl-share-follow";
    followButton.textContent = "Follow aircraft";
    followButton.hidden = true;
    followButton.addEventListener("click", function () {
        following = true;
        followButton.hidden = true;
        if (aircraft) {
            vtl.aircraft.follow([aircraft.lat, aircraft.lon]);
        }
    });

    var typeList = document.createElement("select");
    typeList.className = "vtl-share-maptype";
    typeList.setAttribute("aria-label", "Map type");
    [
        ["terrain", "Terrain"],
        ["roadmap", "Roads"],
        ["satellite", "Satellite"],
        ["hybrid", "Hybrid"]
    ].forEach(function (entry) {
        var option = document.createElement("option");
        option.value = entry[0];
        option.textContent = entry[1];
        typeList.appendChild(option);
    });
    typeList.value = vtl.tiles.mapType();
    typeList.addEventListener("change", function () {
        vtl.tiles.showMapType(typeList.value);
    });

    var Controls = L.Control.extend({
        options: { position: "topright" },
        onAdd: function () {
            var box = L.DomUtil.create("div", "vtl-share-controls");
            box.appendChild(typeList);
            box.appendChild(followButton);
            L.DomEvent.disableClickPropagation(box);
            return box;
        }
    });
    new Controls().addTo(leafletMap);

    leafletMap.on("dragstart", function () {
        following = false;
        followButton.hidden = !aircraft;
    });

    // --- the live parts ------------------------------------------------------------------

    function isNumber(value) {
        return typeof value === "number" && isFinite(value);
    }

    function pictureAddress(name) {
        // Only the page's own picture names: a name never leaves img/.
        return typeof name === "string" && /^[A-Za-z0-9_-]+\.png$/.test(name) ? "img/" + name : null;
    }

    function showAircraft(message) {
        if (!isNumber(message.lat) || !isNumber(message.lon)) {
            aircraft = null;
            global.removePlane();
            return;
        }
        var picture = pictureAddress(message.picture);
        if (!picture) {
            return;
        }
        aircraft = { lat: message.lat, lon: message.lon };
        if (following) {
            if (!zoomedOnce) {
                zoomedOnce = true;
                leafletMap.setView([message.lat, message.lon], FIRST_ZOOM, { animate: false });
            }
            vtl.aircraft.follow([message.lat, message.lon]);
        }
        global.drawPlaneMarker(picture, message.lat, message.lon, AIRCRAFT_TITLE);
    }

    // The info window as the program's: the names shown as text.
    function waypointInfo(waypoint) {
        var box = document.createElement("div");
        var lines = [
            [waypoint.heading, null],
            ["IDENT:", waypoint.ident],
            ["LAT:", waypoint.latText],
            ["LON:", waypoint.lonText]
        ];
        lines.forEach(function (line, index) {
            var label = document.createElement("b");
            label.textContent = String(line[0] || "");
            box.appendChild(label);
            if (line[1] !== null) {
                box.appendChild(document.createTextNode(" " + String(line[1] || "")));
            }
            box.appendChild(document.createElement("br"));
            if (index === 0) {
                box.appendChild(document.createElement("br"));
            }
        });
        return box.innerHTML;
    }

    function showPlan(message) {
        global.clearWptIcons();
        global.clearFlightPlan();
        global.flightplan = null;
        var waypoints = Array.isArray(message.waypoints) ? message.waypoints : [];
        var path = [];
        waypoints.forEach(function (waypoint) {
            var icon = pictureAddress(waypoint.icon);
            if (!icon || !isNumber(waypoint.lat) || !isNumber(waypoint.lon)) {
                return;
            }
            if (global.drawFltPlnMarker(icon, waypoint.lat, waypoint.lon, waypointInfo(waypoint))) {
                path.push(new global.google.maps.LatLng(waypoint.lat, waypoint.lon));
            }
        });
        if (path.length === 0) {
            return;
        }
        var route = message.route || {};
        global.flightplan = new global.google.maps.Polyline({
            path: path,
            strokeColor: route.color,
            strokeWeight: route.weight,
            strokeOpacity: route.opacity
        });
        global.flightplan.setMap(global.map);
    }

    function showChart(message) {
        if (typeof message.url !== "string" || !/^chart\/\d+\.jpg$/.test(message.url)) {
            global.clearChart();
            return;
        }
        global.overlayChart(message.url, message.west, message.east, message.north, message.south);
    }

    var apply = {
        aircraft: showAircraft,
        plan: showPlan,
        chart: showChart,
        link: function (message) {
            showBar(typeof message.notice === "string" ? message.notice : "");
        }
    };

    // --- the socket -----------------------------------------------------------------------

    function liveAddress() {
        var key = new URLSearchParams(global.location.search).get("key") || "";
        var scheme = global.location.protocol === "https:" ? "wss://" : "ws://";
        return scheme + global.location.host + "/live?key=" + encodeURIComponent(key);
    }

    var reconnectDelay = RECONNECT_FIRST_MS;

    function connect() {
        var socket = new WebSocket(liveAddress());
        socket.onopen = function () {
            reconnectDelay = RECONNECT_FIRST_MS;
        };
        socket.onmessage = function (event) {
            var message;
            try {
                message = JSON.parse(event.data);
            } catch (e) {
                return;
            }
            if (message && apply.hasOwnProperty(message.type)) {
                apply[message.type](message);
                messagesApplied += 1;
            }
        };
        socket.onclose = function () {
            showBar("The map program is not sharing: trying again...");
            global.setTimeout(connect, reconnectDelay);
            reconnectDelay = Math.min(reconnectDelay * 2, RECONNECT_MOST_MS);
        };
    }

    vtl.share = {
        following: function () {
            return following;
        },
        messagesApplied: function () {
            return messagesApplied;
        },
        barText: function () {
            return bar.hidden ? "" : bar.textContent;
        }
    };

    connect();
})(window);
