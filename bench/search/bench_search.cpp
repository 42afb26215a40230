// Times finding and replacing in the text view on the million-line document of the view benchmark,
// against GNU sed doing the same work on the same text as a UTF-8 file: finding every line with a
// common word (F3 from the top until the search comes round, per find), one find next across the
// whole document (a word only on the last line, against `sed -n '/zqzq/='`), replacing every
// occurrence of a common word as one step (against `sed 's/fox/X/g'`), and going to lines.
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

std::string utf8(const std::u16string& s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        char32_t c = s[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < s.size()) c = 0x10000 + ((c - 0xD800) << 10) + (s[++i] - 0xDC00);
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

std::u16string lineText(int i, int lines) {
    std::u16string text = bench::sampleLines[i % 8];
    if (i == lines - 1) text += u" zqzq";
    return text;
}

void load(TextView& view, int lines) {
    TextLine* first = nullptr;
    TextLine* last = nullptr;
    for (int i = 0; i < lines; ++i) {
        const std::u16string text = lineText(i, lines);
        TextLine* line = TextLine::create();
        line->insertChars(0, text.data(), static_cast<int32_t>(text.size()), view.tabWidth());
        if (last) last->linkAfter(line); else first = line;
        last = line;
    }
    view.reset();
    view.attachLines(first);
}

// The best wall-clock time of a shell command over `runs` runs.
double timeCommand(const std::string& command, int runs) {
    double best = 1e9;
    for (int r = 0; r < runs; ++r) {
        const auto start = Clock::now();
        if (std::system(command.c_str()) != 0) return -1;
        const double t = since(start);
        if (t < best) best = t;
    }
    return best;
}

void line(const char* name, double ours, double sed, const char* what) {
    if (sed > 0) {
        std::printf("%-14s pennaro=%.3fs sed=%.3fs ratio=%.2f  (%s)\n", name, ours, sed, ours / sed, what);
    } else {
        std::printf("%-14s pennaro=%.6fs  (%s)\n", name, ours, what);
    }
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    platformInitialize(argc, argv);
    const int lines = argc > 1 ? std::atoi(argv[1]) : 1000000;
    const int runs = argc > 2 ? std::atoi(argv[2]) : 3;
    const std::string dir = argc > 3 ? argv[3] : ".";
    const std::string path = dir + "/search-bench.txt";

    // The same text as a UTF-8 file for sed, LF line ends.
    if (FILE* f = std::fopen(path.c_str(), "wb")) {
        for (int i = 0; i < lines; ++i) {
            const std::string bytes = utf8(lineText(i, lines)) + "\n";
            std::fwrite(bytes.data(), 1, bytes.size(), f);
        }
        std::fclose(f);
    }

    HWND owner = bench::makeOwner(u"BenchSearchOwner");
    TextView view;
    view.createWindow(owner, nullptr);
    MoveWindow(view.hwnd, 0, 0, 560, 700, TRUE);
    load(view, lines);
    std::printf("document: %d lines, best of %d runs\n", view.lineCount, runs);

    FindPattern word;
    word.setPattern(u"fox");
    double best = 1e9;
    long long found = 0;
    for (int r = 0; r < runs; ++r) {
        view.moveCaret(-view.caretPos.column, -view.caretPos.line, false, false);
        const auto start = Clock::now();
        found = 0;
        while (view.find(word, false, true) == TextView::FindFound) ++found;
        best = std::min(best, since(start));
    }
    line("find_each", best / static_cast<double>(found ? found : 1), 0,
         (std::to_string(found) + " matches, F3 from the top until it comes round; per find").c_str());

    FindPattern rare;
    rare.setPattern(u"zqzq");
    best = 1e9;
    for (int r = 0; r < runs; ++r) {
        view.moveCaret(-view.caretPos.column, -view.caretPos.line, false, false);
        const auto start = Clock::now();
        view.find(rare, false, true);
        best = std::min(best, since(start));
        if (view.caretPos.line != lines - 1) std::printf("find_next did not reach the last line\n");
    }
    line("find_next", best, timeCommand("sed -n '/zqzq/=' '" + path + "' > /dev/null", runs),
         "one find next from the top to the only match, on the last line");

    best = 1e9;
    int64_t replaced = 0;
    for (int r = 0; r < runs; ++r) {
        load(view, lines);
        const auto start = Clock::now();
        replaced = view.replaceAll(word, u"X", false);
        best = std::min(best, since(start));
    }
    line("replace_all", best, timeCommand("sed 's/fox/X/g' '" + path + "' > /dev/null", runs),
         (std::to_string(replaced) + " replaced as one step").c_str());

    best = 1e9;
    for (int r = 0; r < runs; ++r) {
        view.undo();
        view.redo();
    }
    const auto start = Clock::now();
    const int jumps = 100;
    for (int j = 0; j < jumps; ++j) view.goToLine((j % 2) ? 1 : lines);
    line("go_to_line", since(start) / jumps, timeCommand("sed -n '" + std::to_string(lines) + "{p;q}' '" + path + "' > /dev/null", runs),
         "first to last line and back, per jump; sed prints the last line");
    std::remove(path.c_str());
    return 0;
}
