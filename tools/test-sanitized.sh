#!/usr/bin/env bash
# Builds the tests that need no display with AddressSanitizer and
# UndefinedBehaviorSanitizer into build-sanitize/ and runs them; any report fails.
# Run tools/install-deps.sh first (tools/test.sh does).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$here/build-sanitize"
# Line tables are all a sanitizer's report needs: a fifth less to compile than -g.
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-g1 \
    -DVTL_SANITIZE=ON
targets=(test_platform test_shared test_flight test_skyplot test_standin test_simbridge test_chartmanager
         test_setup)
cmake --build "$build" -j "$(nproc)" --target "${targets[@]}"

scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
mkdir -m 0700 "$scratch/runtime" "$scratch/config" "$scratch/state" "$scratch/data"
export XDG_RUNTIME_DIR="$scratch/runtime" XDG_CONFIG_HOME="$scratch/config" \
    XDG_STATE_HOME="$scratch/state" XDG_DATA_HOME="$scratch/data"
export ASAN_OPTIONS="abort_on_error=1:detect_stack_use_after_return=1:strict_string_checks=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

cd "$build"
ctest --output-on-failure --timeout 900 -R '^test_(platform|shared|flight|skyplot|standin|simbridge|chartmanager|setup)$' "$@"
