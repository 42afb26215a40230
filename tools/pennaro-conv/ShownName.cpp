#include "tools/pennaro-conv/ShownName.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

namespace {

// The length of the well-formed UTF-8 sequence at `p` (of `left` bytes) that is no control
// character; 0 for a control character, DEL or a byte that starts no such sequence.
size_t printableLength(const uint8_t* p, size_t left) {
    uint8_t b = p[0];
    if (b < 0x20 || b == 0x7F) return 0;
    if (b < 0x80) return 1;
    size_t n = b >= 0xC2 && b <= 0xDF ? 2 : b >= 0xE0 && b <= 0xEF ? 3 : b >= 0xF0 && b <= 0xF4 ? 4 : 0;
    if (n == 0 || left < n) return 0;
    for (size_t i = 1; i < n; ++i) {
        if ((p[i] & 0xC0) != 0x80) return 0;
    }
    // Overlong forms, surrogates and code points above U+10FFFF, as UTF-8 forbids them.
    if (b == 0xE0 && p[1] < 0xA0) return 0;
    if (b == 0xED && p[1] >= 0xA0) return 0;
    if (b == 0xF0 && p[1] < 0x90) return 0;
    if (b == 0xF4 && p[1] >= 0x90) return 0;
    // The C1 controls U+0080-U+009F.
    if (b == 0xC2 && p[1] < 0xA0) return 0;
    return n;
}

void appendEscape(std::string& out, uint8_t b) {
    const char* named = nullptr;
    switch (b) {
        case '\a': named = "\\a"; break;
        case '\b': named = "\\b"; break;
        case '\f': named = "\\f"; break;
        case '\n': named = "\\n"; break;
        case '\r': named = "\\r"; break;
        case '\t': named = "\\t"; break;
        case '\v': named = "\\v"; break;
        default: break;
    }
    if (named) {
        out += named;
        return;
    }
    char octal[8];
    std::snprintf(octal, sizeof octal, "\\%03o", b);
    out += octal;
}

}  // namespace

bool needsEscapes(const char* name) {
    const auto* p = reinterpret_cast<const uint8_t*>(name);
    size_t left = std::strlen(name);
    while (left > 0) {
        size_t n = printableLength(p, left);
        if (n == 0) return true;
        p += n;
        left -= n;
    }
    return false;
}

std::string quotedName(const char* name) {
    if (!needsEscapes(name)) return std::string("'") + name + "'";
    // Runs of printable characters in '...', a quote as \', the rest as $'...' escapes.
    std::string out;
    const auto* p = reinterpret_cast<const uint8_t*>(name);
    size_t left = std::strlen(name);
    enum { NONE, PLAIN, ESCAPED } open = NONE;
    auto close = [&] {
        if (open != NONE) out += '\'';
        open = NONE;
    };
    while (left > 0) {
        size_t n = printableLength(p, left);
        if (n == 1 && p[0] == '\'') {
            close();
            out += "\\'";
        } else if (n > 0) {
            if (open != PLAIN) {
                close();
                out += '\'';
                open = PLAIN;
            }
            out.append(reinterpret_cast<const char*>(p), n);
        } else {
            n = 1;
            if (open != ESCAPED) {
                close();
                out += "$'";
                open = ESCAPED;
            }
            appendEscape(out, p[0]);
        }
        p += n;
        left -= n;
    }
    close();
    return out;
}

std::string shownName(const char* name) { return needsEscapes(name) ? quotedName(name) : std::string(name); }
