#!/usr/bin/env bash
# Text operations benchmark: builds bench_textops (Release, build-bench-textops) and runs it. GNU sort runs
# in C.UTF-8 and in ja_JP.UTF-8, which is made with localedef (into build-bench-textops/locales, for
# LOCPATH) when the system has no such locale but has its source.
# Usage: bench/textops.sh [lines] [runs]   (default 1000000 lines, best of 3 runs)
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build-bench-textops -G Ninja -DCMAKE_BUILD_TYPE=Release -DPENNARO_TESTS=OFF -DPENNARO_UI=OFF >/dev/null
cmake --build build-bench-textops --target bench_textops >/dev/null
if ! locale -a 2>/dev/null | grep -qix 'ja_JP.utf-\?8' && [ -e /usr/share/i18n/locales/ja_JP ] && command -v localedef >/dev/null; then
  mkdir -p build-bench-textops/locales
  [ -d build-bench-textops/locales/ja_JP.UTF-8 ] ||
    localedef -i ja_JP -f UTF-8 build-bench-textops/locales/ja_JP.UTF-8 >/dev/null 2>&1 || true
  export LOCPATH="$PWD/build-bench-textops/locales"
  # C.UTF-8 is the C library's own and is found without LOCPATH; the path only adds to it.
  [ -d "$LOCPATH/C.utf8" ] || ln -s /usr/lib/locale/C.utf8 "$LOCPATH/C.utf8" 2>/dev/null || true
fi
build-bench-textops/bench/textops/bench_textops "${1:-1000000}" "${2:-3}" build-bench-textops
