#!/usr/bin/env bash
# Installs what the build needs, builds, and makes the Debian package
# build/vantrelle_<version>_amd64.deb. Install it with
#     sudo apt-get install ./build/vantrelle_*_amd64.deb
# then run vantrelle-setup as the user who flies (see README.md).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$here/tools/install-deps.sh"
"$here/tools/build.sh"
cd "$here/build"
cpack -G DEB
