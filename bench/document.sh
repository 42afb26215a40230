#!/usr/bin/env bash
# Document benchmark: builds bench_document (Release, build-bench-document) and runs it.
# Usage: bench/document.sh [megabytes] [runs]   (default 100 MB loads, best of 3 runs)
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build-bench-document -G Ninja -DCMAKE_BUILD_TYPE=Release -DPENNARO_TESTS=OFF -DPENNARO_UI=OFF >/dev/null
cmake --build build-bench-document --target bench_document >/dev/null
build-bench-document/bench/document/bench_document "${1:-100}" "${2:-3}" build-bench-document
