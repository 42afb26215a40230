#!/usr/bin/env bash
# Print benchmark: builds bench_print (Release, build-bench-view) and runs it offscreen.
# Usage: bench/print.sh [pages]   (default 100 pages)
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build-bench-view -G Ninja -DCMAKE_BUILD_TYPE=Release -DPENNARO_TESTS=OFF >/dev/null
cmake --build build-bench-view --target bench_print >/dev/null
QT_QPA_PLATFORM=offscreen build-bench-view/bench/print/bench_print "$@"
