/*
 * Splits a command line in two passes: countArguments finds how many arguments there are, so that
 * the array is allocated once, and splitCommandLine then copies each one. Both passes must keep
 * the same rules for blanks and quotes, or the array would not match what is stored. The caller
 * gives the result back through freeArgList.
 */
#include "app/ArgList.h"

#include <cstring>

#include "platform/core/heap.h"

namespace {

const WCHAR kBlank = u' ';
const WCHAR kQuote = u'"';

LPWSTR copyUnits(LPCWSTR from, size_t n) {
    auto* s = static_cast<LPWSTR>(allocFixed((n + 1) * sizeof(WCHAR)));
    if (!s) return nullptr;
    if (n) std::memcpy(s, from, n * sizeof(WCHAR));
    s[n] = 0;
    return s;
}

int32_t countArguments(LPCWSTR s) {
    int32_t count = 0;
    size_t i = 0;
    while (s[i]) {
        if (s[i] == kBlank) {
            ++i;
            continue;
        }
        ++count;
        WCHAR endMark = s[i] == kQuote ? kQuote : kBlank;
        ++i;
        while (s[i] && s[i] != endMark) ++i;
        if (!s[i]) break;
        ++i;
    }
    return count;
}

}  // namespace

bool splitCommandLine(ArgList* args, LPCWSTR s) {
    args->count = 0;
    args->items = nullptr;
    if (!s) return true;
    int32_t total = countArguments(s);
    if (total == 0) return true;
    auto* items = static_cast<LPWSTR*>(allocFixed(static_cast<size_t>(total) * sizeof(LPWSTR)));
    if (!items) return false;
    int32_t stored = 0;
    size_t j = 0;
    while (s[j] && stored < total) {
        LPCWSTR from;
        size_t n = 0;
        if (s[j] == kBlank) {
            ++j;
            continue;
        }
        if (s[j] == kQuote) {
            from = s + j + 1;
            while (from[n] && from[n] != kQuote) ++n;
            j += 1 + n;
            // j stands on the closing quote, or on the terminator when the quote was never closed;
            // only a quote is stepped over. "b c"d gives two arguments, b c and d.
            if (s[j] == kQuote) ++j;
        } else {
            from = s + j;
            while (from[n] && from[n] != kBlank) ++n;
            j += n;
        }
        LPWSTR arg = copyUnits(from, n);
        if (!arg) {
            // Only the first `stored` entries have been set; args still holds the empty list from
            // the start.
            freeArgList(stored, items);
            return false;
        }
        items[stored++] = arg;
    }
    args->count = stored;
    args->items = items;
    return true;
}

void freeArgList(int32_t count, LPWSTR* items) {
    if (!items) return;
    for (int32_t i = 0; i < count; ++i) freeIfNotNull(items[i]);
    freeIfNotNull(items);
}
