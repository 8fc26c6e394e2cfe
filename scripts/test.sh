#!/usr/bin/env bash
# Installs what is missing, then runs every check CI runs, stage by stage:
#   1. normal build (optimised, warnings as errors, benchmarks included but not
#      run) and the whole test suite;
#   2. the same suite in an AddressSanitizer + UndefinedBehaviorSanitizer build;
#   3. each fuzz target for a bounded time (TEMPIX_FUZZ_SECONDS, default 30);
#   4. the end-to-end test of the real program under Xvfb.
# Every stage runs even when an earlier one failed; the script ends non-zero
# when any stage failed. TEMPIX_STAGES limits the stages, e.g. "build e2e";
# TEMPIX_BUILD_DIR, TEMPIX_ASAN_DIR and TEMPIX_FUZZ_BUILD move the build folders.
set -uo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

stages=${TEMPIX_STAGES:-"build asan fuzz e2e"}
jobs=${TEMPIX_JOBS:-$(nproc)}
export CMAKE_BUILD_PARALLEL_LEVEL=$jobs
fuzz_seconds=${TEMPIX_FUZZ_SECONDS:-30}
build=${TEMPIX_BUILD_DIR:-build}
asan=${TEMPIX_ASAN_DIR:-build-asan}

declare -a summary=()
failed=0

stage() { # name, then the command
    local name=$1
    shift
    echo
    echo "=== ${name} ==="
    local start=$SECONDS
    if "$@"; then
        summary+=("$(printf '%-10s passed  (%ss)' "$name" $((SECONDS - start)))")
    else
        summary+=("$(printf '%-10s FAILED  (%ss)' "$name" $((SECONDS - start)))")
        failed=1
    fi
}

wants() { [[ " $stages " == *" $1 "* ]]; }

# ctest's own summary lines ("100% tests passed, ...", the list of failures)
# are printed by ctest itself at the end of each run.
run_ctest() { # build folder, extra ctest arguments
    local dir=$1
    shift
    QT_QPA_PLATFORM=offscreen ctest --test-dir "$dir" --output-on-failure -j"$jobs" --timeout 900 "$@"
}

build_and_test() {
    bash scripts/build.sh "$build" -DCMAKE_BUILD_TYPE=Release -DTEMPIX_SANITIZE=OFF -DTEMPIX_WERROR=ON &&
        run_ctest "$build" -LE e2e
}

asan_build_and_test() {
    # Benchmarks are left out here: they only matter in the optimised build.
    bash scripts/build.sh "$asan" -DCMAKE_BUILD_TYPE=Release -DTEMPIX_SANITIZE=ON -DTEMPIX_BUILD_BENCH=OFF || return 1
    ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_string_checks=1 \
        UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
        LSAN_OPTIONS=suppressions="$root/scripts/lsan.supp" \
        run_ctest "$asan" -LE e2e
}

fuzz() {
    bash fuzz/run.sh "$fuzz_seconds"
}

e2e() {
    # The end-to-end test needs the normal build and a real X server.
    [[ -x $build/app/tempix ]] || bash scripts/build.sh "$build" -DCMAKE_BUILD_TYPE=Release || return 1
    xvfb-run -a -s "-screen 0 1280x1024x24" \
        ctest --test-dir "$build" --output-on-failure -L e2e --timeout 300
}

stage setup bash scripts/setup.sh
if ((failed)); then
    echo "Set-up failed: nothing else can run."
    exit 1
fi
wants build && stage build build_and_test
wants asan && stage asan asan_build_and_test
wants fuzz && stage fuzz fuzz
wants e2e && stage e2e e2e

echo
echo "=== summary ==="
printf '%s\n' "${summary[@]}"
exit $failed
