#include "platform/core/codepage.h"

#include <climits>
#include <cstring>

#include "platform/core/codepage_tables.h"
#include "platform/core/files.h"

namespace {

bool isCodePage932(UINT codePage) {
    return codePage == CP_ACP || codePage == CP_OEMCP || codePage == CP_THREAD_ACP || codePage == CP_SJIS;
}

bool validArguments(UINT codePage, const void* src, int srcLen, const void* dst, int dstLen) {
    return isCodePage932(codePage) && src && srcLen >= -1 && srcLen != 0 && dstLen >= 0 && (dstLen == 0 || dst);
}

int fail(DWORD error) {
    SetLastError(error);
    return 0;
}

}  // namespace

BOOL IsDBCSLeadByte(BYTE b) { return cp932::isLead(b) ? TRUE : FALSE; }

// A lead byte takes the next byte as its trail when that byte is at least 0x40; every such pair has
// a unit (assigned, or a mend unit). Before a byte below 0x40, or at the end of the input, the lead
// byte converts alone to its mend unit and the next byte converts by itself.
int MultiByteToWideChar(UINT codePage, DWORD, LPCSTR src, int srcLen, LPWSTR dst, int dstLen) {
    if (!validArguments(codePage, src, srcLen, dst, dstLen)) return fail(ERROR_INVALID_PARAMETER);
    size_t n = srcLen == -1 ? std::strlen(src) + 1 : static_cast<size_t>(srcLen);
    if (n > INT_MAX) return fail(ERROR_INVALID_PARAMETER);
    const auto* p = reinterpret_cast<const BYTE*>(src);
    const size_t room = static_cast<size_t>(dstLen);
    size_t out = 0;
    size_t i = 0;
    while (i < n) {
        unsigned b = p[i];
        WCHAR u;
        if (cp932::isLead(b) && i + 1 < n && p[i + 1] >= 0x40) {
            u = cp932::pairUnit(b, p[i + 1]);
            i += 2;
        } else {
            u = cp932::singleByte[b];
            ++i;
        }
        if (room) {
            if (out == room) return fail(ERROR_INSUFFICIENT_BUFFER);
            dst[out] = u;
        }
        ++out;
    }
    return static_cast<int>(out);
}

int WideCharToMultiByte(UINT codePage, DWORD, LPCWSTR src, int srcLen, LPSTR dst, int dstLen, LPCSTR defaultChar,
                        BOOL* usedDefault) {
    if (!validArguments(codePage, src, srcLen, dst, dstLen)) return fail(ERROR_INVALID_PARAMETER);
    size_t n = 0;
    if (srcLen == -1) {
        while (src[n]) ++n;
        ++n;
    } else {
        n = static_cast<size_t>(srcLen);
    }
    if (n > INT_MAX) return fail(ERROR_INVALID_PARAMETER);
    // The replacement: '?' or the caller's character, one byte or a double-byte pair.
    unsigned replacement = '?';
    if (defaultChar) {
        auto d0 = static_cast<BYTE>(defaultChar[0]);
        auto d1 = d0 ? static_cast<BYTE>(defaultChar[1]) : 0;
        replacement = cp932::isLead(d0) && d1 >= 0x40 ? (d0 << 8 | d1) : (d0 ? d0 : 0x100);
    }
    bool used = false;
    const size_t room = static_cast<size_t>(dstLen);
    auto* q = reinterpret_cast<BYTE*>(dst);
    size_t out = 0;
    for (size_t i = 0; i < n; ++i) {
        unsigned code = cp932::unitCode(src[i]);
        if (code == 0) {
            code = replacement;
            used = true;
        }
        // 0x100 stands for the byte 0x00.
        size_t bytes = code <= 0x100 ? 1 : 2;
        if (room) {
            if (room - out < bytes) return fail(ERROR_INSUFFICIENT_BUFFER);
            if (bytes == 1) {
                q[out] = static_cast<BYTE>(code & 0xFF);
            } else {
                q[out] = static_cast<BYTE>(code >> 8);
                q[out + 1] = static_cast<BYTE>(code & 0xFF);
            }
        }
        out += bytes;
    }
    if (out > INT_MAX) return fail(ERROR_INSUFFICIENT_BUFFER);
    if (usedDefault) *usedDefault = used ? TRUE : FALSE;
    return static_cast<int>(out);
}
