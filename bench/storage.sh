#!/usr/bin/env bash
# Storage benchmark: builds bench_storage (Release, build-bench-storage), makes the sample files and
# runs it. Usage: bench/storage.sh [megabytes] [runs]   (default 100 MB, best of 3 runs)
set -euo pipefail
cd "$(dirname "$0")/.."
megabytes=${1:-100}
runs=${2:-3}
cmake -S . -B build-bench-storage -G Ninja -DCMAKE_BUILD_TYPE=Release -DPENNARO_TESTS=OFF -DPENNARO_UI=OFF >/dev/null
cmake --build build-bench-storage --target bench_storage >/dev/null
data=build-bench-storage/storage-data
mkdir -p "$data"
utf8="$data/ja_${megabytes}mb.utf8.txt"
sjis="$data/ja_${megabytes}mb.sjis.txt"
if [ ! -s "$utf8" ] || [ "$(stat -c %s "$utf8")" -lt $((megabytes * 1000000)) ]; then
  # Japanese prose doubled up to the size, and its code page 932 form.
  cp tests/tools/data/ja_prose.txt "$utf8"
  while [ "$(stat -c %s "$utf8")" -lt $((megabytes * 1000000)) ]; do
    cat "$utf8" "$utf8" > "$utf8.next"
    mv "$utf8.next" "$utf8"
  done
  iconv -c -f UTF-8 -t CP932 "$utf8" > "$sjis" || true
fi
build-bench-storage/bench/storage/bench_storage "$utf8" "$sjis" "$runs"
