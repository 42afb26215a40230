#!/usr/bin/env python3
"""Counts the calls in a callgrind output file, by the file that defines the function called.

Usage: callgrind_calls.py OUT_FILE ROOT   prints "own_calls own_functions own_files all_calls" and, after
a blank line, one row per function of the program's own code: calls, function, file.

A function is the program's own when its source file lies under ROOT (the source tree) outside
tests/ and bench/. A call is counted once per call made (callgrind's calls= count); calls of inlined
functions are not calls and are not counted.
"""
import collections
import re
import sys


def main(path, root):
    root = root.rstrip("/") + "/"
    names = {}   # compressed id -> name, for files and functions alike (separate tables)
    files = {}
    defined = {}  # function name -> file it is defined in
    calls = collections.Counter()  # function name -> calls to it
    all_calls = 0
    fl = None
    callee_file = None
    callee = None

    def name(table, text):
        m = re.match(r"\((\d+)\)(?: (.*))?$", text)
        if not m:
            return text
        if m.group(2) is not None:
            table[m.group(1)] = m.group(2)
        return table.get(m.group(1), text)

    with open(path, encoding="utf-8", errors="replace") as f:
        for line in f:
            line = line.rstrip("\n")
            if line.startswith("fl="):
                fl = name(files, line[3:])
            elif line.startswith(("fi=", "fe=")):
                name(files, line[3:])
            elif line.startswith("fn="):
                fn = name(names, line[3:])
                defined.setdefault(fn, fl)
                callee_file = None
            elif line.startswith(("cfi=", "cfl=")):
                callee_file = name(files, line[4:])
            elif line.startswith("cfn="):
                callee = name(names, line[4:])
                if callee_file is not None:
                    defined.setdefault(callee, callee_file)
                callee_file = None
            elif line.startswith("calls="):
                n = int(line[6:].split()[0])
                calls[callee] += n
                all_calls += n

    def own(fn):
        file = defined.get(fn) or ""
        if not file.startswith(root):
            return False
        rel = file[len(root):]
        return not rel.startswith(("tests/", "bench/", "build"))

    mine = {fn: n for fn, n in calls.items() if own(fn)}
    print(sum(mine.values()), len(mine), len({defined[fn] for fn in mine}), all_calls)
    print()
    for fn, n in sorted(mine.items(), key=lambda kv: -kv[1]):
        print(n, fn, defined[fn][len(root):], sep="\t")


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2])
