#!/usr/bin/env bash
# Builds the fuzz targets with clang and runs each for a bounded time.
# Usage: fuzz/run.sh [seconds per target, default 30] [target ...]
# The build folder is $TEMPIX_FUZZ_BUILD (default build-fuzz). The committed
# seed corpus is copied first, so a run never changes it; inputs that make a
# target fail are kept in <build>/artefatti/<target>/ and the script ends non-zero.
set -uo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-30}
shift || true
build=${TEMPIX_FUZZ_BUILD:-build-fuzz}
targets=("$@")
((${#targets[@]})) || targets=(fuzz_archivio fuzz_riepiloghi fuzz_ore fuzz_maschera fuzz_pdf_testo fuzz_bmp)

CC=clang CXX=clang++ cmake -S fuzz -B "$build" -G Ninja >/dev/null || exit 1
cmake --build "$build" --target "${targets[@]}" || exit 1

failed=()
for t in "${targets[@]}"; do
    corpus=$build/corpus/$t
    artifacts=$build/artefatti/$t
    rm -rf "$corpus"
    mkdir -p "$corpus" "$artifacts"
    [[ -d fuzz/corpus/$t ]] && cp fuzz/corpus/$t/* "$corpus"/ 2>/dev/null
    options=(-max_total_time="$seconds" -timeout=20 -rss_limit_mb=2560 -print_final_stats=1
        -artifact_prefix="$artifacts/")
    [[ -f fuzz/$t.dict ]] && options+=(-dict="fuzz/$t.dict")
    echo "--- $t: ${seconds}s"
    if ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
        "$build/$t" "${options[@]}" "$corpus" >"$build/$t.log" 2>&1; then
        grep -E '^stat::number_of_executed_units|^Done ' "$build/$t.log" | tr '\n' ' '
        echo
    else
        echo "FAILED: $t (log $build/$t.log, input in $artifacts/)"
        tail -40 "$build/$t.log"
        failed+=("$t")
    fi
done

if ((${#failed[@]})); then
    echo "Fuzz targets with findings: ${failed[*]}"
    exit 1
fi
echo "Fuzz targets clean: ${targets[*]}"
