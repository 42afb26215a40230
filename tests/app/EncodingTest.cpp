// Files in their own encodings: what the load finds, the bytes a save gives back, the encoding menu, the
// status bar and the questions before a save.
#include "tests/app/AppFixture.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <QApplication>
#include <QFontMetrics>
#include <cstdio>

#include "app/MainWindow.h"
#include "res/resource.h"

namespace {

// Status bar parts after the caret position.
constexpr int ENCODING_PART = 1;
constexpr int NEWLINE_PART = 2;
// showStatusMessage writes to this same part, so a message hides the note about the file for as
// long as it stands.
constexpr int NOTES_PART = 3;

// Only the two bytes inside a unit change places; the units keep their order, so a surrogate pair
// stays high half first. 日 (U+65E5) gives E5 65 in little endian and 65 E5 in big endian. No
// signature is added: a caller that wants FF FE or FE FF puts it in front.
std::string unitBytes(const std::u16string& text, bool bigEndian) {
    std::string out;
    for (char16_t u : text) {
        char hi = static_cast<char>(u >> 8), lo = static_cast<char>(u & 0xFF);
        // The braced list makes a string of exactly two chars, zero or not. ASCII needs that: its
        // high byte is 0 and would end a C string.
        out += bigEndian ? std::string{hi, lo} : std::string{lo, hi};
    }
    return out;
}

// Unlike unitBytes this takes whole code points, so 😀 (U+1F600) is one group of four bytes: 00 01
// F6 00 in big endian, 00 F6 01 00 in little endian.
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
std::string withNewline(std::string bytes, const std::string& newline) {
    std::string out;
    for (char c : bytes) out += c == '\n' ? newline : std::string(1, c);
    return out;
}

// 日本語のテキスト / かな、カナ。ABC in the byte encodings.
const std::string kSjis = "\x93\xfa\x96\x7b\x8c\xea\x82\xcc\x83\x65\x83\x4c\x83\x58\x83\x67\n"
                          "\x82\xa9\x82\xc8\x81\x41\x83\x4a\x83\x69\x81\x42" "ABC\n";
// The literal breaks off before ABC because a hex escape swallows every hex digit after it:
// \xa3ABC would be read as a single escape.
const std::string kEucJp = "\xc6\xfc\xcb\xdc\xb8\xec\xa4\xce\xa5\xc6\xa5\xad\xa5\xb9\xa5\xc8\n"
                           "\xa4\xab\xa4\xca\xa1\xa2\xa5\xab\xa5\xca\xa1\xa3" "ABC\n";
// A plain literal, so the compiler has to encode narrow strings as UTF-8 for these bytes to be
// right.
const std::string kUtf8 = "日本語のテキスト\nかな、カナ。ABC\n";
// The form documentText() gives back: one LF between lines, whatever line end the file has. The
// same constant therefore serves the CR LF, LF and CR variants.
const std::u16string kText = u"日本語のテキスト\nかな、カナ。ABC\n";
const std::u32string kText32 = U"日本語のテキスト\nかな、カナ。ABC\n";

// Each test acts through menu commands and keys, then looks at the status bar, the boxes shown and
// the bytes on disk. Answers for dialogs and boxes are queued before the command that will ask.
class EncodingTest : public AppFixture {
protected:
    // The default name is overwritten at each call, so a loop can run its cases through one file.
    // If the document is modified, Open first asks about saving it; the caller then has to queue
    // an answer for that box beforehand.
    void openBytes(const std::string& bytes, const std::string& name = "doc.txt") {
        writeFile(file(name), bytes);
        dialogAnswers.push_back(wide(file(name)));
        command(IDM_OPEN);
    }
    // A change of the text that leaves it as it was.
    void typeAndTakeBack() {
        type(u"x");
        key(VK_BACK);
        // Backspace must leave the flag set although the text is as before: a later check that the
        // flag is clear then proves that the save cleared it. A failed ASSERT here leaves only
        // this helper, and the calling test goes on.
        ASSERT_TRUE(app->modified);
    }
    // The menu bar is a toolbar whose buttons carry their menu handle in dwData. The button is
    // looked up by its command id, so its place in the bar may change. Null means that no button
    // has the id.
    HMENU encodingMenu() {
        for (int i = 0; i < SendMessageW(app->hwndMenuBar, TB_BUTTONCOUNT, 0, 0); ++i) {
            TBBUTTON button{};
            SendMessageW(app->hwndMenuBar, TB_GETBUTTON, i, reinterpret_cast<LPARAM>(&button));
            if (button.idCommand == IDM_ENCODING_MENU) return reinterpret_cast<HMENU>(button.dwData);
        }
        return nullptr;
    }
    // -A includes dot files, so a leftover hidden temporary file shows up too. ls writes one name
    // a line into a pipe, which lets a test compare the whole folder with one string.
    std::string listing() {
        std::string names;
        FILE* ls = ::popen(("ls -A '" + dir + "'").c_str(), "r");
        // A name longer than the buffer arrives in several pieces; appending them joins it again.
        char buf[256];
        while (ls && std::fgets(buf, sizeof buf, ls)) names += buf;
        if (ls) ::pclose(ls);
        return names;
    }
    bool checked(UINT command) { return (GetMenuState(encodingMenu(), command, MF_BYCOMMAND) & MF_CHECKED) != 0; }
};

// Round trip for each encoding: the load has to recognise it, and a save after an edit that was
// taken back has to give the same bytes, including those that are invalid in UTF-8.
TEST_F(EncodingTest, FilesOpenInTheirEncodingAndSaveBackTheirBytes) {
    const std::string utf8Bom = "\xef\xbb\xbf";
    // Signatures holding zero bytes are built with an explicit length, as a C string would stop at
    // the first zero. The UTF-32LE signature FF FE 00 00 begins with the UTF-16LE one, FF FE, so
    // these rows also show that the two are told apart.
    const struct {
        const char* what;
        std::string bytes;
        std::u16string encoding;
        std::u16string newline;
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
        {"UTF-8 with a signature and an invalid last byte before the line end", utf8Bom + "ab\xff\n", u"UTF-8 BOM", u"LF"},
        {"UTF-16LE", "\xff\xfe" + unitBytes(kText, false), u"UTF-16LE", u"LF"},
        {"UTF-16BE, CR LF", "\xfe\xff" + unitBytes(u"日本語\r\nかな\r\n", true), u"UTF-16BE", u"CRLF"},
        {"UTF-16LE, a pair", "\xff\xfe" + unitBytes(u"😀𠮷\n", false), u"UTF-16LE", u"LF"},
        {"UTF-32LE", std::string("\xff\xfe\0\0", 4) + utf32Bytes(kText32, false), u"UTF-32LE", u"LF"},
        {"UTF-32BE", std::string("\0\0\xfe\xff", 4) + utf32Bytes(U"日本語\r\n😀\r\n", true), u"UTF-32BE", u"CRLF"},
    };
    start();
    for (const auto& c : cases) {
        openBytes(c.bytes);
        EXPECT_EQ(statusPart(ENCODING_PART), c.encoding) << c.what;
        EXPECT_EQ(statusPart(NEWLINE_PART), c.newline) << c.what;
        // An empty note says that the file can come back byte for byte, so the save below must not
        // ask anything.
        EXPECT_EQ(statusPart(NOTES_PART), u"") << c.what;
        // The document counts as changed from here on, so equal bytes afterwards cannot come from
        // a save that had nothing to do.
        typeAndTakeBack();
        command(IDM_SAVE);
        EXPECT_TRUE(boxes.empty()) << c.what;
        EXPECT_EQ(readFile(file("doc.txt")), c.bytes) << c.what;
        EXPECT_FALSE(app->modified) << c.what;
    }
    // The text itself, not only its bytes.
    openBytes(kEucJp);
    EXPECT_EQ(documentText(), kText);
    openBytes("\xff\xfe" + unitBytes(u"😀𠮷\n", false));
    EXPECT_EQ(documentText(), u"😀𠮷\n");
}

TEST_F(EncodingTest, EveryFormatReadsBackWhatItWroteAndKeepsItsBytes) {
    start();
    // Mixes full-width and half-width kana, kanji and ASCII. The + opens an encoded run in UTF-7,
    // so a literal one has to be written specially there.
    const std::u16string japanese = u"日本語のテキスト\nｶﾀｶﾅ かな ABC abc +1\n";
    const std::u16string kana = u"ABC ｶﾀｶﾅ 123\nabc\n";  // what the katakana EBCDIC code page holds
    // The menu ids are consecutive and a format is its offset from the first: 0 is Shift_JIS, 1
    // EUC-JP, 3 UTF-8, 4 UTF-8 BOM, 5 UTF-16LE and 6 UTF-16BE. The other tests use these offsets
    // as plain numbers, so a reordered menu breaks them.
    for (int format = 0; format <= IDM_SAVE_FORMAT_LAST - IDM_SAVE_FORMAT_FIRST; ++format) {
        command(IDM_NEW);
        // New asks about saving if the last format failed and left a modified document. Dropping
        // that box keeps the check after Save As about this format only.
        boxes.clear();
        command(IDM_SAVE_FORMAT_FIRST + format);
        // LF: a short text with CRs that is valid Shift-JIS is taken for Shift-JIS.
        command(IDM_NEWLINE_LF);
        std::u16string name = statusPart(ENCODING_PART);
        // rfind from position 0 can match only at the start, which makes this a prefix test.
        bool ebcdic = name.rfind(u"EBCDIC", 0) == 0;
        std::u16string text = ebcdic ? kana : japanese;
        // Enter is typed as CR, while documentText() reports the line end as LF; hence the swap
        // here and the unswapped comparison below.
        for (char16_t c : text) type(std::u16string(1, c == u'\n' ? u'\r' : c));
        std::string path = file("format" + std::to_string(format) + ".txt");
        dialogAnswers.push_back(wide(path));
        command(IDM_SAVEAS);
        ASSERT_TRUE(boxes.empty()) << format;
        // Kept now because the second save writes to the same path.
        const std::string written = readFile(path);

        dialogAnswers.push_back(wide(path));
        command(IDM_OPEN);
        // Nothing tells EBCDIC from other bytes: it is read again by choice.
        if (ebcdic) command(IDM_REOPEN_FIRST + ENC_EBCDIC);
        // Apart from EBCDIC the format is found from the bytes alone, so the guess at load has to
        // agree with the name shown before the save.
        EXPECT_EQ(statusPart(ENCODING_PART), name) << format;
        EXPECT_EQ(documentText(), text) << format;
        EXPECT_EQ(statusPart(NOTES_PART), u"") << format;
        typeAndTakeBack();
        command(IDM_SAVE);
        EXPECT_TRUE(boxes.empty()) << format;
        EXPECT_EQ(readFile(path), written) << format;
        // Whatever went wrong, the next format starts from a clean document.
        if (app->modified) boxAnswers.push_back(IDNO);
    }
}

TEST_F(EncodingTest, TheMenuSetsTheNextSavesFormat) {
    start();
    EXPECT_EQ(statusText(), u"1,1");
    EXPECT_EQ(statusPart(ENCODING_PART), u"Shift_JIS");
    EXPECT_EQ(statusPart(NEWLINE_PART), u"CRLF");
    ASSERT_NE(encodingMenu(), nullptr);
    EXPECT_TRUE(checked(IDM_SAVE_FORMAT_FIRST));
    EXPECT_TRUE(checked(IDM_NEWLINE_CRLF));
    // An untitled document has no file to read again.
    EXPECT_TRUE(grayed(encodingMenu(), IDM_REOPEN_FIRST + ENC_UTF8));

    type(u"日本\r語");
    // The rows build on each other: a command changes either the encoding or the line end, and the
    // other half carries over from the row before. IDM_NEWLINE_LF, for one, keeps the UTF-8
    // signature chosen above it. Each row must also differ from the format last saved, or the
    // title would get no asterisk.
    const struct {
        UINT command;
        std::u16string encoding, newline;
        std::string bytes;
    } cases[] = {
        {IDM_SAVE_FORMAT_FIRST + 3, u"UTF-8", u"CRLF", "日本\r\n語"},
        {IDM_SAVE_FORMAT_FIRST + 4, u"UTF-8 BOM", u"CRLF", "\xef\xbb\xbf日本\r\n語"},
        {IDM_NEWLINE_LF, u"UTF-8 BOM", u"LF", "\xef\xbb\xbf日本\n語"},
        {IDM_SAVE_FORMAT_FIRST + 6, u"UTF-16BE", u"LF", "\xfe\xff" + unitBytes(u"日本\n語", true)},
        {IDM_NEWLINE_CR, u"UTF-16BE", u"CR", "\xfe\xff" + unitBytes(u"日本\r語", true)},
        {IDM_SAVE_FORMAT_FIRST + 1, u"EUC-JP", u"CR", "\xc6\xfc\xcb\xdc\r\xb8\xec"},
        {IDM_SAVE_FORMAT_FIRST + 0, u"Shift_JIS", u"CR", "\x93\xfa\x96\x7b\r\x8c\xea"},
    };
    // Gives the document its path, so that the plain saves in the loop ask for no name.
    dialogAnswers.push_back(wide(file("menu.txt")));
    command(IDM_SAVEAS);
    EXPECT_EQ(title(), u"[menu.txt] - Pennaro");
    for (const auto& c : cases) {
        command(c.command);
        // A new format alone marks the document as changed; the save at the end of each round
        // clears the mark for the next one.
        EXPECT_EQ(title(), u"[menu.txt *] - Pennaro") << c.command;
        EXPECT_EQ(statusPart(ENCODING_PART), c.encoding) << c.command;
        EXPECT_EQ(statusPart(NEWLINE_PART), c.newline) << c.command;
        for (UINT id = IDM_SAVE_FORMAT_FIRST; id <= IDM_SAVE_FORMAT_LAST; ++id) {
            WCHAR text[32];
            int n = GetMenuStringW(encodingMenu(), id, text, 32, MF_BYCOMMAND);
            // The menu captions have to match the status bar names letter for letter. Comparing
            // each item this way also proves that the items of the other formats have lost their
            // check mark.
            EXPECT_EQ(checked(id), std::u16string(text, n) == c.encoding) << c.command << " " << id;
        }
        EXPECT_EQ(checked(IDM_NEWLINE_CRLF), c.newline == u"CRLF") << c.command;
        EXPECT_EQ(checked(IDM_NEWLINE_LF), c.newline == u"LF") << c.command;
        EXPECT_EQ(checked(IDM_NEWLINE_CR), c.newline == u"CR") << c.command;
        command(IDM_SAVE);
        EXPECT_TRUE(boxes.empty()) << c.command;
        EXPECT_EQ(readFile(file("menu.txt")), c.bytes) << c.command;
        EXPECT_FALSE(grayed(encodingMenu(), IDM_REOPEN_FIRST + ENC_UTF8));
    }
    // Undo back to the text saved leaves the format chosen since waiting for a save.
    command(IDM_SAVE_FORMAT_FIRST + 3);
    type(u"x");
    command(IDM_UNDO);
    EXPECT_EQ(title(), u"[menu.txt *] - Pennaro");
    // New goes back to Shift-JIS with CR LF.
    boxAnswers.push_back(IDNO);
    // The format still waiting makes the document modified, which is why New needs the IDNO queued
    // above.
    command(IDM_NEW);
    EXPECT_EQ(statusPart(ENCODING_PART), u"Shift_JIS");
    EXPECT_EQ(statusPart(NEWLINE_PART), u"CRLF");
}

TEST_F(EncodingTest, ReopenReadsTheFileAgainInTheChosenEncoding) {
    start();
    openBytes(kUtf8);
    ASSERT_EQ(statusPart(ENCODING_PART), u"UTF-8");
    command(IDM_REOPEN_FIRST + ENC_SJIS);
    EXPECT_EQ(statusPart(ENCODING_PART), u"Shift_JIS");
    // 日本 is E6 97 A5 E6 9C AC in UTF-8. Shift-JIS takes E6 97 as 譌, the single byte A5 as ･ and E6
    // 9C as 譛.
    EXPECT_EQ(documentText().substr(0, 3), u"譌･譛");  // the UTF-8 bytes of 日本 taken as Shift-JIS
    command(IDM_REOPEN_FIRST + ENC_UTF8);
    EXPECT_EQ(documentText(), kText);
    EXPECT_TRUE(boxes.empty());

    // A modified document asks first: Cancel keeps it, No reads the file again.
    type(u"x");
    boxAnswers.push_back(IDCANCEL);
    command(IDM_REOPEN_FIRST + ENC_EUCJP);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, u"現在の文書を保存しますか？");
    EXPECT_EQ(statusPart(ENCODING_PART), u"UTF-8");
    EXPECT_EQ(documentText(), u"x" + kText);
    EXPECT_TRUE(app->modified);
    boxAnswers.push_back(IDNO);
    command(IDM_REOPEN_FIRST + ENC_SJIS);
    // boxes was not cleared in between: one question came from the cancelled reopen and one from
    // this one.
    EXPECT_EQ(boxes.size(), 2u);
    EXPECT_EQ(statusPart(ENCODING_PART), u"Shift_JIS");
    EXPECT_FALSE(app->modified);
    // No drops the typed x without writing it: the file still holds its first bytes.
    EXPECT_EQ(readFile(file("doc.txt")), kUtf8);

    // UTF-16 without a signature is read only by choice, and saved without one.
    boxes.clear();
    // No FF FE in front. Choosing UTF-16LE from the menu for a save writes that signature, so the
    // check at the end shows that its absence is remembered from the reading.
    const std::string bare = unitBytes(kText, false);
    openBytes(bare, "bare.txt");
    command(IDM_REOPEN_FIRST + ENC_UTF16LE);
    EXPECT_EQ(statusPart(ENCODING_PART), u"UTF-16LE");
    EXPECT_EQ(documentText(), kText);
    typeAndTakeBack();
    command(IDM_SAVE);
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(readFile(file("bare.txt")), bare);
}

TEST_F(EncodingTest, TheCommandLineOpensInTheFilesEncoding) {
    writeFile(file("utf8.txt"), withNewline(kUtf8, "\r\n"));
    start(wide(file("utf8.txt")));
    EXPECT_EQ(title(), u"[utf8.txt] - Pennaro");
    EXPECT_EQ(statusPart(ENCODING_PART), u"UTF-8");
    EXPECT_EQ(documentText(), kText);
}

TEST_F(EncodingTest, AFileThatCannotComeBackAsItWasAsksAtTheFirstSave) {
    // LF wins the first row by two to one. In the second only the escape changes, from ESC $ @ to
    // ESC $ B; the character bytes stay. In the third two neighbouring runs become one: ImI and
    // DkQ hold 16 bits each, U+2262 and U+0E44, in three characters padded to 18 bits; joined, the
    // 32 bits fill six characters, ImIORA. The closing hyphen has to stay because x could itself
    // belong to the run.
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
    start();
    for (const auto& c : cases) {
        openBytes(c.bytes);
        // The note is there right after the load, before any edit: it depends on the bytes read
        // alone.
        EXPECT_EQ(statusPart(NOTES_PART), c.note) << c.what;
        // No keeps the file as it is; Yes writes it; later saves do not ask again.
        boxAnswers.push_back(IDNO);
        command(IDM_SAVE);
        ASSERT_EQ(boxes.size(), 1u) << c.what;
        EXPECT_EQ(boxes[0].text, u"このファイルは読み込んだときと同じバイト列では保存されません（" + c.note +
                                     u"）。\n保存しますか？")
            << c.what;
        EXPECT_EQ(boxes[0].type, static_cast<UINT>(MB_YESNO | MB_ICONWARNING)) << c.what;
        EXPECT_EQ(readFile(file("doc.txt")), c.bytes) << c.what;
        boxAnswers.push_back(IDYES);
        command(IDM_SAVE);
        EXPECT_EQ(boxes.size(), 2u) << c.what;
        EXPECT_EQ(readFile(file("doc.txt")), c.saved) << c.what;
        EXPECT_EQ(statusPart(NOTES_PART), u"") << c.what;
        command(IDM_SAVE);
        EXPECT_EQ(boxes.size(), 2u) << c.what;
        boxes.clear();
    }
    // Saved under another name, the file read stays as it was: nothing to ask.
    openBytes("a\r\nb\n");
    dialogAnswers.push_back(wide(file("other.txt")));
    command(IDM_SAVEAS);
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(readFile(file("other.txt")), "a\r\nb\r\n");  // CR LF wins the tie
    EXPECT_EQ(statusPart(NOTES_PART), u"");
}

TEST_F(EncodingTest, MessagesShowWholeInTheWidePartOverTheNotesUntilTheCaretMoves) {
    start();
    // One CR LF and one LF, so the notes part has something to show again once a message is gone.
    openBytes("a\r\nb\n");
    ASSERT_EQ(statusPart(NOTES_PART), u"改行コード混在");
    const std::u16string messages[] = {u"検索する文字列を入力してください", u"見つかりませんでした",
                                       u"正規表現の照合に時間がかかりすぎるため、検索を中止しました"};
    for (const auto& message : messages) {
        showStatusMessage(*app, message);
        EXPECT_EQ(statusPart(NOTES_PART), message);
        EXPECT_EQ(statusText(), u"1,1");
        int edges[4] = {};
        ASSERT_EQ(SendMessageW(app->hwndStatus, SB_GETPARTS, 4, reinterpret_cast<LPARAM>(edges)), 4);
        // SB_GETPARTS gives the right edge of each part; -1 means that the last one reaches to the
        // end of the bar.
        EXPECT_EQ(edges[3], -1);
        RECT bar;
        GetClientRect(app->hwndStatus, &bar);
        // The right edge of part 2 is the left edge of the notes part, and as that part has no
        // edge of its own the bar's width closes it.
        const int room = bar.right - edges[2];
        EXPECT_GT(room, QFontMetrics(QApplication::font()).horizontalAdvance(QString::fromStdU16String(message)))
            << "the message is cut";
        key(VK_RIGHT);
        EXPECT_EQ(statusText(), u"1,2");
        EXPECT_EQ(statusPart(NOTES_PART), u"改行コード混在");
        // The encoding and the line end have their room again.
        SendMessageW(app->hwndStatus, SB_GETPARTS, 4, reinterpret_cast<LPARAM>(edges));
        // Growing right edges mean that the parts between them are wider than nothing.
        EXPECT_LT(edges[0], edges[1]);
        EXPECT_LT(edges[1], edges[2]);
        EXPECT_EQ(statusPart(ENCODING_PART), u"UTF-8");  // plain ASCII
        // Back to column 1, since the next message is checked against a caret at 1,1.
        key(VK_LEFT);
    }
}

TEST_F(EncodingTest, CharactersTheEncodingCannotHoldAreNeverLostInSilence) {
    const std::u16string box =
        u"2 文字は Shift_JIS で保存できません（最初は 2 行 2 文字目）。\n\n"
        u"はい: UTF-8 で保存します\nいいえ: その文字を ? にして保存します";
    // Yes changes the document's encoding to UTF-8 for good, and あ is then written in UTF-8 too.
    // No writes one ? for each character, also for the two units of 😀. Cancel leaves the file and
    // the modified flag as they were.
    const struct {
        int answer;
        std::string file;  // after the answer
        bool modified;
        std::u16string encoding;
    } cases[] = {
        {IDYES, "a\r\nb€c😀\r\nあold\r\n", false, u"UTF-8"},
        {IDNO, "a\r\nb?c?\r\n\x82\xa0old\r\n", false, u"Shift_JIS"},
        {IDCANCEL, "a\r\n\x82\xa0old\r\n", true, u"Shift_JIS"},
    };
    start();
    for (const auto& c : cases) {
        openBytes("a\r\n\x82\xa0old\r\n");  // Shift-JIS (a plain ASCII file would be UTF-8)
        key(VK_DOWN);
        type(u"b€c😀\r");  // typing them is allowed
        boxAnswers.push_back(c.answer);
        command(IDM_SAVE);
        ASSERT_EQ(boxes.size(), 1u) << c.answer;
        EXPECT_EQ(boxes[0].text, box);
        EXPECT_EQ(boxes[0].type, static_cast<UINT>(MB_YESNOCANCEL | MB_ICONWARNING));
        EXPECT_EQ(readFile(file("doc.txt")), c.file) << c.answer;
        EXPECT_EQ(static_cast<bool>(app->modified), c.modified) << c.answer;
        EXPECT_EQ(statusPart(ENCODING_PART), c.encoding) << c.answer;
        EXPECT_EQ(listing(), "doc.txt\n") << c.answer;  // no file of the refused save is left
        boxes.clear();
        if (c.modified) boxAnswers.push_back(IDNO);  // the save-changes question of the next open
    }
    // Invalid bytes of a UTF-8 file have no form in Shift-JIS either.
    openBytes("\xef\xbb\xbf" "ab\xff\n");
    // The open may have asked about the document left modified by the last case; only the box of
    // the coming save is to be counted.
    boxes.clear();
    command(IDM_SAVE_FORMAT_FIRST + 0);
    boxAnswers.push_back(IDCANCEL);
    command(IDM_SAVE);
    ASSERT_EQ(boxes.size(), 1u);
    // a, b and then the byte FF: the signature is no character and does not shift the position.
    const std::u16string first = u"1 文字は Shift_JIS で保存できません（最初は 1 行 3 文字目）。";
    EXPECT_EQ(boxes[0].text.substr(0, first.size()), first);
    EXPECT_EQ(readFile(file("doc.txt")), "\xef\xbb\xbf" "ab\xff\n");
    boxAnswers.push_back(IDNO);  // the save-changes question of the next open
    // Cancel at the question abandons New on a modified document too.
    openBytes("\x82\xa0\r\n");
    boxes.clear();
    type(u"😀");
    // Two questions in a row: Yes to saving the changes, then Cancel when 😀 turns out not to fit
    // Shift-JIS. The second answer has to stop New as well as the save.
    boxAnswers = {IDYES, IDCANCEL};
    command(IDM_NEW);
    EXPECT_EQ(boxes.size(), 2u);
    EXPECT_EQ(documentText(), u"😀あ\n");
    EXPECT_EQ(readFile(file("doc.txt")), "\x82\xa0\r\n");
}

TEST_F(EncodingTest, BytesWithoutACharacterAreSettledBetweenTwoEncodings) {
    // EE A9 A0 is U+EA60 in UTF-8. Eleven characters stand before it, which makes it the twelfth
    // in the box text. The literal is split because A would be read as one more hex digit.
    const std::string utf8 = "日本語のテキストです。\xee\xa9\xa0" "A\n";  // U+EA60, a byte unit's code point
    const std::string sjisText = "\x93\xfa\x96\x7b\x8c\xea\x82\xcc\x83\x65\x83\x4c\x83\x58\x83\x67\x82\xc5\x82\xb7\x81\x42";
    // A space cannot be the second byte of a Shift-JIS pair, so 82 stays alone and becomes the
    // fourth character, after 日本語.
    const std::string sjis = "\x93\xfa\x96\x7b\x8c\xea\x82 x\n";  // a lone lead byte before the space
    const std::u16string toSjis = u"1 文字は Shift_JIS で保存できません（最初は 1 行 12 文字目）。";
    const std::u16string toUtf8 = u"1 文字は UTF-8 で保存できません（最初は 1 行 4 文字目）。";
    // Yes depends on the target. Into Shift-JIS it saves as UTF-8 instead, and the file comes out
    // unchanged; into UTF-8 it writes the replacement character EF BF BD. No gives ? in both.
    // There is no question where the unit has a form: in UTF-16 as itself, and in Shift-JIS as the
    // byte it was read from.
    const struct {
        const char* what;
        std::string bytes;
        int format;  // the save format chosen, -1 for none
        int answer;  // 0: no box is expected
        std::u16string box;
        std::string file;
    } cases[] = {
        {"private use from UTF-8 into Shift-JIS, ?", utf8, 0, IDNO, toSjis, sjisText + "?A\n"},
        {"private use from UTF-8 into Shift-JIS, UTF-8 instead", utf8, 0, IDYES, toSjis, utf8},
        {"private use from UTF-8 into Shift-JIS, cancelled", utf8, 0, IDCANCEL, toSjis, utf8},
        {"private use far into a long line", "a\n" + std::string(5000, 'x') + "\xee\xa9\xa0", 0, IDNO,
         u"1 文字は Shift_JIS で保存できません（最初は 2 行 5001 文字目）。", "a\n" + std::string(5000, 'x') + "?"},
        {"private use from UTF-8 into UTF-16 is kept", utf8, 5, 0, u"",
         "\xff\xfe" + unitBytes(u"日本語のテキストです。\uEA60A\n", false)},
        {"a lone lead byte of Shift-JIS into UTF-8", sjis, 3, IDYES, toUtf8, "日本語\xef\xbf\xbd x\n"},
        {"a lone lead byte of Shift-JIS into UTF-8, ?", sjis, 3, IDNO, toUtf8, "日本語? x\n"},
        {"a lone lead byte of Shift-JIS into EUC-JP", sjis, 1, IDNO, u"1 文字は EUC-JP で保存できません（最初は 1 行 4 文字目）。",
         "\xc6\xfc\xcb\xdc\xb8\xec? x\n"},
        {"a lone lead byte of Shift-JIS saved as Shift-JIS", sjis, -1, 0, u"", sjis},
    };
    start();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        openBytes(c.bytes);
        boxes.clear();
        // Choosing a format already counts as a change; without one the edit has to provide it.
        if (c.format >= 0) command(IDM_SAVE_FORMAT_FIRST + c.format);
        else typeAndTakeBack();
        if (c.answer) boxAnswers.push_back(c.answer);
        command(IDM_SAVE);
        ASSERT_EQ(boxes.size(), c.answer ? 1u : 0u);
        if (c.answer) {
            EXPECT_EQ(boxes[0].text.substr(0, c.box.size()), c.box);
        }
        EXPECT_TRUE(readFile(file("doc.txt")) == c.file) << readFile(file("doc.txt"));
        if (app->modified) boxAnswers.push_back(IDNO);  // the save-changes question of the next open
    }
    // The text keeps the unit: saved as UTF-8 once, it is asked about again, and saved as Shift-JIS
    // it is the byte again.
    openBytes(sjis);
    command(IDM_SAVE_FORMAT_FIRST + 3);
    boxAnswers = {IDYES};
    command(IDM_SAVE);
    // The save cleared the modified flag, so the document is changed again before the next one.
    typeAndTakeBack();
    boxes.clear();
    boxAnswers = {IDNO};
    command(IDM_SAVE);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text.substr(0, toUtf8.size()), toUtf8);
    EXPECT_EQ(readFile(file("doc.txt")), "日本語? x\n");
    command(IDM_SAVE_FORMAT_FIRST + 0);
    boxes.clear();
    // The replacement character and the ? went only into the files written. The text still holds
    // the unit for 82, so Shift-JIS can give back the first bytes without asking.
    command(IDM_SAVE);
    EXPECT_EQ(boxes.size(), 0u);
    EXPECT_EQ(readFile(file("doc.txt")), sjis);
    // A new document is Shift-JIS text: the unit is its byte in Shift-JIS, and settled in UTF-8.
    command(IDM_NEW);
    type(u"\uEA60");
    boxes.clear();
    // The document has no path yet, so even the plain Save asks for a name.
    dialogAnswers.push_back(wide(file("new.txt")));
    command(IDM_SAVE);
    EXPECT_EQ(boxes.size(), 0u);
    // Typed rather than read from a file, U+EA60 still goes out as the two bytes 88 84 and raises
    // no question.
    EXPECT_EQ(readFile(file("new.txt")), "\x88\x84");
    command(IDM_SAVE_FORMAT_FIRST + 3);
    boxAnswers = {IDYES};
    command(IDM_SAVE);
    EXPECT_EQ(boxes.size(), 1u);
    EXPECT_EQ(readFile(file("new.txt")), "\xef\xbf\xbd");
}

TEST_F(EncodingTest, AChangeOnDiskIsReadInTheEncodingTheFileWasReadIn) {
    writeFile(file("doc.txt"), kUtf8);
    // Access and modification time, both set far back and before the program starts. The rewrite
    // below then surely gives the file another modification time, even if it follows within the
    // same clock tick.
    timespec past[2] = {{1000000000, 0}, {1000000000, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, file("doc.txt").c_str(), past, 0), 0);
    start(wide(file("doc.txt")));
    // Leaves the format for the next save different from the one the file was read in; only then
    // can the test tell which of them the reload uses.
    command(IDM_SAVE_FORMAT_FIRST + 5);  // UTF-16LE for the next save
    writeFile(file("doc.txt"), "新しい行\n");
    boxAnswers.push_back(IDYES);
    // Leaving the window and coming back is what makes the program look at the file again.
    SendMessageW(app->hwndMain, WM_ACTIVATE, WA_INACTIVE, 0);
    SendMessageW(app->hwndMain, WM_ACTIVATE, WA_ACTIVE, 0);
    drive();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(documentText(), u"新しい行\n");
    // The UTF-16LE chosen before is gone: the reload sets the format for saving back to the one
    // read.
    EXPECT_EQ(statusPart(ENCODING_PART), u"UTF-8");
}

}  // namespace
