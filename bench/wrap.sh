#!/usr/bin/env bash
# Wrapping benchmark: builds bench_wrap (Release, build-bench-view) and runs it offscreen.
# Usage: bench/wrap.sh [lines]   (default 1000000 lines)
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build-bench-view -G Ninja -DCMAKE_BUILD_TYPE=Release -DPENNARO_TESTS=OFF >/dev/null
cmake --build build-bench-view --target bench_wrap >/dev/null
QT_QPA_PLATFORM=offscreen build-bench-view/bench/wrap/bench_wrap "$@"
