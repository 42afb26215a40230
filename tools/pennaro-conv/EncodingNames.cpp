/*
 * Maps typed names to encoding and newline values and back through two constant tables. A row's
 * position is the value itself: lookups by name hand out the index of the matching row, and the
 * reverse functions index with the value, so rows must stay in the order of the constants. Lookups
 * by name return false and leave the output untouched when nothing matches.
 */
#include "tools/pennaro-conv/EncodingNames.h"

#include <cctype>
#include <cstring>
#include <strings.h>

namespace {

struct EncodingNames {
    // Printed but not searched, so each short name is repeated among the aliases to be accepted
    // when typed.
    const char* shortName;
    const char* description;
    // The names people type, lower case with '-' for '-' and '_'; the list ends with a null.
    const char* aliases[20];
};

// Indexed by the encoding value.
const EncodingNames ENCODINGS[] = {
    {"sjis",
     "Shift_JIS as code page 932 (Windows-31J)",
     {"shift-jis", "shiftjis", "sjis", "cp932", "ms932", "windows-31j", "windows-932", "ms-kanji", "mskanji", "x-sjis",
      "csshiftjis", "cswindows31j", "x-ms-cp932", "sjis-win", "sjis-open", nullptr}},
    {"eucjp",
     "EUC-JP as eucJP-ms: JIS X 0208 with code page 932's additions, JIS X 0212, user-defined rows",
     {"euc-jp", "eucjp", "eucjp-ms", "euc-jp-ms", "eucjpms", "eucjp-open", "eucjp-win", "x-euc-jp", "ujis",
      "cseucpkdfmtjapanese", "osf00030010", nullptr}},
    {"jis",
     "ISO-2022-JP (with JIS X 0201 katakana)",
     {"iso-2022-jp", "iso2022jp", "csiso2022jp", "jis", "iso-2022-jp-ms", nullptr}},
    {"utf16le", "UTF-16, little endian", {"utf-16le", "utf16le", "unicodelittle", nullptr}},
    {"utf16be", "UTF-16, big endian", {"utf-16be", "utf16be", "unicodefffe", "unicodebig", nullptr}},
    {"utf7", "UTF-7", {"utf-7", "utf7", "unicode-1-1-utf-7", "csunicode11utf7", nullptr}},
    {"utf8",
     "UTF-8",
     {"utf-8", "utf8", "unicode-1-1-utf-8", "unicode11utf8", "unicode20utf8", "x-unicode20utf8", "cp65001", nullptr}},
    {"utf32le", "UTF-32, little endian", {"utf-32le", "utf32le", nullptr}},
    {"utf32be", "UTF-32, big endian", {"utf-32be", "utf32be", nullptr}},
    {"ebcdic", "EBCDIC with half-width katakana", {"ebcdic", nullptr}},
};
constexpr int ENCODING_COUNT = sizeof ENCODINGS / sizeof ENCODINGS[0];

// Indexed by the newline value.
const char* const NEWLINE_NAMES[] = {"cr", "lf", "crlf"};
constexpr int NEWLINE_COUNT = sizeof NEWLINE_NAMES / sizeof NEWLINE_NAMES[0];

// True when `typed` is `alias` in any case, with '_' for any '-'.
bool sameName(const char* typed, const char* alias) {
    for (;; ++typed, ++alias) {
        // Only the typed side is folded, which is why the aliases must be lower case with '-':
        // "UTF_8" is compared as "utf-8". The cast keeps bytes above 0x7F from reaching tolower as
        // negative values.
        char c = *typed == '_' ? '-' : static_cast<char>(std::tolower(static_cast<unsigned char>(*typed)));
        // Also ends the walk when one name is a prefix of the other: "utf" against "utf-8"
        // compares 0 with '-', so neither string is read past its end.
        if (c != *alias) return false;
        if (c == 0) return true;
    }
}

}  // namespace

bool encodingFromName(const char* name, bool allowDetect, Encoding* out) {
    // Without allowDetect the word falls through to the table, where no alias matches it, and is
    // refused.
    if (allowDetect && strcasecmp(name, "detect") == 0) {
        *out = ENC_DETECT;
        return true;
    }
    for (int i = 0; i < ENCODING_COUNT; ++i) {
        for (const char* const* alias = ENCODINGS[i].aliases; *alias; ++alias) {
            if (sameName(name, *alias)) {
                *out = i;
                return true;
            }
        }
    }
    return false;
}

const char* encodingName(Encoding e) {
    if (e == ENC_DETECT) return "detect";
    return e >= 0 && e < ENCODING_COUNT ? ENCODINGS[e].shortName : "?";
}

bool encodingHasSignature(Encoding e) {
    return e == ENC_UTF16LE || e == ENC_UTF16BE || e == ENC_UTF8 || e == ENC_UTF32LE || e == ENC_UTF32BE ||
           e == ENC_UTF7;
}

void printEncodingList(FILE* to) {
    for (const EncodingNames& e : ENCODINGS) {
        // The eight spaces here and the one before each alias line the aliases up under the
        // description, which follows a name padded to eight and a space.
        std::fprintf(to, "%-8s %s\n        ", e.shortName, e.description);
        for (const char* const* alias = e.aliases; *alias; ++alias) std::fprintf(to, " %s", *alias);
        std::fputc('\n', to);
    }
    std::fputs("Names are taken in any case, with '-' and '_' alike; -f also takes detect.\n", to);
}

bool newlineFromName(const char* name, NewlineKind* out) {
    for (int i = 0; i < NEWLINE_COUNT; ++i) {
        if (strcasecmp(name, NEWLINE_NAMES[i]) == 0) {
            *out = i;
            return true;
        }
    }
    return false;
}

const char* newlineName(NewlineKind n) { return n >= 0 && n < NEWLINE_COUNT ? NEWLINE_NAMES[n] : "?"; }
