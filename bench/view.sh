#!/usr/bin/env bash
# Editor widget benchmark: builds bench_view (Release, build-bench-editor) and runs it offscreen, then
# the memory per short line in a process of its own.
# Usage: bench/view.sh [lines] [short lines]   (default 1000000 lines, 2000000 short lines)
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build-bench-editor -G Ninja -DCMAKE_BUILD_TYPE=Release -DPENNARO_TESTS=OFF >/dev/null
cmake --build build-bench-editor --target bench_view >/dev/null
export QT_QPA_PLATFORM=offscreen
build-bench-editor/bench/view/bench_view "${1:-1000000}"
build-bench-editor/bench/view/bench_view --short-lines "${2:-2000000}"
