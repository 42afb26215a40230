#!/usr/bin/env bash
# Runs editor tests that need a real X server (the primary selection) under Xvfb.
#   under_x.sh PATH_TO_EDITOR_TESTS GTEST_FILTER
set -uo pipefail
exe=$(readlink -f "$1")
command -v Xvfb >/dev/null || { echo "SKIP: Xvfb is not installed"; exit 77; }
work=$(mktemp -d)
xvfb_pid=""
cleanup() {
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
mkfifo "$work/displayfd"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/displayfd" >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
display=$(timeout 10 head -n 1 "$work/displayfd")
[ -n "$display" ] || { cat "$work/xvfb.log"; echo "FAIL: Xvfb did not start"; exit 1; }
export DISPLAY=":$display" QT_QPA_PLATFORM=xcb
out=$("$exe" --gtest_filter="$2" 2>&1)
rc=$?
echo "$out"
[ $rc -eq 0 ] || exit $rc
# A test skipped here would have passed without checking anything.
if grep -q '^\[  SKIPPED \]' <<<"$out"; then echo "FAIL: skipped under X"; exit 1; fi
