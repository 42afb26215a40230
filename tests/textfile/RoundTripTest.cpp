// Text written in an encoding and read back gives the same system-code-page bytes.
#include <random>

#include "textfile/Cp932.h"
#include "textfile/Cp932Tables.h"
#include "TextFileTesting.h"

namespace {

bool isLead(int b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }
bool isTrail(int b) { return b >= 0x40 && b <= 0xFC && b != 0x7F; }

// True when the code page converts the character to UTF-16 and back to the same bytes
// (false for the second and later codes of a character that has several).
bool survivesCodePage(const Bytes& ch) {
    char16_t units[4];
    int n = cp932::toUtf16(reinterpret_cast<const char*>(ch.data()), static_cast<int>(ch.size()), units, 4);
    if (n <= 0) return false;
    char back[8];
    int m = cp932::fromUtf16(units, n, back, 8, nullptr, nullptr);
    return m == static_cast<int>(ch.size()) && std::equal(ch.begin(), ch.end(), reinterpret_cast<uint8_t*>(back));
}

// Every single byte but CR and the lead bytes, then every double-byte code, each followed by LF now and then.
Bytes everyCharacter(bool (*keep)(const Bytes&)) {
    Bytes text;
    for (int b = 0; b < 256; ++b) {
        if (b == 0x0D || isLead(b)) continue;
        Bytes ch{static_cast<uint8_t>(b)};
        if (keep(ch)) text.push_back(static_cast<uint8_t>(b));
    }
    for (int lead = 0x81; lead <= 0xFC; ++lead) {
        if (!isLead(lead)) continue;
        for (int trail = 0x40; trail <= 0xFC; ++trail) {
            if (!isTrail(trail)) continue;
            Bytes ch{static_cast<uint8_t>(lead), static_cast<uint8_t>(trail)};
            if (!keep(ch)) continue;
            text.insert(text.end(), ch.begin(), ch.end());
            if (trail == 0xFC) text.push_back(0x0A);
        }
    }
    return text;
}

bool keepForUnicode(const Bytes& ch) { return survivesCodePage(ch); }

// ISO-2022-JP: ASCII without the shifts and escape, half-width katakana, and the characters of
// JIS X 0208 rows 1-84 (lead bytes up to 0xEA) in their preferred codes.
bool keepForJis(const Bytes& ch) {
    if (ch.size() == 1) return ch[0] < 0x80 ? ch[0] != 0x0E && ch[0] != 0x0F && ch[0] != 0x1B : ch[0] >= 0xA1 && ch[0] <= 0xDF;
    if (ch[0] > 0xEA || !survivesCodePage(ch)) return false;
    char16_t u;
    cp932::toUtf16(reinterpret_cast<const char*>(ch.data()), 2, &u, 1);
    return u < cp932::mendFirst || u > cp932::mendLast;  // assigned pairs only
}

// EUC-JP: all of ASCII, and the user-defined area besides.
bool keepForEucJp(const Bytes& ch) {
    if (ch.size() == 1 && ch[0] < 0x80) return true;
    return keepForJis(ch) || (ch.size() == 2 && ch[0] >= 0xF0 && ch[0] <= 0xF9);
}

bool keepForEbcdic(const Bytes& ch) { return ch.size() == 1 && ch[0] != 0x8E && ch[0] != 0x9E; }

using RoundTripTest = TempDirTest;

TEST_F(RoundTripTest, EveryEncodingGivesBackWhatWasWritten) {
    struct Case {
        Encoding encoding;
        bool (*keep)(const Bytes&);
    };
    const Case cases[] = {
        {ENC_UTF16LE, keepForUnicode}, {ENC_UTF16BE, keepForUnicode}, {ENC_UTF7, keepForUnicode},
        {ENC_UTF8, keepForUnicode},    {ENC_UTF32LE, keepForUnicode}, {ENC_UTF32BE, keepForUnicode},
        {ENC_EUCJP, keepForEucJp},     {ENC_JIS, keepForJis},     {ENC_EBCDIC, keepForEbcdic},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.encoding);
        Bytes text = everyCharacter(c.keep);
        ASSERT_GT(text.size(), 100u);
        // In one call, and in pieces of one character.
        Bytes whole = writeAll(c.encoding, {text});
        EXPECT_TRUE(readAll(whole, c.encoding).bytes == text);
        std::vector<Bytes> pieces;
        for (size_t i = 0; i < text.size();) {
            size_t n = isLead(text[i]) && c.keep != keepForEbcdic ? 2 : 1;
            pieces.emplace_back(text.begin() + static_cast<long>(i), text.begin() + static_cast<long>(i + n));
            i += n;
        }
        Bytes piecewise = writeAll(c.encoding, pieces);
        EXPECT_TRUE(piecewise == whole);
    }
}

TEST_F(RoundTripTest, ShiftJisKeepsArbitraryBytes) {
    // Any bytes but CR read and written again in Shift-JIS and in UTF-8 give the same bytes.
    std::mt19937 random(12345);
    for (int round = 0; round < 20; ++round) {
        Bytes text(1 + random() % 3000);
        for (uint8_t& b : text) {
            do b = static_cast<uint8_t>(random());
            while (b == 0x0D);
        }
        ReadResult r = readAll(text, ENC_SJIS);
        ASSERT_TRUE(r.bytes == text) << round;
        Bytes sjis = writeAll(ENC_SJIS, {r.bytes});
        EXPECT_TRUE(sjis == text) << round;
    }
}

TEST_F(RoundTripTest, LoneLeadBytesSurviveUnicode) {
    const Bytes text = hex("'a' 82 0A 'b' 0A FC 20 81");
    for (Encoding e : {ENC_UTF8, ENC_UTF16LE, ENC_UTF7}) {
        Bytes written = writeAll(e, {text});
        EXPECT_EQ(toHex(readAll(written, e).bytes), toHex(text)) << e;
    }
}

}  // namespace
