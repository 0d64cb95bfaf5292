#!/usr/bin/env bash
# The package as a user meets it. It is built from the build folder by cpack
# and checked by lintian; its AppStream file by appstreamcli. It is unpacked into
# a throwaway root (never into this machine's own system), and its
# vantrelle-setup lays the programs into a made-up X-Plane folder that X-Plane's
# own record names. The menu entries pass desktop-file-validate; the map program
# is started from its entry by GLib's launcher, as a desktop menu starts it, and
# must come up with its main window, having found the plans folder. A second
# setup changes nothing, and --remove leaves the X-Plane folder as it was.
#
#   package-test.sh <build folder> <source folder>
# Needs an X display (CTest gives it a virtual X server of its own).
set -euo pipefail
build="$1"
source="$2"
work="$(mktemp -d)"
started=()
cleanup() {
    for pid in "${started[@]}"; do
        kill "$pid" 2>/dev/null || true
    done
    rm -rf "$work"
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# Waits for a condition (a command) to hold, polling, for at most $1 seconds.
wait_for() {
    local seconds="$1"
    shift
    local deadline=$((SECONDS + seconds))
    until "$@"; do
        if [ "$SECONDS" -ge "$deadline" ]; then
            return 1
        fi
        sleep 0.2
    done
}

# Every entry's type and mode, a file's size and time, so that "as it was"
# means it. A folder's time moves with what comes and goes inside it.
listing() {
    (cd "$1" && find . \( -type d -printf '%y %m - - %p\n' \) -o -printf '%y %m %s %T@ %p\n' |
        sort -k5)
}

echo "== building the package"
(cd "$build" && cpack -G DEB -B "$work/out" >"$work/cpack.log" 2>&1) ||
    { cat "$work/cpack.log"; fail "cpack"; }
debs=("$work"/out/vantrelle_*_amd64.deb)
deb="${debs[0]}"
[ -f "$deb" ] || fail "no package in $work/out"

echo "== lintian $(basename "$deb")"
# Errors fail; warnings are shown. The map page's pictures live beside the
# programs because the programs load them from there.
status=0
lintian --fail-on error --suppress-tags image-file-in-usr-lib "$deb" >"$work/lintian.log" 2>&1 ||
    status=$?
grep -v 'root privileges' "$work/lintian.log" || true
[ "$status" -eq 0 ] || fail "lintian reports errors"

root="$work/root"
dpkg-deb -x "$deb" "$root"
echo "== appstreamcli validate"
appstreamcli validate --no-net "$root/usr/share/metainfo/org.vantrelle.Skyplot.metainfo.xml" ||
    fail "appstreamcli"

# A user's home with X-Plane 12 in it, as X-Plane's installer leaves it.
home="$work/home"
xplane="$home/X-Plane 12"
mkdir -p "$xplane/Resources/plugins" "$xplane/Output/FMS plans" "$home/.x-plane"
printf '\177ELF' >"$xplane/X-Plane-x86_64"
chmod +x "$xplane/X-Plane-x86_64"
cp "$source/resources/demo/plans/KSEA-KBLI.fms" "$xplane/Output/FMS plans/"
printf '%s/\n' "$xplane" >"$home/.x-plane/x-plane_install_12.txt"
mkdir -m 0700 "$work/runtime"
export HOME="$home" XDG_RUNTIME_DIR="$work/runtime"
unset XDG_CONFIG_HOME XDG_DATA_HOME XDG_STATE_HOME XDG_CACHE_HOME
before="$(listing "$xplane")"

echo "== vantrelle-setup --bridge"
"$root/usr/bin/vantrelle-setup" --bridge || fail "vantrelle-setup"
norvane="$xplane/Norvane"
for file in VantrelleSkyplot charts_skyplot/VantrelleChartManager libvantrelle-browser.so \
    mappage/index.html SimConnect.CFG; do
    [ -f "$norvane/$file" ] || fail "$norvane/$file was not laid"
done
# The programs load the browser engine from the folder with the first page: it
# must be whole there, with all it needs found on the system.
if ldd "$norvane/libvantrelle-browser.so" | grep -q "not found"; then
    fail "the browser engine's library lacks: $(ldd "$norvane/libvantrelle-browser.so" | grep "not found")"
fi
nm -D --defined-only "$norvane/libvantrelle-browser.so" | grep -qw vtlCreateBrowserEngine ||
    fail "the browser engine's library has no entry point"
laid="$(listing "$xplane")"
again="$("$root/usr/bin/vantrelle-setup")" || fail "vantrelle-setup, second run"
echo "$again"
grep -q "is up to date" <<<"$again" || fail "the second run did something"
[ "$(listing "$xplane")" = "$laid" ] || fail "the second run changed the X-Plane folder"

applications="$home/.local/share/applications"
for entry in "$applications/org.vantrelle.Skyplot.desktop" "$applications/org.vantrelle.ChartManager.desktop"; do
    desktop-file-validate "$entry" || fail "desktop-file-validate $entry"
done

# The map program's main window, mapped: it shows only once start-up is
# through, which a box saying the plans folder is missing would hold up.
map_window_shown() {
    local id
    id="$(xwininfo -root -tree | awk '/\("TfrmMain_Skyplot" "TfrmMain_Skyplot"\)/ {print $1; exit}')"
    [ -n "$id" ] && xwininfo -id "$id" | grep -q 'Map State: IsViewable'
}
log="$home/.local/state/vantrelle/VantrelleSkyplot.log"
start_map() {
    # A display that is gone is said as such, not as a program that did not come.
    xdpyinfo >/dev/null 2>&1 || fail "the X display ${DISPLAY:-(none)} does not answer"
    gio launch "$applications/org.vantrelle.Skyplot.desktop" || fail "gio launch"
    wait_for 30 pgrep -f -n "^$norvane/VantrelleSkyplot" >/dev/null || fail "the map program did not start"
    started+=("$(pgrep -f -n "^$norvane/VantrelleSkyplot")")
}
stop_map() {
    local pid="${started[-1]}"
    kill "$pid"
    wait_for 20 bash -c "! kill -0 $pid 2>/dev/null" || fail "the map program did not end"
}

echo "== the map program from its menu entry"
start_map
wait_for 60 map_window_shown || fail "the map program's window did not come (log: $(cat "$log" 2>/dev/null))"
if grep -qs "no such folder" "$log"; then
    fail "the map program did not find the plans folder: $(cat "$log")"
fi
stop_map

# The same start without the plans folder must say so: the check above can fail.
mv "$xplane/Output/FMS plans" "$work/plans"
start_map
wait_for 30 grep -qs "Output/FMS Plans: no such folder" "$log" ||
    fail "a missing plans folder went unnoticed"
stop_map
mv "$work/plans" "$xplane/Output/FMS plans"
rm -f "$log"

echo "== vantrelle-setup --remove"
"$root/usr/bin/vantrelle-setup" --remove || fail "vantrelle-setup --remove"
if [ "$(listing "$xplane")" != "$before" ]; then
    diff <(echo "$before") <(listing "$xplane") >&2 || true
    fail "the X-Plane folder is not as it was"
fi
[ -z "$(ls -A "$applications")" ] || fail "menu entries are left: $(ls "$applications")"
echo "ok"
