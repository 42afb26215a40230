// Times the text view on a document of a million lines of mixed Japanese and ASCII text:
// building and attaching the chain, typing at its end, paging through it, select all and copy,
// pasting 10 MB, undo and redo of that paste, a full repaint of an 80 x 50 cell window of kanji
// against drawing the same rows with one text call each, and typing in that window with each
// character painted (the rows a typed character paints).
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "bench/common/bench_support.h"
#include "textfile/Cp932.h"
#include "platform/core/heap.h"
#include "platform/ui/ui.h"
#include "view/TextView.h"

namespace {

using bench::Clock;
using bench::since;
using bench::sizeClient;

void report(const char* name, double seconds, const char* unit, long long work) {
    std::printf("%-18s %9.3f s  %s=%lld  %.1f ns/%s\n", name, seconds, unit, work,
                work ? seconds * 1e9 / static_cast<double>(work) : 0.0, unit);
    std::fflush(stdout);
}

// The reference: the same rows drawn with one DrawTextW call each.
struct Reference {
    HFONT font = nullptr;
    HBRUSH brush = nullptr;
    std::vector<std::u16string> rows;
    int lineHeight = 14;
    int paints = 0;
};
Reference reference;

LRESULT CALLBACK referenceProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != WM_PAINT) return DefWindowProcW(window, message, wParam, lParam);
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(window, &ps);
    const int oldMode = SetBkMode(dc, TRANSPARENT);
    const COLORREF oldColor = GetTextColor(dc);
    HGDIOBJ oldFont = SelectObject(dc, reference.font);
    if (ps.fErase) FillRect(dc, &ps.rcPaint, reference.brush);
    SetTextColor(dc, RGB(0, 0, 0));
    int y = 0;
    for (const auto& row : reference.rows) {
        RECT r = {0, y, 1, y + 1};
        DrawTextW(dc, row.data(), static_cast<int>(row.size()), &r, DT_NOPREFIX | DT_NOCLIP);
        y += reference.lineHeight;
        if (y > ps.rcPaint.bottom) break;
    }
    SetTextColor(dc, oldColor);
    SetBkMode(dc, oldMode);
    SelectObject(dc, oldFont);
    EndPaint(window, &ps);
    ++reference.paints;
    return 0;
}

// Code page 932 bytes of a text.
std::string sjis(const std::u16string& text) {
    std::string bytes(text.size() * 2, '\0');
    const int n = cp932::fromUtf16(text.data(), static_cast<int>(text.size()), bytes.data(),
                                      static_cast<int>(bytes.size()), nullptr, nullptr);
    bytes.resize(static_cast<size_t>(n > 0 ? n : 0));
    return bytes;
}

bool isLead(unsigned char b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }

}  // namespace

int main(int argc, char** argv) {
    platformInitialize(argc, argv);
    const int lines = argc > 1 ? std::atoi(argv[1]) : 1000000;

    WNDCLASSW wc = {};
    wc.lpfnWndProc = referenceProc;
    wc.lpszClassName = u"BenchViewReference";
    RegisterClassW(&wc);
    HWND owner = bench::makeOwner(u"BenchViewOwner");
    TextView view;
    view.createWindow(owner, nullptr);
    sizeClient(view.hwnd, 560, 700);
    const int tab = view.tabWidth();

    // The document: lines of about 60 bytes in code page 932, Japanese and ASCII mixed.
    std::u16string templates[8];
    for (int i = 0; i < 8; ++i) templates[i] = bench::sampleLines[i];
    std::string bytes[8];
    for (int i = 0; i < 8; ++i) bytes[i] = sjis(templates[i]);

    auto start = Clock::now();
    TextLine* first = nullptr;
    TextLine* last = nullptr;
    long long units = 0, byteCount = 0;
    for (int i = 0; i < lines; ++i) {
        TextLine* line = TextLine::create();
        const std::string& b = bytes[i % 8];
        for (size_t k = 0; k < b.size(); ++k) {
            const unsigned char lead = static_cast<unsigned char>(b[k]);
            if (isLead(lead) && k + 1 < b.size()) {
                line->appendMbChar(lead, static_cast<unsigned char>(b[k + 1]), tab);
                ++k;
            } else {
                line->appendMbChar(lead, 0, tab);
            }
        }
        units += line->length;
        byteCount += static_cast<long long>(b.size()) + 2;
        if (last) last->linkAfter(line); else first = line;
        last = line;
    }
    report("build_chain", since(start), "byte", byteCount);
    start = Clock::now();
    view.reset();
    view.attachLines(first);
    report("attach", since(start), "line", view.lineCount);

    // Type at the end of the document, a line break every 60 characters.
    view.moveCaret(view.maxWidth, view.lineCount, false, false);
    const std::u16string typed = u"日本語とASCIIの混ざった入力テキスト typing test 12345 ";
    start = Clock::now();
    for (int i = 0; i < 10000; ++i) {
        const WCHAR code = (i % 60 == 59) ? u'\r' : typed[static_cast<size_t>(i) % typed.size()];
        SendMessageW(view.hwnd, WM_CHAR, code, 1);
    }
    report("type_10000", since(start), "char", 10000);

    // Page down from the top to the last line.
    view.moveCaret(-view.caretPos.column, -view.caretPos.line, false, false);
    long long pages = 0;
    start = Clock::now();
    while (view.caretPos.line < view.lineCount - 1) {
        SendMessageW(view.hwnd, WM_KEYDOWN, VK_NEXT, 1);
        ++pages;
    }
    report("page_down_all", since(start), "page", pages);

    start = Clock::now();
    view.selectAll();
    const long long selected = view.selectionLength();
    view.copy();
    report("select_all_copy", since(start), "unit", selected);

    // 10 MB of UTF-16 text in lines of the same kind, put on the clipboard beforehand.
    std::u16string paste;
    const size_t pasteUnits = 10u * 1024u * 1024u / 2u;
    for (int i = 0; paste.size() < pasteUnits; ++i) {
        paste += templates[i % 8];
        paste += u"\r\n";
    }
    paste.resize(pasteUnits);
    {
        OpenClipboard(view.hwnd);
        EmptyClipboard();
        HLOCAL block = LocalAlloc(LMEM_MOVEABLE, (paste.size() + 1) * sizeof(WCHAR));
        WCHAR* p = static_cast<WCHAR*>(LocalLock(block));
        std::memcpy(p, paste.data(), paste.size() * sizeof(WCHAR));
        p[paste.size()] = 0;
        LocalUnlock(block);
        SetClipboardData(CF_UNICODETEXT, block);
        CloseClipboard();
    }
    view.moveCaret(view.maxWidth, view.lineCount, false, false);
    const int32_t before = view.lineCount;
    start = Clock::now();
    view.paste();
    report("paste_10mb", since(start), "unit", static_cast<long long>(paste.size()));
    std::printf("%-18s %d lines added\n", "", view.lineCount - before);
    start = Clock::now();
    view.undo();
    report("undo_paste", since(start), "unit", static_cast<long long>(paste.size()));
    start = Clock::now();
    view.redo();
    report("redo_paste", since(start), "unit", static_cast<long long>(paste.size()));

    // A full repaint of 80 x 50 cells of kanji against one DrawTextW call per row.
    view.reset();
    std::u16string kanji;
    const std::u16string pool = u"漢字仮名交文章吾輩猫名前東京都千代田区営業時間価格税込数量合計速茶色狐本語";
    for (int i = 0; i < 40; ++i) kanji += pool[static_cast<size_t>(i) % pool.size()];
    first = last = nullptr;
    for (int i = 0; i < 50; ++i) {
        TextLine* line = TextLine::create();
        std::u16string row = kanji.substr(static_cast<size_t>(i) % 7) + kanji.substr(0, static_cast<size_t>(i) % 7);
        line->insertChars(0, row.data(), static_cast<int32_t>(row.size()), tab);
        reference.rows.push_back(row);
        if (last) last->linkAfter(line); else first = line;
        last = line;
    }
    view.attachLines(first);
    HWND ref = CreateWindowExW(0, u"BenchViewReference", u"ref", WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL, 0,
                               0, 0, 0, owner, nullptr, nullptr, nullptr);
    sizeClient(ref, 560, 700);
    reference.font = view.font;
    reference.brush = CreateSolidBrush(RGB(255, 255, 255));
    reference.lineHeight = view.lineHeight();
    const int rounds = 300;
    double viewTime = 0, refTime = 0;
    // Warm both (glyph caches), then alternate the two in blocks so both see the same machine state.
    for (int warm = 0; warm < 20; ++warm) {
        InvalidateRect(view.hwnd, nullptr, TRUE);
        UpdateWindow(view.hwnd);
        InvalidateRect(ref, nullptr, TRUE);
        UpdateWindow(ref);
    }
    reference.paints = 0;
    for (int block = 0; block < 6; ++block) {
        start = Clock::now();
        for (int i = 0; i < rounds / 6; ++i) {
            InvalidateRect(view.hwnd, nullptr, TRUE);
            UpdateWindow(view.hwnd);
        }
        viewTime += since(start);
        start = Clock::now();
        for (int i = 0; i < rounds / 6; ++i) {
            InvalidateRect(ref, nullptr, TRUE);
            UpdateWindow(ref);
        }
        refTime += since(start);
    }
    if (reference.paints != rounds) std::printf("warning: the reference painted %d times of %d\n", reference.paints, rounds);
    report("repaint_view", viewTime, "paint", rounds);
    report("repaint_reference", refTime, "paint", rounds);
    std::printf("repaint_ratio=%.2f\n", refTime > 0 ? viewTime / refTime : 0.0);

    // Typing in the middle of that window, each character painted before the next: 100 rounds of 20
    // characters from column 4 of row 25 (the caret stays in the window), each round undone
    // afterwards (not timed).
    view.moveCaret(-view.caretPos.column, -view.caretPos.line, false, false);
    view.moveCaret(4, 25, false, false);
    UpdateWindow(view.hwnd);
    const std::u16string keys = u"日本語とASCIIの混ざった入力 typing 12345 テスト";
    double typeTime = 0;
    long long typedChars = 0, rowsPainted = 0;
    for (int round = 0; round < 100; ++round) {
        for (int i = 0; i < 20; ++i) {
            const int64_t rowsBefore = view.rowsPainted;
            start = Clock::now();
            SendMessageW(view.hwnd, WM_CHAR, keys[static_cast<size_t>(i) % keys.size()], 1);
            UpdateWindow(view.hwnd);
            typeTime += since(start);
            rowsPainted += view.rowsPainted - rowsBefore;
            ++typedChars;
        }
        while (view.undoHead) view.undo();
        UpdateWindow(view.hwnd);
    }
    report("type_painted", typeTime, "char", typedChars);
    std::printf("rows_painted_per_char=%.2f\n", typedChars ? double(rowsPainted) / double(typedChars) : 0.0);
    DestroyWindow(owner);
    DeleteObject(reference.brush);
    return 0;
}
