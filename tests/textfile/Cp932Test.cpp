/*
 * Tests the conversion between code page 932 bytes and UTF-16. Byte strings have to survive
 * decoding and encoding, which works because bytes without a character decode to mend units, a
 * private range that encodes back to the same bytes. The exceptions are duplicate codes, which
 * come back as the preferred code for the same character. Fixed tables give known answers, glibc's
 * iconv serves as a second opinion where it has the code page, and the rest checks round trips,
 * replacement characters and buffer sizes.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <iconv.h>
#include <random>
#include <set>
#include <string>

#include "textfile/Cp932.h"
#include "textfile/Cp932Tables.h"

namespace {

// The first call, with no buffer, asks for the size; the second must report the same number. Empty
// input returns early because a length of 0 gives 0, the same as a failure.
std::u16string decode(const std::string& bytes) {
    if (bytes.empty()) return {};
    int n = cp932::toUtf16(bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
    std::u16string w(static_cast<size_t>(n), u'\0');
    EXPECT_EQ(n, cp932::toUtf16(bytes.data(), static_cast<int>(bytes.size()), w.data(), n));
    return w;
}

// No replacement and no flag are passed, so a unit without a code comes out as '?'.
std::string encode(const std::u16string& w) {
    if (w.empty()) return {};
    int n = cp932::fromUtf16(w.data(), static_cast<int>(w.size()), nullptr, 0, nullptr, nullptr);
    std::string b(static_cast<size_t>(n), '\0');
    EXPECT_EQ(n, cp932::fromUtf16(w.data(), static_cast<int>(w.size()), b.data(), n, nullptr, nullptr));
    return b;
}

// Codes from 0x100 up are a lead and a trail byte: 0x82A0 gives 0x82, 0xA0. The count of 1 keeps
// code 0 as a one-byte string.
std::string bytesOf(unsigned code) {
    if (code < 0x100) return std::string(1, static_cast<char>(code));
    return {static_cast<char>(code >> 8), static_cast<char>(code & 0xFF)};
}

bool isMend(char16_t u) { return u >= cp932::mendFirst && u <= cp932::mendLast; }

// glibc's converter, an independent reading of the same table.
class Iconv {
public:
    // iconv_open reports failure as -1 cast to iconv_t. Callers test ok() before they use convert,
    // which has no check of its own.
    Iconv(const char* to, const char* from) : cd(iconv_open(to, from)) {}
    ~Iconv() {
        if (cd != reinterpret_cast<iconv_t>(-1)) iconv_close(cd);
    }
    bool ok() const { return cd != reinterpret_cast<iconv_t>(-1); }
    // The converted bytes, or false when glibc has no conversion.
    bool convert(const std::string& in, std::string& out) {
        // Null arguments put the descriptor back to its initial state, so a failed conversion
        // cannot affect the next one.
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        char buf[16];
        char* src = const_cast<char*>(in.data());
        size_t srcLeft = in.size();
        char* dst = buf;
        size_t dstLeft = sizeof buf;
        // Input left over counts as failure too, so true means the whole string was converted.
        if (iconv(cd, &src, &srcLeft, &dst, &dstLeft) == static_cast<size_t>(-1) || srcLeft) return false;
        out.assign(buf, dst);
        return true;
    }

private:
    iconv_t cd;
};

struct Known {
    unsigned code;
    char16_t unit;
};

// Well-known assignments that decode and encode both ways.
const Known kKnown[] = {
    {0x00, 0x0000}, {0x41, 0x0041}, {0x5C, 0x005C}, {0x7E, 0x007E}, {0x7F, 0x007F},
    {0x80, 0x0080}, {0xA0, 0xF8F0}, {0xFD, 0xF8F1}, {0xFE, 0xF8F2}, {0xFF, 0xF8F3},
    {0xA1, 0xFF61}, {0xB1, 0xFF71}, {0xDF, 0xFF9F},
    {0x82A0, 0x3042}, {0x8140, 0x3000}, {0x815F, 0xFF3C}, {0x8160, 0xFF5E}, {0x817C, 0xFF0D},
    {0x8740, 0x2460}, {0x8754, 0x2160}, {0x81E0, 0x2252}, {0x81CA, 0xFFE2}, {0x81E6, 0x2235},
    {0x889F, 0x4E9C}, {0x9872, 0x8155}, {0xEAA4, 0x7199}, {0x8782, 0x2116}, {0x878A, 0x3231},
    {0xFA40, 0x2170}, {0xFA5C, 0x7E8A}, {0xFC4B, 0x9ED1},
    {0xF040, 0xE000}, {0xF07E, 0xE03E}, {0xF080, 0xE03F}, {0xF9FC, 0xE757},
};

TEST(CodePage932, KnownCodesConvertBothWays) {
    for (const Known& k : kKnown) {
        SCOPED_TRACE(testing::Message() << std::hex << k.code);
        EXPECT_EQ(decode(bytesOf(k.code)), std::u16string(1, k.unit));
        EXPECT_EQ(encode(std::u16string(1, k.unit)), bytesOf(k.code));
    }
}

// Characters with more than one code decode from each and encode to the one Windows-31J prefers.
const Known kDuplicates[] = {
    {0x8790, 0x2252}, {0x8791, 0x2261}, {0x8792, 0x222B}, {0x8795, 0x221A}, {0x8796, 0x22A5},
    {0x8797, 0x2220}, {0x879A, 0x2235}, {0x879B, 0x2229}, {0x879C, 0x222A},
    {0xEEEF, 0x2170}, {0xEEF8, 0x2179}, {0xEEF9, 0xFFE2}, {0xFA54, 0xFFE2}, {0xFA4A, 0x2160},
    {0xFA53, 0x2169}, {0xFA58, 0x3231}, {0xFA59, 0x2116}, {0xFA5A, 0x2121}, {0xFA5B, 0x2235},
    {0xED40, 0x7E8A}, {0xEEEC, 0x9ED1},
};
// Entry i is the code that the unit of kDuplicates[i] encodes to, so both tables must keep the
// same order. 0x81CA stands twice because 0xEEF9 and 0xFA54 both decode to U+FFE2.
const Known kPreferred[] = {
    {0x81E0, 0x2252}, {0x81DF, 0x2261}, {0x81E7, 0x222B}, {0x81E3, 0x221A}, {0x81DB, 0x22A5},
    {0x81DA, 0x2220}, {0x81E6, 0x2235}, {0x81BF, 0x2229}, {0x81BE, 0x222A},
    {0xFA40, 0x2170}, {0xFA49, 0x2179}, {0x81CA, 0xFFE2}, {0x81CA, 0xFFE2}, {0x8754, 0x2160},
    {0x875D, 0x2169}, {0x878A, 0x3231}, {0x8782, 0x2116}, {0x8784, 0x2121}, {0x81E6, 0x2235},
    {0xFA5C, 0x7E8A}, {0xFC4B, 0x9ED1},
};
static_assert(std::size(kDuplicates) == std::size(kPreferred));

TEST(CodePage932, DuplicateCodesEncodeToThePreferredOne) {
    for (size_t i = 0; i < std::size(kDuplicates); ++i) {
        SCOPED_TRACE(testing::Message() << std::hex << kDuplicates[i].code);
        EXPECT_EQ(decode(bytesOf(kDuplicates[i].code)), std::u16string(1, kDuplicates[i].unit));
        // Catches a row that was added or moved in just one of the tables.
        EXPECT_EQ(kPreferred[i].unit, kDuplicates[i].unit);
        EXPECT_EQ(encode(std::u16string(1, kDuplicates[i].unit)), bytesOf(kPreferred[i].code));
    }
}

TEST(CodePage932, SingleBytes) {
    for (unsigned b = 0; b < 0x80; ++b) EXPECT_EQ(decode(bytesOf(b)), std::u16string(1, static_cast<char16_t>(b)));
    // The half-width katakana run in one block: 0xB1 is 0x10 past 0xA1 and so gives U+FF71.
    for (unsigned b = 0xA1; b <= 0xDF; ++b)
        EXPECT_EQ(decode(bytesOf(b)), std::u16string(1, static_cast<char16_t>(0xFF61 + b - 0xA1)));
}

TEST(CodePage932, LeadBytes) {
    for (unsigned b = 0; b < 256; ++b) {
        bool lead = (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
        EXPECT_EQ(cp932::isLead(static_cast<uint8_t>(b)), lead) << b;
    }
}

// Every pair glibc assigns decodes to the same unit here, and every pair it leaves unassigned
// gets a mend unit; glibc's CP932 differs from this one only in the single bytes 0x80, 0xA0, 0xFD-0xFF.
TEST(CodePage932, DecodingAgreesWithIconv) {
    // Naming the byte order keeps glibc from putting a byte order mark before the unit.
    Iconv ic("UTF-16LE", "CP932");
    if (!ic.ok()) GTEST_SKIP() << "no CP932 in iconv";
    int assigned = 0;
    for (unsigned lead = 0x81; lead <= 0xFC; ++lead) {
        if (!cp932::isLead(static_cast<uint8_t>(lead))) continue;
        for (unsigned trail = 0x40; trail <= 0xFC; ++trail) {
            if (trail == 0x7F) continue;
            std::string pair = bytesOf(lead << 8 | trail), theirs;
            std::u16string ours = decode(pair);
            ASSERT_EQ(ours.size(), 1u);
            if (ic.convert(pair, theirs)) {
                ++assigned;
                ASSERT_EQ(theirs.size(), 2u);
                // The low byte comes first: 0x42, 0x30 for 0x82A0 makes U+3042. The casts to
                // uint8_t stop bytes from 0x80 up from being sign-extended.
                EXPECT_EQ(ours[0], static_cast<char16_t>(static_cast<uint8_t>(theirs[0]) | static_cast<uint8_t>(theirs[1]) << 8))
                    << std::hex << (lead << 8 | trail);
            } else {
                EXPECT_TRUE(isMend(ours[0])) << std::hex << (lead << 8 | trail);
            }
        }
    }
    // 60 leads with 188 trails each, 0x40 to 0xFC without 0x7F, make 11280 pairs.
    EXPECT_EQ(assigned, 60 * 188 - cp932::mendUnassigned);
}

// Every unit glibc encodes encodes to the same bytes here, except glibc's best-fit guesses;
// every unit it cannot encode gives '?' here unless it is one of the single bytes glibc lacks
// or a mend unit.
TEST(CodePage932, EncodingAgreesWithIconv) {
    Iconv ic("CP932", "UTF-16LE");
    if (!ic.ok()) GTEST_SKIP() << "no CP932 in iconv";
    // JIS X 0208 forms of ¢ £ ¥ ¬ — ‖ ‾ − 〜 that glibc maps and Windows-31J does not.
    const std::set<char16_t> bestFit = {0x00A2, 0x00A3, 0x00A5, 0x00AC, 0x2014, 0x2016, 0x203E, 0x2212, 0x301C};
    const std::set<char16_t> glibcLacks = {0x0080, 0xF8F0, 0xF8F1, 0xF8F2, 0xF8F3};
    // Units go in one at a time, so lone surrogates are tried as well; glibc refuses them and '?'
    // is expected.
    for (unsigned u = 1; u <= 0xFFFF; ++u) {
        std::u16string w(1, static_cast<char16_t>(u));
        std::string in{static_cast<char>(u & 0xFF), static_cast<char>(u >> 8)}, theirs;
        std::string ours = encode(w);
        // glibc has no answer to compare with here, so it is enough that the unit is not replaced;
        // the round-trip tests check the bytes.
        if (isMend(static_cast<char16_t>(u)) || glibcLacks.count(static_cast<char16_t>(u))) {
            EXPECT_NE(ours, "?") << std::hex << u;
        } else if (ic.convert(in, theirs) && !bestFit.count(static_cast<char16_t>(u))) {
            EXPECT_EQ(ours, theirs) << std::hex << u;
        } else {
            EXPECT_EQ(ours, "?") << std::hex << u;
        }
    }
}

// 0x7F and 0xFD to 0xFF are bad trails, four for each of 60 leads, hence 240. As 1676 + 240 + 60 =
// 1976, the three sets share no unit. The lowest and highest unit then prove a range without gaps,
// starting right after U+E757, which kKnown gives to 0xF9FC.
TEST(CodePage932, MendUnitsAreDistinctAndCounted) {
    std::set<char16_t> unassigned, badTrail, lone;
    for (unsigned lead = 0; lead < 256; ++lead) {
        if (!cp932::isLead(static_cast<uint8_t>(lead))) continue;
        std::u16string alone = decode(bytesOf(lead));
        ASSERT_EQ(alone.size(), 1u);
        EXPECT_TRUE(isMend(alone[0]));
        lone.insert(alone[0]);
        for (unsigned trail = 0x40; trail < 256; ++trail) {
            std::u16string w = decode(bytesOf(lead << 8 | trail));
            ASSERT_EQ(w.size(), 1u);
            if (!isMend(w[0])) continue;
            (trail == 0x7F || trail > 0xFC ? badTrail : unassigned).insert(w[0]);
        }
    }
    EXPECT_EQ(unassigned.size(), 1676u);
    EXPECT_EQ(badTrail.size(), 240u);
    EXPECT_EQ(lone.size(), 60u);
    std::set<char16_t> all = unassigned;
    all.insert(badTrail.begin(), badTrail.end());
    all.insert(lone.begin(), lone.end());
    EXPECT_EQ(all.size(), 1976u);
    EXPECT_EQ(*all.begin(), 0xE758);
    EXPECT_EQ(*all.rbegin(), 0xE758 + 1975);
}

// A second byte below 0x40 does not belong to the lead, which becomes a unit of its own while the
// byte is read separately. In 0x81 0x81 0x40 the first two form a pair, so 0x40 is left as '@'.
TEST(CodePage932, LeadByteWithoutTrail) {
    const char16_t lone81 = decode("\x81")[0];
    struct Case {
        std::string bytes;
        std::u16string units;
    } cases[] = {
        {"\x81", {lone81}},
        {"\x81\x20", {lone81, u' '}},
        {"\x81\x3F", {lone81, u'?'}},
        {std::string("\x81\x00", 2), {lone81, u'\0'}},
        {"\x81\x81\x40", {decode("\x81\x81")[0], u'@'}},
        {"A\x81", {u'A', lone81}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(decode(c.bytes), c.units);
        EXPECT_EQ(encode(c.units), c.bytes);
    }
    // The terminator of a zero-terminated source never becomes a trail byte.
    char16_t out[4] = {};
    EXPECT_EQ(cp932::toUtf16("\x82", -1, out, 4), 2);
    EXPECT_EQ(out[0], decode("\x82")[0]);
    EXPECT_EQ(out[1], 0);
}

// The pair codes of `lead << 8 | trail` that come back as another code of the same character.
bool isDuplicateCode(unsigned code) {
    // Goes by the lead alone and so is only a necessary condition: 0x8740 passes although it comes
    // back unchanged.
    unsigned lead = code >> 8;
    return lead == 0x87 || lead == 0xED || lead == 0xEE || (lead >= 0xFA && lead <= 0xFC);
}

TEST(CodePage932, EveryShortByteSequenceRoundTrips) {
    int nec13 = 0, necSelected = 0, ibm = 0;
    for (unsigned b = 0; b < 256; ++b) EXPECT_EQ(encode(decode(bytesOf(b))), bytesOf(b)) << b;
    for (unsigned code = 0; code < 0x10000; ++code) {
        // bytesOf would give one byte for codes below 0x100; here the string must have two, with a
        // leading zero byte kept.
        std::string bytes{static_cast<char>(code >> 8), static_cast<char>(code & 0xFF)};
        std::u16string w = decode(bytes);
        std::string back = encode(w);
        if (back == bytes) continue;
        ASSERT_TRUE(isDuplicateCode(code)) << std::hex << code;
        ASSERT_EQ(decode(back), w) << std::hex << code;
        ASSERT_EQ(back.size(), 2u);
        unsigned lead = code >> 8;
        (lead == 0x87 ? nec13 : lead >= 0xFA ? ibm : necSelected)++;
    }
    // NEC row 13 repeats 9 JIS X 0208 symbols; the IBM extensions repeat 15 symbols of either;
    // all 374 NEC-selected IBM extensions repeat IBM extensions (or, for U+FFE2, JIS X 0208).
    EXPECT_EQ(nec13, 9);
    EXPECT_EQ(ibm, 15);
    EXPECT_EQ(necSelected, 374);
}

TEST(CodePage932, RandomBytesRoundTrip) {
    // The fixed seed makes every run use the same strings, so a failure can be repeated.
    std::mt19937 rng(932);
    for (int round = 0; round < 3000; ++round) {
        std::string bytes(rng() % 48, '\0');
        for (char& c : bytes) {
            // r % 4 picks the kind and the bits from 8 up the value: a quarter falls in 0x81 to
            // 0x9F, a quarter in 0xE0 to 0xFF, and the rest can be any byte.
            unsigned r = rng();
            // Favour lead bytes and low bytes so that odd pairings are common.
            c = static_cast<char>(r % 4 == 0 ? 0x81 + (r >> 8) % 0x1F : r % 4 == 1 ? 0xE0 + (r >> 8) % 0x20 : r >> 8);
        }
        std::u16string w = decode(bytes);
        std::string back = encode(w);
        ASSERT_EQ(decode(back), w);
        ASSERT_EQ(back.size(), bytes.size());
        for (size_t i = 0; i < bytes.size(); ++i) {
            if (back[i] == bytes[i]) continue;
            // Only whole duplicate pairs may differ: find the pair this byte belongs to.
            size_t start = 0;
            // Whether a byte is a lead or a trail depends on what comes before it, so the walk
            // begins at the start of the string and steps over pairs and single bytes as the
            // decoder does, until a step covers byte i.
            while (start + 1 < bytes.size()) {
                unsigned lead = static_cast<uint8_t>(bytes[start]);
                size_t len = cp932::isLead(static_cast<uint8_t>(lead)) && static_cast<uint8_t>(bytes[start + 1]) >= 0x40 ? 2 : 1;
                if (start + len > i) break;
                start += len;
            }
            unsigned code = static_cast<uint8_t>(bytes[start]) << 8 | static_cast<uint8_t>(bytes[start + 1]);
            ASSERT_TRUE(isDuplicateCode(code)) << std::hex << code;
        }
    }
}

TEST(CodePage932, SurrogatesAndUnitsWithoutFormBecomeQuestionMarks) {
    struct Case {
        std::u16string units;
        std::string bytes;
    } cases[] = {
        {u"\xD83D\xDE00", "??"},
        {u"a\xDC00z", "a?z"},
        {u"\xD800", "?"},
        {u"\u00A5\u203E\u00E9\u4E02", "????"},
        {u"\uFFFD", "?"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(encode(c.units), c.bytes);
        bool used = false;
        char out[16];
        EXPECT_EQ(cp932::fromUtf16(c.units.data(), static_cast<int>(c.units.size()), out, 16, nullptr, &used),
                  static_cast<int>(c.bytes.size()));
        EXPECT_TRUE(used);
    }
    // Starts as true so that the check shows the call clearing it when nothing was replaced.
    bool used = true;
    char out[4];
    EXPECT_EQ(cp932::fromUtf16(u"\u3042", 1, out, 4, nullptr, &used), 2);
    EXPECT_FALSE(used);
    // A caller's replacement, single or double byte.
    EXPECT_EQ(cp932::fromUtf16(u"\xD800x", 2, out, 4, "_", nullptr), 2);
    EXPECT_EQ(std::string(out, 2), "_x");
    EXPECT_EQ(cp932::fromUtf16(u"\xD800", 1, out, 4, "\x81\x45", nullptr), 2);
    EXPECT_EQ(std::string(out, 2), "\x81\x45");
}

// A source length of -1 means up to and including the terminator, and a target length of 0 asks
// for the size. A buffer that is too small gives 0 rather than a partial count, as do an empty
// source and other negative lengths.
TEST(CodePage932, DecodingBufferSizes) {
    const char* src = "a\x82\xA0z";  // a, あ, z: 4 bytes, 3 units; 4 with the terminator
    struct Case {
        int srcLen, dstLen, result;
    } cases[] = {
        {-1, 0, 4}, {4, 0, 3}, {-1, 4, 4}, {4, 3, 3}, {4, 8, 3},
        {-1, 3, 0}, {4, 2, 0}, {4, 1, 0},
        {0, 4, 0}, {-2, 4, 0}, {4, -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.srcLen << " " << c.dstLen);
        char16_t out[9];
        // The marker shows writes past dstLen: with dstLen 3, out[3] to out[8] must still hold it.
        for (char16_t& u : out) u = 0xBEEF;
        EXPECT_EQ(cp932::toUtf16(src, c.srcLen, c.dstLen > 0 ? out : nullptr, c.dstLen), c.result);
        for (int i = c.dstLen > 0 ? c.dstLen : 0; i < 9; ++i) EXPECT_EQ(out[i], 0xBEEF) << i;
        if (c.result && c.dstLen) {
            EXPECT_EQ(std::u16string(out, 3), u"a\u3042z");
        }
    }
    char16_t out[4];
    EXPECT_EQ(cp932::toUtf16(nullptr, 4, out, 4), 0);
    // A null target is a size question only with length 0; with 4 it is an error.
    EXPECT_EQ(cp932::toUtf16(src, 4, nullptr, 4), 0);
    EXPECT_EQ(cp932::toUtf16(src, 4, out, 4), 3);
}

// Follows the same rules as decoding, with the target counted in bytes and the source in units.
TEST(CodePage932, EncodingBufferSizes) {
    const char16_t* src = u"a\u3042z";  // 4 bytes; 5 with the terminator
    struct Case {
        int srcLen, dstLen, result;
    } cases[] = {
        {-1, 0, 5}, {3, 0, 4}, {-1, 5, 5}, {3, 4, 4}, {3, 8, 4},
        {-1, 4, 0}, {3, 3, 0},
        {2, 2, 0},  // あ does not fit in the one byte left and is not split
        {0, 4, 0}, {-2, 4, 0}, {3, -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.srcLen << " " << c.dstLen);
        char out[9];
        std::memset(out, 0x55, sizeof out);
        EXPECT_EQ(cp932::fromUtf16(src, c.srcLen, c.dstLen > 0 ? out : nullptr, c.dstLen, nullptr, nullptr),
                  c.result);
        for (int i = c.dstLen > 0 ? c.dstLen : 0; i < 9; ++i) EXPECT_EQ(out[i], 0x55) << i;
        if (c.result && c.dstLen) {
            EXPECT_EQ(std::string(out, 4), "a\x82\xA0z");
        }
    }
    char out[4];
    EXPECT_EQ(cp932::fromUtf16(nullptr, 3, out, 4, nullptr, nullptr), 0);
    EXPECT_EQ(cp932::fromUtf16(src, 3, nullptr, 4, nullptr, nullptr), 0);
}

}  // namespace
