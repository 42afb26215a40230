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
for line in 'Type=Application' 'Exec=pennaro %F' 'Icon=pennaro' 'Categories=Utility;TextEditor;' 'StartupNotify=true' \
            'Actions=new-window;' '[Desktop Action new-window]' 'Name[ja]=新しいウィンドウ' 'Exec=pennaro --new-window'; do
  grep -qxF "$line" "$entry" || { echo "desktop entry lacks: $line"; status=1; }
done
# The text types a text editor opens, empty files among them.
mimetypes=$(sed -n 's/^MimeType=//p' "$entry")
for type in text/plain application/x-zerosize text/x-log text/markdown text/csv text/x-csrc text/x-c++src \
            text/x-python text/x-shellscript; do
  case ";$mimetypes" in *";$type;"*) ;; *) echo "desktop entry lacks the type $type"; status=1 ;; esac
done
# As desktop-file-utils checks it (Debian desktop-file-utils), where it is installed.
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$entry" || { echo "desktop-file-validate refuses the entry"; status=1; }
fi
# Each PNG is the size its folder says.
for size in 16 32 48 64; do
  png="$prefix/share/icons/hicolor/${size}x${size}/apps/pennaro.png"
  dims=$(od -An -tu1 -j16 -N8 "$png" | awk '{print $3 * 256 + $4 "x" $7 * 256 + $8}')
  [ "$dims" = "${size}x${size}" ] || { echo "$png is $dims"; status=1; }
done
[ $status -eq 0 ] && echo PASS
exit $status
