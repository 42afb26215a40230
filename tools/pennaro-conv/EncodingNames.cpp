/*
 * Translates between the names a user types and the integer values of encodings and newlines,
 * through two tables in which a name's index is its value. The lookups ignore case and leave the
 * output untouched when no name matches.
 */
#include "tools/pennaro-conv/EncodingNames.h"

#include <strings.h>

namespace {

// Indexed by the encoding value.
const char* const ENCODING_NAMES[] = {"sjis",  "eucjp", "jis",     "utf16le", "utf16be",
                                      "utf7",  "utf8",  "utf32le", "utf32be", "ebcdic"};
constexpr int ENCODING_COUNT = sizeof ENCODING_NAMES / sizeof ENCODING_NAMES[0];

// Indexed by the newline value.
const char* const NEWLINE_NAMES[] = {"cr", "lf", "crlf"};
constexpr int NEWLINE_COUNT = sizeof NEWLINE_NAMES / sizeof NEWLINE_NAMES[0];

}  // namespace

bool encodingFromName(const char* name, bool allowDetect, Encoding* out) {
    if (allowDetect && strcasecmp(name, "detect") == 0) {
        *out = ENC_DETECT;
        return true;
    }
    for (int i = 0; i < ENCODING_COUNT; ++i) {
        if (strcasecmp(name, ENCODING_NAMES[i]) == 0) {
            *out = i;
            return true;
        }
    }
    return false;
}

const char* encodingName(Encoding e) {
    if (e == ENC_DETECT) return "detect";
    // The range is tested first, so that a value outside the table is not used as an index.
    return e >= 0 && e < ENCODING_COUNT ? ENCODING_NAMES[e] : "?";
}

bool encodingHasSignature(Encoding e) {
    return e == ENC_UTF16LE || e == ENC_UTF16BE || e == ENC_UTF8 || e == ENC_UTF32LE || e == ENC_UTF32BE;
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
