// Times the view with its lines wrapped against the same work unwrapped, on a document of a
// million lines of mixed Japanese and ASCII text (about 58 cells each) with a paragraph of
// Japanese prose of 1,200 characters in its middle: turning wrapping on (at 40 columns) against
// a recount of the document, typing in the paragraph, paging through the document, and resizing
// the window (wrapping at the window's width) with a repaint after each size. Each line gives both
// times and their ratio; the two sides take turns in blocks so that both see the same machine.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench/common/bench_support.h"
#include "platform/ui/ui.h"
#include "view/TextView.h"

namespace {

using bench::Clock;
using bench::since;
using bench::sizeClient;

void line(const char* name, double wrapped, double plain, long long work, const char* unit) {
    std::printf("%-14s wrapped=%.4fs unwrapped=%.4fs %s=%lld ratio=%.2f\n", name, wrapped, plain, unit, work,
                plain > 0 ? wrapped / plain : 0.0);
    std::fflush(stdout);
}

void moveTo(TextView& view, int32_t column, int32_t line) {
    view.moveCaret(column - view.caretPos.column, line - view.caretPos.line, false, false);
}

}  // namespace

int main(int argc, char** argv) {
    platformInitialize(argc, argv);
    const int lines = argc > 1 ? std::atoi(argv[1]) : 1000000;
    HWND owner = bench::makeOwner(u"BenchWrapOwner");
    TextView view;
    view.createWindow(owner, nullptr);
    sizeClient(view.hwnd, 560, 700);
    const int tab = view.tabWidth();

    std::u16string templates[8];
    for (int i = 0; i < 8; ++i) templates[i] = bench::sampleLines[i];
    const std::u16string prose =
        u"吾輩はここで始めて人間というものを見た。しかもあとで聞くとそれは書生という人間中で一番獰悪な種族であったそうだ。"
        u"この書生というのは時々我々を捕えて煮て食うという話である。しかしその当時は何という考もなかったから別段恐しいとも思わなかった。";
    std::u16string paragraph;
    while (paragraph.size() < 1200) paragraph += prose;
    paragraph.resize(1200);
    const int32_t middle = lines / 2;
    TextLine* first = nullptr;
    TextLine* last = nullptr;
    for (int i = 0; i < lines; ++i) {
        TextLine* l = TextLine::create();
        const std::u16string& text = i == middle ? paragraph : templates[i % 8];
        l->insertChars(0, text.data(), static_cast<int32_t>(text.size()), tab);
        if (last) last->linkAfter(l); else first = l;
        last = l;
    }
    view.reset();
    view.attachLines(first);

    // Turning wrapping on (every line estimated or laid out) against the recount of the document.
    double on = 0, recount = 0;
    for (int round = 0; round < 5; ++round) {
        auto start = Clock::now();
        view.updateScrollRanges(true);
        recount += since(start);
        start = Clock::now();
        view.setWrap(WRAP_COLUMN, 40);
        on += since(start);
        view.setWrap(WRAP_NONE, 40);
    }
    line("wrap_on", on, recount, 5, "rounds");

    // Typing in the middle of the paragraph, then taking the text out again (not timed).
    const std::u16string typed = u"日本語の入力テキストです。typing test ";
    double typing[2] = {0, 0};
    const int keys = 2000;
    for (int round = 0; round < 4; ++round) {
        const bool wrap = round % 2 == 1;
        view.setWrap(wrap ? WRAP_COLUMN : WRAP_NONE, 40);
        moveTo(view, 600, middle);
        const TextPos from = view.caretPos;
        auto start = Clock::now();
        for (int i = 0; i < keys; ++i) SendMessageW(view.hwnd, WM_CHAR, typed[static_cast<size_t>(i) % typed.size()], 1);
        typing[wrap] += since(start);
        view.moveCaret(from.column - view.caretPos.column, 0, false, true);
        view.pushUndo(view.deleteSelection());
    }
    line("type_paragraph", typing[1], typing[0], 2 * keys, "chars");

    // Paging down from the top.
    double paging[2] = {0, 0};
    const int pages = 5000;
    for (int round = 0; round < 4; ++round) {
        const bool wrap = round % 2 == 1;
        view.setWrap(wrap ? WRAP_COLUMN : WRAP_NONE, 40);
        moveTo(view, 0, 0);
        auto start = Clock::now();
        for (int i = 0; i < pages; ++i) SendMessageW(view.hwnd, WM_KEYDOWN, VK_NEXT, 1);
        paging[wrap] += since(start);
    }
    line("page_down", paging[1], paging[0], 2 * pages, "pages");

    // Resizing with a repaint after each size, at the paragraph, wrapping at the window's width.
    double resizing[2] = {0, 0};
    const int sizes = 100;
    for (int round = 0; round < 4; ++round) {
        const bool wrap = round % 2 == 1;
        view.setWrap(wrap ? WRAP_WINDOW : WRAP_NONE, 40);
        moveTo(view, 0, middle);
        auto start = Clock::now();
        for (int i = 0; i < sizes; ++i) {
            sizeClient(view.hwnd, 560 - (i % 20) * 14, 700);
            UpdateWindow(view.hwnd);
        }
        resizing[wrap] += since(start);
    }
    line("resize", resizing[1], resizing[0], 2 * sizes, "sizes");
    DestroyWindow(owner);
    return 0;
}
