#!/usr/bin/env bash
# `cmake --install` puts the program, its desktop entry and its icons where a desktop finds them.
#   install_test.sh BUILD_DIR
set -euo pipefail
build=$1
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null
status=0
for f in bin/pennaro share/applications/pennaro.desktop \
         share/icons/hicolor/16x16/apps/pennaro.png share/icons/hicolor/32x32/apps/pennaro.png \
         share/icons/hicolor/48x48/apps/pennaro.png share/icons/hicolor/64x64/apps/pennaro.png \
         share/icons/hicolor/scalable/apps/pennaro.svg; do
  if [ ! -s "$prefix/$f" ]; then
    echo "missing: $f"
    status=1
  fi
done
[ -x "$prefix/bin/pennaro" ] || { echo "bin/pennaro is not executable"; status=1; }
entry="$prefix/share/applications/pennaro.desktop"
for line in 'Type=Application' 'Exec=pennaro %F' 'Icon=pennaro' 'MimeType=text/plain;' 'Categories=Utility;TextEditor;'; do
  grep -qxF "$line" "$entry" || { echo "desktop entry lacks: $line"; status=1; }
done
# Each PNG is the size its folder says.
for size in 16 32 48 64; do
  png="$prefix/share/icons/hicolor/${size}x${size}/apps/pennaro.png"
  dims=$(od -An -tu1 -j16 -N8 "$png" | awk '{print $3 * 256 + $4 "x" $7 * 256 + $8}')
  [ "$dims" = "${size}x${size}" ] || { echo "$png is $dims"; status=1; }
done
[ $status -eq 0 ] && echo PASS
exit $status
