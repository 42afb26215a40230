#!/usr/bin/env bash
# Runs every fuzz target (libFuzzer, built in build-fuzz) at the same time for SECONDS each
# (default 3600, an hour), from build-fuzz/corpus/<target> and the seeds in tests/fuzz/seeds.
# A failing input is written as build-fuzz/<target>-crash-*: add it to tests/fuzz/seeds with the fix.
# Usage: scripts/fuzz-long.sh [SECONDS]   (environment: FUZZ_JOBS=N parallel jobs per target, default 1)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
seconds=${1:-3600}
jobs=${FUZZ_JOBS:-1}

if [ ! -x build-fuzz/tests/fuzz/fuzz_reader ]; then
  cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
    -DPENNARO_FUZZ=ON -DPENNARO_TESTS=OFF -DPENNARO_UI=OFF >/dev/null
fi
cmake --build build-fuzz -j "$(nproc 2>/dev/null || echo 2)" >/dev/null

shopt -s nullglob
pids=() names=()
for target in build-fuzz/tests/fuzz/fuzz_*; do
  [ -x "$target" ] || continue
  name=$(basename "$target")
  mkdir -p "build-fuzz/corpus/$name"
  echo "-- $name (${seconds}s, $jobs job(s))"
  extra=()
  [ "$jobs" -gt 1 ] && extra=(-jobs="$jobs" -workers="$jobs")
  # From a folder of its own, where libFuzzer's parallel jobs write their fuzz-N.log files.
  run="$root/build-fuzz/run/$name"
  rm -rf "$run"
  mkdir -p "$run"
  (cd "$run" && ASAN_OPTIONS=detect_leaks=1 exec "$root/$target" -max_total_time="$seconds" -timeout=10 \
    -rss_limit_mb=2048 -print_final_stats=0 -artifact_prefix="$root/build-fuzz/$name-" "${extra[@]}" \
    "$root/build-fuzz/corpus/$name" "$root/tests/fuzz/seeds" >"$run/$name.log" 2>&1) &
  pids+=($!)
  names+=("$name")
done
failed=0
for k in "${!pids[@]}"; do
  name=${names[$k]}
  run="build-fuzz/run/$name"
  if wait "${pids[$k]}"; then
    cat "$run/$name.log" "$run"/fuzz-*.log 2>/dev/null | grep -E '^#[0-9]+' | tail -n 1 || true
  else
    tail -n 60 "$run/$name.log"
    for log in "$run"/fuzz-*.log; do tail -n 30 "$log"; done
    echo "fuzz target $name failed"
    failed=1
  fi
done
exit "$failed"
