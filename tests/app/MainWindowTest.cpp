// The main window: its start-up state, the status bar, the menus, the shortcut keys, the soft input panel,
// the popup menu and the About box.
#include "tests/app/AppFixture.h"

#include <algorithm>
#include <vector>

#include "app/AboutBox.h"
#include "app/MainWindow.h"
#include "res/resource.h"
#include "view/ViewMessages.h"

namespace {

// Drives the main window with keys, commands and window messages, and checks what shows in its
// title, status bar, menus and rectangles. A test calls start() before it touches app, and the
// popup test starts and finishes the program once per row; elsewhere rows can build on the state
// left by earlier ones. Popup menus and dialogs run inside the action that opens them, so their
// hooks are set first and cleared afterwards. PopupChoice and AboutCheck tell those hooks what to
// do and bring back what they saw.
class MainWindowTest : public AppFixture {};

TEST_F(MainWindowTest, StartsUntitledWithNothingSelected) {
    start();
    EXPECT_EQ(title(), u"[無題] - Pennaro");
    EXPECT_EQ(statusText(), u"1,1");
    ASSERT_NE(app->hwndMenuBar, nullptr);
    EXPECT_EQ(SendMessageW(app->hwndMenuBar, TB_BUTTONCOUNT, 0, 0), 6);
    const std::u16string labels[] = {u"ファイル(&F)", u"編集(&E)", u"検索(&S)", u"表示(&V)", u"文字コード(&C)", u"ヘルプ(&H)"};
    for (int i = 0; i < 6; ++i) {
        TBBUTTON button{};
        SendMessageW(app->hwndMenuBar, TB_GETBUTTON, i, reinterpret_cast<LPARAM>(&button));
        // The text is read through iString as a pointer below, so a zero must stop the test here.
        ASSERT_NE(button.iString, 0);
        EXPECT_EQ(std::u16string(reinterpret_cast<LPCWSTR>(button.iString)), labels[i]);
    }
    HMENU edit = editMenu();
    ASSERT_NE(edit, nullptr);
    // The edit menu and the popup menu must agree. Cut, copy and delete need a selection, while
    // undo, redo and paste stay enabled even in a fresh, empty document.
    for (HMENU menu : {edit, app->hPopupMenu}) {
        for (UINT id : {IDM_CUT, IDM_COPY, IDM_DELETE}) EXPECT_TRUE(grayed(menu, id)) << id;
        for (UINT id : {IDM_UNDO, IDM_REDO, IDM_PASTE, IDM_SELECTALL}) EXPECT_FALSE(grayed(menu, id)) << id;
    }
    // The popup menu, item by item.
    const struct {
        UINT id;
        std::u16string text;
    } popup[] = {{IDM_UNDO, u"元に戻す(&U)"}, {IDM_REDO, u"やり直す(&R)"}, {0, u""},
                 {IDM_CUT, u"切り取り(&T)"}, {IDM_COPY, u"コピー(&C)"},     {IDM_PASTE, u"貼り付け(&P)"},
                 {0, u""},                   {IDM_DELETE, u"削除(&D)"},     {IDM_SELECTALL, u"全て選択(&A)"}};
    // Fatal on a mismatch, because the loop indexes the table by menu position.
    ASSERT_EQ(GetMenuItemCount(app->hPopupMenu), 9);
    for (int i = 0; i < 9; ++i) {
        // A separator has the identifier 0 and no text, which is how the table lists it.
        EXPECT_EQ(GetMenuItemID(app->hPopupMenu, i), popup[i].id) << i;
        WCHAR text[64];
        int n = GetMenuStringW(app->hPopupMenu, i, text, 64, MF_BYPOSITION);
        EXPECT_EQ(std::u16string(text, n > 0 ? n : 0), popup[i].text) << i;
    }
    // The status bar is the bottom strip of the client area and the view fills the rest.
    RECT client, status, view;
    GetClientRect(app->hwndMain, &client);
    GetWindowRect(app->hwndStatus, &status);
    GetWindowRect(app->view.hwnd, &view);
    // The client rectangle starts at 0,0, so its right and bottom are also its size. The corner is
    // converted because the other two rectangles are in screen coordinates.
    POINT bottomRight{client.right, client.bottom};
    ClientToScreen(app->hwndMain, &bottomRight);
    EXPECT_EQ(status.bottom, bottomRight.y);
    EXPECT_EQ(view.bottom, status.top);
    EXPECT_EQ(status.right - status.left, client.right);
}

TEST_F(MainWindowTest, TheWindowClass) {
    start();
    WNDCLASSW wc{};
    ASSERT_TRUE(GetClassInfoW(app->hInstance, u"Pennaro Text Editor", &wc));
    EXPECT_EQ(wc.style, static_cast<UINT>(CS_HREDRAW | CS_VREDRAW));
    EXPECT_EQ(wc.lpfnWndProc, mainWndProc);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(wc.hbrBackground), 0x40000006u);
    EXPECT_NE(wc.hIcon, nullptr);
    EXPECT_EQ(wc.hCursor, nullptr);
    EXPECT_EQ(wc.cbClsExtra, 0);
    EXPECT_EQ(wc.cbWndExtra, 0);
    // The null title matches any title, so the class name alone must lead to the main window.
    EXPECT_EQ(FindWindowW(u"Pennaro Text Editor", nullptr), app->hwndMain);
}

TEST_F(MainWindowTest, ActivationGivesTheViewTheFocus) {
    start();
    const struct {
        WPARAM state;
        bool viewFocused;
    } cases[] = {{WA_ACTIVE, true}, {WA_CLICKACTIVE, true}, {WA_INACTIVE, false}};
    for (const auto& c : cases) {
        // Puts the focus back on the frame before each message. Otherwise the view would still
        // have it from the row before, and WA_INACTIVE could not be seen to leave it alone.
        SetFocus(app->hwndMain);
        ASSERT_EQ(GetFocus(), app->hwndMain);
        SendMessageW(app->hwndMain, WM_ACTIVATE, c.state, 0);
        EXPECT_EQ(GetFocus() == app->view.hwnd, c.viewFocused) << c.state;
    }
}

TEST_F(MainWindowTest, MenuBarMenusHoldTheCommands) {
    start();
    // The real menu behind the bar, whose submenus are reached by position.
    HMENU bar = menuBarMenu(app->hwndMenuBar);
    ASSERT_NE(bar, nullptr);
    // In these tables 0 stands for a separator and -1 for an item that opens a submenu, the values
    // GetMenuItemID returns for them. The text after the tab is the shortcut shown at the right.
    const std::vector<std::pair<UINT, std::u16string>> popups[] = {
        {{IDM_NEW, u"新規作成(&N)\tCtrl+N"}, {IDM_OPEN, u"開く(&O)...\tCtrl+O"}, {IDM_SAVE, u"上書保存(&S)\tCtrl+S"},
         {IDM_SAVEAS, u"名前を付けて保存(&A)..."}, {0, u""}, {static_cast<UINT>(-1), u"最近使ったファイル(&F)"},
         {0, u""}, {IDM_EXIT, u"終了(&X)\tCtrl+Q"}},
        {{IDM_UNDO, u"元に戻す(&U)\tCtrl+Z"}, {IDM_REDO, u"やり直す(&R)\tCtrl+Y"}, {0, u""},
         {IDM_CUT, u"切り取り(&T)\tCtrl+X"}, {IDM_COPY, u"コピー(&C)\tCtrl+C"}, {IDM_PASTE, u"貼り付け(&P)\tCtrl+V"},
         {IDM_DELETE, u"削除(&D)"}, {IDM_SELECTALL, u"すべて選択(&A)\tCtrl+A"}},
        {{IDM_FIND, u"検索(&F)...\tCtrl+F"}, {IDM_FIND_NEXT, u"次を検索(&N)\tF3"}, {IDM_FIND_PREV, u"前を検索(&P)\tShift+F3"},
         {IDM_REPLACE, u"置換(&R)...\tCtrl+H"}, {0, u""}, {IDM_GOTO_LINE, u"指定行へ移動(&G)...\tCtrl+G"}},
        {{static_cast<UINT>(-1), u"開き直す(&R)"}, {0, u""}, {static_cast<UINT>(-1), u"保存時の文字コード(&S)"},
         {static_cast<UINT>(-1), u"改行コード(&L)"}},
        {{IDM_ABOUT, u"バージョン情報(&A) ..."}},
    };
    // The view menu (position 3) has tests of its own.
    const int positions[] = {0, 1, 2, 4, 5};
    // p counts the rows of the table, not the menus: row 3 is the menu at position 4, since the
    // view menu is left out.
    for (int p = 0; p < 5; ++p) {
        HMENU popup = GetSubMenu(bar, positions[p]);
        ASSERT_NE(popup, nullptr) << p;
        // Fatal, because the inner loop reads popups[p][i] for as many items as the menu has.
        ASSERT_EQ(GetMenuItemCount(popup), static_cast<int>(popups[p].size())) << p;
        for (int i = 0; i < GetMenuItemCount(popup); ++i) {
            EXPECT_EQ(GetMenuItemID(popup, i), popups[p][i].first) << p << "," << i;
            WCHAR text[64];
            int n = GetMenuStringW(popup, i, text, 64, MF_BYPOSITION);
            EXPECT_EQ(std::u16string(text, n > 0 ? n : 0), popups[p][i].second) << p << "," << i;
        }
    }
    // Choosing an item of the menu bar runs its command.
    type(u"abc");
    ASSERT_TRUE(chooseMenuItem(bar, IDM_SELECTALL));
    drive();
    // The anchor comes first and the caret second: selecting all of "abc" leaves the caret at the
    // start of the text.
    EXPECT_EQ(statusText(), u"1,4 - 1,1");
    // This command has an identifier but no item in the menu bar, so there is nothing to choose.
    EXPECT_FALSE(chooseMenuItem(bar, IDM_CTRL_J));
}

TEST_F(MainWindowTest, TitleShowsTheNameAfterTheLastSeparator) {
    // Slash and backslash both separate, and the last of either kind counts: "\a/b.txt" gives
    // "b.txt", and "/dir/" gives an empty name. The last path is 259 characters long, 260 with its
    // terminating null, and its name must come through uncut.
    const struct {
        std::u16string path;
        bool modified;
        std::u16string title;
    } cases[] = {
        {u"", false, u"[無題] - Pennaro"},
        {u"", true, u"[無題 *] - Pennaro"},
        {u"/home/user/memo.txt", false, u"[memo.txt] - Pennaro"},
        {u"/home/user/memo.txt", true, u"[memo.txt *] - Pennaro"},
        {u"\\a/b.txt", false, u"[b.txt] - Pennaro"},
        {u"a\\b", false, u"[b] - Pennaro"},
        {u"memo", false, u"[memo] - Pennaro"},
        {u"/dir/", false, u"[] - Pennaro"},
        {u"/" + std::u16string(258, u'あ'), true, u"[" + std::u16string(258, u'あ') + u" *] - Pennaro"},
    };
    start();
    for (const auto& c : cases) {
        // Writes the path and the flag straight into app, without opening a file, so updateTitle()
        // has to be called by hand.
        std::copy(c.path.begin(), c.path.end(), app->path);
        // The copy brings no terminator, and a short path may follow a longer one whose tail is
        // still in the buffer.
        app->path[c.path.size()] = 0;
        app->modified = c.modified;
        app->updateTitle();
        EXPECT_EQ(title(), c.title);
    }
}

TEST_F(MainWindowTest, StatusShowsTheCaretAndTheSelection) {
    start();
    // \r starts a new line, giving three lines of seven characters with the caret after the last,
    // at 3,8.
    type(u"abcdefg\rabcdefg\rabcdefg");
    const struct {
        const char* what;
        // Pressed from wherever the row before left the caret. A plain arrow key drops the
        // selection and moves one cell from the caret, not to an edge of the selection: from 2,4
        // Left and Right come back to 2,4, where the backward selection then starts.
        std::vector<std::pair<int, bool>> keys;  // virtual key, with Shift
        std::u16string status;
        bool selection;
    } cases[] = {
        {"end of the text", {}, u"3,8", false},
        {"fifth cell of the third line", {{VK_HOME, false}, {VK_RIGHT, false}, {VK_RIGHT, false}, {VK_RIGHT, false}, {VK_RIGHT, false}}, u"3,5", false},
        {"from the start to the fourth cell of the second line",
         {{VK_UP, false}, {VK_UP, false}, {VK_HOME, false}, {VK_DOWN, true}, {VK_RIGHT, true}, {VK_RIGHT, true}, {VK_RIGHT, true}},
         u"1,1 - 2,4", true},
        {"the same span backwards", {{VK_LEFT, false}, {VK_RIGHT, false}, {VK_UP, true}, {VK_HOME, true}},
         u"2,4 - 1,1", true},
        {"collapsed again", {{VK_RIGHT, false}}, u"1,2", false},
    };
    for (const auto& c : cases) {
        for (auto [vk, shift] : c.keys) key(vk, false, shift);
        EXPECT_EQ(statusText(), c.status) << c.what;
        // Both menus have to follow the selection at every step, so their state is read again
        // after each row.
        for (HMENU menu : {editMenu(), app->hPopupMenu})
            for (UINT id : {IDM_CUT, IDM_COPY, IDM_DELETE}) EXPECT_EQ(grayed(menu, id), !c.selection) << c.what;
    }
}

TEST_F(MainWindowTest, StatusColumnsCountCells) {
    // The column counts screen cells, not characters: the full-width character takes two, so the
    // caret is at 3, and the half-width one takes one. Tab stops are four cells apart, so a tab
    // leads to column 5 both from column 1 and after an "a".
    const struct {
        std::u16string typed;
        std::u16string status;
    } cases[] = {{u"日", u"1,3"}, {u"\t", u"1,5"}, {u"a\t", u"1,5"}, {u"ｱ", u"1,2"}};
    start();
    for (const auto& c : cases) {
        command(IDM_NEW);
        // Meant for the second IDM_NEW, which asks about the text typed in between. The first one
        // finds an unmodified document.
        boxAnswers.push_back(IDNO);
        type(c.typed);
        EXPECT_EQ(statusText(), c.status);
        command(IDM_NEW);
        // Leaves no answer queued that a later prompt could take by mistake.
        boxAnswers.clear();
    }
}

TEST_F(MainWindowTest, ShortcutKeys) {
    writeFile(file("memo.txt"), "abc");
    const struct {
        const char* what;
        int vk;
        bool ctrl, shift;
        // A shortcut must swallow this character: if Ctrl+J let its "\n" through, the document
        // would gain a line.
        QString text;  // what the key would type if it reached the view
        std::u16string document;
        std::u16string title;
    } cases[] = {
        {"Ctrl+J does nothing", 'J', true, false, "\n", u"abc", u"[memo.txt] - Pennaro"},
        {"Ctrl+Tab does nothing", VK_TAB, true, false, "\t", u"abc", u"[memo.txt] - Pennaro"},
        {"Ctrl+Shift+Tab does nothing", VK_TAB, true, true, "\t", u"abc", u"[memo.txt] - Pennaro"},
        {"Ctrl+A selects all", 'A', true, false, "\x01", u"abc", u"[memo.txt] - Pennaro"},
        {"Ctrl+X cuts", 'X', true, false, "\x18", u"", u"[memo.txt *] - Pennaro"},
        {"Ctrl+Z undoes, back to the text loaded", 'Z', true, false, "\x1a", u"abc", u"[memo.txt] - Pennaro"},
        {"Ctrl+Y redoes", 'Y', true, false, "\x19", u"", u"[memo.txt *] - Pennaro"},
        {"Ctrl+V pastes", 'V', true, false, "\x16", u"abc", u"[memo.txt *] - Pennaro"},
        {"F7 saves", VK_F7, false, false, "", u"abc", u"[memo.txt] - Pennaro"},
    };
    // The rows run as one session: the cut empties the document, undo returns it to the loaded
    // text and clears the mark, redo empties it again, and the paste brings back "abc". The
    // document then counts as modified, although its text equals the file, until F7 saves it.
    start(wide(file("memo.txt")));
    for (const auto& c : cases) {
        key(c.vk, c.ctrl, c.shift, c.text);
        EXPECT_EQ(documentText(), c.document) << c.what;
        EXPECT_EQ(title(), c.title) << c.what;
    }
    EXPECT_EQ(readFile(file("memo.txt")), "abc");
    // Saving a document that already has a name asks nothing, so the whole table runs without a
    // message box or a file dialog.
    EXPECT_TRUE(boxes.empty());
    EXPECT_TRUE(dialogs.empty());
    // Ctrl+S saves too; the caret stands after the pasted text.
    type(u"!");
    key('S', true, false, "\x13");
    EXPECT_EQ(readFile(file("memo.txt")), "abc!");
    EXPECT_EQ(title(), u"[memo.txt] - Pennaro");
    // Ctrl+O opens the dialog; Ctrl+N starts a new document.
    key('O', true, false, "\x0f");
    EXPECT_EQ(dialogs.size(), 1u);
    // The document was saved just before, so no prompt stands between Ctrl+N and the new document.
    key('N', true, false, "\x0e");
    EXPECT_EQ(title(), u"[無題] - Pennaro");
    // Ctrl+M minimises; Ctrl+F4 is Exit.
    key('M', true, false, "\r");
    // The "\r" that came with Ctrl+M must not have started a new line.
    EXPECT_EQ(documentText(), u"");
    key(VK_F4, true, false);
    EXPECT_TRUE(windowGone);
}

TEST_F(MainWindowTest, FitsTheWindowToTheInputPanel) {
    start();
    SIPINFO sip{};
    sip.cbSize = sizeof sip;
    // The visible desktop stays the same in both cases and only the flag changes. With the panel
    // on, the window must end at the panel's top edge, 214; with it off, at the bottom of the
    // desktop, 294.
    sip.rcVisibleDesktop = {0, 26, 240, 294};
    sip.rcSipRect = {0, 214, 240, 294};
    const struct {
        DWORD flags;
        LONG bottom;
    } cases[] = {{SIPF_ON, 214}, {SIPF_OFF, 294}};
    for (const auto& c : cases) {
        sip.fdwFlags = c.flags;
        setSipInfoForTesting(&sip);
        SendMessageW(app->hwndMain, WM_WININICHANGE, SPI_SETSIPINFO, 0);
        drive();
        RECT r, status, client;
        GetWindowRect(app->hwndMain, &r);
        EXPECT_EQ(r.left, 0);
        EXPECT_EQ(r.top, 26);
        EXPECT_EQ(r.right, 240);
        EXPECT_EQ(r.bottom, c.bottom);
        GetWindowRect(app->hwndStatus, &status);
        GetClientRect(app->hwndMain, &client);
        POINT corner{0, client.bottom};
        ClientToScreen(app->hwndMain, &corner);
        // The status bar has to move along with the bottom edge when the window changes its
        // height.
        EXPECT_EQ(status.bottom, corner.y);
    }
    // Any other setting changes nothing.
    RECT before, after;
    GetWindowRect(app->hwndMain, &before);
    // The window now ends at 294. With the panel reported as on, a reaction to the wrong setting
    // would shrink it to 214 and be noticed.
    sip.fdwFlags = SIPF_ON;
    setSipInfoForTesting(&sip);
    SendMessageW(app->hwndMain, WM_WININICHANGE, 0, 0);
    GetWindowRect(app->hwndMain, &after);
    EXPECT_EQ(before.bottom, after.bottom);
}

// Tells the menu hook which command to return, and takes back where the menu was asked for and how
// often. The starting point -1,-1 is in no row of the table.
struct PopupChoice {
    UINT command;
    POINT seen{-1, -1};
    int shown = 0;
};

// Stands in for the user: it is called instead of showing the menu, notes the position and returns
// the wanted command as the item picked.
UINT choose(HMENU, HWND, int x, int y, void* context) {
    auto* choice = static_cast<PopupChoice*>(context);
    choice->seen = {x, y};
    ++choice->shown;
    return choice->command;
}

TEST_F(MainWindowTest, PopupMenuAtTheScreenPoint) {
    // The point travels as two 16-bit halves, so the row left of and above the screen needs them
    // read as signed: -20 is packed as 0xFFEC and would come out as 65516 if read unsigned.
    const struct {
        const char* what;
        bool fromView;  // a context-menu request in the view, else the message itself
        UINT command;
        int x, y;
        std::u16string status;
        std::u16string text;
    } cases[] = {
        {"the message itself", false, IDM_SELECTALL, 120, 200, u"1,6 - 1,1", u"hello"},
        {"a context-menu request in the view", true, IDM_SELECTALL, 120, 200, u"1,6 - 1,1", u"hello"},
        {"a grayed item cannot be chosen", true, IDM_CUT, 120, 200, u"1,6", u"hello"},
        {"undo from the popup takes back the typed word", false, IDM_UNDO, 120, 200, u"1,1", u""},
        {"a point left of and above the primary screen", false, IDM_SELECTALL, -20, -5, u"1,6 - 1,1", u"hello"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        start();
        type(u"hello");
        PopupChoice choice{c.command};
        setPopupMenuHook(choose, &choice);
        // The request in the view is sent and the window's own message is posted, so the second
        // does its work only when drive() runs the message loop.
        if (c.fromView)
            SendMessageW(app->view.hwnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(app->view.hwnd), MAKELPARAM(c.x, c.y));
        else
            PostMessageW(app->hwndMain, UM_POPUPMENU, 0, MAKELPARAM(c.x, c.y));
        drive();
        // The choice is local to this row, so the hook must not keep its address.
        setPopupMenuHook(nullptr, nullptr);
        // The menu comes up exactly once on either path, even when the item wanted is grayed.
        EXPECT_EQ(choice.shown, 1);
        EXPECT_EQ(choice.seen.x, c.x);
        EXPECT_EQ(choice.seen.y, c.y);
        EXPECT_EQ(statusText(), c.status);
        EXPECT_EQ(documentText(), c.text);
        // Ends the program, so that the next row starts with an empty document, no selection and
        // nothing to undo.
        finish();
    }
}

// The test sets action; the hook fills in the rest, and seen tells a box that never opened from
// one that measured as empty.
struct AboutCheck {
    RECT dialog{};
    RECT owner{};
    bool seen = false;
    int action = 0;  // 0: press OK, 1: the close command, 2: nothing
    std::vector<std::u16string> texts;  // of the controls
};

// Runs as the dialog hook while the box is up, and measures before closing because the window is
// gone afterwards.
void measureAndClose(HWND dialog, void* context) {
    auto* check = static_cast<AboutCheck*>(context);
    check->seen = true;
    GetWindowRect(dialog, &check->dialog);
    // Measures the dialog's actual owner and not app->hwndMain, so that the test can tell from the
    // position whether the box belongs to the main window.
    GetWindowRect(GetWindow(dialog, GW_OWNER), &check->owner);
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        WCHAR text[128];
        int n = GetWindowTextW(child, text, 128);
        check->texts.emplace_back(text, static_cast<size_t>(n > 0 ? n : 0));
    }
    if (check->action == 0) {
        EXPECT_TRUE(clickDialogButton(dialog, IDOK));
    }
    // Action 2 matches neither test and leaves the box open when the hook returns.
    if (check->action == 1) SendMessageW(dialog, WM_SYSCOMMAND, SC_CLOSE, 0);
}

TEST_F(MainWindowTest, AboutBoxIsCentredOverTheMainWindow) {
    start();
    // An unusual place and size, so that a box centred on the screen or left at a default position
    // would not pass by chance.
    MoveWindow(app->hwndMain, 40, 30, 300, 260, TRUE);
    drive();
    AboutCheck check;
    setDialogHook(measureAndClose, &check);
    // Returns only after the box has closed, so the measurements are complete on the next lines.
    command(IDM_ABOUT);
    setDialogHook(nullptr, nullptr);
    ASSERT_TRUE(check.seen);
    LONG dw = check.dialog.right - check.dialog.left, dh = check.dialog.bottom - check.dialog.top;
    LONG ow = check.owner.right - check.owner.left, oh = check.owner.bottom - check.owner.top;
    EXPECT_GT(dw, 0);
    EXPECT_EQ(check.owner.left, 40);
    // Half the difference in width is added to the owner's left edge: over an owner at 40 that is
    // 300 wide, a box 200 wide stands at 40 + 50 = 90. An odd difference loses its half pixel in
    // the integer division.
    EXPECT_EQ(check.dialog.left, check.owner.left + (ow - dw) / 2);
    EXPECT_EQ(check.dialog.top, check.owner.top + (oh - dh) / 2);
    // The version is the build's own.
    EXPECT_NE(std::find(check.texts.begin(), check.texts.end(), u"Pennaro Ver. " PENNARO_VERSION), check.texts.end());
}

TEST_F(MainWindowTest, AboutBoxClosesWithOkOrTheCloseCommand) {
    start();
    HRSRC resource = FindResourceW(app->hInstance, MAKEINTRESOURCEW(IDD_ABOUT), RT_DIALOG);
    ASSERT_NE(resource, nullptr);
    // The template is run directly with the same dialog procedure, because the menu command does
    // not hand back the result of the box.
    auto* dialogTemplate = static_cast<LPCDLGTEMPLATEW>(LoadResource(app->hInstance, resource));
    // OK and the close command both end with IDOK. IDCANCEL is what comes back when the hook
    // leaves the box open.
    const struct {
        int action;
        INT_PTR result;
    } cases[] = {{0, IDOK}, {1, IDOK}, {2, IDCANCEL}};
    for (const auto& c : cases) {
        // A new record for each row, so seen proves that the hook ran this time.
        AboutCheck check;
        check.action = c.action;
        setDialogHook(measureAndClose, &check);
        INT_PTR r = DialogBoxIndirectParamW(app->hInstance, dialogTemplate, app->hwndMain, aboutDlgProc, 0);
        setDialogHook(nullptr, nullptr);
        EXPECT_TRUE(check.seen);
        EXPECT_EQ(r, c.result) << c.action;
    }
}

}  // namespace
