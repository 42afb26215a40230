#!/usr/bin/env bash
# Search benchmark: builds bench_search (Release, build-bench-editor) and runs it offscreen against sed.
# Usage: bench/search.sh [lines] [runs]   (default 1000000 lines, best of 3 runs)
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build-bench-editor -G Ninja -DCMAKE_BUILD_TYPE=Release -DPENNARO_TESTS=OFF >/dev/null
cmake --build build-bench-editor --target bench_search >/dev/null
QT_QPA_PLATFORM=offscreen build-bench-editor/bench/search/bench_search "${1:-1000000}" "${2:-3}" build-bench-editor
