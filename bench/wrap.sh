#!/usr/bin/env bash
# Wrapping benchmark: builds bench_wrap (Release, build-bench-editor) and runs it offscreen.
# Usage: bench/wrap.sh [lines] [megabytes]   (default 1000000 lines; Ctrl+End in 100 MB)
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build-bench-editor -G Ninja -DCMAKE_BUILD_TYPE=Release -DPENNARO_TESTS=OFF >/dev/null
cmake --build build-bench-editor --target bench_wrap >/dev/null
QT_QPA_PLATFORM=offscreen build-bench-editor/bench/wrap/bench_wrap "${1:-1000000}" "${2:-100}"
