#!/usr/bin/env bash
# Installs what the build, the demo, the tests, the package and the fuzz targets
# (clang and its sanitizer runtimes) need on Debian 12. Safe to run again.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

packages=(
    build-essential cmake ninja-build pkg-config
    qt6-base-dev qt6-base-dev-tools qt6-webengine-dev qt6-webengine-dev-tools
    qt6-httpserver-dev qt6-websockets-dev libqrencode-dev
    libqt6webenginecore6-bin libgl-dev
    libx11-dev libxtst-dev libxkbcommon-dev libjpeg-dev libpng-dev zlib1g-dev
    libjpeg-turbo-progs libexpat1-dev libgeographiclib-dev python3-gpxpy
    libgtest-dev libgmock-dev googletest libbenchmark-dev
    xvfb xauth x11-utils fonts-dejavu-core
    clang libclang-rt-14-dev
    zbar-tools webkit2gtk-driver
    lintian desktop-file-utils appstream libglib2.0-bin procps
)

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
    sudo_cmd=(sudo)
fi

# The map page's script library comes from npm. A Node.js the user already has
# is left alone; without one, Debian's own Node.js and npm do.
if ! command -v npm >/dev/null 2>&1; then
    packages+=(nodejs npm ca-certificates)
fi

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done
if [ "${#missing[@]}" -gt 0 ]; then
    "${sudo_cmd[@]}" apt-get update
    DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
fi

# The map page's script library, at the versions pinned in the lock file. When
# they are all there already, npm is not asked: without a network it would wait
# minutes before failing.
mappage="$here/resources/mappage"
if ! node "$mappage/lock-satisfied.mjs" "$mappage" 2>/dev/null; then
    (cd "$mappage" && npm ci --no-audit --no-fund --loglevel=error)
fi
