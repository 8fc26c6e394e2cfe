#!/usr/bin/env bash
# Installs what is missing, builds the optimised Tempix program and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
# Only the program: the tests and benchmarks in the same folder are built by scripts/test.sh.
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build --target tempix
exec ./build/app/tempix "$@"
