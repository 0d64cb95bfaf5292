// The flight plan's markers with their info windows, and the view fitted to a
// plan. Its line is a google.maps.Polyline the program keeps in the global
// `flightplan` (skyplot-interface.js).
(function (global) {
    "use strict";

    var vtl = global.vtlMap;
    var leafletMap = vtl.leaflet;
    var toNumber = vtl.toNumber;
    var isValidLatLng = vtl.isValidLatLng;
    var toText = vtl.toText;

    var PLAN_FIT_MAX_ZOOM = 15;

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
        vtl.aircraft.stopFollowing();
        leafletMap.fitBounds([a, b], {
            animate: false,
            padding: [20, 20],
            maxZoom: PLAN_FIT_MAX_ZOOM
        });
    }

    vtl.plan = {
        drawFltPlnMarker: drawFltPlnMarker,
        clearWptIcons: clearWptIcons,
        clearFlightPlan: clearFlightPlan,
        zoomToPlan: zoomToPlan,
        // The markers on the map, { marker, icon, html } each, in the order drawn.
        markers: function () {
            return planMarkers;
        }
    };
})(window);
