#!/usr/bin/env bash
# Sets up the machine, builds everything and runs every test:
#   1. the test suite in a normal build,
#   2. the same suite built with AddressSanitizer and UndefinedBehaviorSanitizer,
#   3. each fuzz target for a bounded time, all at once (libFuzzer, clang).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh

jobs=$(nproc 2>/dev/null || echo 2)
export QT_QPA_PLATFORM=offscreen
export CTEST_OUTPUT_ON_FAILURE=1

echo "== normal build"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$jobs"

echo "== sanitizer build"
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DPENNARO_SANITIZE=ON >/dev/null
cmake --build build-asan -j "$jobs"

echo "== fuzz build"
cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
  -DPENNARO_FUZZ=ON -DPENNARO_TESTS=OFF -DPENNARO_UI=OFF >/dev/null
cmake --build build-fuzz -j "$jobs"

echo "== fuzzing"
# Every target at once, each for PENNARO_FUZZ_SECONDS (default 60) from its own corpus and the seeds
# (tests/fuzz/seeds, which keep every input that ever failed). scripts/fuzz-long.sh runs them longer.
fuzz_seconds=${PENNARO_FUZZ_SECONDS:-60}
bash scripts/fuzz-long.sh "$fuzz_seconds"

echo "== tests under AddressSanitizer and UndefinedBehaviorSanitizer"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=0 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  LSAN_OPTIONS=suppressions="$PWD/tests/lsan.supp" \
  ctest --test-dir build-asan -j "$jobs" --timeout 600

echo "== tests"
ctest --test-dir build -j "$jobs" --timeout 600
