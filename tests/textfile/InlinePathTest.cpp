// The inline paths of readChar and writeText against the general code they stand in for: the same
// characters, counts and bytes wherever a character lies relative to a buffer refill.
#include <algorithm>
#include <iterator>
#include <string>

#include "textfile/Cp932.h"
#include "TextFileTesting.h"

namespace {

class InlinePathTest : public TempDirTest {};

struct SlideCase {
    const char* name;
    Encoding encoding;
    Bytes sample;
};

// The bytes and counts read for `sample` after `prefix` bytes of 'a'.
TempDirTest::ReadResult withoutPrefix(TempDirTest::ReadResult r, size_t prefix) {
    r.bytes.erase(r.bytes.begin(), r.bytes.begin() + static_cast<std::ptrdiff_t>(prefix));
    r.results.erase(r.results.begin(), r.results.begin() + static_cast<std::ptrdiff_t>(prefix));
    return r;
}

}  // namespace

// Each sample is moved across the end of the first buffer one byte at a time, so that every
// character in it is read once in the middle of the buffer and once at its end or split by the
// refill; all readings must agree with the one at the start of the file.
TEST_F(InlinePathTest, SamplesReadAlikeAtEveryPlaceAroundTheRefill) {
    const SlideCase cases[] = {
        {"Shift-JIS", ENC_SJIS,
         hex("82 A0 0D 0A 'A' 0D 'B' 0A 0D 0D 0A 82 0A 82 0D 0A 81 7F FC FC 80 A0 FD B1 DF 00 0D 82 A0 0D")},
        {"UTF-8", ENC_UTF8,
         hex("E3 81 82 0D 0A 'A' 0D 'B' 0A C2 A7 EF BB BF E3 81 0A C1 81 C0 8D 0A ED A0 80 EF BF BF E2 80 94 "
             "F0 9F 98 80 0D 0D 0A C2 0D 0A 80 0A C2 A5 EF BD B1 E2 85 A0 EE 9D 98 0D E3 81 82")},
        {"EUC-JP", ENC_EUCJP,
         hex("A4 A2 0D 0A B0 A1 8E B1 0D 'A' A4 0A A4 22 8F B0 A1 FE FE A1 FF 0D 0A 0D A1 0D F4 A6 7F A1 A4 A2")},
        {"ISO-2022-JP", ENC_JIS,
         hex("1B 24 42 24 22 0D 0A 30 21 1B 28 42 'A' 0D 0A 1B 28 49 31 0D 0A 1B 24 42 24 0A 1B 28 4A 5C 0D")},
    };
    for (const SlideCase& c : cases) {
        SCOPED_TRACE(c.name);
        ReadResult reference = readAll(c.sample, c.encoding);
        ASSERT_FALSE(reference.bytes.empty());
        size_t first = FileBuffer::BUFFER_SIZE - c.sample.size() - 2;
        for (size_t prefix = first; prefix <= FileBuffer::BUFFER_SIZE + 1; ++prefix) {
            SCOPED_TRACE(prefix);
            Bytes input(prefix, 'a');
            input.insert(input.end(), c.sample.begin(), c.sample.end());
            ReadResult r = withoutPrefix(readAll(input, c.encoding), prefix);
            EXPECT_EQ(toHex(r.bytes), toHex(reference.bytes));
            EXPECT_TRUE(r.results == reference.results);
            EXPECT_EQ(r.crCount, reference.crCount);
            EXPECT_EQ(r.lfCount, reference.lfCount);
            EXPECT_EQ(r.crlfCount, reference.crlfCount);
        }
    }
}

// readRun against readUnits one character at a time, with rooms of every kind, wherever the
// samples lie relative to the refill: the same units, counts, losses and round-trip verdict.
TEST_F(InlinePathTest, RunsReadAsCharacterByCharacter) {
    const SlideCase cases[] = {
        {"Shift-JIS", ENC_SJIS, hex("82 A0 0D 0A 'A' 0D 'B' 0A 87 90 ED 40 85 40 82 0A 82 0D 0A 81 7F FC FC 80 A0 B1 DF 00")},
        {"UTF-8", ENC_UTF8,
         hex("E3 81 82 0D 0A 'ABCDEFGHIJ' 0D 'B' 0A C2 A7 EF BB BF E3 81 0A C1 81 ED A0 80 E0 9F BF F0 9F 98 80 "
             "F4 90 80 80 0D 0D 0A 'abcdefgh' 0A 'abcdefg' 0D 0A C2 0D 80 EF BD B1")},
        {"EUC-JP", ENC_EUCJP, hex("A4 A2 0D 0A B0 A1 8E B1 0D 'A' A4 0A AD F0 AD A1 8F B0 A1 F5 A1 FE FE A9 A1 0D")},
        {"UTF-16LE", ENC_UTF16LE, hex("42 30 0D 00 0A 00 41 00 0D 00 3D D8 00 DE 00 DC 80 DC FF FE 0A 00")},
        // Runs of plain units ended by a line end, a lone CR, a control character or a surrogate at
        // each place of a four-unit word.
        {"UTF-16LE runs", ENC_UTF16LE,
         hex("41 00 42 00 43 00 44 00 45 00 0D 00 0A 00 42 30 43 30 44 30 0A 00 41 00 42 00 0D 00 "
             "41 00 09 00 41 00 42 00 43 00 44 00 45 00 46 00 3D D8 00 DE 41 00 42 00 43 00 00 DC "
             "41 00 42 00 43 00 44 00 45 00 46 00 47 00 0D 00 41 00 42 00 43 00 44 00 FF FE 0A 00")},
        {"ISO-2022-JP", ENC_JIS,
         hex("'abcdefghijk' 1B 24 42 24 22 24 24 30 21 2D 21 1B 28 42 'x' 0D 0A 'abcdefgh' 1B 24 42 24 22 0D 0A 24 24 "
             "1B 24 42 30 21 1B 28 42 1B 28 42 'abc' 09 'de' 1B 24 42 75 21 24 1B 28 49 31 1B 28 42 1B 'Z' 0E 31 0F 'z'")},
        {"ISO-2022-JP as its writer writes it", ENC_JIS,
         hex("'abcdefghijklmnopq' 1B 24 42 24 22 24 24 30 21 1B 28 42 'x' 0D 0A 'ab' 1B 24 42 24 22 1B 28 42 0A 'xyz'")},
        {"UTF-8 runs", ENC_UTF8,
         hex("'abcdefghijk' 0D 0A 'abcdefghi' E3 81 82 'abcdefgh' 0D 'x' 'abcdefghijklmnopq' 09 'ab' "
             "'abcdefgh' 80 'abcdefghijklmno' F0 9F 98 80 'abcdefghijklmnop' 0A 'abcdefg'")},
    };
    for (const SlideCase& c : cases) {
        SCOPED_TRACE(c.name);
        const size_t size = FileBuffer::BUFFER_SIZE;
        for (size_t prefix : {size_t{0}, size_t{7}, size - c.sample.size() - 3, size - 9, size - 5, size - 2}) {
            SCOPED_TRACE(prefix);
            // The prefix in whole characters of the encoding: 'a' or its UTF-16LE form.
            Bytes input;
            for (size_t i = 0; i < prefix / 2; ++i) {
                input.push_back('a');
                input.push_back(c.encoding == ENC_UTF16LE ? 0 : 'a');
            }
            input.insert(input.end(), c.sample.begin(), c.sample.end());
            std::u16string reference;
            TextFile one;
            ASSERT_NO_FATAL_FAILURE(readUnitsOf(one, input, c.encoding, reference));
            for (int32_t room : {2, 3, 8, 9, 4096}) {
                SCOPED_TRACE(room);
                TextFile run;
                ASSERT_TRUE(run.open(widePath().c_str(), 1, 0));
                run.beginRead(c.encoding);
                std::u16string got;
                std::u16string buffer(static_cast<size_t>(room), u'\0');
                for (int32_t n; (n = run.readRun(buffer.data(), room)) > 0;) got.append(buffer, 0, static_cast<size_t>(n));
                EXPECT_TRUE(got == reference);
                EXPECT_EQ(run.crCount, one.crCount);
                EXPECT_EQ(run.lfCount, one.lfCount);
                EXPECT_EQ(run.crlfCount, one.crlfCount);
                EXPECT_EQ(run.invalidInput.count, one.invalidInput.count);
                EXPECT_EQ(run.invalidInput.line, one.invalidInput.line);
                EXPECT_EQ(run.invalidInput.column, one.invalidInput.column);
                EXPECT_EQ(run.exactRoundTrip, one.exactRoundTrip);
            }
        }
    }
}

// Every character of the Basic Multilingual Plane written as UTF-8 reads as the bytes
// the code page 932 encoder gives it, '?' for those without a form; U+FEFF inside the text is a character.
TEST_F(InlinePathTest, Utf8UnitsReadAsTheCodePageEncoderConvertsThem) {
    Bytes input;
    Bytes expected;
    for (unsigned u = 1; u <= 0xFFFF; ++u) {
        if (u == 0x0A || u == 0x0D || (u >= 0xD800 && u < 0xE000)) continue;
        if (u < 0x80) {
            input.push_back(static_cast<uint8_t>(u));
        } else if (u < 0x800) {
            input.insert(input.end(), {static_cast<uint8_t>(0xC0 | u >> 6), static_cast<uint8_t>(0x80 | (u & 0x3F))});
        } else {
            input.insert(input.end(), {static_cast<uint8_t>(0xE0 | u >> 12), static_cast<uint8_t>(0x80 | (u >> 6 & 0x3F)),
                                       static_cast<uint8_t>(0x80 | (u & 0x3F))});
        }
        char16_t w = static_cast<char16_t>(u);
        char bytes[2];
        int n = cp932::fromUtf16(&w, 1, bytes, 2, nullptr, nullptr);
        ASSERT_GT(n, 0);
        expected.insert(expected.end(), bytes, bytes + n);
    }
    ReadResult r = readAll(input, ENC_UTF8);
    ASSERT_EQ(r.bytes.size(), expected.size());
    EXPECT_TRUE(r.bytes == expected);
}

// writeText to UTF-8, for every single byte and every pair, in calls of every size up to the largest
// that needs no allocation and beyond it, against the units of the whole text written at once.
TEST_F(InlinePathTest, Utf8WriterMatchesTheUnitConversion) {
    Bytes text;
    for (unsigned b = 0; b < 0x100; ++b) text.push_back(static_cast<uint8_t>(b));
    for (unsigned lead = 0x80; lead < 0x100; ++lead) {
        for (unsigned trail = 0; trail < 0x100; ++trail) {
            text.push_back(static_cast<uint8_t>(lead));
            text.push_back(static_cast<uint8_t>(trail));
        }
    }
    text.insert(text.end(), {'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i', 0x82, 0xA0, 'j', 0x82});
    for (size_t piece : {1, 2, 7, 8, 9, 1023, 1024, 1025, 5000}) {
        SCOPED_TRACE(piece);
        std::vector<Bytes> pieces;
        for (size_t at = 0; at < text.size(); at += piece)
            pieces.emplace_back(text.begin() + static_cast<std::ptrdiff_t>(at),
                                text.begin() + static_cast<std::ptrdiff_t>(std::min(text.size(), at + piece)));
        Bytes written = writeAll(ENC_UTF8, pieces);

        TextFile file;
        ASSERT_TRUE(file.open(widePath("expected.txt").c_str(), 0, 1));
        file.beginWrite(ENC_UTF8);
        std::u16string units;
        for (const Bytes& p : pieces) {
            std::u16string piece(p.size(), u'\0');
            int n = cp932::toUtf16(reinterpret_cast<const char*>(p.data()), static_cast<int>(p.size()),
                                        piece.data(), static_cast<int>(piece.size()));
            ASSERT_GT(n, 0);
            units.append(piece, 0, static_cast<size_t>(n));
        }
        file.writeUnits(units.data(), static_cast<int32_t>(units.size()));
        file.close();
        Bytes expected = getFile("expected.txt");
        ASSERT_EQ(written.size(), expected.size());
        EXPECT_TRUE(written == expected);
    }
}

// The UTF-8 writer against the one UTF-8 codec: runs of ASCII, of two-byte and of three-byte
// characters of every length up to nine, pairs, escape units and unpaired surrogates, at every
// place of a four-unit word, written in calls of several sizes.
TEST_F(InlinePathTest, Utf8WriterMatchesTheCodec) {
    const std::u16string kinds[] = {u"a", u"\u00e9", u"\u3042", u"\U0001F600", u"\n", std::u16string(1, 0xDCE3),
                                    std::u16string(1, 0xD800), u"\uFFFF"};
    std::u16string units;
    for (size_t a = 0; a < std::size(kinds); ++a) {
        for (size_t b = 0; b < std::size(kinds); ++b) {
            for (int length = 0; length <= 9; ++length) {
                for (int k = 0; k < length; ++k) units += kinds[a];
                for (int k = 0; k <= length % 3; ++k) units += kinds[b];
            }
        }
    }
    const std::string expected = utf16ToUtf8Escaped(units.data(), units.size());
    for (size_t piece : {size_t{1}, size_t{3}, size_t{4}, size_t{61}, size_t{4096}, units.size()}) {
        SCOPED_TRACE(piece);
        TextFile file;
        ASSERT_TRUE(file.open(widePath("out.txt").c_str(), 0, 1));
        file.beginWrite(ENC_UTF8, false);
        for (size_t at = 0; at < units.size();) {
            size_t to = std::min(units.size(), at + piece);
            // Whole characters per call: a pair is never split.
            if (to < units.size() && utf8::isLowSurrogate(units[to]) && utf8::isHighSurrogate(units[to - 1])) ++to;
            file.writeUnits(units.data() + at, static_cast<int32_t>(to - at));
            at = to;
        }
        file.close();
        Bytes written = getFile("out.txt");
        EXPECT_TRUE(std::string(written.begin(), written.end()) == expected);
    }
}

// The Shift-JIS writer against the system code page's conversion: runs of ASCII, half-width
// katakana, kana and kanji of every length up to nine at every place of a four-unit word.
TEST_F(InlinePathTest, ShiftJisWriterMatchesTheCodePage) {
    const char16_t kinds[] = {u'a', u'\uFF71', u'\u3042', u'\u6F22', u'\n', u'\u2460'};
    std::u16string units;
    for (char16_t a : kinds) {
        for (char16_t b : kinds) {
            for (int length = 0; length <= 9; ++length) {
                units.append(static_cast<size_t>(length), a);
                units.append(static_cast<size_t>(length % 3 + 1), b);
            }
        }
    }
    std::string expected(units.size() * 2, '\0');
    int n = cp932::fromUtf16(units.data(), static_cast<int>(units.size()), expected.data(),
                                static_cast<int>(expected.size()), nullptr, nullptr);
    ASSERT_GT(n, 0);
    expected.resize(static_cast<size_t>(n));
    for (size_t piece : {size_t{1}, size_t{3}, size_t{4}, size_t{61}, units.size()}) {
        SCOPED_TRACE(piece);
        TextFile file;
        ASSERT_TRUE(file.open(widePath("out.txt").c_str(), 0, 1));
        file.beginWrite(ENC_SJIS);
        for (size_t at = 0; at < units.size(); at += piece)
            file.writeUnits(units.data() + at, static_cast<int32_t>(std::min(piece, units.size() - at)));
        file.close();
        Bytes written = getFile("out.txt");
        EXPECT_TRUE(std::string(written.begin(), written.end()) == expected);
        EXPECT_EQ(file.unmappable.count, 0);
    }
}
