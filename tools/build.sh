#!/usr/bin/env bash
# Configures and builds everything into build/ (the build tree is also the demo
# X-Plane folder: build/X-Plane/Norvane holds the programs).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
# Line tables only: backtraces and debuggers still name file and line, and it
# compiles in a quarter less time than full debug information (for a debugger's
# full view, configure a Debug build of your own).
cmake -S "$here" -B "$here/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG"
cmake --build "$here/build" -j "$(nproc)"
