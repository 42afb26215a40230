// Times the document model's text operations on a million-line document of mixed Japanese and ASCII
// lines: each conversion of the whole text (as a string, and on the document as one step), sorting
// the lines against GNU sort on the same text as a UTF-8 file, removing repeated lines, the counts,
// box editing on 1,000 rows, and bracket matching at the end of a 100 MB single-paragraph text.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "bench/common/sample_text.h"
#include "bench/common/utf8.h"
#include "document/BoxSelection.h"
#include "document/BracketMatch.h"
#include "document/Document.h"
#include "document/LineOperations.h"
#include "document/TextConversion.h"
#include "document/TextCounts.h"

namespace {

using bench::Clock;
using bench::sampleLines;
using bench::since;
using bench::utf8;

// A word that makes lines differ at their start, so that the sort has work: kana, kanji or ASCII.
std::u16string headOf(uint32_t n) {
    static const char16_t heads[] = u"あかさたなはまやらわアカサタナハマヤラワ漢字東京日本abcxyzＡＢＣ";
    std::u16string s;
    for (int i = 0; i < 3; ++i) {
        s += heads[n % (sizeof(heads) / sizeof(heads[0]) - 1)];
        n /= 29;
    }
    return s;
}

std::u16string lineOf(uint32_t i) {
    const uint32_t mixed = i * 2654435761u;
    return headOf(mixed >> 8) + sampleLines[i % 8];
}

void load(Document& document, std::u16string_view text) {
    document.beginLoad();
    document.appendLoaded(text.data(), text.size());
    document.finishLoad();
}

// The best of `runs` times of `work`, each after `prepare` (untimed).
template <typename Prepare, typename Work>
double best(int runs, Prepare prepare, Work work) {
    double least = 1e9;
    for (int r = 0; r < runs; ++r) {
        prepare();
        const auto start = Clock::now();
        work();
        least = std::min(least, since(start));
    }
    return least;
}

double timeCommand(const std::string& command, int runs) {
    return best(
        runs, [] {},
        [&] {
            if (std::system(command.c_str()) != 0) std::fprintf(stderr, "failed: %s\n", command.c_str());
        });
}

// Whether the C library can set the locale (LOCPATH counts, as for sort).
bool hasLocale(const std::string& name) {
    return std::system(("LC_ALL=" + name + " locale 2>&1 | grep -q 'Cannot set'").c_str()) != 0;
}

const char* nameOf(TextConversion c) {
    static const char* const names[] = {"fullwidth_alnum", "halfwidth_alnum", "fullwidth_kana", "halfwidth_kana",
                                        "hiragana",        "katakana",        "upper",          "lower"};
    return names[static_cast<int>(c)];
}

}  // namespace

int main(int argc, char** argv) {
    const int lines = argc > 1 ? std::atoi(argv[1]) : 1000000;
    const int runs = argc > 2 ? std::atoi(argv[2]) : 3;
    const std::string dir = argc > 3 ? argv[3] : ".";

    std::u16string text;
    for (int i = 0; i < lines; ++i) {
        if (i) text += u'\n';
        text += lineOf(static_cast<uint32_t>(i));
    }
    const std::string bytes = utf8(text) + "\n";
    const std::string path = dir + "/document-bench.txt";
    std::ofstream(path, std::ios::binary) << bytes;
    std::printf("text: %d lines, %zu units, %.1f MB of UTF-8, best of %d runs\n", lines, text.size(),
                static_cast<double>(bytes.size()) / 1e6, runs);

    Document document;
    // Conversions: of the whole text as one string, and of the whole document as one step.
    for (int c = 0; c <= static_cast<int>(TextConversion::Lowercase); ++c) {
        const auto conversion = static_cast<TextConversion>(c);
        size_t size = 0;
        const double onText = best(
            runs, [] {}, [&] { size = convertText(text, conversion).size(); });
        const double onDocument = best(
            runs, [&] { load(document, text); },
            [&] {
                convertSpan(document, {0, 0}, document.end(), conversion);
            });
        std::printf("convert %-16s text=%.3fs document=%.3fs (%zu units out)\n", nameOf(conversion), onText, onDocument,
                    size);
    }

    // Sorting: the document's lines in place, as one step, against GNU sort on the same text.
    const double ascending = best(
        runs, [&] { load(document, text); }, [&] { sortLines(document, allLines(document), SortOrder::Ascending); });
    const double descending = best(
        runs, [&] { load(document, text); }, [&] { sortLines(document, allLines(document), SortOrder::Descending); });
    // Of which: the order of the lines alone (keys and sort), and the document's replacing of its whole text.
    std::vector<std::u16string_view> views;
    for (size_t start = 0;;) {
        const size_t lf = text.find(u'\n', start);
        views.push_back(std::u16string_view(text).substr(start, lf == std::u16string::npos ? lf : lf - start));
        if (lf == std::u16string::npos) break;
        start = lf + 1;
    }
    const double ordering = best(
        runs, [] {}, [&] { sortedOrder(views, SortOrder::Ascending); });
    const double replacing = best(
        runs, [&] { load(document, text); },
        [&] {
            document.replace({0, 0}, document.end(), text);
        });
    std::printf(
        "sort_lines ascending=%.3fs descending=%.3fs "
        "(order alone=%.3fs, Document::replace of the whole text=%.3fs)\n",
        ascending, descending, ordering, replacing);
    for (const char* locale : {"C.UTF-8", "ja_JP.UTF-8"}) {
        if (!hasLocale(locale)) {
            std::printf("gnu_sort LC_ALL=%s: no such locale here\n", locale);
            continue;
        }
        const std::string sorted = dir + "/document-sorted.txt";
        const std::string command = std::string("LC_ALL=") + locale + " sort -o " + sorted + " " + path;
        const double gnu = timeCommand(command, runs);
        std::printf("gnu_sort LC_ALL=%-11s %.3fs  ratio(ascending/gnu)=%.2f\n", locale, gnu, ascending / gnu);
    }
    const double dedupe = best(
        runs, [&] { load(document, text); }, [&] { removeRepeatedLines(document, allLines(document)); });
    std::printf("remove_repeated_lines %.3fs (%lld lines stay)\n", dedupe,
                static_cast<long long>(document.lineCount()));

    // Counts of the whole document.
    load(document, text);
    TextCount count;
    const double counting = best(
        runs, [] {}, [&] { count = countDocument(document); });
    int64_t utf8Size = 0, sjisSize = 0;
    const double sizing = best(
        runs, [] {},
        [&] {
            utf8Size = encodedSize(document, {ENC_UTF8, false, u"\n"});
        });
    const double sizingSjis = best(
        runs, [] {},
        [&] {
            sjisSize = encodedSize(document, {ENC_SJIS, false, u"\r\n"});
        });
    std::printf("count_document %.3fs (%lld characters, %lld lines)\n", counting,
                static_cast<long long>(count.characters), static_cast<long long>(count.lines));
    std::printf("encoded_size utf8=%.3fs (%lld bytes) sjis_crlf=%.3fs (%lld bytes)\n", sizing,
                static_cast<long long>(utf8Size), sizingSjis, static_cast<long long>(sjisSize));

    // Box editing on 1,000 rows in the middle of the document.
    const Box box{lines / 2, lines / 2 + 999, 4, 12};
    std::u16string copied;
    const double copying = best(
        runs, [] {}, [&] { copied = copyBox(document, box, 8); });
    const double typing = best(
        runs, [&] { load(document, text); },
        [&] {
            typeInBox(document, {box.firstLine, box.lastLine, 6, 6}, u"字", 8);
        });
    const double overtyping = best(
        runs, [&] { load(document, text); }, [&] { typeInBox(document, box, u"X", 8); });
    const double deleting = best(
        runs, [&] { load(document, text); }, [&] { deleteBox(document, box, 8); });
    const double pasting = best(
        runs, [&] { load(document, text); },
        [&] {
            pasteBlock(document, {box.firstLine, 6}, copied, 8);
        });
    std::printf("box_1000_rows copy=%.6fs type_no_width=%.6fs type_replacing=%.6fs delete=%.6fs paste=%.6fs\n", copying,
                typing, overtyping, deleting, pasting);

    // Bracket matching at the end of a 100 MB (UTF-8) text without a line break.
    std::u16string piece;
    for (int i = 0; i < 100000; ++i) piece += sampleLines[i % 8];
    const size_t pieceBytes = utf8(piece).size();
    std::u16string paragraph = u"(";
    for (size_t bytes = 1; bytes < 100000000; bytes += pieceBytes) paragraph += piece;
    paragraph += u"「末尾」)";
    load(document, paragraph);
    const TextPosition end = document.end();
    std::optional<BracketPair> near, far;
    const int calls = 1000;
    const double nearTime = best(
                                runs, [] {},
                                [&] {
                                    for (int i = 0; i < calls; ++i)
                                        near = matchBracket(document, {0, end.index - 2});  // 」 of 「末尾」: found
                                }) /
                            calls;
    const double farTime = best(
                               runs, [] {},
                               [&] {
                                   for (int i = 0; i < calls; ++i)
                                       far = matchBracket(document, end);  // ) whose ( is 100 MB back: none
                               }) /
                           calls;
    std::printf("bracket_100mb (%zu units, %.1f MB UTF-8) near=%.1fus (%s) beyond_bound=%.1fus (%s)\n",
                paragraph.size(), static_cast<double>(utf8(paragraph).size()) / 1e6, nearTime * 1e6,
                near ? "found" : "none", farTime * 1e6, far ? "found" : "none");
    std::remove(path.c_str());
    std::remove((dir + "/document-sorted.txt").c_str());
    return 0;
}
