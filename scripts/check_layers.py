#!/usr/bin/env python3
"""Fails when an #include crosses the layering of the source tree.

Dependencies point one way: app -> view -> document -> textfile, app -> view -> platform/ui ->
platform/core -> textfile, tools -> textfile, and the resources (res) sit on platform/ui. The text-file
layer includes no other layer. Only platform/ui includes Qt, and only platform/ui includes its own internal headers. Headers are included from
the source root ("view/TextView.h") or by a bare name from the including file's own folder.
Tests follow the rule of the folder they exercise; test code may also include the test support in
tests/, and the tests of the windowed layers may drive the toolkit. Benchmarks may include every
layer (not Qt) and what they share in bench/; the editor widget's benchmark (bench/editor) follows
the widget's rule and drives it on Qt, the print benchmark (bench/print) the shell's rule, Qt included.

Usage: check_layers.py [source root]   (checks the tree)
       check_layers.py --self-test     (checks the rule against a table of cases)
"""

import os
import re
import sys

# What each folder may include, besides itself.
BELOW = {
    # platform/ and view/ are on their way out; until then they take the code page 932, UTF-8 and
    # file name conversions from the text-file layer, which now owns them.
    "platform/core": ["textfile"],
    "platform/ui": ["platform/core", "textfile"],
    "textfile": [],
    "tools": ["textfile"],
    "view": ["document", "platform/ui", "platform/core", "textfile"],
    "res": ["platform/ui", "platform/core"],
    "app": ["view", "document", "textfile", "res", "platform/ui", "platform/core"],
    # The Qt-native program that replaces the layers above: a toolkit-free document model and
    # file storage, the editor widget and the shell on Qt.
    "document": ["textfile", "platform/core"],
    "storage": ["document", "textfile"],
    "editor": ["document", "textfile", "platform/core"],
    "shell": ["editor", "storage", "document", "textfile", "platform/core"],
}
# Test and benchmark folders: the folder whose rule they follow, and whether they are test code (which
# may drive the toolkit).
# The longest folder that holds a file gives its rule.
EXERCISES = {"tests/fuzz/platform": ("platform/core", True), "tests/fuzz/storage": ("storage", True),
             "tests/fuzz/document": ("document", True), "tests/fuzz": ("textfile", True),
             "bench/storage": ("storage", False), "bench/editor": ("editor", True), "bench/print": ("shell", False),
             "bench": ("app", False)}
QT_FOLDERS = ["platform/ui", "editor", "shell"]
QT_TEST_FOLDERS = ["platform/ui", "view", "app", "editor", "shell"]
UI_INTERNAL = "platform/ui/internal"

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')
SOURCES = (".h", ".hpp", ".cpp", ".cc", ".in")


def folder_of(path, folders):
    """The longest folder of `folders` that holds `path`, or None."""
    best = None
    for f in folders:
        if (path == f or path.startswith(f + "/")) and (best is None or len(f) > len(best)):
            best = f
    return best


def rule_for(source):
    """(layer folder, is test code) of a source file given relative to the root, or None if unchecked."""
    layer = folder_of(source, BELOW)
    if layer:
        return layer, False
    folder = folder_of(source, EXERCISES)
    if folder:
        return EXERCISES[folder]
    if source.startswith("tests/"):
        layer = folder_of(source[len("tests/"):], BELOW)
        if layer:
            return layer, True
    return None


def problem(source, delimiter, name, exists=lambda path: True):
    """Why `source` may not include `name` (a message), or None when it may."""
    rule = rule_for(source)
    if rule is None:
        return None
    layer, test = rule
    if delimiter == "<":
        top = name.split("/")[0]
        if re.match(r"^Q[A-Za-z]", top):
            allowed = QT_TEST_FOLDERS if test else QT_FOLDERS
            if layer not in allowed:
                return "includes Qt (%s), which only platform/ui may use" % name
        return None
    if ".." in name.split("/"):
        return "reaches up the tree with '..' (%s); include from the source root" % name
    if "/" not in name:
        here = os.path.dirname(source)
        if not exists(os.path.join(here, name)):
            return "names %s, which is not in its own folder; include from the source root" % name
        return None
    if test and name.startswith("tests/"):
        return None
    if source.startswith("bench/") and name.startswith("bench/"):
        return None
    target = folder_of(name, BELOW)
    if target is None:
        return "includes %s, which belongs to no layer" % name
    if name.startswith(UI_INTERNAL + "/") and layer != "platform/ui" and not (test and layer in QT_TEST_FOLDERS):
        return "includes %s, internal to platform/ui" % name
    if target != layer and target not in BELOW[layer]:
        return "includes %s: %s may only include %s" % (name, layer, ", ".join([layer] + BELOW[layer]))
    return None


def check_tree(root):
    faults = []
    for top in sorted(set(list(BELOW) + ["tests", "bench"])):
        for folder, dirs, files in os.walk(os.path.join(root, top)):
            dirs.sort()
            for file in sorted(files):
                if not file.endswith(SOURCES):
                    continue
                path = os.path.join(folder, file)
                source = os.path.relpath(path, root).replace(os.sep, "/")
                with open(path, encoding="utf-8", errors="replace") as text:
                    for number, line in enumerate(text, 1):
                        m = INCLUDE.match(line)
                        if not m:
                            continue
                        why = problem(source, m.group(1), m.group(2),
                                      lambda p: os.path.exists(os.path.join(root, p)))
                        if why:
                            faults.append("%s:%d: %s" % (source, number, why))
    return faults


def self_test():
    ok, bad = True, False
    cases = [
        # source, include, may include
        ("view/TextView.cpp", '"platform/ui/ui.h"', ok),
        ("view/TextView.cpp", '"platform/core/heap.h"', ok),
        ("view/TextView.cpp", '"textfile/Cp932.h"', ok),
        ("view/TextView.cpp", '"app/App.h"', bad),
        ("view/TextView.cpp", '"document/CharStep.h"', ok),
        ("view/TextView.cpp", "<QWidget>", bad),
        ("view/TextView.cpp", '"platform/ui/internal/paint.h"', bad),
        ("view/TextView.cpp", '"../textfile/TextFile.h"', bad),
        ("view/TextView.cpp", "<vector>", ok),
        ("textfile/TextFile.cpp", '"textfile/Utf8.h"', ok),
        ("textfile/TextFile.cpp", '"platform/core/files.h"', bad),
        ("platform/core/files.cpp", '"textfile/NativePath.h"', ok),
        ("platform/ui/dragdrop.cpp", '"textfile/Utf8.h"', ok),
        ("tests/textfile/FileBufferTest.cpp", '"platform/core/heap.h"', bad),
        ("tests/fuzz/fuzz_reader.cpp", '"platform/core/utf.h"', bad),
        ("tests/fuzz/platform/fuzz_stringcompare.cpp", '"platform/core/stringcompare.h"', ok),
        ("tests/fuzz/document/fuzz_document.cpp", '"document/Document.h"', ok),
        ("tests/fuzz/document/fuzz_document.cpp", '"editor/EditorWidget.h"', bad),
        ("textfile/TextFile.cpp", '"platform/ui/gdi.h"', bad),
        ("textfile/TextFile.cpp", '"view/TextLine.h"', bad),
        ("platform/core/files.cpp", '"platform/ui/window.h"', bad),
        ("platform/core/files.cpp", "<QFile>", bad),
        ("platform/ui/gdi.cpp", "<QPainter>", ok),
        ("platform/ui/gdi.cpp", '"platform/ui/internal/paint.h"', ok),
        ("platform/ui/gdi.cpp", '"view/TextView.h"', bad),
        ("tools/pennaro-conv/main.cpp", '"textfile/TextFile.h"', ok),
        ("tools/pennaro-conv/main.cpp", '"platform/ui/ui.h"', bad),
        ("tools/pennaro-conv/OutputFile.cpp", '"platform/core/files.h"', bad),
        ("app/App.cpp", '"view/TextView.h"', ok),
        ("app/App.cpp", '"res/resource.h"', ok),
        ("app/App.cpp", "<QApplication>", bad),
        ("res/Resources.cpp", '"app/App.h"', bad),
        ("tests/view/PaintTest.cpp", '"platform/ui/internal/paint.h"', ok),
        ("tests/view/PaintTest.cpp", "<QImage>", ok),
        ("tests/view/PaintTest.cpp", '"tests/platform/ui/ui_test_support.h"', ok),
        ("tests/view/PaintTest.cpp", '"app/App.h"', bad),
        ("tests/textfile/ReaderTest.cpp", "<QString>", bad),
        ("tests/textfile/ReaderTest.cpp", '"view/TextLine.h"', bad),
        ("tests/fuzz/fuzz_reader.cpp", '"textfile/TextFile.h"', ok),
        ("tests/fuzz/fuzz_reader.cpp", '"platform/ui/ui.h"', bad),
        ("bench/view/bench_view.cpp", '"view/TextView.h"', ok),
        ("bench/view/bench_view.cpp", '"bench/common/bench_support.h"', ok),
        ("bench/open/bench_open.cpp", '"app/App.h"', ok),
        ("bench/view/bench_view.cpp", "<QWidget>", bad),
        ("bench/editor/bench_editor.cpp", "<QWidget>", ok),
        ("bench/editor/bench_editor.cpp", '"editor/EditorWidget.h"', ok),
        ("bench/editor/bench_editor.cpp", '"bench/common/sample_text.h"', ok),
        ("bench/editor/bench_editor.cpp", '"shell/MainWindow.h"', bad),
        ("bench/print/bench_print.cpp", '"shell/DocumentPrinter.h"', ok),
        ("bench/print/bench_print.cpp", "<QPrinter>", ok),
        ("bench/print/bench_print.cpp", '"app/App.h"', bad),
        ("document/Document.cpp", "<QString>", bad),
        ("document/Document.cpp", "<unicode/regex.h>", ok),
        ("document/Document.cpp", '"editor/EditorWidget.h"', bad),
        ("storage/Saver.cpp", '"document/Document.h"', ok),
        ("storage/Saver.cpp", "<QFile>", bad),
        ("storage/Saver.cpp", '"platform/core/files.h"', bad),
        ("tests/fuzz/storage/fuzz_statefile.cpp", '"storage/StateFile.h"', ok),
        ("tests/fuzz/fuzz_reader.cpp", '"storage/StateFile.h"', bad),
        ("storage/Saver.cpp", '"shell/MainWindow.h"', bad),
        ("editor/EditorWidget.cpp", "<QPainter>", ok),
        ("editor/EditorWidget.cpp", '"document/Document.h"', ok),
        ("editor/EditorWidget.cpp", '"shell/MainWindow.h"', bad),
        ("editor/EditorWidget.cpp", '"storage/Saver.h"', bad),
        ("shell/MainWindow.cpp", '"editor/EditorWidget.h"', ok),
        ("shell/MainWindow.cpp", '"storage/Saver.h"', ok),
        ("shell/MainWindow.cpp", "<QMainWindow>", ok),
        ("tests/document/EditTest.cpp", "<QWidget>", bad),
        ("tests/editor/EditorWidgetTest.cpp", "<QTest>", ok),
    ]
    failed = 0
    for source, include, expected in cases:
        got = problem(source, include[0], include[1:-1]) is None
        if got != expected:
            failed += 1
            print("%s including %s: expected %s" % (source, include, "allowed" if expected else "refused"))
    missing = problem("view/TextView.cpp", '"', "Nowhere.h", lambda p: False)
    if missing is None:
        failed += 1
        print("a bare name missing from the including file's folder must be refused")
    print("%d of %d cases wrong" % (failed, len(cases) + 1))
    return 1 if failed else 0


def main(argv):
    if len(argv) > 1 and argv[1] == "--self-test":
        return self_test()
    root = argv[1] if len(argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
    faults = check_tree(root)
    for f in faults:
        print(f)
    if faults:
        print("%d includes cross the layering" % len(faults))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
