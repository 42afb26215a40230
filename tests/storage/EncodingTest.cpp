// Files in their own encodings: what the load finds, the bytes a save gives back, the format chosen
// for the next save, the notes of a file that will not come back as it was, and the questions
// before a save.
#include "storage/DocumentSaver.h"
#include "tests/storage/DocumentTesting.h"

namespace {

std::string unitBytes(const std::u16string& text, bool bigEndian) {
    std::string out;
    for (char16_t u : text) {
        char hi = static_cast<char>(u >> 8), lo = static_cast<char>(u & 0xFF);
        out += bigEndian ? std::string{hi, lo} : std::string{lo, hi};
    }
    return out;
}

std::string utf32Bytes(const std::u32string& text, bool bigEndian) {
    std::string out;
    for (char32_t c : text) {
        char b[4] = {static_cast<char>(c >> 24), static_cast<char>(c >> 16 & 0xFF), static_cast<char>(c >> 8 & 0xFF),
                     static_cast<char>(c & 0xFF)};
        out += bigEndian ? std::string{b[0], b[1], b[2], b[3]} : std::string{b[3], b[2], b[1], b[0]};
    }
    return out;
}

// Byte text with every LF replaced by `newline` (for encodings whose other bytes never hold 0x0A).
std::string withNewline(const std::string& bytes, const std::string& newline) {
    std::string out;
    for (char c : bytes) out += c == '\n' ? newline : std::string(1, c);
    return out;
}

// 日本語のテキスト / かな、カナ。ABC in the byte encodings.
const std::string kSjis =
    "\x93\xfa\x96\x7b\x8c\xea\x82\xcc\x83\x65\x83\x4c\x83\x58\x83\x67\n"
    "\x82\xa9\x82\xc8\x81\x41\x83\x4a\x83\x69\x81\x42"
    "ABC\n";
const std::string kEucJp =
    "\xc6\xfc\xcb\xdc\xb8\xec\xa4\xce\xa5\xc6\xa5\xad\xa5\xb9\xa5\xc8\n"
    "\xa4\xab\xa4\xca\xa1\xa2\xa5\xab\xa5\xca\xa1\xa3"
    "ABC\n";
const std::string kUtf8 = "日本語のテキスト\nかな、カナ。ABC\n";
const std::u16string kText = u"日本語のテキスト\nかな、カナ。ABC\n";
const std::u32string kText32 = U"日本語のテキスト\nかな、カナ。ABC\n";

using EncodingTest = DocumentFileTest;

TEST_F(EncodingTest, FilesOpenInTheirEncodingAndSaveBackTheirBytes) {
    const std::string utf8Bom = "\xef\xbb\xbf";
    const struct {
        const char* what;
        std::string bytes;
        std::u16string encoding;
        std::u16string lineEnd;
    } cases[] = {
        {"Shift-JIS, CR LF", withNewline(kSjis, "\r\n"), u"Shift_JIS", u"CRLF"},
        {"Shift-JIS, LF", kSjis, u"Shift_JIS", u"LF"},
        {"EUC-JP, LF", kEucJp, u"EUC-JP", u"LF"},
        {"UTF-8, LF", kUtf8, u"UTF-8", u"LF"},
        {"UTF-8, CR LF", withNewline(kUtf8, "\r\n"), u"UTF-8", u"CRLF"},
        {"UTF-8, CR", withNewline(kUtf8, "\r"), u"UTF-8", u"CR"},
        {"UTF-8 with a signature", utf8Bom + withNewline(kUtf8, "\r\n"), u"UTF-8 BOM", u"CRLF"},
        {"UTF-8 with a signature and invalid bytes", utf8Bom + "日本\xff\xfe語\x80\xc3(\n\xed\xa0\x80\n", u"UTF-8 BOM",
         u"LF"},
        {"UTF-8 with a signature and an invalid last byte before the line end", utf8Bom + "ab\xff\n", u"UTF-8 BOM",
         u"LF"},
        {"UTF-16LE", "\xff\xfe" + unitBytes(kText, false), u"UTF-16LE", u"LF"},
        {"UTF-16BE, CR LF", "\xfe\xff" + unitBytes(u"日本語\r\nかな\r\n", true), u"UTF-16BE", u"CRLF"},
        {"UTF-16LE, a pair", "\xff\xfe" + unitBytes(u"😀𠮷\n", false), u"UTF-16LE", u"LF"},
        {"UTF-32LE", std::string("\xff\xfe\0\0", 4) + utf32Bytes(kText32, false), u"UTF-32LE", u"LF"},
        {"UTF-32BE", std::string("\0\0\xfe\xff", 4) + utf32Bytes(U"日本語\r\n😀\r\n", true), u"UTF-32BE", u"CRLF"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(openBytes(c.bytes).ok());
        EXPECT_EQ(encodingName(info.encoding, info.signature), c.encoding);
        EXPECT_EQ(lineEndName(info.lineEnd), c.lineEnd);
        EXPECT_EQ(fileNotes(info), u"");
        EXPECT_EQ(save(), SaveOutcome::done);
        EXPECT_TRUE(questions.asked.empty());
        EXPECT_EQ(readFile(file("doc.txt")), c.bytes);
    }
    // The text itself, not only its bytes.
    ASSERT_TRUE(openBytes(kEucJp).ok());
    EXPECT_EQ(text(), kText);
    ASSERT_TRUE(openBytes("\xff\xfe" + unitBytes(u"😀𠮷\n", false)).ok());
    EXPECT_EQ(text(), u"😀𠮷\n");
}

TEST_F(EncodingTest, EveryFormatReadsBackWhatItWroteAndKeepsItsBytes) {
    const std::u16string japanese = u"日本語のテキスト\nｶﾀｶﾅ かな ABC abc +1\n";
    const std::u16string kana = u"ABC ｶﾀｶﾅ 123\nabc\n";  // what the katakana EBCDIC code page holds
    for (int32_t i = 0; i < saveFormatCount; ++i) {
        const SaveFormat& format = saveFormats[i];
        SCOPED_TRACE(std::string(format.name, format.name + std::char_traits<char16_t>::length(format.name)));
        const bool ebcdic = format.encoding == ENC_EBCDIC;
        const std::u16string written = ebcdic ? kana : japanese;
        newDocument(written);
        info.chooseFormat(format.encoding, format.signature);
        // LF: a short text with CRs that is valid Shift-JIS is taken for Shift-JIS.
        info.lineEnd = LineEnd::lf;
        const std::string path = file("format" + std::to_string(i) + ".txt");
        ASSERT_EQ(save(path), SaveOutcome::done);
        ASSERT_TRUE(questions.asked.empty());
        const std::string bytes = readFile(path);
        // Nothing tells EBCDIC from other bytes: it is read again by choice.
        ASSERT_TRUE(open(path, ebcdic ? ENC_EBCDIC : ENC_DETECT).ok());
        EXPECT_EQ(encodingName(info.encoding, info.signature), std::u16string(format.name));
        EXPECT_EQ(text(), written);
        EXPECT_EQ(fileNotes(info), u"");
        EXPECT_EQ(save(), SaveOutcome::done);
        EXPECT_TRUE(questions.asked.empty());
        EXPECT_EQ(readFile(path), bytes);
    }
}

TEST_F(EncodingTest, TheChosenFormatIsWhatTheNextSaveWrites) {
    newDocument(u"日本\n語");
    EXPECT_EQ(encodingName(info.encoding, info.signature), std::u16string(u"Shift_JIS"));
    EXPECT_EQ(lineEndName(info.lineEnd), std::u16string(u"CRLF"));
    const struct {
        Encoding encoding;
        bool signature;
        LineEnd lineEnd;
        std::string bytes;
    } cases[] = {
        {ENC_UTF8, false, LineEnd::crlf, "日本\r\n語"},
        {ENC_UTF8, true, LineEnd::crlf, "\xef\xbb\xbf日本\r\n語"},
        {ENC_UTF8, true, LineEnd::lf, "\xef\xbb\xbf日本\n語"},
        {ENC_UTF16BE, true, LineEnd::lf, "\xfe\xff" + unitBytes(u"日本\n語", true)},
        {ENC_UTF16BE, true, LineEnd::cr, "\xfe\xff" + unitBytes(u"日本\r語", true)},
        {ENC_EUCJP, false, LineEnd::cr, "\xc6\xfc\xcb\xdc\r\xb8\xec"},
        {ENC_SJIS, false, LineEnd::cr, "\x93\xfa\x96\x7b\r\x8c\xea"},
    };
    ASSERT_EQ(save(file("menu.txt")), SaveOutcome::done);
    for (const auto& c : cases) {
        info.chooseFormat(c.encoding, c.signature);
        info.lineEnd = c.lineEnd;
        EXPECT_TRUE(info.formatChanged);
        EXPECT_EQ(save(), SaveOutcome::done);
        EXPECT_FALSE(info.formatChanged);
        EXPECT_EQ(readFile(file("menu.txt")), c.bytes);
    }
    // The menu's table: one format of each encoding but UTF-8, which has two; the signature by default.
    EXPECT_EQ(saveFormatIndex(ENC_UTF8, false), 3);
    EXPECT_EQ(saveFormatIndex(ENC_UTF8, true), 4);
    EXPECT_EQ(saveFormatIndex(ENC_UTF16LE, false), 5);
    EXPECT_EQ(saveFormatIndex(ENC_DETECT, false), -1);
    EXPECT_TRUE(signatureByDefault(ENC_UTF32BE));
    EXPECT_FALSE(signatureByDefault(ENC_UTF8));
}

TEST_F(EncodingTest, AFileReadAgainInAnotherEncoding) {
    ASSERT_TRUE(openBytes(kUtf8).ok());
    ASSERT_EQ(info.encoding, ENC_UTF8);
    ASSERT_TRUE(open(file("doc.txt"), ENC_SJIS).ok());
    EXPECT_EQ(info.encoding, ENC_SJIS);
    EXPECT_EQ(text().substr(0, 3), u"譌･譛");  // the UTF-8 bytes of 日本 taken as Shift-JIS
    ASSERT_TRUE(open(file("doc.txt"), ENC_UTF8).ok());
    EXPECT_EQ(text(), kText);
    // UTF-16 without a signature is read only by choice, and saved without one.
    const std::string bare = unitBytes(kText, false);
    ASSERT_TRUE(openBytes(bare, "bare.txt", ENC_UTF16LE).ok());
    EXPECT_EQ(text(), kText);
    EXPECT_FALSE(info.signature);
    EXPECT_EQ(save(), SaveOutcome::done);
    EXPECT_EQ(readFile(file("bare.txt")), bare);
}

TEST_F(EncodingTest, AFileThatCannotComeBackAsItWasAsksAtTheFirstSave) {
    const struct {
        const char* what;
        std::string bytes;
        std::u16string note;
        std::string saved;  // as this program writes the text
    } cases[] = {
        {"mixed line ends", "a\r\nb\nc\n", u"改行コード混在", "a\nb\nc\n"},
        {"an older kanji designation", "\x1b$@F|K\\8l\x1b(B\n", u"元の形では保存されません",
         "\x1b$BF|K\\8l\x1b(B\n"},
        {"UTF-7 with runs of its own", "A+ImI-+DkQ-x\n", u"元の形では保存されません", "A+ImIORA-x\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(openBytes(c.bytes).ok());
        EXPECT_EQ(fileNotes(info), c.note);
        // No keeps the file as it is; Yes writes it; later saves do not ask again.
        questions.asked.clear();
        questions.answers = {'n'};
        EXPECT_EQ(save(), SaveOutcome::cancelled);
        ASSERT_EQ(questions.asked.size(), 1u);
        EXPECT_EQ(questions.asked[0],
                  u"このファイルは読み込んだときと同じバイト列では保存されません（" + c.note + u"）。\n保存しますか？");
        EXPECT_EQ(readFile(file("doc.txt")), c.bytes);
        questions.answers = {'y'};
        EXPECT_EQ(save(), SaveOutcome::done);
        EXPECT_EQ(readFile(file("doc.txt")), c.saved);
        EXPECT_EQ(fileNotes(info), u"");
        EXPECT_EQ(save(), SaveOutcome::done);
        EXPECT_EQ(questions.asked.size(), 2u);
    }
    // Saved under another name, the file read stays as it was: nothing to ask.
    ASSERT_TRUE(openBytes("a\r\nb\n").ok());
    questions.asked.clear();
    EXPECT_EQ(save(file("other.txt")), SaveOutcome::done);
    EXPECT_TRUE(questions.asked.empty());
    EXPECT_EQ(readFile(file("other.txt")), "a\r\nb\r\n");  // CR LF wins the tie
    EXPECT_EQ(fileNotes(info), u"");
    DocumentFile both;
    both.lineEndsMixed = both.notExact = true;
    EXPECT_EQ(fileNotes(both), u"改行コード混在、元の形では保存されません");
}

TEST_F(EncodingTest, CharactersTheEncodingCannotHoldAreNeverLostInSilence) {
    const std::u16string box =
        u"2 文字は Shift_JIS で保存できません（最初は 2 行 2 文字目）。\n\n"
        u"はい: UTF-8 で保存します\nいいえ: その文字を ? にして保存します";
    const struct {
        char answer;
        SaveOutcome outcome;
        std::string file;  // after the answer
        std::u16string encoding;
    } cases[] = {
        {'y', SaveOutcome::done, "a\r\nb€c😀\r\nあold\r\n", u"UTF-8"},
        {'n', SaveOutcome::done, "a\r\nb?c?\r\n\x82\xa0old\r\n", u"Shift_JIS"},
        {'c', SaveOutcome::cancelled, "a\r\n\x82\xa0old\r\n", u"Shift_JIS"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        ASSERT_TRUE(openBytes("a\r\n\x82\xa0old\r\n").ok());  // Shift-JIS (plain ASCII would be UTF-8)
        type(TextPosition{1, 0}, u"b€c😀\n");  // typing them is allowed
        questions.asked.clear();
        questions.answers = {c.answer};
        EXPECT_EQ(save(), c.outcome);
        ASSERT_EQ(questions.asked.size(), 1u);
        EXPECT_EQ(questions.asked[0], box);
        EXPECT_EQ(readFile(file("doc.txt")), c.file);
        EXPECT_EQ(encodingName(info.encoding, info.signature), c.encoding);
        EXPECT_EQ(names(dir), std::vector<std::string>{"doc.txt"});  // no file of the refused save is left
    }
    // Invalid bytes of a UTF-8 file have no form in Shift-JIS either.
    ASSERT_TRUE(openBytes("\xef\xbb\xbf"
                          "ab\xff\n")
                    .ok());
    info.chooseFormat(ENC_SJIS, false);
    questions.asked.clear();
    questions.answers = {'c'};
    EXPECT_EQ(save(), SaveOutcome::cancelled);
    ASSERT_EQ(questions.asked.size(), 1u);
    const std::u16string first = u"1 文字は Shift_JIS で保存できません（最初は 1 行 3 文字目）。";
    EXPECT_EQ(questions.asked[0].substr(0, first.size()), first);
    EXPECT_EQ(readFile(file("doc.txt")),
              "\xef\xbb\xbf"
              "ab\xff\n");
}

TEST_F(EncodingTest, BytesWithoutACharacterAreSettledBetweenTwoEncodings) {
    const std::string utf8 =
        "日本語のテキストです。\xee\xa9\xa0"
        "A\n";  // U+EA60, a byte unit's code point
    const std::string sjisText =
        "\x93\xfa\x96\x7b\x8c\xea\x82\xcc\x83\x65\x83\x4c\x83\x58\x83\x67\x82\xc5\x82\xb7\x81\x42";
    const std::string sjis = "\x93\xfa\x96\x7b\x8c\xea\x82 x\n";  // a lone lead byte before the space
    const std::u16string toSjis = u"1 文字は Shift_JIS で保存できません（最初は 1 行 12 文字目）。";
    const std::u16string toUtf8 = u"1 文字は UTF-8 で保存できません（最初は 1 行 4 文字目）。";
    const struct {
        const char* what;
        std::string bytes;
        int format;   // the save format chosen, -1 for none
        char answer;  // 0: no question is expected
        std::u16string box;
        std::string file;
    } cases[] = {
        {"private use from UTF-8 into Shift-JIS, ?", utf8, 0, 'n', toSjis, sjisText + "?A\n"},
        {"private use from UTF-8 into Shift-JIS, UTF-8 instead", utf8, 0, 'y', toSjis, utf8},
        {"private use from UTF-8 into Shift-JIS, cancelled", utf8, 0, 'c', toSjis, utf8},
        {"private use far into a long line", "a\n" + std::string(5000, 'x') + "\xee\xa9\xa0", 0, 'n',
         u"1 文字は Shift_JIS で保存できません（最初は 2 行 5001 文字目）。", "a\n" + std::string(5000, 'x') + "?"},
        {"private use from UTF-8 into UTF-16 is kept", utf8, 5, 0, u"",
         "\xff\xfe" + unitBytes(u"日本語のテキストです。\uEA60A\n", false)},
        {"a lone lead byte of Shift-JIS into UTF-8", sjis, 3, 'y', toUtf8, "日本語\xef\xbf\xbd x\n"},
        {"a lone lead byte of Shift-JIS into UTF-8, ?", sjis, 3, 'n', toUtf8, "日本語? x\n"},
        {"a lone lead byte of Shift-JIS into EUC-JP", sjis, 1, 'n',
         u"1 文字は EUC-JP で保存できません（最初は 1 行 4 文字目）。", "\xc6\xfc\xcb\xdc\xb8\xec? x\n"},
        {"a lone lead byte of Shift-JIS saved as Shift-JIS", sjis, -1, 0, u"", sjis},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(openBytes(c.bytes).ok());
        if (c.format >= 0) info.chooseFormat(saveFormats[c.format].encoding, saveFormats[c.format].signature);
        questions.asked.clear();
        if (c.answer) questions.answers = {c.answer};
        save();
        ASSERT_EQ(questions.asked.size(), c.answer ? 1u : 0u);
        if (c.answer) {
            EXPECT_EQ(questions.asked[0].substr(0, c.box.size()), c.box);
        }
        EXPECT_TRUE(readFile(file("doc.txt")) == c.file) << readFile(file("doc.txt"));
    }
    // The text keeps the unit: saved as UTF-8 once, it is asked about again, and saved as Shift-JIS
    // it is the byte again.
    ASSERT_TRUE(openBytes(sjis).ok());
    info.chooseFormat(ENC_UTF8, false);
    questions.answers = {'y'};
    EXPECT_EQ(save(), SaveOutcome::done);
    questions.asked.clear();
    questions.answers = {'n'};
    EXPECT_EQ(save(), SaveOutcome::done);
    ASSERT_EQ(questions.asked.size(), 1u);
    EXPECT_EQ(questions.asked[0].substr(0, toUtf8.size()), toUtf8);
    EXPECT_EQ(readFile(file("doc.txt")), "日本語? x\n");
    info.chooseFormat(ENC_SJIS, false);
    questions.asked.clear();
    EXPECT_EQ(save(), SaveOutcome::done);
    EXPECT_TRUE(questions.asked.empty());
    EXPECT_EQ(readFile(file("doc.txt")), sjis);
    // A new document is Shift-JIS text: the unit is its byte in Shift-JIS, and settled in UTF-8.
    newDocument(u"\uEA60");
    EXPECT_EQ(save(file("new.txt")), SaveOutcome::done);
    EXPECT_TRUE(questions.asked.empty());
    EXPECT_EQ(readFile(file("new.txt")), "\x88\x84");
    info.chooseFormat(ENC_UTF8, false);
    questions.answers = {'y'};
    EXPECT_EQ(save(), SaveOutcome::done);
    EXPECT_EQ(questions.asked.size(), 1u);
    EXPECT_EQ(readFile(file("new.txt")), "\xef\xbf\xbd");
}

}  // namespace
