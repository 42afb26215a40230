// Times the editor widget with its lines wrapped against the same work unwrapped, on a document of
// a million of the sample lines (about 58 cells each) with a paragraph of Japanese prose of 1,200
// characters in its middle: turning wrapping on (at 40 columns) against turning it off, typing in
// the paragraph (painted at the end, and each key painted), paging through the document and resizing
// the window (wrapping at the window's width), each painted. Each line gives both times and their
// ratio; the two sides take turns so that both see the same machine. Then Ctrl+End, wrapped at the
// window's width and unwrapped, in 100 MB of Japanese prose (tests/tools/data/ja_prose.txt
// repeated), until the last screen is painted.
//
// Usage: bench_wrap [lines] [megabytes]   (default 1000000 lines, 100 MB; 0 MB leaves Ctrl+End out)
#include <QApplication>
#include <QFile>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench/common/editor_support.h"

namespace {

using bench::Clock;
using bench::since;

void line(const char* name, double wrapped, double plain, long long work, const char* unit) {
    std::printf("%-22s wrapped=%.4fs unwrapped=%.4fs %s=%lld ratio=%.2f\n", name, wrapped, plain, unit, work,
                plain > 0 ? wrapped / plain : 0.0);
    std::fflush(stdout);
}

void moveTo(EditorWidget& editor, int64_t line, int32_t index) {
    editor.setSelection(TextPosition{line, index}, TextPosition{line, index});
    QApplication::processEvents();
}

// The seconds of `work` unwrapped ([0]) and wrapped with `mode` at 40 columns ([1]), two rounds each,
// taking turns; before each round the caret goes to `line`, `index`, and after it `undo` (untimed).
template <typename Work, typename Undo>
std::array<double, 2> takeTurns(EditorWidget& editor, EditorWidget::Wrap mode, int64_t line, int32_t index, Work work,
                                Undo undo) {
    std::array<double, 2> seconds{0, 0};
    for (int round = 0; round < 4; ++round) {
        const bool wrap = round % 2 == 1;
        editor.setWrap(wrap ? mode : EditorWidget::Wrap::None, 40);
        moveTo(editor, line, index);
        const auto start = Clock::now();
        work();
        seconds[wrap] += since(start);
        undo();
    }
    return seconds;
}

// Ctrl+End from the top, painted, the best of five and the first, in `megabytes` of prose.
void ctrlEnd(int megabytes) {
    QFile prose(QStringLiteral(PENNARO_PROSE));
    if (!prose.open(QIODevice::ReadOnly)) {
        std::printf("ctrl_end: cannot read %s\n", PENNARO_PROSE);
        return;
    }
    const QByteArray chunk = prose.readAll();
    QByteArray bytes;
    while (bytes.size() < static_cast<qsizetype>(megabytes) * 1000000) bytes += chunk;
    std::u16string text = QString::fromUtf8(bytes).toStdU16String();
    bytes.clear();
    if (!text.empty() && text.back() == u'\n') text.pop_back();
    auto editor = bench::makeEditor();
    bench::loadText(editor->document(), text);
    text.clear();
    text.shrink_to_fit();
    QApplication::processEvents();
    bench::PaintCounter painted(editor->viewport());
    double first[2] = {0, 0}, best[2] = {1e9, 1e9};
    for (int round = 0; round < 10; ++round) {
        const bool wrap = round % 2 == 0;
        editor->setWrap(wrap ? EditorWidget::Wrap::Window : EditorWidget::Wrap::None, 40);
        bench::key(*editor, Qt::Key_Home, QString(), Qt::ControlModifier);
        QApplication::processEvents();
        const int before = painted.paints;
        const auto start = Clock::now();
        bench::key(*editor, Qt::Key_End, QString(), Qt::ControlModifier);
        bench::waitForPaint(painted, before);
        const double t = since(start);
        if (round < 2) first[wrap] = t;
        best[wrap] = std::min(best[wrap], t);
    }
    std::printf("ctrl_end_%dmb         wrapped=%.4fs unwrapped=%.4fs lines=%lld ratio=%.2f  "
                "(best of 5; the first: wrapped=%.4fs unwrapped=%.4fs)\n",
                megabytes, best[1], best[0], static_cast<long long>(editor->document().lineCount()), best[1] / best[0],
                first[1], first[0]);
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setCursorFlashTime(0);
    const long long lines = argc > 1 ? std::atoll(argv[1]) : 1000000;
    const int megabytes = argc > 2 ? std::atoi(argv[2]) : 100;

    const std::u16string prose =
        u"吾輩はここで始めて人間というものを見た。しかもあとで聞くとそれは書生という人間中で一番獰悪な種族であったそうだ。"
        u"この書生というのは時々我々を捕えて煮て食うという話である。しかしその当時は何という考もなかったから別段恐しいとも思わなかった。";
    std::u16string paragraph;
    while (paragraph.size() < 1200) paragraph += prose;
    paragraph.resize(1200);
    const int64_t middle = lines / 2;
    std::u16string text;
    for (long long i = 0; i < lines; ++i) {
        text += i == middle ? paragraph : std::u16string(bench::sampleLines[i % 8]);
        if (i + 1 < lines) text += u'\n';
    }
    auto editor = bench::makeEditor();
    bench::loadText(editor->document(), text);
    text.clear();
    QApplication::processEvents();

    // Turning wrapping on at 40 columns against turning it off, each painted.
    double on = 0, off = 0;
    moveTo(*editor, middle, 0);
    for (int round = 0; round < 5; ++round) {
        auto start = Clock::now();
        editor->setWrap(EditorWidget::Wrap::Column, 40);
        QApplication::processEvents();
        on += since(start);
        start = Clock::now();
        editor->setWrap(EditorWidget::Wrap::None, 40);
        QApplication::processEvents();
        off += since(start);
    }
    line("wrap_on", on, off, 5, "rounds");

    // Typing in the middle of the paragraph, painted at the end and each key painted; the text taken
    // out again untimed.
    const std::u16string typed = u"日本語の入力テキストです。typing test ";
    constexpr int keys = 2000;
    for (const bool eachPainted : {false, true}) {
        const auto typing = takeTurns(
            *editor, EditorWidget::Wrap::Column, middle, 600,
            [&] {
                for (int i = 0; i < keys; ++i) {
                    const QString ch = QChar(typed[static_cast<size_t>(i) % typed.size()]);
                    bench::key(*editor, ch.at(0).isLetter() ? Qt::Key_A : Qt::Key_Space, ch);
                    if (eachPainted) QApplication::processEvents();
                }
                QApplication::processEvents();
            },
            [&] {
                editor->setSelection(TextPosition{middle, 600}, editor->caret());
                editor->deleteSelection();
            });
        line(eachPainted ? "type_paragraph_painted" : "type_paragraph", typing[1], typing[0], 2 * keys, "chars");
    }

    // Paging down from the top, each page painted.
    constexpr int pages = 2000;
    const auto paging = takeTurns(
        *editor, EditorWidget::Wrap::Column, 0, 0,
        [&] { bench::pageDownPainted(*editor, pages); }, [] {});
    line("page_down", paging[1], paging[0], 2 * pages, "pages");

    // Resizing with a repaint after each size, at the paragraph, wrapping at the window's width.
    constexpr int sizes = 100;
    const auto resizing = takeTurns(
        *editor, EditorWidget::Wrap::Window, middle, 0,
        [&] {
            for (int i = 0; i < sizes; ++i) {
                editor->resize(560 - (i % 20) * 14, 700);
                editor->repaint();
            }
        },
        [] {});
    line("resize", resizing[1], resizing[0], 2 * sizes, "sizes");
    editor.reset();

    if (megabytes > 0) ctrlEnd(megabytes);
    return 0;
}
