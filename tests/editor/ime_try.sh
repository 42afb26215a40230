#!/bin/bash
# The editor widget with a real input method: ibus and mozc under Xvfb type into editor_try
# (tests/editor/editor_try.cpp) in the middle of a line, take a commit back (Ctrl+BackSpace after
# Return, which must not leave the text twice) and reconvert a selection (変換), then print what
# each saved and leave pictures of the compositions in OUTDIR. By hand, not under CTest: it runs as
# root and needs xvfb xdotool x11-apps imagemagick dbus-x11 ibus ibus-mozc; mozc refuses to run as
# root, so the session runs as an unprivileged user made here.
#   ime_try.sh PATH_TO_EDITOR_TRY OUTDIR
# Expected: midline: abc日本語def, undo: x記者, reconvert: abc貴社.
set -eu
APP=$(readlink -f "$1"); OUT=$(readlink -f "$2"); mkdir -p "$OUT"
U=pennaro-ime
localedef -i ja_JP -f UTF-8 ja_JP.UTF-8 2>/dev/null || true
D=$(mktemp -d); chmod 755 "$D"
id $U >/dev/null 2>&1 || useradd -M -d "$D/home" -s /bin/bash $U
mkdir -p "$D/home" "$D/work"; mkdir -m 700 "$D/xdg"; chown -R $U:$U "$D"
dn=$((600 + RANDOM % 300))
cat > "$D/env.sh" <<ENV
export DISPLAY=:$dn XDG_RUNTIME_DIR=$D/xdg DBUS_SESSION_BUS_ADDRESS=unix:path=$D/xdg/bus
export HOME=$D/home USER=$U LOGNAME=$U LANG=ja_JP.UTF-8 PATH=/usr/sbin:/usr/bin:/sbin:/bin
export QT_IM_MODULE=ibus GTK_IM_MODULE=ibus XMODIFIERS=@im=ibus
ENV
as() { runuser -u $U -- bash -c ". $D/env.sh; cd $D/work; exec \"\$@\"" bash "$@"; }
export DISPLAY=:$dn
Xvfb :$dn -screen 0 1280x1024x24 -nolisten tcp >"$D/xvfb.log" 2>&1 & XVFB=$!
APID=""; DBUS=""
cleanup() {
  [ -n "$APID" ] && kill "$APID" 2>/dev/null || true
  as ibus exit >/dev/null 2>&1 || true; sleep 1
  for p in $(pgrep -u $U 2>/dev/null); do kill "$p" 2>/dev/null || true; done
  [ -n "$DBUS" ] && kill "$DBUS" 2>/dev/null || true
  kill $XVFB 2>/dev/null || true
}
trap cleanup EXIT
sleep 1
DBUS=$(as dbus-daemon --session --fork --print-pid=1 --address=unix:path=$D/xdg/bus)
as ibus-daemon --daemonize --xim --replace </dev/null >"$D/ibus.log" 2>&1
sleep 4
as ibus engine mozc-jp || true
start() {  # start NAME TEXT: the app on a file holding TEXT
  printf '%s' "$2" > "$D/work/$1.txt"; chown $U "$D/work/$1.txt"
  setsid runuser -u $U -- bash -c ". $D/env.sh; exec '$APP' $D/work/$1.txt" </dev/null >"$D/app.log" 2>&1 &
  sleep 3
  APID=$(pgrep -u $U -x "$(basename "$APP")" | head -1)
  W=$(xdotool search --sync --pid "$APID" --name "$1\\.txt" | head -1)
  xdotool windowfocus --sync "$W"; sleep 0.3
}
finish() {  # finish NAME: save, show the bytes, close
  xdotool key ctrl+s; sleep 1
  echo "$1: $(cat "$D/work/$1.txt")"
  kill "$APID"; APID=""; sleep 1
}
shot() { xwd -root -silent | convert xwd:- -crop 420x160+0+0 +repage "$OUT/$1.png"; }
k() { xdotool key "$@"; sleep 0.4; }

# 1. Typing in the middle of a line: abc|def.
start midline "abcdef"
k Home Right Right Right
k Hiragana
xdotool type --delay 100 nihongo; sleep 0.8
shot midline-preedit
k space; k Return
finish midline

# 2. mozc takes its commit back (Ctrl+BackSpace after Return), then it is committed again.
start undo "x"
k End
k Hiragana
xdotool type --delay 100 kisha; sleep 0.5
k space; k Return
k ctrl+BackSpace
sleep 0.5; shot undo-after-ctrl-backspace
k Return
finish undo

# 3. Reconversion (変換 on a selection).
start reconvert "abc"
k End
k Hiragana
xdotool type --delay 100 kisha; sleep 0.5
k space; k Return
k shift+Left shift+Left
k Henkan_Mode
sleep 0.8; shot reconvert-candidates
k space
sleep 0.5; shot reconvert-next
k Return
finish reconvert
