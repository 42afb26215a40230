// Times finding and replacing in the editor widget on a document of a million of the sample lines,
// against GNU sed doing the same work on the same text as a UTF-8 file: finding every line with a
// common word (F3 from the top until the search comes round, per find), one find next across the
// whole document (a word only on the last line, against `sed -n '/zqzq/='`), replacing every
// occurrence of a common word as one step (against `sed 's/fox/X/g'`), and going to lines. Each
// operation includes the paint of what it changed on the screen.
#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench/common/editor_support.h"
#include "document/FindPattern.h"

namespace {

using bench::Clock;
using bench::since;

void line(const char* name, double ours, double sed, const std::string& what) {
    if (sed > 0) {
        std::printf("%-14s pennaro=%.3fs sed=%.3fs ratio=%.2f  (%s)\n", name, ours, sed, ours / sed, what.c_str());
    } else {
        std::printf("%-14s pennaro=%.6fs  (%s)\n", name, ours, what.c_str());
    }
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setCursorFlashTime(0);
    const long long lines = argc > 1 ? std::atoll(argv[1]) : 1000000;
    const int runs = argc > 2 ? std::atoi(argv[2]) : 3;
    const std::string dir = argc > 3 ? argv[3] : ".";
    const std::string path = dir + "/search-bench.txt";
    const std::u16string text = bench::sampleText(lines, u" zqzq");

    // The same text as a UTF-8 file for sed, LF line ends.
    if (FILE* f = std::fopen(path.c_str(), "wb")) {
        const std::string bytes = bench::utf8(text) + "\n";
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }

    auto editor = bench::makeEditor();
    bench::loadText(editor->document(), text);
    QApplication::processEvents();
    std::printf("document: %lld lines, best of %d runs\n", static_cast<long long>(editor->document().lineCount()),
                runs);

    FindPattern word;
    word.setPattern(u"fox");
    double best = 1e9;
    long long found = 0;
    for (int r = 0; r < runs; ++r) {
        editor->setSelection(TextPosition{}, TextPosition{});
        QApplication::processEvents();
        const auto start = Clock::now();
        found = 0;
        while (editor->find(word, false, false) == EditorWidget::FindResult::Found) ++found;
        QApplication::processEvents();
        best = std::min(best, since(start));
    }
    line("find_each", best / static_cast<double>(found ? found : 1), 0,
         std::to_string(found) + " matches, F3 from the top to the last one, the last painted; per find");

    FindPattern rare;
    rare.setPattern(u"zqzq");
    best = 1e9;
    for (int r = 0; r < runs; ++r) {
        editor->setSelection(TextPosition{}, TextPosition{});
        QApplication::processEvents();
        const auto start = Clock::now();
        editor->find(rare, false, true);
        QApplication::processEvents();
        best = std::min(best, since(start));
        if (editor->caret().line != lines - 1) std::printf("find_next did not reach the last line\n");
    }
    line("find_next", best, bench::timeCommand("sed -n '/zqzq/=' '" + path + "' > /dev/null", runs),
         "one find next from the top to the only match, on the last line, painted");

    best = 1e9;
    int64_t replaced = 0;
    for (int r = 0; r < runs; ++r) {
        bench::loadText(editor->document(), text);
        editor->setSelection(TextPosition{}, TextPosition{});
        QApplication::processEvents();
        const auto start = Clock::now();
        replaced = editor->replaceAll(word, u"X", false);
        const double call = since(start);
        QApplication::processEvents();
        best = std::min(best, since(start));
        if (std::getenv("BENCH_SPLIT")) std::printf("replace_all call=%.3fs painted=%.3fs\n", call, since(start));
    }
    line("replace_all", best, bench::timeCommand("sed 's/fox/X/g' '" + path + "' > /dev/null", runs),
         std::to_string(replaced) + " replaced as one step, painted");

    const auto start = Clock::now();
    constexpr int jumps = 100;
    for (int j = 0; j < jumps; ++j) {
        editor->goToLine((j % 2) ? 1 : lines);
        QApplication::processEvents();
    }
    line("go_to_line", since(start) / jumps,
         bench::timeCommand("sed -n '" + std::to_string(lines) + "{p;q}' '" + path + "' > /dev/null", runs),
         "first to last line and back, per jump, painted; sed prints the last line");
    std::remove(path.c_str());
    return 0;
}
