// Arbitrary UTF-16 stepped character by character and compared with itself and its halves, for crashes
// and for answers out of range.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/core/stringcompare.h"

namespace {

void check(bool ok) {
    if (!ok) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 20)) return 0;
    size_t units = size / 2;
    if (units == 0) return 0;
    std::vector<char16_t> w(units);
    std::memcpy(w.data(), data, units * 2);
    const int n = static_cast<int>(units);
    w.push_back(0);
    int steps = 0;
    for (const char16_t* p = w.data(); *p; p = CharNextW(p)) {
        check(p < w.data() + units);
        ++steps;
    }
    check(steps <= n);
    int half = n / 2;
    int r = CompareStringW(LOCALE_USER_DEFAULT, NORM_IGNORECASE, w.data(), half, w.data() + half, n - half);
    check(r >= CSTR_LESS_THAN && r <= CSTR_GREATER_THAN);
    check(CompareStringW(LOCALE_USER_DEFAULT, NORM_IGNORECASE, w.data(), n, w.data(), n) == CSTR_EQUAL);
    return 0;
}
