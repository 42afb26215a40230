// Shared helpers of the document tests: readable UTF-8 for failure messages and documents made
// from text.
#pragma once

#include <ostream>
#include <string>
#include <string_view>

#include "document/Document.h"

// UTF-8 of UTF-16 text, a lone surrogate as U+FFFD, so that a failed comparison prints the text.
inline std::string utf8Of(std::u16string_view s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        char32_t c = s[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (s[++i] - 0xDC00);
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = 0xFFFD;
        }
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | c >> 6);
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | c >> 12);
            out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | c >> 18);
            out += static_cast<char>(0x80 | (c >> 12 & 0x3F));
            out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

// Loads `text` (lines joined by LF) into `document`, without history.
inline void load(Document& document, std::u16string_view text) {
    document.beginLoad();
    document.appendLoaded(text.data(), text.size());
    document.finishLoad();
}

inline std::u16string allText(const Document& document) { return document.text({0, 0}, document.end()); }

inline void PrintTo(const TextPosition& at, std::ostream* out) { *out << "{" << at.line << ", " << at.index << "}"; }
