#!/usr/bin/env bash
# Sets up the machine, builds Pennaro and starts the editor with the files given.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
cd "$here"
bash scripts/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$(nproc 2>/dev/null || echo 2)"
cd "$OLDPWD"
if [ -x "$here/build/shell/pennaro" ]; then
  exec "$here/build/shell/pennaro" "$@"
fi
exec "$here/build/tools/pennaro-conv" --help
