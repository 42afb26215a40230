#!/usr/bin/env bash
# Calls per typed key: bench_view --keys N (a document of 1,000 lines, N letters typed as key events
# into rows of the page, each painted; the caret put on the next row with setSelection every ten keys,
# which is counted too) under valgrind --tool=callgrind, for two numbers
# of keys; the difference of the two runs divided by the difference of the keys is what one key costs,
# without the start-up and the load. Counted: the calls of functions defined in the program's own
# source (document/, editor/, storage/, shell/, textfile/; bench/common/callgrind_calls.py), in a
# RelWithDebInfo build (-O2 -g, what is inlined is no call); the calls into Qt and the C library are
# shown as a total beside them.
# Usage: bench/calls.sh [keys] [more keys]   (default 50 and 250)
set -euo pipefail
cd "$(dirname "$0")/.."
command -v valgrind >/dev/null || { echo "valgrind is not installed (apt-get install -y valgrind)"; exit 1; }
few=${1:-50}
many=${2:-250}
build=${BENCH_CALLS_BUILD:-build-bench-calls}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPENNARO_TESTS=OFF >/dev/null
cmake --build "$build" --target bench_view >/dev/null
out=$(mktemp -d "${TMPDIR:-/tmp}/bench-calls.XXXXXX")
trap 'rm -rf "$out"' EXIT
for keys in "$few" "$many"; do
  QT_QPA_PLATFORM=offscreen valgrind --tool=callgrind --callgrind-out-file="$out/$keys.out" \
    "$build/bench/view/bench_view" --keys "$keys" >/dev/null 2>&1
  python3 bench/common/callgrind_calls.py "$out/$keys.out" "$PWD" > "$out/$keys.txt"
done
read -r ownFew _ _ allFew < "$out/$few.txt"
read -r ownMany _ _ allMany < "$out/$many.txt"
keys=$((many - few))
# The functions whose calls grow with the keys, and their files.
python3 - "$out/$few.txt" "$out/$many.txt" "$keys" <<'PY'
import sys
def rows(p):
    r = {}
    for line in open(p).read().split("\n\n", 1)[1].splitlines():
        n, fn, file = line.split("\t")
        r[fn] = (int(n), file)
    return r
few, many, keys = rows(sys.argv[1]), rows(sys.argv[2]), int(sys.argv[3])
grow = {fn: (n - few.get(fn, (0, f))[0], f) for fn, (n, f) in many.items() if n > few.get(fn, (0, f))[0]}
total = sum(n for n, _ in grow.values())
print("calls_per_key=%.1f functions=%d files=%d (own code; %d keys)" % (total / keys, len(grow),
      len({f for _, f in grow.values()}), keys))
for fn, (n, f) in sorted(grow.items(), key=lambda kv: -kv[1][0])[:25]:
    print("  %7.2f  %s  (%s)" % (n / keys, fn[:100], f))
PY
echo "all_calls_per_key=$(( (allMany - allFew) / keys )) (Qt, the C library and the program together)"
