#include "document/LineBreaker.h"

#include <unicode/brkiter.h>
#include <unicode/locid.h>
#include <unicode/utext.h>

#include <memory>

#include "document/CharStep.h"

bool cannotStartRow(char32_t ch) {
    switch (ch) {
        // Closing brackets and quotes.
        case u')': case u']': case u'}': case u'\u2019': case u'\u201D': case u'\u00BB':
        case u'\u3001': case u'\u3002': case u'\uFF0C': case u'\uFF0E': case u'\uFF09': case u'\u3015':
        case u'\uFF3D': case u'\uFF5D': case u'\u3009': case u'\u300B': case u'\u300D': case u'\u300F':
        case u'\u3011': case u'\u3019': case u'\u3017': case u'\u301F': case u'\uFF60': case u'\u301E':
        // Half-width forms.
        case u'\uFF61': case u'\uFF63': case u'\uFF64': case u'\uFF65': case u'\uFF70': case u'\uFF9E':
        case u'\uFF9F':
        // Latin and full-width stops, colons, question and exclamation marks.
        case u',': case u'.': case u':': case u';': case u'?': case u'!': case u'%':
        case u'\uFF1A': case u'\uFF1B': case u'\uFF1F': case u'\uFF01': case u'\u203C': case u'\u2047':
        case u'\u2048': case u'\u2049': case u'\uFF05':
        // Middle dots, leaders, hyphens and dashes, the wave dash.
        case u'\u30FB': case u'\u2025': case u'\u2026': case u'\u2010': case u'\u2013': case u'\u301C':
        case u'\u30A0': case u'\uFF5E':
        // The prolonged sound mark, iteration marks, sound marks.
        case u'\u30FC': case u'\u309D': case u'\u309E': case u'\u30FD': case u'\u30FE': case u'\u3005':
        case u'\u303B': case u'\u309B': case u'\u309C':
        // Units that follow a number.
        case u'\u2030': case u'\u2103': case u'\u00B0': case u'\u2032': case u'\u2033': case u'\uFFE0':
            return true;
        default:
            break;
    }
    // Small hiragana and katakana.
    switch (ch) {
        case u'\u3041': case u'\u3043': case u'\u3045': case u'\u3047': case u'\u3049': case u'\u3063':
        case u'\u3083': case u'\u3085': case u'\u3087': case u'\u308E': case u'\u3095': case u'\u3096':
        case u'\u30A1': case u'\u30A3': case u'\u30A5': case u'\u30A7': case u'\u30A9': case u'\u30C3':
        case u'\u30E3': case u'\u30E5': case u'\u30E7': case u'\u30EE': case u'\u30F5': case u'\u30F6':
            return true;
        default:
            break;
    }
    return (ch >= 0x31F0 && ch <= 0x31FF) || (ch >= 0xFF67 && ch <= 0xFF6F);
}

bool cannotEndRow(char32_t ch) {
    switch (ch) {
        case u'(': case u'[': case u'{': case u'\u2018': case u'\u201C': case u'\u00AB':
        case u'\uFF08': case u'\u3014': case u'\uFF3B': case u'\uFF5B': case u'\u3008': case u'\u300A':
        case u'\u300C': case u'\u300E': case u'\u3010': case u'\u3018': case u'\u3016': case u'\u301D':
        case u'\uFF5F': case u'\uFF62':
            return true;
        default:
            return false;
    }
}

bool mayHang(char32_t ch) {
    return ch == u'\u3001' || ch == u'\u3002' || ch == u'\uFF0C' || ch == u'\uFF0E' || ch == u'\uFF61' ||
           ch == u'\uFF64';
}

namespace {

// The code point that starts at index i.
char32_t charAt(const char16_t* text, int32_t length, int32_t i) {
    int32_t units;
    return codePointAt(text, length, i, units);
}

// The first code point of the character that ends just before index i.
char32_t charBefore(const char16_t* text, int32_t length, int32_t i) { return charAt(text, length, prevCharIndex(text, length, i)); }

// The line-break iterator of the program, made on first use (null when ICU cannot make one).
icu::BreakIterator* lineIterator() {
    static std::unique_ptr<icu::BreakIterator> iterator = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::BreakIterator> it(icu::BreakIterator::createLineInstance(icu::Locale("ja"), status));
        if (U_FAILURE(status)) it.reset();
        return it;
    }();
    return iterator.get();
}

// Kana and kanji: between two of them a line may always break (as ICU's rules say for ideographs),
// so ICU need not be asked; the Japanese rules still apply.
bool ideographic(char32_t ch) {
    return (ch >= 0x3041 && ch <= 0x30FF && ch != 0x30A0 && ch != 0x30FB) || (ch >= 0x3400 && ch <= 0x4DBF) ||
           (ch >= 0x4E00 && ch <= 0x9FFF) || (ch >= 0xF900 && ch <= 0xFAFF);
}

// The Japanese stops, commas and closing brackets (after which a line may break before a letter,
// a digit, kana or kanji).
bool closing(char32_t ch) {
    return ch == 0x3001 || ch == 0x3002 || ch == 0xFF0C || ch == 0xFF0E || ch == 0x300D || ch == 0x300F ||
           ch == 0xFF09 || ch == 0x3011;
}

bool asciiAlnum(char32_t ch) { return (ch >= u'0' && ch <= u'9') || (ch >= u'A' && ch <= u'Z') || (ch >= u'a' && ch <= u'z'); }

}  // namespace

int knownLineBreak(const char16_t* text, int32_t length, int32_t b) {
    const char32_t after = charAt(text, length, b);
    const char32_t before = charBefore(text, length, b);
    // Nothing breaks before the ideographic space.
    if (after == 0x3000) return 0;
    const bool simpleAfter = asciiAlnum(after) || ideographic(after);
    if (!simpleAfter) return -1;
    if (asciiAlnum(before)) return asciiAlnum(after) ? 0 : 1;
    // After kana, kanji, the ideographic space and the Japanese stops and closing brackets.
    if (ideographic(before) || before == 0x3000 || closing(before)) return 1;
    if (before == u' ') {
        int32_t i = b - 1;
        while (i > 0 && text[i - 1] == u' ') --i;
        if (i == 0) return -1;
        const char32_t word = charBefore(text, length, i);
        if (asciiAlnum(word) || ideographic(word) || closing(word)) return 1;
    }
    return -1;
}

namespace {

// Scratch space reused from line to line.
struct Scratch {
    std::vector<int32_t> column;  // start column of the character at each index, -1 inside a character
};

}  // namespace

void breakRows(const char16_t* text, int32_t length, int32_t tabWidth, int32_t width, std::vector<RowStart>& rows) {
    rows.clear();
    rows.push_back({0, 0});
    if (width < 1) width = 1;
    if (tabWidth < 1) tabWidth = 1;
    static Scratch s;
    s.column.assign(static_cast<size_t>(length) + 1, -1);
    int32_t x = 0;
    // The characters and their columns as the line counts them.
    for (int32_t i = 0; i < length;) {
        s.column[i] = x;
        i = stepChar(text, length, i, x, tabWidth);
    }
    s.column[length] = x;
    if (x <= width) return;

    // Where a row may start: a line-break opportunity that the Japanese rules allow. The common
    // pairs are known without ICU; ICU is asked about the others, near each row's end only.
    icu::BreakIterator* it = nullptr;
    bool asked = false;
    static UText ut = UTEXT_INITIALIZER;
    auto iterator = [&]() -> icu::BreakIterator* {
        if (!asked) {
            asked = true;
            it = lineIterator();
            UErrorCode status = U_ZERO_ERROR;
            if (it) utext_openUChars(&ut, reinterpret_cast<const UChar*>(text), length, &status);
            if (it && U_SUCCESS(status)) it->setText(&ut, status);
            if (U_FAILURE(status)) it = nullptr;
        }
        return it;
    };
    auto rulesAllow = [&](int32_t b) {
        return s.column[b] >= 0 && !cannotStartRow(charAt(text, length, b)) && !cannotEndRow(charBefore(text, length, b));
    };
    auto opportunity = [&](int32_t b) {
        const int known = knownLineBreak(text, length, b);
        if (known >= 0) return known == 1;
        icu::BreakIterator* i = iterator();
        return !i || i->isBoundary(b);
    };

    int32_t start = 0;
    while (s.column[length] - s.column[start] > width) {
        const int32_t limit = s.column[start] + width;
        // The last character boundary that fits, and the last allowed break that does.
        int32_t fit = start;
        for (int32_t i = start + 1; i <= length; ++i) {
            if (s.column[i] < 0) continue;
            if (s.column[i] > limit) break;
            fit = i;
        }
        int32_t next = -1;
        // A stop or comma that starts within the row hangs past it, and so do spaces.
        int32_t hang = fit;
        while (hang < length && text[hang] == u' ') ++hang;
        if (hang < length && hang == fit && mayHang(charAt(text, length, hang))) hang = nextCharIndex(text, length, hang);
        if (hang > fit && (hang == length || (rulesAllow(hang) && opportunity(hang)))) next = hang;
        int32_t lastBreak = -1;
        if (next < 0) {
            int32_t b = fit;
            while (b > start && lastBreak < 0) {
                if (s.column[b] < 0) {
                    --b;
                    continue;
                }
                const int known = knownLineBreak(text, length, b);
                if (known < 0) break;
                if (known == 1 && rulesAllow(b)) lastBreak = b;
                --b;
            }
            if (lastBreak < 0 && b > start) {
                // A pair that ICU has to judge: from there back, ICU's opportunities.
                if (icu::BreakIterator* i = iterator()) {
                    for (int32_t c = i->preceding(b + 1); c != icu::BreakIterator::DONE && c > start; c = i->previous()) {
                        if (rulesAllow(c)) {
                            lastBreak = c;
                            break;
                        }
                    }
                } else {
                    for (int32_t c = b; c > start && lastBreak < 0; --c)
                        if (rulesAllow(c)) lastBreak = c;
                }
            }
        }
        if (next < 0 && lastBreak > start) next = lastBreak;
        if (next < 0) {
            // No break fits: the word or the run of prohibited characters is broken where the row ends,
            // keeping at least one character on it.
            next = fit > start ? fit : nextCharIndex(text, length, start);
        }
        if (next >= length) break;
        rows.push_back({next, s.column[next]});
        start = next;
    }
    // The iterator keeps a pointer into this line until the next line is given to it; nothing reads
    // through it before then.
}
