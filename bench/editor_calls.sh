#!/usr/bin/env bash
# Calls per typed key in the editor widget: runs bench_editor's typing line (BENCH_ONLY=type_painted,
# 2,000 characters, each painted) under valgrind's callgrind, collecting only inside
# EditorWidget::keyPressEvent and EditorWidget::paintEvent, and counts the calls made into the
# program's own code (editor/ and document/, linked into bench_editor) and into Qt, per key.
# Usage: bench/editor_calls.sh   (needs valgrind; builds as bench/editor.sh does)
set -euo pipefail
cd "$(dirname "$0")/.."
command -v valgrind >/dev/null || { echo "valgrind is not installed"; exit 1; }
cmake -S . -B build-bench-editor -G Ninja -DCMAKE_BUILD_TYPE=Release -DPENNARO_TESTS=OFF >/dev/null
cmake --build build-bench-editor --target bench_editor >/dev/null
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
BENCH_ONLY=type_painted BENCH_REPEAT=1 QT_QPA_PLATFORM=offscreen \
  valgrind --tool=callgrind --callgrind-out-file="$out/calls" --collect-atstart=no \
  --toggle-collect='EditorWidget::keyPressEvent*' --toggle-collect='EditorWidget::paintEvent*' \
  build-bench-editor/bench/editor/bench_editor 1000 >/dev/null 2>&1
python3 - "$out/calls" 2000 <<'PY'
import collections, re, sys
def name(token, table):
    m = re.match(r'\((\d+)\)(?: (.*))?', token)
    if not m:
        return token
    if m.group(2) is not None:
        table[m.group(1)] = m.group(2)
    return table.get(m.group(1), '?')
objects, functions, calls = {}, {}, collections.Counter()
current = callee_object = callee = None
for line in open(sys.argv[1], errors='replace'):
    line = line.rstrip('\n')
    if line.startswith('ob='):
        current = callee_object = name(line[3:], objects)
    elif line.startswith('fn='):
        name(line[3:], functions)
        callee_object = current
    elif line.startswith('cob='):
        callee_object = name(line[4:], objects)
    elif line.startswith('cfn='):
        callee = name(line[4:], functions)
    elif line.startswith('calls='):
        calls[(callee, callee_object)] += int(line[6:].split()[0])
        callee_object = current
keys = int(sys.argv[2])
own = {k: v for k, v in calls.items() if k[1] and k[1].endswith('bench_editor')}
qt = sum(v for k, v in calls.items() if k[1] and 'Qt6' in k[1])
print('calls_per_key own=%.1f (%d functions) qt=%.1f' % (sum(own.values()) / keys, len(own), qt / keys))
PY
