#!/usr/bin/env bash
# The editor in a real X server, driven by a real X client: start it with a file, type, save with
# Ctrl+S, check the bytes on disk and the titles, start a second copy with a file (which must hand it
# over to the first and end: the first opens it as a tab of its window), switch tabs with Ctrl+Tab and
# Ctrl+PageUp, close the tab with Ctrl+W, start one with --new-window (a second window of the same
# process) and one without files (which brings the first to the front), and close with Ctrl+F4; then
# type into a UTF-8 file and save it in UTF-8.
#   smoke_test.sh PATH_TO_PENNARO
set -uo pipefail

exe=$(readlink -f "$1")
for tool in Xvfb xdotool xprop xwininfo xev; do
  if ! command -v "$tool" >/dev/null; then
    echo "SKIP: $tool is not installed"
    exit 77
  fi
done

work=$(mktemp -d)
xvfb_pid=""
app_pid=""
cover_pid=""
cleanup() {
  [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null
  [ -n "$cover_pid" ] && kill "$cover_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*"
  exit 1
}

# The X server picks a display number nobody uses and tells it through a pipe.
mkfifo "$work/displayfd"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/displayfd" >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
display=$(timeout 10 head -n 1 "$work/displayfd")
[ -n "$display" ] || { cat "$work/xvfb.log"; fail "Xvfb did not start"; }
export DISPLAY=":$display"
unset QT_QPA_PLATFORM
export LANG=C.UTF-8
# The program's state, recovery files and socket in folders of the test's own.
mkdir -m 700 "$work/run" "$work/config" "$work/state"
mkdir -m 700 "$work/data"
export XDG_RUNTIME_DIR="$work/run" XDG_CONFIG_HOME="$work/config" XDG_STATE_HOME="$work/state" XDG_DATA_HOME="$work/data"

# Waits (bounded) until a window with exactly this title exists and prints its id.
wait_for_title() {
  local title=$1 id=""
  for _ in $(seq 1 100); do
    id=$(xdotool search --name "^$(printf '%s' "$title" | sed 's/[][\.*^$]/\\&/g')\$" 2>/dev/null | head -n 1)
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.1
  done
  return 1
}

title_of() {
  xdotool getwindowname "$1" 2>/dev/null
}

# Focuses window $1, presses Ctrl+F4 and checks (bounded) that the copy ends with 0; $2 names it.
close_with_ctrl_f4() {
  local window=$1 what=$2 rc
  timeout 10 xdotool windowfocus --sync "$window" || fail "could not focus $what"
  sleep 0.3
  timeout 10 xdotool key ctrl+F4 || fail "xdotool key ctrl+F4"
  for _ in $(seq 1 100); do
    kill -0 "$app_pid" 2>/dev/null || break
    sleep 0.1
  done
  if kill -0 "$app_pid" 2>/dev/null; then fail "Ctrl+F4 did not end $what"; fi
  wait "$app_pid"
  rc=$?
  app_pid=""
  [ "$rc" -eq 0 ] || fail "$what ended with $rc"
}

# Without a file: an untitled document; Ctrl+F4 on it closes at once.
"$exe" >"$work/untitled.log" 2>&1 &
app_pid=$!
win=$(wait_for_title "[無題] - Pennaro") || { cat "$work/untitled.log"; fail "no window titled [無題] - Pennaro"; }
close_with_ctrl_f4 "$win" "the untitled copy"

# A Shift-JIS file with one line in CR LF.
printf '\x93\xfa\x96\x7b\x8c\xea\x82\xcc\x83\x81\x83\x82\r\n' >"$work/memo.txt"
"$exe" "$work/memo.txt" >"$work/pennaro.log" 2>&1 &
app_pid=$!

win=$(wait_for_title "[memo.txt] - Pennaro") || { cat "$work/pennaro.log"; fail "no window titled [memo.txt] - Pennaro"; }
xprop -id "$win" WM_NAME _NET_WM_NAME | grep -q 'Pennaro' || fail "xprop does not show the title"

timeout 10 xdotool windowfocus --sync "$win" || fail "could not focus the window"
sleep 0.3
# The caret is at the start of the file: the text goes in before "abc".
timeout 30 xdotool type --delay 150 'Hi 日本' || fail "xdotool type"
wait_for_title "[memo.txt *] - Pennaro" >/dev/null || fail "typing did not mark the document modified: $(title_of "$win")"

timeout 10 xdotool key ctrl+s || fail "xdotool key ctrl+s"
wait_for_title "[memo.txt] - Pennaro" >/dev/null || fail "Ctrl+S did not save: $(title_of "$win")"
printf 'Hi \x93\xfa\x96\x7b\x93\xfa\x96\x7b\x8c\xea\x82\xcc\x83\x81\x83\x82\r\n' >"$work/expected.txt"
cmp "$work/memo.txt" "$work/expected.txt" || { od -c "$work/memo.txt"; fail "the saved bytes differ"; }

# Selecting all makes the text the primary selection, and Ctrl+C puts it on the clipboard; other
# programs get line feeds. A middle click pastes another program's primary selection at the pointer.
if command -v xclip >/dev/null; then
  timeout 10 xdotool key ctrl+a || fail "xdotool key ctrl+a"
  want=$(printf 'Hi 日本日本語のメモ\n' | od -c)
  for _ in $(seq 1 50); do
    [ "$(timeout 5 xclip -o -selection primary 2>/dev/null | od -c)" = "$want" ] && break
    sleep 0.1
  done
  [ "$(timeout 5 xclip -o -selection primary | od -c)" = "$want" ] || fail "the selection is not the primary selection"
  timeout 10 xdotool key ctrl+c || fail "xdotool key ctrl+c"
  sleep 0.3
  [ "$(timeout 5 xclip -o -selection clipboard | od -c)" = "$want" ] || fail "the clipboard does not hold the text with LF"
  timeout 10 xdotool key ctrl+End || fail "xdotool key ctrl+End"
  printf 'M' | timeout 5 xclip -selection primary -i
  eval "$(xdotool getwindowgeometry --shell "$win")"
  timeout 10 xdotool mousemove $((X + 2)) $((Y + 60)) click 2 || fail "xdotool middle click"
  wait_for_title "[memo.txt *] - Pennaro" >/dev/null || fail "the middle click pasted nothing"
  timeout 10 xdotool key ctrl+z || fail "xdotool key ctrl+z"
  wait_for_title "[memo.txt] - Pennaro" >/dev/null || fail "undo did not take the paste back: $(title_of "$win")"
fi

# Whether the editor's window lies above the covering window (xwininfo lists the topmost child first).
editor_on_top() {
  xwininfo -root -children | awk -v w="$(printf '0x%x' "$win")" -v c="$cover" '
    $1 == w && !seen { print "editor"; seen = 1 } $1 == c && !seen { print "cover"; seen = 1 }'
}

# Another window covers the editor.
xev -geometry 1024x768+0+0 -name cover >/dev/null 2>&1 &
cover_pid=$!
cover=""
for _ in $(seq 1 100); do
  cover=$(xdotool search --name '^cover$' 2>/dev/null | head -n 1)
  [ -n "$cover" ] && break
  sleep 0.1
done
[ -n "$cover" ] || fail "the covering window did not appear"
cover=$(printf '0x%x' "$cover")
sleep 0.3
[ "$(editor_on_top)" = "cover" ] || fail "the covering window is not above the editor"

# A second start with a file hands it to the running copy, which opens it as a tab of its window
# and brings that to the front; the second start ends at once.
printf 'other\r\n' >"$work/other.txt"
timeout 10 "$exe" "$work/other.txt" >"$work/second.log" 2>&1
rc=$?
[ "$rc" -eq 0 ] || { cat "$work/second.log"; fail "the second start ended with $rc"; }
other=$(wait_for_title "[other.txt] - Pennaro") || fail "the handed-over file did not open"
[ "$other" = "$win" ] || fail "the handed-over file opened in another window, not as a tab"
kill -0 "$app_pid" 2>/dev/null || fail "the first copy ended"
kill "$cover_pid" 2>/dev/null
wait "$cover_pid" 2>/dev/null
cover_pid=""
# The keys switch tabs; the title follows the tab in front.
timeout 10 xdotool windowfocus --sync "$win" || fail "could not focus the window with two tabs"
sleep 0.3
for step in "ctrl+Tab:memo" "ctrl+Tab:other" "ctrl+Prior:memo" "ctrl+Next:other"; do
  timeout 10 xdotool key "${step%%:*}" || fail "xdotool key ${step%%:*}"
  wait_for_title "[${step##*:}.txt] - Pennaro" >/dev/null || fail "${step%%:*} did not bring ${step##*:}.txt to the front: $(title_of "$win")"
done
# A file that cannot be opened: the second start says why and fails.
mkdir "$work/folder"
timeout 10 "$exe" "$work/folder" >"$work/bad.log" 2>&1
rc=$?
[ "$rc" -eq 1 ] || fail "a start with a folder ended with $rc"
grep -q 'を開けませんでした' "$work/bad.log" || { cat "$work/bad.log"; fail "the start with a folder did not say why"; }
# The running copy says so in a box too.
box=""
for _ in $(seq 1 100); do
  box=$(xdotool search --onlyvisible --name '^Pennaro$' 2>/dev/null | head -n 1)
  [ -n "$box" ] && break
  sleep 0.1
done
[ -n "$box" ] || fail "the running copy showed no box for the folder"
timeout 10 xdotool windowfocus --sync "$box" || fail "could not focus the box"
sleep 0.2
timeout 10 xdotool key Return || fail "xdotool key Return"
for _ in $(seq 1 50); do
  [ -z "$(xdotool search --onlyvisible --name '^Pennaro$' 2>/dev/null)" ] && break
  sleep 0.1
done
# Ctrl+W closes that tab; the window stays with the first.
timeout 10 xdotool windowfocus --sync "$win" || fail "could not focus the window"
sleep 0.3
timeout 10 xdotool key ctrl+w || fail "xdotool key ctrl+w"
wait_for_title "[memo.txt] - Pennaro" >/dev/null || fail "Ctrl+W did not close the other tab: $(title_of "$win")"
kill -0 "$app_pid" 2>/dev/null || fail "closing the other tab ended the program"

# --new-window: a window of its own, in the running copy; Ctrl+W on its only tab closes it.
timeout 10 "$exe" --new-window >"$work/new-window.log" 2>&1 || { cat "$work/new-window.log"; fail "the --new-window start failed"; }
fresh=$(wait_for_title "[無題] - Pennaro") || fail "--new-window opened no window"
[ "$(xdotool getwindowpid "$fresh")" = "$app_pid" ] || fail "the new window is not the running copy's"
timeout 10 xdotool windowfocus --sync "$fresh" || fail "could not focus the new window"
sleep 0.3
timeout 10 xdotool key ctrl+w || fail "xdotool key ctrl+w"
for _ in $(seq 1 100); do
  [ -z "$(xdotool search --name '^\[無題\] - Pennaro$' 2>/dev/null)" ] && break
  sleep 0.1
done
[ -z "$(xdotool search --name '^\[無題\] - Pennaro$' 2>/dev/null)" ] || fail "Ctrl+W did not close the new window"
kill -0 "$app_pid" 2>/dev/null || fail "closing the new window ended the program"

# With nothing but the first window, a second start without files only brings it to the front.
xev -geometry 1024x768+0+0 -name cover2 >/dev/null 2>&1 &
cover_pid=$!
for _ in $(seq 1 100); do
  cover=$(xdotool search --name '^cover2$' 2>/dev/null | head -n 1)
  [ -n "$cover" ] && break
  sleep 0.1
done
[ -n "$cover" ] || fail "the second covering window did not appear"
cover=$(printf '0x%x' "$cover")
for _ in $(seq 1 50); do
  [ "$(editor_on_top)" = "cover" ] && break
  sleep 0.1
done
[ "$(editor_on_top)" = "cover" ] || fail "the second covering window is not above the editor"
timeout 10 "$exe" >"$work/third.log" 2>&1 || { cat "$work/third.log"; fail "the start without files failed"; }
for _ in $(seq 1 50); do
  [ "$(editor_on_top)" = "editor" ] && break
  sleep 0.1
done
[ "$(editor_on_top)" = "editor" ] || fail "the second start did not bring the editor to the front"
count=$(xdotool search --name ' - Pennaro$' 2>/dev/null | wc -l)
[ "$count" -eq 1 ] || fail "expected one editor window, found $count"
kill "$cover_pid" 2>/dev/null
wait "$cover_pid" 2>/dev/null
cover_pid=""

# Ctrl+F4 on a clean document closes the window and ends the program.
close_with_ctrl_f4 "$win" "the program"
cmp "$work/memo.txt" "$work/expected.txt" || fail "the file changed on exit"

# A UTF-8 file with LF line ends is read as UTF-8 and saved as UTF-8 with LF again.
printf '\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e\n' >"$work/utf8.txt"
"$exe" "$work/utf8.txt" >"$work/utf8.log" 2>&1 &
app_pid=$!
win=$(wait_for_title "[utf8.txt] - Pennaro") || { cat "$work/utf8.log"; fail "no window titled [utf8.txt] - Pennaro"; }
timeout 10 xdotool windowfocus --sync "$win" || fail "could not focus the UTF-8 window"
sleep 0.3
timeout 30 xdotool type --delay 150 'Hi 日本' || fail "xdotool type into the UTF-8 file"
wait_for_title "[utf8.txt *] - Pennaro" >/dev/null || fail "typing did not mark the UTF-8 file modified"
timeout 10 xdotool key ctrl+s || fail "xdotool key ctrl+s"
wait_for_title "[utf8.txt] - Pennaro" >/dev/null || fail "Ctrl+S did not save the UTF-8 file: $(title_of "$win")"
printf 'Hi \xe6\x97\xa5\xe6\x9c\xac\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e\n' >"$work/expected-utf8.txt"
cmp "$work/utf8.txt" "$work/expected-utf8.txt" || { od -c "$work/utf8.txt"; fail "the saved UTF-8 bytes differ"; }
close_with_ctrl_f4 "$win" "the UTF-8 copy"

# Where it keeps what: the window and history in the state folder, the files opened in the desktop's
# shared list, nothing but settings in the config folder.
[ -f "$work/state/pennaro/state" ] || fail "no state file in XDG_STATE_HOME"
grep -q 'window.width=' "$work/state/pennaro/state" || fail "the window size is not in the state file"
[ ! -e "$work/config/pennaro/state" ] || fail "a state file in XDG_CONFIG_HOME"
grep -q "file://$work/memo.txt" "$work/data/recently-used.xbel" || fail "memo.txt is not in recently-used.xbel"
echo "PASS"
