#!/usr/bin/env bash
# Open benchmark: builds bench_open (Release, build-bench-open) and runs it offscreen.
# Usage: bench/open.sh [megabytes]   (default 100 MB of UTF-8 text)
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build-bench-open -G Ninja -DCMAKE_BUILD_TYPE=Release -DPENNARO_TESTS=OFF >/dev/null
cmake --build build-bench-open --target bench_open >/dev/null
QT_QPA_PLATFORM=offscreen build-bench-open/bench/open/bench_open "${1:-100}" build-bench-open
