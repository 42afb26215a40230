#!/usr/bin/env bash
# Box selection benchmark: builds bench_box (Release, build-bench-editor) and runs it offscreen.
# Usage: bench/box.sh [lines]   (default 1000 lines)
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build-bench-editor -G Ninja -DCMAKE_BUILD_TYPE=Release -DPENNARO_TESTS=OFF >/dev/null
cmake --build build-bench-editor --target bench_box >/dev/null
QT_QPA_PLATFORM=offscreen build-bench-editor/bench/editor/bench_box "$@"
