#!/usr/bin/env bash
# Open benchmark: the program's main window opening a file until the editor has painted its first
# screen, against iconv decoding the same bytes (to UTF-16LE, into /dev/null).
# Builds bench_open (Release, build-bench-editor) and runs it offscreen, one process per open.
# Usage: bench/open.sh [megabytes] [runs] [large megabytes]
#   (default: 100 MB of Japanese as UTF-8 and as Shift-JIS, best of 3 runs; then a
#    1000 MB ASCII log and 1000 MB of Japanese UTF-8, best of 2; a large size of 0 leaves those out)
set -euo pipefail
cd "$(dirname "$0")/.."
megabytes=${1:-100}
runs=${2:-3}
large=${3:-1000}
build=build-bench-editor
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DPENNARO_TESTS=OFF >/dev/null
cmake --build "$build" --target bench_open >/dev/null
data="$build/open-data"
mkdir -p "$data"
# The window's state file and recent files go to a folder of the benchmark's own.
export XDG_STATE_HOME="$PWD/$data/state" XDG_CONFIG_HOME="$PWD/$data/state" XDG_RUNTIME_DIR="$PWD/$data/run"
mkdir -p "$XDG_STATE_HOME" "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"

source bench/common/data.sh
make_chunks

# best_iconv FROM FILE: the best time of iconv decoding FILE, over the runs.
best_iconv() {
  local best=""
  for ((r = 0; r < runs; r++)); do
    local t0 t1 t
    t0=$(date +%s.%N)
    iconv -f "$1" -t UTF-16LE "$2" > /dev/null
    t1=$(date +%s.%N)
    t=$(echo "$t1 - $t0" | bc)
    if [ -z "$best" ] || [ "$(echo "$t < $best" | bc)" = 1 ]; then best=$t; fi
  done
  printf '%.3f' "$best"
}
# best_open FILE: the line of the best of the runs (each a process of its own).
best_open() {
  local best="" bestLine=""
  for ((r = 0; r < runs; r++)); do
    local out t
    out=$(QT_QPA_PLATFORM=offscreen "$build/bench/open/bench_open" "$1")
    t=$(sed 's/^seconds=\([0-9.]*\).*/\1/' <<< "$out")
    if [ -z "$best" ] || [ "$(echo "$t < $best" | bc)" = 1 ]; then best=$t; bestLine=$out; fi
  done
  echo "$bestLine"
}
# measure NAME FROM FILE
measure() {
  local line iconvTime seconds
  line=$(best_open "$3")
  iconvTime=$(best_iconv "$2" "$3")
  seconds=$(sed 's/^seconds=\([0-9.]*\).*/\1/' <<< "$line")
  printf '%-18s %s iconv=%ss ratio=%.2f\n' "$1" "$line" "$iconvTime" "$(echo "$seconds / $iconvTime" | bc -l)"
}

echo "cores=$(nproc) load=$(cut -d' ' -f1-3 /proc/loadavg) runs=$runs"
repeat "$data/chunk.utf8" "$data/ja_${megabytes}mb.utf8.txt" "$megabytes"
repeat "$data/chunk.sjis" "$data/ja_${megabytes}mb.sjis.txt" "$megabytes"
measure "open_utf8_${megabytes}mb" UTF-8 "$data/ja_${megabytes}mb.utf8.txt"
measure "open_sjis_${megabytes}mb" CP932 "$data/ja_${megabytes}mb.sjis.txt"
if [ "$large" -gt 0 ]; then
  runs=2
  repeat "$data/chunk.log" "$data/log_${large}mb.txt" "$large"
  measure "open_log_${large}mb" UTF-8 "$data/log_${large}mb.txt"
  rm -f "$data/log_${large}mb.txt"
  repeat "$data/chunk.utf8" "$data/ja_${large}mb.utf8.txt" "$large"
  measure "open_utf8_${large}mb" UTF-8 "$data/ja_${large}mb.utf8.txt"
  rm -f "$data/ja_${large}mb.utf8.txt"
fi
