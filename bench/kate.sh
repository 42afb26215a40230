#!/usr/bin/env bash
# Side by side with Kate: the program (build-bench-editor/shell/pennaro) and Kate each open the same
# file in a window of an X server of their own (Xvfb), one run each, taking turns, until they are
# idle; then their peak resident memory. Needs Kate (`apt-get install -y kate`), Xvfb and xdotool.
# Usage: bench/kate.sh [megabytes...]   (default: 100 and 500 MB ASCII logs, 100 MB of Japanese)
#
# Idle: the window is shown and the process has used no CPU time for IDLE_MS (default 1000 ms); the
# time is from the start to the last CPU tick before that. Peak memory: VmHWM of the process then.
set -euo pipefail
cd "$(dirname "$0")/.."
command -v kate >/dev/null || { echo "kate is not installed (apt-get install -y kate)"; exit 1; }
build=build-bench-editor
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DPENNARO_TESTS=OFF >/dev/null
cmake --build "$build" --target shell/pennaro >/dev/null  # the path: app/ names its program pennaro too
data="$build/open-data"
source bench/common/data.sh
make_chunks
idle_ms=${IDLE_MS:-1000}
home=$(mktemp -d "${TMPDIR:-/tmp}/bench-kate.XXXXXX")
display=:$((80 + RANDOM % 100))
Xvfb "$display" -screen 0 1600x1000x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null; rm -rf "$home"' EXIT
sleep 1

# cpu_ticks PID: user + system time of the process, in clock ticks.
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat" 2>/dev/null || echo -1; }
now_ms() { echo $(($(date +%s%N) / 1000000)); }

# run NAME FILE COMMAND...: starts the command, waits until it is idle, prints the line, ends it.
run() {
  local name=$1 file=$2
  shift 2
  local start pid last ticks lastChange shown=0 shownAt=0 t
  start=$(now_ms)
  env HOME="$home/$name" XDG_CONFIG_HOME="$home/$name/config" XDG_STATE_HOME="$home/$name/state" \
      XDG_DATA_HOME="$home/$name/data" XDG_CACHE_HOME="$home/$name/cache" XDG_RUNTIME_DIR="$home/$name/run" \
      DISPLAY="$display" QT_QPA_PLATFORM=xcb "$@" "$file" >/dev/null 2>&1 &
  pid=$!
  last=-1
  lastChange=$start
  while kill -0 "$pid" 2>/dev/null; do
    t=$(now_ms)
    ticks=$(cpu_ticks "$pid")
    if [ "$ticks" != "$last" ]; then last=$ticks; lastChange=$t; fi
    if [ "$shown" = 0 ] && DISPLAY="$display" xdotool search --onlyvisible --pid "$pid" >/dev/null 2>&1; then
      shown=1
      shownAt=$t
    fi
    if [ "$shown" = 1 ] && [ $((t - lastChange)) -ge "$idle_ms" ]; then break; fi
    if [ $((t - start)) -gt 120000 ]; then echo "$name: not idle after 120 s"; break; fi
    sleep 0.02
  done
  local peak
  peak=$(awk '/^VmHWM:/ { print $2 * 1024 }' "/proc/$pid/status" 2>/dev/null || echo 0)
  printf '%-8s %-22s seconds=%.2f peak_rss=%d MB (window shown after %.2f s)\n' "$name" "$(basename "$file")" \
    "$(echo "($lastChange - $start) / 1000" | bc -l)" $((peak / 1000000)) "$(echo "($shownAt - $start) / 1000" | bc -l)"
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
}

mkdir -p "$home"/{pennaro,kate}/{config,state,data,cache,run}
chmod 700 "$home"/*/run
echo "cores=$(nproc) load=$(cut -d' ' -f1-3 /proc/loadavg) idle=${idle_ms}ms kate=$(dpkg-query -W -f='${Version}' kate 2>/dev/null)"
files=()
if [ $# -eq 0 ]; then
  repeat "$data/chunk.log" "$data/log_100mb.txt" 100 && files+=("$data/log_100mb.txt")
  repeat "$data/chunk.log" "$data/log_500mb.txt" 500 && files+=("$data/log_500mb.txt")
  repeat "$data/chunk.utf8" "$data/ja_100mb.utf8.txt" 100 && files+=("$data/ja_100mb.utf8.txt")
else
  for mb in "$@"; do repeat "$data/chunk.log" "$data/log_${mb}mb.txt" "$mb" && files+=("$data/log_${mb}mb.txt"); done
fi
for file in "${files[@]}"; do
  cat "$file" > /dev/null  # in the page cache for both
  run pennaro "$file" "$PWD/$build/shell/pennaro"
  run kate "$file" kate -n
done
