// The find and replace dialog, the find keys and the go-to-line dialog, through the main window.
#include <algorithm>
#include <utility>
#include <vector>

#include "platform/ui/internal/message_queue.h"
#include "res/resource.h"
#include "tests/app/AppFixture.h"

namespace {

// Opens a small memo in the main window, drives the find, replace and go-to-line dialogs with keys
// and button clicks, and reads the results back from the selection, title, status bar and message
// lines. The find dialog is modeless and stays open behind app->hwndFind while a test works on it,
// whereas the go-to-line dialog has to be filled in by a hook set before its key is pressed. Rows
// of the search and mnemonic tables start from the selection and boxes the row before them left,
// so their order matters.
class FindDialogTest : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        writeFile(file("memo.txt"), "xx ab\r\nab yy\r\n" + std::string(40, 'x'));
        start(wide(file("memo.txt")));
    }
    TextPos anchor() { return app->view.anchorPos; }
    TextPos caret() { return app->view.caretPos; }
    // Needs the find dialog open. The string is built from the returned length, so an empty
    // message line gives an empty string.
    std::u16string messageLine() {
        WCHAR text[256];
        const UINT n = GetDlgItemTextW(app->hwndFind, IDC_FIND_MESSAGE, text, 256);
        return std::u16string(text, n);
    }
    // A failed ASSERT leaves only this helper: drive() is skipped, but the calling test goes on.
    void click(int id) {
        ASSERT_TRUE(clickDialogButton(app->hwndFind, id)) << id;
        drive();
    }
};

TEST_F(FindDialogTest, FindsForwardBackwardAndRoundWithItsMessages) {
    // The last argument is the control character that Ctrl+F would type, passed along so that the
    // key looks like a real one.
    key('F', true, false, "\x06");
    ASSERT_NE(app->hwndFind, nullptr);
    EXPECT_FALSE(IsWindowVisible(GetDlgItem(app->hwndFind, IDC_REPLACE_WITH)));
    EXPECT_EQ(IsDlgButtonChecked(app->hwndFind, IDC_MATCH_CASE), (UINT)BST_CHECKED);
    SetDlgItemTextW(app->hwndFind, IDC_FIND_WHAT, u"ab");
    // The steps form one chain over the two matches: from the start of the text to the first, on
    // to the second, past the end to the first, back past the start to the second, and back once
    // more to the first.
    struct Step {
        const char* what;
        int vk;
        bool shift;
        int button;  // a button of the dialog instead of a key, or 0
        // Zero-based {column, line}, while the status bar shows one-based line,column: {3, 0} to
        // {5, 0} reads "1,4 - 1,6".
        TextPos anchor, caret;
        std::u16string status, message;
    } steps[] = {
        {"Enter in the field finds the next", VK_RETURN, false, 0, {3, 0}, {5, 0}, u"1,4 - 1,6", u""},
        {"F3 from the dialog", VK_F3, false, 0, {0, 1}, {2, 1}, u"2,1 - 2,3", u""},
        {"round past the end", VK_F3, false, 0, {3, 0}, {5, 0}, u"1,4 - 1,6", u"先頭から検索しました"},
        {"Shift+F3 round past the start", VK_F3, true, 0, {0, 1}, {2, 1}, u"2,1 - 2,3", u"末尾から検索しました"},
        {"the previous button", 0, false, IDC_FIND_PREV, {3, 0}, {5, 0}, u"1,4 - 1,6", u""},
    };
    for (const auto& s : steps) {
        if (s.button) {
            click(s.button);
        } else {
            key(s.vk, false, s.shift);
        }
        EXPECT_EQ(anchor(), s.anchor) << s.what;
        EXPECT_EQ(caret(), s.caret) << s.what;
        EXPECT_EQ(statusText(), s.status) << s.what;
        // The empty text expected after a search that did not go round shows that an earlier
        // message is cleared, not left standing.
        EXPECT_EQ(statusMessage(), s.message) << s.what;
    }
    // What cannot be found, or not looked for, leaves the selection and says why.
    struct Bad { const char16_t* pattern; bool regex; std::u16string message; } bad[] = {
        {u"zz", false, u"見つかりませんでした"},
        {u"a(b", true, u"正規表現が正しくありません（4 文字目）"},
        {u"(x+x+)+y", true, u"正規表現の照合に時間がかかりすぎるため、検索を中止しました"},
        {u"", false, u"検索する文字列を入力してください"},
    };
    // The chain above ended on the first match, and that selection has to survive all four rows.
    // "a(b" has three characters, so the error at character 4 lies just past its end, where the
    // closing bracket is missed. "(x+x+)+y" can split the 40 x's in a huge number of ways before
    // it could report no match, so the search is given up instead.
    for (const auto& b : bad) {
        SetDlgItemTextW(app->hwndFind, IDC_FIND_WHAT, b.pattern);
        // Set in both directions, because the box keeps the state of the row before.
        CheckDlgButton(app->hwndFind, IDC_REGEX, b.regex ? BST_CHECKED : BST_UNCHECKED);
        click(IDC_FIND_NEXT);
        EXPECT_EQ(statusMessage(), b.message);
        EXPECT_EQ(messageLine(), b.message);
        EXPECT_EQ(anchor(), (TextPos{3, 0}));
        EXPECT_EQ(caret(), (TextPos{5, 0}));
    }
    click(IDCANCEL);
    EXPECT_EQ(app->hwndFind, nullptr);
    // F3 with the dialog closed goes on with the last pattern; none to go on with opens the dialog.
    app->find.setPattern(u"yy");
    // With no dialog to type into, the pattern and the flag are set straight in app->find, which
    // outlives the dialog.
    app->find.regex = 0;
    key(VK_F3);
    // The search went on from the caret at {5, 0} and found "yy" at column 3 of the next line,
    // without opening the dialog.
    EXPECT_EQ(anchor(), (TextPos{3, 1}));
    EXPECT_EQ(app->hwndFind, nullptr);
    app->find.setPattern(nullptr);
    key(VK_F3);
    EXPECT_NE(app->hwndFind, nullptr);
}

TEST_F(FindDialogTest, SeededWithTheSelection) {
    app->view.moveCaret(1, 1, false, false);
    // The last argument extends the selection: columns 1 to 4 of "ab yy" are "b y", the text the
    // field must hold.
    app->view.moveCaret(3, 0, false, true);
    key('F', true, false, "\x06");
    WCHAR text[32];
    GetDlgItemTextW(app->hwndFind, IDC_FIND_WHAT, text, 32);
    EXPECT_EQ(std::u16string(text), u"b y");
}

TEST_F(FindDialogTest, ReplaceAndReplaceAllAsOneStep) {
    key('H', true, false, "\x08");
    ASSERT_NE(app->hwndFind, nullptr);
    EXPECT_TRUE(IsWindowVisible(GetDlgItem(app->hwndFind, IDC_REPLACE_WITH)));
    SetDlgItemTextW(app->hwndFind, IDC_FIND_WHAT, u"(a)b");
    SetDlgItemTextW(app->hwndFind, IDC_REPLACE_WITH, u"[$1]");
    CheckDlgButton(app->hwndFind, IDC_REGEX, BST_CHECKED);
    click(IDC_REPLACE_ONE);  // finds the first
    click(IDC_REPLACE_ONE);  // replaces it and finds the next
    // The file has CRLF line ends, but documentText() gives a plain \n between lines. Group 1
    // matched "a", so "[$1]" turned "ab" into "[a]".
    EXPECT_EQ(documentText(), u"xx [a]\nab yy\n" + std::u16string(40, u'x'));
    EXPECT_EQ(anchor(), (TextPos{0, 1}));
    command(IDM_UNDO);
    // A single undo takes the document back to the text that was loaded, so the modified mark is
    // gone as well.
    EXPECT_EQ(title(), u"[memo.txt] - Pennaro");
    SetDlgItemTextW(app->hwndFind, IDC_REPLACE_WITH, u"$1$1");
    click(IDC_REPLACE_ALL);
    EXPECT_EQ(documentText(), u"xx aa\naa yy\n" + std::u16string(40, u'x'));
    EXPECT_EQ(statusMessage(), u"2 個を置換しました");
    EXPECT_EQ(title(), u"[memo.txt *] - Pennaro");
    // Both replacements came from one command and go back with one undo, which also returns the
    // document to its unmodified state.
    command(IDM_UNDO);
    EXPECT_EQ(documentText(), u"xx ab\nab yy\n" + std::u16string(40, u'x'));
    EXPECT_EQ(title(), u"[memo.txt] - Pennaro");
    // The pattern has one group, so $7 refers to nothing. The whole replacement is refused before
    // the text is touched.
    SetDlgItemTextW(app->hwndFind, IDC_REPLACE_WITH, u"$7");
    click(IDC_REPLACE_ALL);
    EXPECT_EQ(statusMessage(), u"置換後の文字列が正しくありません（$ の後の番号のグループがありません）");
    EXPECT_EQ(documentText(), u"xx ab\nab yy\n" + std::u16string(40, u'x'));
}

// The controls shown in the dialog, in its client coordinates.
std::vector<std::pair<int, RECT>> shownControls(HWND dialog) {
    std::vector<std::pair<int, RECT>> shown;
    for (HWND c = GetWindow(dialog, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
        RECT r;
        // Hidden controls, such as the replace field in the find form, still exist as children and
        // would spoil the layout checks.
        if (!IsWindowVisible(c) || !GetWindowRect(c, &r)) continue;
        POINT a = {r.left, r.top}, b = {r.right, r.bottom};
        // GetWindowRect answers in screen coordinates, so both corners are converted.
        ScreenToClient(dialog, &a);
        ScreenToClient(dialog, &b);
        shown.push_back({GetDlgCtrlID(c), RECT{a.x, a.y, b.x, b.y}});
    }
    return shown;
}

TEST_F(FindDialogTest, BothFormsCloseUpAroundTheControlsShown) {
    // Nothing closes the dialog between the rows. The third one checks that going back from the
    // taller replace form closes the gap up again.
    const struct { int key; const char16_t* ctrlText; const char* form; } forms[] = {
        {'F', u"\x06", "find"}, {'H', u"\x08", "replace"}, {'F', u"\x06", "find again"}};
    for (const auto& f : forms) {
        key(f.key, true, false, QString::fromUtf16(f.ctrlText));
        ASSERT_NE(app->hwndFind, nullptr);
        RECT client, field;
        GetClientRect(app->hwndFind, &client);
        GetWindowRect(GetDlgItem(app->hwndFind, IDC_FIND_WHAT), &field);
        // The height of a field is the measure for a gap: a hidden row left empty would open one
        // at least this tall.
        const int row = field.bottom - field.top;  // no empty band as tall as a field
        RECT buttons;
        GetWindowRect(GetDlgItem(app->hwndFind, IDC_FIND_NEXT), &buttons);
        // The left edge of the find-next button, in client coordinates, divides the two columns: a
        // control starting at or right of it counts as a button.
        POINT at = {buttons.left, buttons.top};
        ScreenToClient(app->hwndFind, &at);
        const auto shown = shownControls(app->hwndFind);
        int lowest = 0;
        for (bool right : {false, true}) {
            // Each column, top to bottom: the left one of labels, fields and boxes, the right one of buttons.
            std::vector<RECT> column;
            for (const auto& [id, r] : shown) {
                // The message line belongs to neither column; its place below both is checked
                // further down.
                if (id == IDC_FIND_MESSAGE) continue;
                if ((r.left >= at.x) == right) column.push_back(r);
                if (r.bottom > lowest) lowest = r.bottom;
            }
            // The controls come in window order, which need not be their order from top to bottom.
            std::sort(column.begin(), column.end(), [](const RECT& a, const RECT& b) { return a.top < b.top; });
            int bottom = column.empty() ? 0 : column[0].bottom;
            for (const RECT& r : column) {
                EXPECT_LT(r.top - bottom, row) << f.form << (right ? ": buttons" : ": left column");
                // Keeps the lowest edge so far, as a label and its field share a row. With a field
                // from 8 to 24 and a label from 10 to 20, the next gap is measured from 24, not
                // from 20.
                bottom = std::max(bottom, static_cast<int>(r.bottom));
            }
        }
        for (const auto& [id, r] : shown) {
            EXPECT_LE(r.bottom, client.bottom) << f.form << " " << id;
            if (id == IDC_FIND_MESSAGE) {
                EXPECT_GE(r.top, lowest) << f.form;
                EXPECT_LT(client.bottom - r.bottom, row) << f.form;
            }
        }
    }
}

TEST_F(FindDialogTest, AltAndTheMnemonicReachEachControl) {
    key('F', true, false, "\x06");
    ASSERT_NE(app->hwndFind, nullptr);
    SetDlgItemTextW(app->hwndFind, IDC_FIND_WHAT, u"ab");
    // The rows build on each other: the first W checks the box, the second unchecks it. F searches
    // without taking the focus from the box, and only then does the caret move, to the end of the
    // first match.
    struct Case {
        WPARAM letter;
        int focus;        // the control with the focus afterwards
        UINT wholeWord;   // the box's state afterwards
        TextPos caret;
    } cases[] = {
        {'W', IDC_WHOLE_WORD, BST_CHECKED, {0, 0}},
        {'N', IDC_FIND_WHAT, BST_CHECKED, {0, 0}},
        {'P', IDC_FIND_WHAT, BST_CHECKED, {0, 0}},  // the replace field is not shown
        {'W', IDC_WHOLE_WORD, BST_UNCHECKED, {0, 0}},
        {'F', IDC_WHOLE_WORD, BST_UNCHECKED, {5, 0}},
    };
    for (const auto& c : cases) {
        // In the last but one argument, the low bits are a repeat count of 1 and bit 29 says that
        // Alt is held, as in a real WM_SYSKEYDOWN.
        uilayer::postInputMessage(GetFocus(), WM_SYSKEYDOWN, c.letter, 1 | (1 << 29), uilayer::InputAlt);
        drive();
        EXPECT_EQ(GetFocus(), GetDlgItem(app->hwndFind, c.focus)) << char(c.letter);
        EXPECT_EQ(IsDlgButtonChecked(app->hwndFind, IDC_WHOLE_WORD), c.wholeWord) << char(c.letter);
        EXPECT_EQ(caret(), c.caret) << char(c.letter);
    }
    WCHAR text[16];
    // Still the two characters of "ab": none of the mnemonic letters was typed into the field.
    EXPECT_EQ(GetDlgItemTextW(app->hwndFind, IDC_FIND_WHAT, text, 16), 2u);
}

// Carries data both ways between a test and the dialog hook: the test fills entries, the hook
// appends to messages. It must live until the dialog has ended.
struct GoToScript {
    std::vector<std::u16string> entries;  // typed in turn, each followed by the OK button
    std::vector<std::u16string> messages; // the message line after each
};

// Runs as the dialog hook while the go-to-line dialog is up. It does not cancel the dialog itself
// after a refused last entry.
void typeLineNumbers(HWND dialog, void* context) {
    auto* script = static_cast<GoToScript*>(context);
    for (const auto& entry : script->entries) {
        SetDlgItemTextW(dialog, IDC_GOTO_NUMBER, entry.c_str());
        clickDialogButton(dialog, IDOK);
        WCHAR text[128];
        // Read after the click, since pressing OK is what puts a refusal there.
        const UINT n = GetDlgItemTextW(dialog, IDC_GOTO_MESSAGE, text, 128);
        script->messages.emplace_back(text, n);
    }
}

TEST_F(FindDialogTest, GoToLine) {
    // Line numbers are one-based and the caret goes to column 0, so "2" gives {0, 1}. In the third
    // row " 1 " is accepted despite its spaces and moves the caret to {0, 0}; the message read
    // after it is the one still standing from "-1".
    struct Case { std::vector<std::u16string> entries; TextPos caret; std::vector<std::u16string> messages; } cases[] = {
        {{u"2"}, {0, 1}, {u""}},
        {{u"９９"}, {0, 2}, {u""}},  // full-width digits, clamped to the last line
        {{u"abc", u"-1", u" 1 "}, {0, 0}, {u"行番号を数字で入力してください", u"行番号を数字で入力してください",
                                           u"行番号を数字で入力してください"}},
        {{u""}, {3, 1}, {u"行番号を数字で入力してください"}},  // refused, then cancelled: the caret stays
    };
    for (const auto& c : cases) {
        // The movement is the difference to {3, 1}, so all rows start there wherever the last one
        // ended, and a caret that should stay can be told from one that moved.
        app->view.moveCaret(3 - app->view.caretPos.column, 1 - app->view.caretPos.line, false, false);
        GoToScript script{c.entries, {}};
        // Has to be set before the key, which returns only when the dialog is over.
        setDialogHook(typeLineNumbers, &script);
        key('G', true, false, "\x07");
        // The script is local to this round, so the hook must not keep its address.
        setDialogHook(nullptr, nullptr);
        EXPECT_EQ(caret(), c.caret) << c.entries.size();
        EXPECT_EQ(script.messages, c.messages);
    }
}

TEST_F(FindDialogTest, RedoAndExitKeys) {
    type(u"q");
    key('Z', true, false, "\x1a");
    EXPECT_EQ(documentText().substr(0, 5), u"xx ab");
    // The same key and control character as undo; only Shift makes it a redo.
    key('Z', true, true, "\x1a");
    EXPECT_EQ(documentText().substr(0, 6), u"qxx ab");
    // Queued beforehand, because the save prompt comes up while Ctrl+Q is being handled. The
    // redone "q" has left the document modified.
    boxAnswers.push_back(IDNO);
    key('Q', true, false, "\x11");
    EXPECT_TRUE(windowGone);
}

}  // namespace
