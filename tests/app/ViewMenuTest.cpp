// The view menu: its items and check marks, the marker switches and the zoom keys.
#include <QActionGroup>
#include <QApplication>
#include <QImage>
#include <QMenu>

#include "app/StateFile.h"
#include "platform/ui/internal/paint.h"
#include "app/ViewCommands.h"
#include "res/resource.h"
#include "tests/app/AppFixture.h"

namespace {

// Checks the view menu against the TextView it controls: a command must change the view's fields
// and the menu's check marks together. Line numbers also move windows, and the line end marker is
// checked by comparing rendered images. answerColumn() answers the wrap column dialog; it is
// hooked in before the command and unhooked after it, because its context points to a local of the
// test. One test restarts the app to see the options come back from StateFile.
class ViewMenuTest : public AppFixture {
protected:
    bool checked(UINT id) { return (GetMenuState(viewMenu(*app), id, MF_BYCOMMAND) & MF_CHECKED) != 0; }
};

TEST_F(ViewMenuTest, ComesAfterEditWithItsItems) {
    start();
    HMENU bar = menuBarMenu(app->hwndMenuBar);
    // Positions count from zero, so this is the fourth menu on the bar.
    ASSERT_EQ(GetSubMenu(bar, 3), viewMenu(*app));  // after Edit and Search
    // An id of 0 with empty text stands for a separator, which has neither a command nor a string.
    const std::pair<UINT, std::u16string> items[] = {
        {IDM_WRAP_NONE, u"折り返しなし(&N)"}, {IDM_WRAP_WINDOW, u"ウィンドウ幅で折り返す(&W)"},
        {IDM_WRAP_COLUMN, u"指定桁で折り返す(&C)..."}, {0, u""}, {IDM_LINE_NUMBERS, u"行番号(&L)"}, {0, u""},
        {IDM_TAB_MARKS, u"タブ記号(&T)"}, {IDM_LINE_END_MARKS, u"改行記号(&R)"}, {IDM_EOF_MARK, u"EOF記号(&E)"},
        {0, u""}, {IDM_ZOOM_IN, u"拡大(&I)\tCtrl++"}, {IDM_ZOOM_OUT, u"縮小(&O)\tCtrl+-"},
        {IDM_ZOOM_RESET, u"標準の大きさ(&Z)\tCtrl+0"},
    };
    HMENU menu = viewMenu(*app);
    // Has to stop the test on a mismatch, since the loop below uses the menu's count to index
    // items.
    ASSERT_EQ(GetMenuItemCount(menu), static_cast<int>(std::size(items)));
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
        EXPECT_EQ(GetMenuItemID(menu, i), items[i].first) << i;
        WCHAR text[64];
        const int n = GetMenuStringW(menu, i, text, 64, MF_BYPOSITION);
        EXPECT_EQ(std::u16string(text, n > 0 ? n : 0), items[i].second) << i;
    }
}

// Answers the wrap column dialog: what is put into its field, then a button.
struct ColumnAnswer {
    std::u16string typed;
    int button;
    std::u16string shown;  // what the field held when the dialog came up
};

// Runs while the dialog is open, with the test's ColumnAnswer as context. The field is read before
// it is overwritten, so shown holds what the app put there.
void answerColumn(HWND dialog, void* context) {
    auto* a = static_cast<ColumnAnswer*>(context);
    HWND field = GetDlgItem(dialog, IDC_WRAP_COLUMN);
    WCHAR text[16];
    const int n = GetWindowTextW(field, text, 16);
    a->shown.assign(text, n > 0 ? n : 0);
    SetWindowTextW(field, a->typed.c_str());
    // A dialog that the button did not end ends as cancelled.
    clickDialogButton(dialog, a->button);
}

TEST_F(ViewMenuTest, WrapModesAndTheColumnDialog) {
    start();
    // The rows build on each other, so their order matters: each dialog shows the column the row
    // before left. For example, 3 is raised to 8, the next dialog shows 8, and 9999 is then
    // lowered to 1000. Refused or cancelled input leaves 1000 in place, and turning wrapping off
    // keeps it too.
    struct Case {
        UINT command;
        ColumnAnswer answer;
        int32_t mode, column;
        std::u16string shown;
    } cases[] = {
        {IDM_WRAP_WINDOW, {u"", 0, u""}, WRAP_WINDOW, 80, u""},
        {IDM_WRAP_COLUMN, {u"60", IDOK, u""}, WRAP_COLUMN, 60, u"80"},
        {IDM_WRAP_COLUMN, {u" 605 ", IDOK, u""}, WRAP_COLUMN, 605, u"60"},
        {IDM_WRAP_COLUMN, {u"3", IDOK, u""}, WRAP_COLUMN, 8, u"605"},      // kept to 8 and up
        {IDM_WRAP_COLUMN, {u"9999", IDOK, u""}, WRAP_COLUMN, 1000, u"8"},  // and to 1000
        // OK needs a number of one to four digits.
        {IDM_WRAP_COLUMN, {u"", IDOK, u""}, WRAP_COLUMN, 1000, u"1000"},
        {IDM_WRAP_COLUMN, {u"4x", IDOK, u""}, WRAP_COLUMN, 1000, u"1000"},
        {IDM_WRAP_COLUMN, {u"10000", IDOK, u""}, WRAP_COLUMN, 1000, u"1000"},
        {IDM_WRAP_COLUMN, {u"40", IDCANCEL, u""}, WRAP_COLUMN, 1000, u"1000"},
        {IDM_WRAP_NONE, {u"", 0, u""}, WRAP_NONE, 1000, u""},
    };
    // Taken by reference and not const, because the hook writes into answer.shown.
    for (auto& c : cases) {
        setDialogHook(answerColumn, &c.answer);
        // The window and no-wrap rows open no dialog, so their shown stays empty.
        command(c.command);
        setDialogHook(nullptr, nullptr);
        EXPECT_EQ(app->view.wrapMode, c.mode) << c.command;
        EXPECT_EQ(app->view.wrapColumn, c.column) << c.command;
        EXPECT_EQ(c.answer.shown, c.shown) << c.command;
        for (UINT id : {IDM_WRAP_NONE, IDM_WRAP_WINDOW, IDM_WRAP_COLUMN})
            EXPECT_EQ(checked(id), id == c.command) << c.command << " " << id;
    }
}

TEST_F(ViewMenuTest, WrapModesAreOneRadioGroup) {
    start();
    QMenu* shown = nullptr;
    // Finds the Qt menu by the text of its first action, because the action group can be examined
    // only on the Qt side.
    for (QWidget* w : QApplication::allWidgets()) {
        auto* m = qobject_cast<QMenu*>(w);
        if (m && !m->actions().isEmpty() && m->actions()[0]->text() == QString::fromUtf16(u"折り返しなし(&N)")) shown = m;
    }
    ASSERT_NE(shown, nullptr);
    QActionGroup* group = shown->actions()[0]->actionGroup();
    ASSERT_NE(group, nullptr);
    EXPECT_TRUE(group->isExclusive());
    ASSERT_EQ(group->actions().size(), 3);
    for (int i = 0; i < 3; ++i) {
        // The group must hold the menu's first three actions in the same order, with "no wrap"
        // checked at the start.
        EXPECT_EQ(group->actions()[i], shown->actions()[i]) << i;
        EXPECT_EQ(group->actions()[i]->isChecked(), i == 0) << i;
    }
    // A column dialog cancelled after the menu's own click marked its item shows the mode in force.
    shown->actions()[2]->setChecked(true);
    // The group is exclusive, so checking the third action has cleared the first. After the cancel
    // the app has to check the first again, although the wrap mode itself never changed.
    ColumnAnswer cancel = {u"40", IDCANCEL, u""};
    setDialogHook(answerColumn, &cancel);
    command(IDM_WRAP_COLUMN);
    setDialogHook(nullptr, nullptr);
    EXPECT_EQ(app->view.wrapMode, WRAP_NONE);
    EXPECT_TRUE(shown->actions()[0]->isChecked());
    EXPECT_TRUE(checked(IDM_WRAP_NONE));
}

TEST_F(ViewMenuTest, SwitchesAndTheirChecks) {
    start();
    ASSERT_NE(viewMenu(*app), nullptr);
    // The pointer to member lets one loop read four different fields of the view.
    struct Case { UINT command; bool TextView::*flag; bool initially; } cases[] = {
        {IDM_LINE_NUMBERS, &TextView::lineNumbers, false},
        {IDM_TAB_MARKS, &TextView::showTabMarks, true},
        {IDM_LINE_END_MARKS, &TextView::showLineEndMarks, true},
        {IDM_EOF_MARK, &TextView::showEofMark, true},
    };
    // Round 0 sees the starting values and switches each one, round 1 sees the opposite and
    // switches back, and round 2 only checks. In round 1 on is false, so initially == on gives the
    // opposite: line numbers, false at first, must now be true.
    for (int round = 0; round < 3; ++round) {
        const bool on = round % 2 == 0;
        for (const auto& c : cases) {
            EXPECT_EQ(app->view.*c.flag, c.initially == on) << c.command << " round " << round;
            EXPECT_EQ(checked(c.command), c.initially == on) << c.command << " round " << round;
            if (round < 2) command(c.command);
        }
    }
}

TEST_F(ViewMenuTest, TheGutterStandsLeftOfTheView) {
    start();
    RECT before, gutter, after;
    GetWindowRect(app->view.hwnd, &before);
    command(IDM_LINE_NUMBERS);
    ASSERT_NE(app->view.gutter, nullptr);
    GetWindowRect(app->view.gutter, &gutter);
    GetWindowRect(app->view.hwnd, &after);
    // The gutter takes its width from the view: it starts where the view did, the view begins at
    // its right edge, and the view's own right edge stays put. Switching it off gives the space
    // back.
    EXPECT_EQ(gutter.left, before.left);
    EXPECT_EQ(gutter.right, after.left);
    EXPECT_EQ(after.right, before.right);
    EXPECT_EQ(gutter.top, after.top);
    command(IDM_LINE_NUMBERS);
    GetWindowRect(app->view.hwnd, &after);
    EXPECT_EQ(after.left, before.left);
}

TEST_F(ViewMenuTest, OptionsKeptForTheNextStart) {
    start();
    EXPECT_FALSE(StateFile::instance().has("view.wrap"));  // nothing written by the start itself
    ColumnAnswer answer{u"72", IDOK, u""};
    setDialogHook(answerColumn, &answer);
    command(IDM_WRAP_COLUMN);
    setDialogHook(nullptr, nullptr);
    command(IDM_LINE_NUMBERS);
    command(IDM_LINE_END_MARKS);
    command(IDM_EOF_MARK);
    // This takes the font height from 14 to 16 and the wheel step below takes it to 18, the value
    // expected after the restart.
    command(IDM_ZOOM_IN);
    // Ctrl+wheel is kept too.
    SendMessageW(app->view.hwnd, WM_MOUSEWHEEL, MAKEWPARAM(MK_CONTROL, WHEEL_DELTA), 0);
    finish();
    // Without this the new start could take the options from memory and prove nothing about the
    // file.
    StateFile::resetInstanceForTesting("");
    start();
    const TextView& view = app->view;
    EXPECT_EQ(view.wrapMode, WRAP_COLUMN);
    EXPECT_EQ(view.wrapColumn, 72);
    EXPECT_TRUE(view.lineNumbers);
    EXPECT_NE(view.gutter, nullptr);
    EXPECT_TRUE(view.showTabMarks);
    EXPECT_FALSE(view.showLineEndMarks);
    EXPECT_FALSE(view.showEofMark);
    EXPECT_EQ(view.fontHeight(), 18);
    for (UINT id : {IDM_WRAP_COLUMN, IDM_LINE_NUMBERS, IDM_TAB_MARKS}) EXPECT_TRUE(checked(id)) << id;
    for (UINT id : {IDM_WRAP_NONE, IDM_WRAP_WINDOW, IDM_LINE_END_MARKS, IDM_EOF_MARK}) EXPECT_FALSE(checked(id)) << id;
    // Values out of range keep the defaults.
    finish();
    // Set while no app is running, so the next start is the first to meet these values. set()
    // stores the text as given; ranges are applied on reading.
    for (const char* key : {"view.wrap", "view.wrapColumn", "view.fontHeight", "view.lineNumbers"})
        StateFile::instance().set(key, "99999");
    StateFile::resetInstanceForTesting("");
    start();
    EXPECT_EQ(app->view.wrapMode, WRAP_NONE);
    // The stored 99999 gives the default of 80 and not the upper limit of 1000, unlike a number
    // typed into the dialog.
    EXPECT_EQ(app->view.wrapColumn, 80);
    EXPECT_EQ(app->view.fontHeight(), 14);
    EXPECT_FALSE(app->view.lineNumbers);
}

TEST_F(ViewMenuTest, LineEndMarkerFollowsTheChosenLineEnd) {
    start();
    type(u"a\r");
    QImage images[3];
    const UINT kinds[] = {IDM_NEWLINE_CRLF, IDM_NEWLINE_LF, IDM_NEWLINE_CR};
    for (int k = 0; k < 3; ++k) {
        // The text stays the same for all three images, so a difference can come only from the
        // chosen line end, which must show without an edit.
        command(kinds[k]);
        QImage view;
        ASSERT_TRUE(uilayer::renderWindowToImage(app->view.hwnd, view));
        // At the starting font height of 14 a cell is 7 pixels wide, so x = 7 skips the "a" and a
        // width of 14 covers two cells.
        images[k] = view.copy(7, 0, 14, 14);  // the cell after "a" and the one after it
    }
    // All three pairs are compared, since two differences in a row would still let the first and
    // last be equal.
    EXPECT_NE(images[0], images[1]);
    EXPECT_NE(images[1], images[2]);
    EXPECT_NE(images[0], images[2]);
}

TEST_F(ViewMenuTest, ZoomKeysAndCommands) {
    start();
    // The heights form one chain from the starting 14 in steps of 2, so each row depends on those
    // before it. A command of 0 marks a row that presses a key with Ctrl; the others send the
    // command.
    struct Case { int vk; bool shift; UINT command; int32_t height; } cases[] = {
        {VK_OEM_PLUS, false, 0, 16},   // Ctrl+=
        {VK_OEM_PLUS, true, 0, 18},    // Ctrl++ on the main keyboard
        {VK_ADD, false, 0, 20},        // Ctrl++ on the keypad
        {VK_OEM_MINUS, false, 0, 18},
        {VK_SUBTRACT, false, 0, 16},
        {'0', false, 0, 14},
        {0, false, IDM_ZOOM_IN, 16},
        {0, false, IDM_ZOOM_OUT, 14},
        {0, false, IDM_ZOOM_OUT, 12},
        {0, false, IDM_ZOOM_RESET, 14},
    };
    for (const auto& c : cases) {
        if (c.command) {
            command(c.command);
        } else {
            key(c.vk, true, c.shift);
        }
        EXPECT_EQ(app->view.fontHeight(), c.height) << c.vk << " " << c.command;
        // The cell width must follow the font height at each step: 16 gives 8, 18 gives 9.
        EXPECT_EQ(app->view.cellWidth(), c.height / 2);
    }
    // The zoom keys include printable characters such as 0, and none of them may end up in the
    // document.
    EXPECT_EQ(documentText(), u"");
}

}  // namespace
