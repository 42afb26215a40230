// Times the editor widget on a document of a million of the sample lines, driven by key events the
// way a user drives it: loading the text, typing at its end, typing into a row in the middle of the
// page with each character painted (on a million lines and on a tenth of them, to show that a key
// costs the same), paging through it (painted at the end, and each page painted), select all and
// copy, pasting 10 MB, undo and redo of that paste, and a full repaint of an 80 x 50 cell viewport of
// kanji against drawing the same rows with one drawText call each.
//
// Other modes, each in a process of its own:
//   bench_view --short-lines N   resident memory per line of N one-letter lines in a shown editor
//   bench_view --keys N          N keys typed into a small document, each painted (for callgrind)
#include <QApplication>
#include <QClipboard>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "bench/common/editor_support.h"

namespace {

using bench::Clock;
using bench::since;

constexpr int columns = 80, rows = 50;

void report(const char* name, double seconds, const char* unit, long long work) {
    std::printf("%-20s %9.3f s  %s=%lld  %.1f ns/%s\n", name, seconds, unit, work,
                work ? seconds * 1e9 / static_cast<double>(work) : 0.0, unit);
    std::fflush(stdout);
}

int shortLines(long long count) {
    auto editor = bench::makeEditor();
    const long long before = bench::statusBytes("VmRSS:");
    {
        std::u16string text;
        text.reserve(static_cast<size_t>(count) * 2);
        for (long long i = 0; i < count; ++i) text += i + 1 < count ? u"a\n" : u"a";
        bench::loadText(editor->document(), text);
    }  // the text given is freed before the count
    QApplication::processEvents();
    const long long after = bench::statusBytes("VmRSS:");
    const double perLine = static_cast<double>(after - before) / static_cast<double>(count);
    std::printf("short_lines_editor   lines=%lld resident=%lld bytes  %.1f bytes/line (%.1f beyond the text)\n",
                static_cast<long long>(editor->document().lineCount()), after - before, perLine, perLine - 1);
    return 0;
}

// The driver for counting calls per key: a document of 1,000 lines, rows 10-49 of the page typed
// into, `count` letters, each painted; ten letters on a row from its column 4 (the caret put there
// with setSelection before each ten), so that no row grows out of the view.
int typeKeys(int count) {
    auto editor = bench::makeEditor();
    bench::loadText(editor->document(), bench::sampleText(1000));
    bench::showInMiddle(*editor, 500);
    const int64_t firstRow = editor->topLine();
    for (int i = 0; i < count; ++i) {
        if (i % 10 == 0) {
            const TextPosition at{firstRow + 10 + (i / 10) % 40, 4 + 10 * (i / 400)};
            editor->setSelection(at, at);
        }
        bench::typeLetter(*editor, i);
        QApplication::processEvents();
    }
    std::printf("typed %d keys\n", count);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setCursorFlashTime(0);
    if (argc > 2 && std::strcmp(argv[1], "--short-lines") == 0) return shortLines(std::atoll(argv[2]));
    if (argc > 2 && std::strcmp(argv[1], "--keys") == 0) return typeKeys(std::atoi(argv[2]));
    const long long lines = argc > 1 ? std::atoll(argv[1]) : 1000000;

    auto editor = bench::makeEditor(columns, rows);
    const std::u16string text = bench::sampleText(lines);
    auto start = Clock::now();
    bench::loadText(editor->document(), text);
    QApplication::processEvents();
    report("load", since(start), "line", lines);

    constexpr int typed = 10000;
    report("type_10000", bench::typeAtEnd(*editor, typed), "char", typed);
    bench::loadText(editor->document(), text);
    bench::showInMiddle(*editor, lines / 2);
    report("type_painted", bench::typeInRow(*editor, lines / 2), "char", 2000);
    {
        auto small = bench::makeEditor(columns, rows);
        bench::loadText(small->document(), bench::sampleText(lines / 10));
        bench::showInMiddle(*small, lines / 20);
        report("type_painted_tenth", bench::typeInRow(*small, lines / 20), "char", 2000);
    }

    // Page Down from the first line to the last, painted once at the end; then 2,000 pages, each painted.
    editor->setSelection(TextPosition{}, TextPosition{});
    QApplication::processEvents();
    long long pages = 0;
    start = Clock::now();
    while (editor->caret().line < lines - 1 && pages < 10 * lines) {
        bench::key(*editor, Qt::Key_PageDown);
        ++pages;
    }
    QApplication::processEvents();
    report("page_down_all", since(start), "page", pages);
    editor->setSelection(TextPosition{}, TextPosition{});
    QApplication::processEvents();
    constexpr int paintedPages = 2000;
    report("page_down_painted", bench::pageDownPainted(*editor, paintedPages), "page", paintedPages);

    start = Clock::now();
    editor->selectAll();
    const long long units = static_cast<long long>(editor->selectedText().size());
    editor->copy();
    report("select_all_copy", since(start), "unit", units);

    // 10 MB of UTF-16 (5,242,880 units) of the sample lines, pasted at the end.
    std::u16string pasted;
    for (int i = 0; pasted.size() < 5242880; ++i) (pasted += bench::sampleLines[i % 8]) += u'\n';
    pasted.resize(5242880);
    QGuiApplication::clipboard()->setText(QString::fromStdU16String(pasted));
    editor->setSelection(editor->document().end(), editor->document().end());
    const int64_t linesBefore = editor->document().lineCount();
    start = Clock::now();
    editor->paste();
    QApplication::processEvents();
    report("paste_10mb", since(start), "unit", static_cast<long long>(pasted.size()));
    std::printf("%20s %lld lines added\n", "", static_cast<long long>(editor->document().lineCount() - linesBefore));
    start = Clock::now();
    editor->undo();
    QApplication::processEvents();
    report("undo_paste", since(start), "unit", static_cast<long long>(pasted.size()));
    start = Clock::now();
    editor->redo();
    QApplication::processEvents();
    report("redo_paste", since(start), "unit", static_cast<long long>(pasted.size()));

    // A full viewport of kanji against one drawText call per row.
    constexpr int paints = 300;
    const bench::RepaintTimes repaint = bench::repaintAgainstReference(*editor, rows, paints);
    report("repaint_editor", repaint.editor, "paint", paints);
    report("repaint_reference", repaint.reference, "paint", paints);
    std::printf("repaint_ratio=%.2f\n", repaint.editor / repaint.reference);
    return 0;
}
