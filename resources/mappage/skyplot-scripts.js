// The program drives the page with short script texts, several for every
// position report. Nearly all of them are one of a few forms that differ only
// in their numbers, so eval compiles each one anew: that compile cost the page
// more than everything the scripts then did. window.vtlRunScript carries out
// those forms directly, with the same globals and the same numbers eval would
// use, and answers false for any other text, which the program's runner then
// evaluates as before.
(function (global) {
    "use strict";

    // A number as the program writes it; Number() reads it exactly as the
    // script's own literal would be read.
    var NUMBER = "(-?(?:\\d+\\.?\\d*|\\.\\d+)(?:[eE][-+]?\\d+)?)";
    // A string literal without escapes: its text is what the quotes hold.
    var TEXT = '"([^"\\\\]*)"';

    function form(source) {
        return new RegExp("^" + source + "$");
    }

    var FORMS = [
        {
            pattern: form(
                "map\\.panTo\\(new google\\.maps\\.LatLng\\(" + NUMBER + ", " + NUMBER + "\\)\\)"
            ),
            run: function (m) {
                global.map.panTo(new global.google.maps.LatLng(Number(m[1]), Number(m[2])));
            }
        },
        {
            pattern: form("removePlane\\(\\)"),
            run: function () {
                global.removePlane();
            }
        },
        {
            pattern: form("drawPlaneMarker\\(" + [TEXT, TEXT, TEXT, TEXT].join(", ") + "\\)"),
            run: function (m) {
                global.drawPlaneMarker(m[1], m[2], m[3], m[4]);
            }
        },
        {
            pattern: form("moveTrackEnd\\(" + NUMBER + ", " + NUMBER + "\\)"),
            run: function (m) {
                global.moveTrackEnd(Number(m[1]), Number(m[2]));
            }
        },
        {
            pattern: form("extendTrack\\(" + NUMBER + ", " + NUMBER + ", (true|false)\\)"),
            run: function (m) {
                global.extendTrack(Number(m[1]), Number(m[2]), m[3] === "true");
            }
        }
    ];

    // True when the text was one of the forms and has been carried out (an
    // exception it throws is the script's own); false, having done nothing,
    // otherwise.
    global.vtlRunScript = function (text) {
        if (typeof text !== "string") {
            return false;
        }
        for (var i = 0; i < FORMS.length; i++) {
            var m = FORMS[i].pattern.exec(text);
            if (m) {
                FORMS[i].run(m);
                return true;
            }
        }
        return false;
    };
})(window);
