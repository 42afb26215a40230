// Times the Document model on its own and measures what its text costs in memory: two million
// one-letter lines (resident bytes per line), loading 100 MB of an ASCII log and of Japanese prose
// through appendLoaded (time, resident bytes per byte), typing in a million-line document, and
// find and replace all on a million lines against GNU sed doing the same on the same text.
// Each memory figure is taken in a process of its own, so that no freed memory of another
// measurement hides what a load takes.
#include <sys/wait.h>
#include <unistd.h>
#include <unicode/ustring.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "bench/common/sample_text.h"
#include "bench/common/time_command.h"
#include "bench/common/utf8.h"
#include "document/Document.h"
#include "document/Search.h"

namespace {

using bench::Clock;
using bench::since;

// Resident bytes of this process.
long long residentBytes() {
    long long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%lld %lld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return resident * sysconf(_SC_PAGESIZE);
}

// Runs `measure` in a child process and waits for it.
template <typename F>
void apart(F measure) {
    std::fflush(stdout);
    const pid_t child = fork();
    if (child == 0) {
        measure();
        std::fflush(stdout);
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
}

// Loads text made piece by piece by `make` (which appends to its argument and returns false when
// there is no more), in pieces of about a megabyte; the seconds it took.
template <typename Make>
double loadPieces(Document& doc, Make make) {
    std::u16string piece;
    double seconds = 0;
    doc.beginLoad();
    for (bool more = true; more;) {
        piece.clear();
        more = make(piece);
        const auto start = Clock::now();
        doc.appendLoaded(piece.data(), piece.size());
        seconds += since(start);
    }
    const auto start = Clock::now();
    doc.finishLoad();
    return seconds + since(start);
}

void shortLines() {
    const long long before = residentBytes();
    Document doc;
    const long long lines = 2000000;
    long long made = 0;
    const double seconds = loadPieces(doc, [&](std::u16string& piece) {
        while (made < lines && piece.size() < (1u << 20)) {
            piece += u'a' + static_cast<char16_t>(made % 26);
            if (++made < lines) piece += u'\n';
        }
        return made < lines;
    });
    const long long bytes = residentBytes() - before;
    std::printf("short_lines      %.3f s  lines=%lld  resident=%lld bytes  %.1f bytes/line (%.1f beyond the text)\n",
                seconds, static_cast<long long>(doc.lineCount()), bytes, static_cast<double>(bytes) / lines,
                static_cast<double>(bytes) / lines - 1.0);
}

const char16_t* const logWords[] = {u"INFO", u"WARN", u"DEBUG", u"ERROR"};

void loadAscii(long long megabytes) {
    const long long before = residentBytes();
    Document doc;
    const long long units = megabytes * 1000000;
    long long made = 0, n = 0;
    const double seconds = loadPieces(doc, [&](std::u16string& piece) {
        while (made < units && piece.size() < (1u << 20)) {
            std::u16string line = u"2027-01-03 17:10:" + std::u16string(1, u'0' + n % 10) + u" " + logWords[n % 4] +
                                  u" worker-" + std::u16string(1, u'0' + n % 7) +
                                  u" request served in 12 ms, path=/api/items/" + std::u16string(static_cast<size_t>(n % 23), u'x') + u"\n";
            ++n;
            made += static_cast<long long>(line.size());
            piece += line;
        }
        return made < units;
    });
    const long long bytes = residentBytes() - before;
    std::printf("load_ascii       %.3f s  bytes=%lld lines=%lld  %.2f resident bytes/byte  %.0f MB/s\n", seconds, made,
                static_cast<long long>(doc.lineCount()), static_cast<double>(bytes) / static_cast<double>(made),
                static_cast<double>(made) / seconds / 1e6);
}

std::u16string prose() {
    std::ifstream in(PENNARO_PROSE, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    const std::string utf8 = bytes.str();
    std::u16string text(utf8.size(), u'\0');
    int32_t length = 0;
    UErrorCode status = U_ZERO_ERROR;
    u_strFromUTF8(reinterpret_cast<UChar*>(text.data()), static_cast<int32_t>(text.size()), &length, utf8.data(),
                  static_cast<int32_t>(utf8.size()), &status);
    text.resize(U_SUCCESS(status) ? static_cast<size_t>(length) : 0);
    return text;
}

void loadJapanese(long long megabytes) {
    const std::u16string text = prose();
    // The UTF-8 bytes of the prose: three a kana or kanji, one an ASCII unit.
    long long perCopy = 0;
    for (char16_t u : text) perCopy += u < 0x80 ? 1 : (u < 0x800 ? 2 : 3);
    const long long before = residentBytes();
    Document doc;
    const long long target = megabytes * 1000000;
    long long made = 0;
    const double seconds = loadPieces(doc, [&](std::u16string& piece) {
        while (made < target && piece.size() < (1u << 20)) {
            piece += text;
            made += perCopy;
        }
        return made < target;
    });
    const long long bytes = residentBytes() - before;
    std::printf("load_japanese    %.3f s  utf8_bytes=%lld units=%lld lines=%lld  %.2f resident bytes/UTF-8 byte\n", seconds,
                made, static_cast<long long>(doc.unitCount()), static_cast<long long>(doc.lineCount()),
                static_cast<double>(bytes) / static_cast<double>(made));
}

std::u16string sampleLine(int i, int lines) {
    std::u16string text = bench::sampleLines[i % 8];
    if (i == lines - 1) text += u" zqzq";
    return text;
}

void loadSample(Document& doc, int lines) {
    int i = 0;
    loadPieces(doc, [&](std::u16string& piece) {
        while (i < lines && piece.size() < (1u << 20)) {
            piece += sampleLine(i, lines);
            if (++i < lines) piece += u'\n';
        }
        return i < lines;
    });
}

void againstSed(const char* name, double ours, double sed, const std::string& what) {
    std::printf("%-16s pennaro=%.3fs sed=%.3fs ratio=%.2f  (%s)\n", name, ours, sed, ours / sed, what.c_str());
}

void millionLines(int runs, const std::string& dir) {
    const int lines = 1000000;
    const std::string path = dir + "/document-bench.txt";
    if (FILE* f = std::fopen(path.c_str(), "wb")) {
        for (int i = 0; i < lines; ++i) {
            const std::string bytes = bench::utf8(sampleLine(i, lines)) + "\n";
            std::fwrite(bytes.data(), 1, bytes.size(), f);
        }
        std::fclose(f);
    }
    Document doc;
    loadSample(doc, lines);

    // Typing in the middle of the document: runs of 60 characters, then a line break.
    const int chars = 10000;
    TextPosition caret{lines / 2, 5};
    auto start = Clock::now();
    for (int c = 0; c < chars; ++c) caret = doc.insertRun(caret, c % 61 == 60 ? u"\n" : u"字");
    std::printf("type_run         %.3f s  chars=%d  %.1f ns/char\n", since(start), chars, since(start) / chars * 1e9);
    TextPosition a, b;
    while (doc.undo(a, b)) {}

    FindPattern rare;
    rare.setPattern(u"zqzq");
    double best = 1e9;
    for (int r = 0; r < runs; ++r) {
        TextSpan match;
        start = Clock::now();
        findMatch(doc, rare, {}, false, false, match);
        best = std::min(best, since(start));
        if (match.from.line != lines - 1) std::printf("find_next did not reach the last line\n");
    }
    againstSed("find_next", best, bench::timeCommand("sed -n '/zqzq/=' '" + path + "' > /dev/null", runs),
               "the only match, on the last line");

    FindPattern word;
    word.setPattern(u"fox");
    best = 1e9;
    double undo = 1e9;
    int64_t replaced = 0;
    for (int r = 0; r < runs; ++r) {
        start = Clock::now();
        replaced = replaceAll(doc, word, u"X", nullptr);
        best = std::min(best, since(start));
        start = Clock::now();
        doc.undo(a, b);
        undo = std::min(undo, since(start));
    }
    againstSed("replace_all", best, bench::timeCommand("sed 's/fox/X/g' '" + path + "' > /dev/null", runs),
               std::to_string(replaced) + " replaced as one step");
    std::printf("undo_replace_all %.3f s\n", undo);

    // One replacement of the whole text by itself: the record, the text in, new blocks.
    const std::u16string whole = doc.text({0, 0}, doc.end());
    best = 1e9;
    for (int r = 0; r < runs; ++r) {
        start = Clock::now();
        doc.replace({0, 0}, doc.end(), whole);
        best = std::min(best, since(start));
    }
    std::printf("replace_whole    %.3f s  units=%zu  %.1f ns/unit\n", best, whole.size(), best / static_cast<double>(whole.size()) * 1e9);
    std::remove(path.c_str());
}

}  // namespace

int main(int argc, char** argv) {
    const long long megabytes = argc > 1 ? std::atoll(argv[1]) : 100;
    const int runs = argc > 2 ? std::atoi(argv[2]) : 3;
    const std::string dir = argc > 3 ? argv[3] : ".";
    apart(shortLines);
    apart([&] { loadAscii(megabytes); });
    apart([&] { loadJapanese(megabytes); });
    millionLines(runs, dir);
    return 0;
}
