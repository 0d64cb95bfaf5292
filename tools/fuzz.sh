#!/usr/bin/env bash
# Builds the libFuzzer targets of fuzz/ with clang into build-fuzz/ and runs each
# for SECONDS (60 when not given), one per core at a time, or only the targets
# named after it:
#     tools/fuzz.sh 600 fuzz_profile
# Each runs on a fresh copy of its seed corpus in fuzz/corpus/, so the repository's
# corpus stays as it is; an input that fails lands in build-fuzz/findings/<target>/.
# Any crash, leak, sanitizer report, time-out or out-of-memory fails the run.
# Run tools/install-deps.sh first.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$here/build-fuzz"
seconds="${1:-60}"
targets=(fuzz_flight_plan fuzz_profile fuzz_calibration fuzz_jpeg fuzz_bus
         fuzz_xplane_datagram fuzz_flightgear_line fuzz_script_text fuzz_track_store
         fuzz_byte_range fuzz_layout_manifest)
if [ "$#" -gt 1 ]; then
    targets=("${@:2}")
fi

CC=clang CXX=clang++ cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DVANTRELLE_FUZZ=ON >/dev/null
cmake --build "$build" -j "$(nproc)" --target "${targets[@]}"

# Short allocation stacks and no fill of fresh memory: a fifth more executions.
# Running a saved input again (build-fuzz/fuzz/<target> <file>) gives full stacks.
export ASAN_OPTIONS="abort_on_error=1:detect_leaks=1:strict_string_checks=1:malloc_context_size=2:max_malloc_fill_size=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

# One target's run; its summary goes to $build/logs/<target>.summary and it
# exits non-zero when the target found a fault.
run_target() {
    local target="$1"
    local work="$build/work/$target"
    local findings="$build/findings/$target"
    local log="$build/logs/$target.log"
    local summary="$build/logs/$target.summary"
    rm -rf "$work"
    mkdir -p "$work" "$findings" "$(dirname "$log")"
    cp -R "$here/fuzz/corpus/$target/." "$work/"
    local dict=()
    if [ -f "$here/fuzz/$target.dict" ]; then
        dict=(-dict="$here/fuzz/$target.dict")
    fi
    local status=0
    "$build/fuzz/$target" -max_total_time="$seconds" -timeout=5 -rss_limit_mb=2048 \
        -print_final_stats=1 -artifact_prefix="$findings/" "${dict[@]}" "$work" >"$log" 2>&1 ||
        status=$?
    local runs rate
    runs="$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")"
    rate="$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log")"
    {
        echo "== $target: ${seconds}s"
        echo "   ${runs:-?} executions, ${rate:-?} per second"
    } >"$summary"
    if [ "$status" -ne 0 ] || grep -q -e 'ERROR: ' -e 'runtime error' -e 'fuzz check failed' "$log"; then
        {
            echo "   FAILED (exit $status); findings in $findings, log in $log"
            grep -m 20 -e 'ERROR: ' -e 'runtime error' -e 'fuzz check failed' -e '^artifact_prefix' \
                -e 'Test unit written' "$log" | sed 's/^/   /' || true
        } >>"$summary"
        return 1
    fi
}

# The targets run side by side, one per core: each is single-threaded.
jobs="$(nproc)"
declare -A running=()
failed=()
finish_one() {
    local pid target
    wait -n -p pid "${!running[@]}" && status=0 || status=$?
    target="${running[$pid]}"
    unset "running[$pid]"
    cat "$build/logs/$target.summary"
    if [ "$status" -ne 0 ]; then
        failed+=("$target")
    fi
}
for target in "${targets[@]}"; do
    if [ "${#running[@]}" -ge "$jobs" ]; then
        finish_one
    fi
    run_target "$target" &
    running[$!]="$target"
done
while [ "${#running[@]}" -gt 0 ]; do
    finish_one
done

if [ "${#failed[@]}" -gt 0 ]; then
    echo "Fuzzing found faults in: ${failed[*]}"
    exit 1
fi
