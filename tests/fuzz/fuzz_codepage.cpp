// Arbitrary bytes read as code page 932 and written back come out the same, except for whole
// pairs that are the second code of a character with two codes; arbitrary UTF-16 converts to
// code page 932 within the size it reports.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "textfile/Cp932.h"

namespace {

void check(bool ok) {
    if (!ok) __builtin_trap();
}

bool isDuplicateLead(unsigned lead) { return lead == 0x87 || lead == 0xED || lead == 0xEE || (lead >= 0xFA && lead <= 0xFC); }

void roundTrip(const uint8_t* data, size_t size) {
    if (size == 0) return;
    const char* src = reinterpret_cast<const char*>(data);
    const int n = static_cast<int>(size);
    int units = cp932::toUtf16(src, n, nullptr, 0);
    check(units > 0 && units <= n);
    std::vector<char16_t> w(static_cast<size_t>(units));
    check(cp932::toUtf16(src, n, w.data(), units) == units);
    if (units > 1) check(cp932::toUtf16(src, n, w.data(), units - 1) == 0);

    int bytes = cp932::fromUtf16(w.data(), units, nullptr, 0, nullptr, nullptr);
    check(bytes == n);
    std::vector<char> back(size);
    bool used = true;
    check(cp932::fromUtf16(w.data(), units, back.data(), bytes, nullptr, &used) == bytes);
    check(!used);
    // Walk the input character by character; a difference must be a whole duplicate pair.
    for (size_t i = 0; i < size;) {
        size_t len = cp932::isLead(data[i]) && i + 1 < size && data[i + 1] >= 0x40 ? 2 : 1;
        if (std::memcmp(back.data() + i, data + i, len) != 0) {
            check(len == 2 && isDuplicateLead(data[i]));
            char16_t a, b;
            check(cp932::toUtf16(src + i, 2, &a, 1) == 1);
            check(cp932::toUtf16(back.data() + i, 2, &b, 1) == 1);
            check(a == b);
        }
        i += len;
    }
}

void wideInput(const uint8_t* data, size_t size) {
    size_t units = size / 2;
    if (units == 0) return;
    std::vector<char16_t> w(units);
    std::memcpy(w.data(), data, units * 2);
    const int n = static_cast<int>(units);
    int bytes = cp932::fromUtf16(w.data(), n, nullptr, 0, nullptr, nullptr);
    check(bytes >= n && bytes <= 2 * n);
    std::vector<char> out(static_cast<size_t>(bytes));
    check(cp932::fromUtf16(w.data(), n, out.data(), bytes, nullptr, nullptr) == bytes);
    if (bytes > 1) check(cp932::fromUtf16(w.data(), n, out.data(), bytes - 1, nullptr, nullptr) == 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 20)) return 0;
    roundTrip(data, size);
    wideInput(data, size);
    return 0;
}
