// Times the editor widget on a document of a million lines of mixed Japanese and ASCII text:
// loading it, typing at its end (without waiting for the paint, and painted key by key), typing
// into a row in the middle of the page painted key by key (on a million lines and on a tenth of
// them), paging through it, and a full repaint of
// an 80 x 50 cell viewport of kanji against a widget drawing the same rows with one drawText call
// per row.
#include <QApplication>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench/common/editor_support.h"

namespace {

using bench::Clock;
using bench::since;

constexpr int rows = 50;

void report(const char* name, double seconds, const char* unit, long long work) {
    std::printf("%-22s %9.3f s  %s=%lld  %.1f ns/%s\n", name, seconds, unit, work,
                work ? seconds * 1e9 / static_cast<double>(work) : 0.0, unit);
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setCursorFlashTime(0);
    const long long lines = argc > 1 ? std::atoll(argv[1]) : 1000000;

    auto editor = bench::makeEditor();
    const std::u16string text = bench::sampleText(lines);
    auto start = Clock::now();
    bench::loadText(editor->document(), text);
    QApplication::processEvents();
    report("load", since(start), "line", lines);

    // BENCH_ONLY=type_10000 or type_painted, BENCH_REPEAT=N: that line alone, N times over (for a
    // profiler).
    const QByteArray only = qgetenv("BENCH_ONLY");
    if (!only.isEmpty()) {
        const int repeat = std::max(1, qEnvironmentVariableIntValue("BENCH_REPEAT"));
        double seconds = 0;
        for (int i = 0; i < repeat; ++i)
            seconds += only == "type_10000" ? bench::typeAtEnd(*editor, 10000) : bench::typeInRow(*editor, lines / 2);
        report(only.constData(), seconds, "char", (only == "type_10000" ? 10000LL : 2000LL) * repeat);
        return 0;
    }
    constexpr int typed = 10000, paintedTyped = 2000;
    report("type_10000", bench::typeAtEnd(*editor, typed), "char", typed);
    report("type_end_painted", bench::typeAtEnd(*editor, paintedTyped, true), "char", paintedTyped);
    bench::loadText(editor->document(), text);
    const int64_t middle = lines / 2;
    bench::showInMiddle(*editor, middle);
    report("type_painted", bench::typeInRow(*editor, middle), "char", 2000);
    {
        auto small = bench::makeEditor();
        bench::loadText(small->document(), bench::sampleText(lines / 10));
        bench::showInMiddle(*small, lines / 20);
        report("type_painted_tenth", bench::typeInRow(*small, lines / 20), "char", 2000);
    }

    editor->setSelection(TextPosition{}, TextPosition{});
    constexpr int pages = 2000;
    report("page_down_painted", bench::pageDownPainted(*editor, pages), "page", pages);

    // A full viewport of kanji against one drawText call per row.
    constexpr int paints = 300;
    const bench::RepaintTimes repaint = bench::repaintAgainstReference(*editor, rows, paints);
    report("repaint_editor", repaint.editor, "paint", paints);
    report("repaint_reference", repaint.reference, "paint", paints);
    std::printf("repaint_ratio=%.2f\n", repaint.editor / repaint.reference);
    return 0;
}
