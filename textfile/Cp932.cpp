#include "textfile/Cp932.h"

#include <climits>
#include <cstring>

namespace cp932 {

namespace {

bool validArguments(const void* src, int srcLen, const void* dst, int dstLen) {
    return src && srcLen >= -1 && srcLen != 0 && dstLen >= 0 && (dstLen == 0 || dst);
}

}  // namespace

// A lead byte takes the next byte as its trail when that byte is at least 0x40; every such pair has
// a unit (assigned, or a mend unit). Before a byte below 0x40, or at the end of the input, the lead
// byte converts alone to its mend unit and the next byte converts by itself.
int toUtf16(const char* src, int srcLen, char16_t* dst, int dstLen) {
    if (!validArguments(src, srcLen, dst, dstLen)) return 0;
    size_t n = srcLen == -1 ? std::strlen(src) + 1 : static_cast<size_t>(srcLen);
    if (n > INT_MAX) return 0;
    const auto* p = reinterpret_cast<const uint8_t*>(src);
    const size_t room = static_cast<size_t>(dstLen);
    size_t out = 0;
    size_t i = 0;
    while (i < n) {
        unsigned b = p[i];
        char16_t u;
        if (isLead(b) && i + 1 < n && p[i + 1] >= 0x40) {
            u = pairUnit(b, p[i + 1]);
            i += 2;
        } else {
            u = singleByte[b];
            ++i;
        }
        if (room) {
            if (out == room) return 0;
            dst[out] = u;
        }
        ++out;
    }
    return static_cast<int>(out);
}

int fromUtf16(const char16_t* src, int srcLen, char* dst, int dstLen, const char* defaultChar, bool* usedDefault) {
    if (!validArguments(src, srcLen, dst, dstLen)) return 0;
    size_t n = 0;
    if (srcLen == -1) {
        while (src[n]) ++n;
        ++n;
    } else {
        n = static_cast<size_t>(srcLen);
    }
    if (n > INT_MAX) return 0;
    // The replacement: '?' or the caller's character, one byte or a double-byte pair.
    unsigned replacement = '?';
    if (defaultChar) {
        auto d0 = static_cast<uint8_t>(defaultChar[0]);
        auto d1 = d0 ? static_cast<uint8_t>(defaultChar[1]) : 0;
        replacement = isLead(d0) && d1 >= 0x40 ? (d0 << 8 | d1) : (d0 ? d0 : 0x100);
    }
    bool used = false;
    const size_t room = static_cast<size_t>(dstLen);
    auto* q = reinterpret_cast<uint8_t*>(dst);
    size_t out = 0;
    for (size_t i = 0; i < n; ++i) {
        unsigned code = unitCode(src[i]);
        if (code == 0) {
            code = replacement;
            used = true;
        }
        // 0x100 stands for the byte 0x00.
        size_t bytes = code <= 0x100 ? 1 : 2;
        if (room) {
            if (room - out < bytes) return 0;
            if (bytes == 1) {
                q[out] = static_cast<uint8_t>(code & 0xFF);
            } else {
                q[out] = static_cast<uint8_t>(code >> 8);
                q[out + 1] = static_cast<uint8_t>(code & 0xFF);
            }
        }
        out += bytes;
    }
    if (out > INT_MAX) return 0;
    if (usedDefault) *usedDefault = used;
    return static_cast<int>(out);
}

}  // namespace cp932
