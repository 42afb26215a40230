#!/usr/bin/env bash
# Text view benchmark: builds bench_view (Release, build-bench-view) and runs it offscreen.
# Usage: bench/view.sh [lines]   (default 1000000 lines, about 60 MB of text)
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build-bench-view -G Ninja -DCMAKE_BUILD_TYPE=Release -DPENNARO_TESTS=OFF >/dev/null
cmake --build build-bench-view --target bench_view >/dev/null
QT_QPA_PLATFORM=offscreen build-bench-view/bench/view/bench_view "$@"
