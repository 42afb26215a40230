/*
 * Tests the menu calls together with the Qt menus that show them: first a menu bar built from
 * resources, then popup menus built item by item. In the resources below, a bar description and a
 * menu share the id 136, and each button of the bar drops down one popup of that menu. A chosen
 * item is posted as a command to the window, so tests call dispatchQueued() before they look at
 * what arrived. The list of received messages is shared, which is why it is cleared in each
 * fixture and again between some cases.
 */
#include "platform/ui/menu.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QTest>
#include <QTimer>
#include <QMenu>
#include <QMenuBar>
#include <QWidget>
#include <gtest/gtest.h>

#include "platform/core/heap.h"
#include <string>

#include "platform/ui/internal/message_queue.h"
#include "platform/ui/internal/window_object.h"
#include "shell_window_support.h"

namespace {

using shelltest::commandsReceived;
using shelltest::dispatchQueued;
using shelltest::received;

// The order of the items matters, as tests below address them by position, and the separator takes
// up a position of its own.
const MenuTemplateItem fileItems[] = {
    {MF_STRING, 32771, u"新規作成(&N)\tCtrl+N", nullptr},
    {MF_STRING, 32772, u"開く(&O)...\tCtrl+O", nullptr},
    {MF_SEPARATOR, 0, nullptr, nullptr},
    {MF_STRING, 105, u"終了(&X)", nullptr},
};
const MenuTemplateItem editItems[] = {
    {MF_STRING, 32777, u"元に戻す(&U)\tCtrl+Z", nullptr},
    {MF_STRING, 32779, u"切り取り(&T)\tCtrl+X", nullptr},
    {MF_STRING | MF_GRAYED, 32795, u"削除(&D)", nullptr},
};
const MenuTemplateItem helpItems[] = {{MF_STRING, 104, u"バージョン情報(&A) ...", nullptr}};
// The counts are written by hand and have to match the arrays above. The English names do not
// appear on the bar, whose titles come from the string table.
const MenuTemplatePopup popups[] = {{u"File", fileItems, 4}, {u"Edit", editItems, 3}, {u"Help", helpItems, 1}};
const MenuTemplate menu136 = {popups, 3};
// The menu's id and the number of buttons, then seven words for each button. Among them are the
// command (second), the state and style (third and fourth), the string id of the label (fifth) and
// the index of the popup (last). The first button thus has command 32856, label 32858 and popup 0.
const WORD menuBar136[] = {136, 3,
                           0xFFFE, 32856, 4, 0x18, 32858, 0, 0,
                           0xFFFE, 32859, 4, 0x18, 32861, 0, 1,
                           0xFFFE, 32865, 4, 0x18, 32867, 0, 2};
// Announces three buttons but describes one: 9 words where 2 + 3 * 7 = 23 are needed.
const WORD tooShort[] = {136, 3, 0xFFFE, 32856, 4, 0x18, 32858, 0, 0};
// Long enough for its single button, but it names menu 140, which is not among the resources.
const WORD noMenu[] = {140, 1, 0xFFFE, 32856, 4, 0x18, 32858, 0, 0};
const StringTableEntry labels[] = {{32858, u"ファイル"}, {32861, u"編集"}, {32867, u"ヘルプ"}};
const ResourceEntry resources[] = {
    {RT_MENU, MAKEINTRESOURCEW(136), &menu136, sizeof menu136},
    {RT_RCDATA, MAKEINTRESOURCEW(136), menuBar136, sizeof menuBar136},
    {RT_RCDATA, MAKEINTRESOURCEW(137), tooShort, sizeof tooShort},
    {RT_RCDATA, MAKEINTRESOURCEW(138), noMenu, sizeof noMenu},
    {RT_STRING, MAKEINTRESOURCEW(1), labels, sizeof labels},
};

// `item` is a command id with MF_BYCOMMAND and a position counted from 0 with MF_BYPOSITION. The
// buffer has room for 127 units and the terminator.
std::u16string menuText(HMENU menu, UINT item, UINT flags) {
    WCHAR buffer[128];
    GetMenuStringW(menu, item, buffer, 128, flags);
    return buffer;
}

class MenuBar : public ::testing::Test {
protected:
    // Resources left by an earlier test are dropped before these are registered. The message list
    // is cleared last, so that messages from creating the window do not count.
    void SetUp() override {
        clearResources();
        registerResources(resources, sizeof resources / sizeof resources[0]);
        main = shelltest::makeTopLevel();
        ASSERT_NE(main, nullptr);
        received().clear();
    }
    void TearDown() override {
        // A test may have destroyed the window itself.
        if (IsWindow(main)) DestroyWindow(main);
        clearResources();
    }
    // Returns null if the bar cannot be made, so a caller can check the handle alone.
    HWND createBar(UINT id = 136) {
        SHMENUBARINFO info = {};
        info.cbSize = 36;
        info.hwndParent = main;
        info.nToolBarId = id;
        info.hInstRes = GetModuleHandleW(nullptr);
        if (!SHCreateMenuBar(&info)) return nullptr;
        return info.hwndMB;
    }
    // The bar answers toolbar messages, and the data of a button carries the handle of its popup.
    // An index without a button gives null.
    HMENU popupOf(HWND bar, int index) {
        TBBUTTON button = {};
        if (!SendMessageW(bar, TB_GETBUTTON, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&button))) return nullptr;
        return reinterpret_cast<HMENU>(button.dwData);
    }
    HWND main = nullptr;
};

TEST_F(MenuBar, ButtonsOfTheDescriptionDropDownThePopupsOfTheMenu) {
    HWND bar = createBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(SendMessageW(bar, TB_BUTTONCOUNT, 0, 0), 3);
    struct Case {
        int index;
        int command;
        std::u16string label;
        int items;
        UINT firstId;
    };
    // The second case, for example, is button 1 with command 32859; its popup has 3 items and
    // begins with 32777.
    const Case cases[] = {{0, 32856, u"ファイル", 4, 32771}, {1, 32859, u"編集", 3, 32777}, {2, 32865, u"ヘルプ", 1, 104}};
    for (const Case& c : cases) {
        TBBUTTON button = {};
        ASSERT_TRUE(SendMessageW(bar, TB_GETBUTTON, static_cast<WPARAM>(c.index), reinterpret_cast<LPARAM>(&button)));
        EXPECT_EQ(button.idCommand, c.command);
        EXPECT_EQ(button.iBitmap, I_IMAGENONE);
        EXPECT_EQ(button.fsState, TBSTATE_ENABLED);
        EXPECT_EQ(button.fsStyle, TBSTYLE_DROPDOWN | TBSTYLE_AUTOSIZE);
        EXPECT_EQ(std::u16string(reinterpret_cast<LPCWSTR>(button.iString)), c.label);
        HMENU popup = reinterpret_cast<HMENU>(button.dwData);
        ASSERT_TRUE(IsMenu(popup));
        EXPECT_EQ(GetMenuItemCount(popup), c.items);
        EXPECT_EQ(GetMenuItemID(popup, 0), c.firstId);
        // The same popup is reached in two ways, through the button's data and as a submenu of the
        // bar's menu.
        EXPECT_EQ(GetSubMenu(menuBarMenu(bar), c.index), popup);
    }
    // The buttons are 0 to 2, so index 3 fails and the structure keeps its zeros.
    TBBUTTON none = {};
    EXPECT_FALSE(SendMessageW(bar, TB_GETBUTTON, 3, reinterpret_cast<LPARAM>(&none)));
    EXPECT_EQ(none.dwData, 0u);
}

TEST_F(MenuBar, ShownAsADesktopMenuBarWithMnemonicsAndShortcutTextsThatBindNothing) {
    HWND bar = createBar();
    ASSERT_NE(bar, nullptr);
    // From here on the Qt widgets behind the window are looked at directly, to check what the user
    // sees and not just what the menu calls report.
    QWidget* frame = uilayer::frameWidget(main);
    ASSERT_NE(frame, nullptr);
    QMenuBar* qbar = frame->findChild<QMenuBar*>();
    ASSERT_NE(qbar, nullptr);
    QStringList titles;
    for (QAction* a : qbar->actions()) titles << a->text();
    EXPECT_EQ(titles, (QStringList{u"ファイル"_qs, u"編集"_qs, u"ヘルプ"_qs}));

    QMenu* file = qbar->actions()[0]->menu();
    ASSERT_NE(file, nullptr);
    ASSERT_EQ(file->actions().size(), 4);
    EXPECT_EQ(file->actions()[1]->text(), u"開く(&O)...\tCtrl+O"_qs);  // QMenu shows the part after the tab right-aligned
    // The key after the tab is text and nothing more. A real shortcut on the action would make Qt
    // act on Ctrl+O by itself.
    EXPECT_TRUE(file->actions()[1]->shortcut().isEmpty());
    EXPECT_TRUE(file->actions()[2]->isSeparator());
    EXPECT_EQ(menuText(popupOf(bar, 0), 32772, MF_BYCOMMAND), u"開く(&O)...\tCtrl+O");
    // The separator counts: the items before this one have the positions 0, 1 and 2.
    EXPECT_EQ(menuText(popupOf(bar, 0), 3, MF_BYPOSITION), u"終了(&X)");

    // The bar lies above the client area, which the window lays out alone.
    RECT client;
    ASSERT_TRUE(GetClientRect(main, &client));
    // The client area starts at 0, so its bottom is its height: a frame 300 high with a bar of 20
    // leaves 280.
    EXPECT_EQ(client.bottom, frame->height() - qbar->height());
}

TEST_F(MenuBar, ChoosingAnItemPostsItsCommandToTheWindow) {
    HWND bar = createBar();
    HMENU edit = popupOf(bar, 1);
    // Stands in for the user's click. It returns whether the item could be chosen, and the command
    // itself waits in the queue.
    ASSERT_TRUE(chooseMenuItem(edit, 32779));
    EXPECT_EQ(commandsReceived(main, 32779), 0) << "posted, not sent";
    dispatchQueued();
    ASSERT_EQ(commandsReceived(main, 32779), 1);
    // A high word of 0 marks a command that comes from a menu.
    EXPECT_EQ(HIWORD(received().back().wParam), 0);

    EXPECT_FALSE(chooseMenuItem(edit, 32795)) << "grayed in the resource";
    EXPECT_FALSE(chooseMenuItem(edit, 4242));
    EXPECT_TRUE(chooseMenuItem(menuBarMenu(bar), 104)) << "found in a submenu of the bar's menu";
    dispatchQueued();
    EXPECT_EQ(commandsReceived(main, 32795), 0);
    EXPECT_EQ(commandsReceived(main, 104), 1);
}

TEST_F(MenuBar, EnableMenuItemReturnsThePreviousState) {
    HWND bar = createBar();
    HMENU edit = popupOf(bar, 1);
    QAction* cut = nullptr;
    // The action is found by its text, so that each change made through the menu calls can be
    // compared with what Qt shows.
    for (QAction* a : uilayer::frameWidget(main)->findChild<QMenuBar*>()->actions()[1]->menu()->actions())
        if (a->text().startsWith(u"切り取り"_qs)) cut = a;
    ASSERT_NE(cut, nullptr);
    struct Case {
        HMENU menu;
        UINT item;
        UINT flags;
        BOOL previous;
        bool enabledAfter;
    };
    // The cases build on each other, each starting from the state the one before left. The second
    // grays an item that is already gray and so gets MF_GRAYED back; the third enables the same
    // item by its position, 1.
    const Case cases[] = {
        {edit, 32779, MF_BYCOMMAND | MF_GRAYED, MF_ENABLED, false},
        {edit, 32779, MF_BYCOMMAND | MF_GRAYED, MF_GRAYED, false},
        {edit, 1, MF_BYPOSITION | MF_ENABLED, MF_GRAYED, true},
        {menuBarMenu(bar), 32779, MF_BYCOMMAND | MF_GRAYED, MF_ENABLED, false},  // searched in the submenus
        {edit, 32779, MF_BYCOMMAND | MF_ENABLED, MF_GRAYED, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(EnableMenuItem(c.menu, c.item, c.flags), c.previous) << c.item << "/" << c.flags;
        EXPECT_EQ(cut->isEnabled(), c.enabledAfter);
        EXPECT_EQ((GetMenuState(edit, 32779, MF_BYCOMMAND) & MF_GRAYED) == 0, c.enabledAfter);
    }
    // -1 tells a missing item or menu apart from a previous state. The popup has three items, so
    // position 9 does not exist.
    EXPECT_EQ(EnableMenuItem(edit, 4242, MF_BYCOMMAND | MF_GRAYED), -1);
    EXPECT_EQ(EnableMenuItem(edit, 9, MF_BYPOSITION | MF_GRAYED), -1);
    EXPECT_EQ(EnableMenuItem(nullptr, 32779, MF_GRAYED), -1);
}

TEST_F(MenuBar, F10AloneDropsDownTheFirstMenuThroughTheKeyMenuCommand) {
    ASSERT_NE(createBar(), nullptr);
    ShowWindow(main, SW_SHOW);
    HWND child = shelltest::makeChild(main, 5);
    auto* bar = uilayer::frameWidget(main)->findChild<QMenuBar*>();
    ASSERT_NE(bar, nullptr);
    struct Case {
        unsigned state;
        bool opens;
    };
    const Case cases[] = {{0, true}, {uilayer::InputShift, false}, {uilayer::InputControl, false}};
    for (const Case& c : cases) {
        bar->setActiveAction(nullptr);
        received().clear();
        // The key goes to the child window, while the menu command is expected at the top-level
        // window above it.
        uilayer::postInputMessage(child, WM_SYSKEYDOWN, VK_F10, 1, c.state);
        // The two highest bits are those of a key being released, and the low word is a repeat
        // count of 1.
        uilayer::postInputMessage(child, WM_SYSKEYUP, VK_F10, LPARAM(0xC0000001u), c.state);
        dispatchQueued();
        // The low four bits of a system command's wParam are reserved for the system, so they are
        // masked off before the comparison.
        int keyMenu = 0;
        for (const shelltest::Received& r : received())
            if (r.hwnd == main && r.message == WM_SYSCOMMAND && (r.wParam & 0xFFF0) == SC_KEYMENU) ++keyMenu;
        EXPECT_EQ(keyMenu, c.opens ? 1 : 0) << c.state;
        EXPECT_EQ(bar->activeAction(), c.opens ? bar->actions()[0] : nullptr) << c.state;
        // An open popup would still be active in the next case.
        if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
    }
}

TEST_F(MenuBar, AltWithAMnemonicDropsDownThatMenu) {
    ASSERT_NE(createBar(), nullptr);
    ShowWindow(main, SW_SHOW);
    HWND child = shelltest::makeChild(main, 5);
    auto* bar = uilayer::frameWidget(main)->findChild<QMenuBar*>();
    ASSERT_NE(bar, nullptr);
    // The labels from the resources have no mnemonics, so two are set on the Qt actions directly.
    bar->actions()[1]->setText(u"編集(&E)"_qs);
    // Shown as "ヘルプ(&H) (X)": the doubled ampersand stands for itself and H stays a plain letter,
    // which leaves X as the mnemonic.
    bar->actions()[2]->setText(u"ヘルプ(&&H) (&X)"_qs);
    struct Case {
        WPARAM key;
        unsigned state;
        int opened;  // the index of the menu that drops down, -1: none
    };
    // The last case adds Ctrl to a mnemonic that works with Alt alone, and then no menu may open.
    const Case cases[] = {{'E', uilayer::InputAlt, 1},
                          {'X', uilayer::InputAlt, 2},
                          {'H', uilayer::InputAlt, -1},  // && is a plain ampersand
                          {'Q', uilayer::InputAlt, -1},
                          {'E', uilayer::InputAlt | uilayer::InputControl, -1}};
    for (const Case& c : cases) {
        bar->setActiveAction(nullptr);
        uilayer::postInputMessage(child, WM_SYSKEYDOWN, c.key, 1, c.state);
        dispatchQueued();
        EXPECT_EQ(bar->activeAction(), c.opened >= 0 ? bar->actions()[c.opened] : nullptr) << char(c.key);
        if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
    }
}

TEST_F(MenuBar, GoesWithItsWindowAndItsMenusWithIt) {
    HWND bar = createBar();
    // The handle is fetched now because the bar can no longer be asked for it once the window is
    // gone.
    HMENU edit = popupOf(bar, 1);
    ASSERT_TRUE(IsMenu(edit));
    DestroyWindow(main);
    EXPECT_FALSE(IsWindow(bar));
    EXPECT_FALSE(IsMenu(edit));
}

TEST_F(MenuBar, MissingOrMalformedResourcesFail) {
    // 137 is cut short, 138 names a menu that does not exist, and 999 has no resource at all.
    const UINT ids[] = {137, 138, 999};
    for (UINT id : ids) {
        SHMENUBARINFO info = {};
        info.hwndParent = main;
        info.nToolBarId = id;
        // A value other than null shows that the failing call itself clears the field.
        info.hwndMB = reinterpret_cast<HWND>(1);
        EXPECT_FALSE(SHCreateMenuBar(&info)) << id;
        EXPECT_EQ(info.hwndMB, nullptr);
    }
    SHMENUBARINFO noParent = {};
    noParent.nToolBarId = 136;
    EXPECT_FALSE(SHCreateMenuBar(&noParent));
    // The failed attempts must not leave an empty bar on the window.
    EXPECT_EQ(uilayer::frameWidget(main)->findChild<QMenuBar*>(), nullptr);
}

// Works with one popup menu, created empty for each test, and a window to own it. TearDown
// destroys whatever `menu` holds, so a test that destroys the menu itself has to put a new one
// there.
class PopupMenu : public ::testing::Test {
protected:
    void SetUp() override {
        owner = shelltest::makeTopLevel();
        menu = CreatePopupMenu();
        ASSERT_TRUE(IsMenu(menu));
        received().clear();
    }
    void TearDown() override {
        // The hook's context can point to a local variable of the test that has just ended, so the
        // hook is removed first.
        setPopupMenuHook(nullptr, nullptr);
        DestroyMenu(menu);
        DestroyWindow(owner);
    }
    HWND owner = nullptr;
    HMENU menu = nullptr;
};

TEST_F(PopupMenu, InsertByPositionOrCommand) {
    ASSERT_TRUE(InsertMenuW(menu, 0, MF_BYPOSITION | MF_STRING, 32777, u"元に戻す(&U)"));
    ASSERT_TRUE(InsertMenuW(menu, 1, MF_BYPOSITION | MF_SEPARATOR, 0, nullptr));
    ASSERT_TRUE(InsertMenuW(menu, 2, MF_BYPOSITION | MF_STRING | MF_GRAYED, 32779, u"切り取り(&T)"));
    ASSERT_TRUE(InsertMenuW(menu, 0xFFFFFFFFu, MF_BYPOSITION | MF_STRING, 32782, u"全て選択(&A)"));  // appended
    ASSERT_TRUE(InsertMenuW(menu, 32779, MF_BYCOMMAND | MF_STRING, 32778, u"やり直す(&R)"));     // before Cut
    ASSERT_TRUE(InsertMenuW(menu, 0, MF_BYPOSITION | MF_STRING, 1, u"first"));
    // An insertion by command goes in front of the item with that id, so 32778 lands before 32779,
    // and the last insertion at position 0 moves everything down by one. The 0 in the list is the
    // separator.
    const UINT ids[] = {1, 32777, 0, 32778, 32779, 32782};
    ASSERT_EQ(GetMenuItemCount(menu), 6);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(GetMenuItemID(menu, i), ids[i]) << i;
    EXPECT_EQ(GetMenuState(menu, 2, MF_BYPOSITION) & MF_SEPARATOR, MF_SEPARATOR);
    EXPECT_EQ(GetMenuState(menu, 32779, MF_BYCOMMAND) & MF_GRAYED, MF_GRAYED);
    EXPECT_EQ(menuText(menu, 32782, MF_BYCOMMAND), u"全て選択(&A)");
    // All bits set means that there is no item at this position; the six items are 0 to 5.
    EXPECT_EQ(GetMenuItemID(menu, 6), 0xFFFFFFFFu);
    EXPECT_FALSE(InsertMenuW(nullptr, 0, MF_BYPOSITION, 5, u"x"));
    EXPECT_FALSE(InsertMenuW(menu, 4242, MF_BYCOMMAND | MF_STRING, 5, u"before nothing"));
    EXPECT_FALSE(InsertMenuW(menu, 0, MF_BYPOSITION | MF_POPUP, reinterpret_cast<UINT_PTR>(menu), u"itself"));

    MENUITEMINFOW info = {};
    info.cbSize = 44;
    info.fMask = MIIM_ID | MIIM_TYPE | MIIM_DATA;
    info.fType = MFT_STRING;
    info.wID = 32795;
    info.dwTypeData = const_cast<LPWSTR>(u"削除(&D)");
    // TRUE makes the 1 a position and not a command id. The new item pushes 32777 to position 2,
    // and deleting it brings 32777 back to 1.
    ASSERT_TRUE(InsertMenuItemW(menu, 1, TRUE, &info));
    EXPECT_EQ(GetMenuItemID(menu, 1), 32795u);
    EXPECT_TRUE(DeleteMenu(menu, 32795, MF_BYCOMMAND));
    EXPECT_EQ(GetMenuItemID(menu, 1), 32777u);
}

TEST_F(PopupMenu, AnItemTheHeapHasNoRoomForIsRefusedAndTheMenuStaysAsItWas) {
    ASSERT_TRUE(AppendMenuW(menu, MF_STRING, 1, u"one"));
    // Allocations fail from here until the second call. That call comes before the checks, so that
    // they and the two items' menu afterwards run under normal conditions.
    setAllocFailure(0, 1 << 30);
    int accepted = 0;
    for (UINT id = 2; id < 40; ++id)
        if (AppendMenuW(menu, MF_STRING, id, u"more")) ++accepted;
    setAllocFailure(0, 0);
    EXPECT_EQ(accepted, 0);  // every item needs its text
    EXPECT_EQ(GetMenuItemCount(menu), 1);
    EXPECT_EQ(GetMenuItemID(menu, 0), 1u);
    EXPECT_TRUE(AppendMenuW(menu, MF_STRING, 2, u"two"));
    EXPECT_EQ(GetMenuItemCount(menu), 2);
}

// Takes the place of the menu on the screen: returns the id that the context points to, with 0 for
// a dismissed menu, and checks that the position arrives unchanged.
UINT chooseFromHook(HMENU, HWND, int x, int y, void* context) {
    auto* answer = static_cast<UINT*>(context);
    EXPECT_EQ(x, 120);
    EXPECT_EQ(y, 340);
    return *answer;
}

TEST_F(PopupMenu, TrackedChoiceComesBackAsACommand) {
    AppendMenuW(menu, MF_STRING, 32780, u"コピー(&C)");
    AppendMenuW(menu, MF_STRING | MF_GRAYED, 32779, u"切り取り(&T)");
    struct Case {
        UINT answer;
        UINT flags;
        BOOL result;
        int posted;
    };
    // With TPM_RETURNCMD the chosen id is the result and nothing is posted. Without it the result
    // is TRUE even if nothing was chosen, and only a choice that counts is posted. So 32780 gives
    // either 32780 and no message, or TRUE and one message.
    const Case cases[] = {
        {32780, 0, TRUE, 1},
        {32780, TPM_RETURNCMD, 32780, 0},
        {32779, 0, TRUE, 0},             // grayed: cannot be chosen
        {32779, TPM_RETURNCMD, 0, 0},
        {0, 0, TRUE, 0},                 // dismissed
        {4242, TPM_RETURNCMD, 0, 0},     // no such item
    };
    for (const Case& c : cases) {
        // The hook takes a pointer to a UINT that is not const, so it gets a copy that lives as
        // long as this round of the loop.
        UINT answer = c.answer;
        setPopupMenuHook(chooseFromHook, &answer);
        received().clear();
        EXPECT_EQ(TrackPopupMenuEx(menu, c.flags, 120, 340, owner, nullptr), c.result) << c.answer;
        dispatchQueued();
        EXPECT_EQ(commandsReceived(owner, static_cast<WORD>(c.answer)), c.posted) << c.answer;
    }
    EXPECT_FALSE(TrackPopupMenuEx(menu, 0, 0, 0, nullptr, nullptr)) << "no owner";
    EXPECT_FALSE(chooseMenuItem(menu, 32780)) << "belongs to no menu bar";
}

TEST_F(PopupMenu, ShownMenuGivesTheItemTheUserPicks) {
    AppendMenuW(menu, MF_STRING, 32777, u"元に戻す(&U)");
    HMENU sub = CreatePopupMenu();
    AppendMenuW(sub, MF_STRING, 32780, u"コピー(&C)");
    AppendMenuW(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(sub), u"more");
    struct Case {
        bool inSubmenu;
        bool dismiss;
        UINT expected;
    };
    const Case cases[] = {{false, false, 32777}, {true, false, 32780}, {false, true, 0}};
    for (const Case& c : cases) {
        // TrackPopupMenuEx does not return until the menu has closed, so the user's part is queued
        // beforehand and runs in the event loop of the open menu. The case is captured by value.
        QTimer::singleShot(0, [c] {
            auto* shown = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!shown) return;
            if (c.dismiss) {
                QTest::keyClick(shown, Qt::Key_Escape);
                return;
            }
            // Item 0 is a plain command, item 1 opens the submenu.
            QAction* target = shown->actions()[c.inSubmenu ? 1 : 0];
            if (c.inSubmenu) {
                // Open the submenu from its item, then pick in it.
                shown->setActiveAction(target);
                QTest::keyClick(shown, Qt::Key_Right);
                // Queued again, so that the submenu's opening is handled before something is
                // picked in it.
                QTimer::singleShot(0, [shown] {
                    auto* inner = qobject_cast<QMenu*>(QApplication::activePopupWidget());
                    // If the submenu did not open, Escape closes the menu. TrackPopupMenuEx then
                    // returns and the comparison below fails, where otherwise the test would hang.
                    if (!inner || inner == shown) {
                        QTest::keyClick(shown, Qt::Key_Escape);
                        return;
                    }
                    inner->setActiveAction(inner->actions()[0]);
                    QTest::keyClick(inner, Qt::Key_Return);
                });
                return;
            }
            shown->setActiveAction(target);
            QTest::keyClick(shown, Qt::Key_Return);
        });
        EXPECT_EQ(static_cast<UINT>(TrackPopupMenuEx(menu, TPM_RETURNCMD, 10, 10, owner, nullptr)), c.expected);
    }
}

TEST_F(PopupMenu, DestroyTakesTheSubmenusAlong) {
    HMENU sub = CreatePopupMenu();
    AppendMenuW(sub, MF_STRING, 7, u"inner");
    ASSERT_TRUE(AppendMenuW(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(sub), u"sub"));
    EXPECT_EQ(GetSubMenu(menu, 0), sub);
    // An item that opens a submenu has no command id of its own, which is reported like a missing
    // item.
    EXPECT_EQ(GetMenuItemID(menu, 0), 0xFFFFFFFFu);
    // Item 7 is looked up through the outer menu; a plain, enabled and unchecked item has state 0.
    EXPECT_EQ(GetMenuState(menu, 7, MF_BYCOMMAND), 0u);
    // A submenu belongs to one parent item, so attaching it a second time is refused.
    EXPECT_FALSE(AppendMenuW(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(sub), u"twice"));
    HMENU outer = menu;
    EXPECT_TRUE(DestroyMenu(outer));
    EXPECT_FALSE(IsMenu(outer));
    EXPECT_FALSE(IsMenu(sub));
    EXPECT_FALSE(DestroyMenu(outer));
    // Gives TearDown a menu to destroy in place of the one that is gone.
    menu = CreatePopupMenu();
}

}  // namespace

namespace {

TEST_F(PopupMenu, RadioItemsCheckOneOfTheirRange) {
    HMENU sub = CreatePopupMenu();
    const UINT ids[] = {500, 501, 502};
    for (UINT id : ids) AppendMenuW(sub, MF_STRING, id, u"item");
    // Checked from the start and outside each range, so it must keep its check mark through all
    // the cases.
    AppendMenuW(sub, MF_STRING | MF_CHECKED, 503, u"outside the range");
    AppendMenuW(menu, MF_STRING, 400, u"other menu");
    ASSERT_TRUE(AppendMenuW(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(sub), u"radio"));
    // Each case starts from the check marks of the one before. The third counts positions 0 to 2
    // and so checks 500. The fourth asks for 503, outside 500 to 502: it returns FALSE and still
    // clears 500, so the fifth finds nothing checked and must leave it that way.
    const struct {
        UINT first, last, check, flags;
        BOOL result;
        bool checked[3];
    } cases[] = {
        {500, 502, 501, MF_BYCOMMAND, TRUE, {false, true, false}},
        {500, 502, 502, MF_BYCOMMAND, TRUE, {false, false, true}},
        {0, 2, 0, MF_BYPOSITION, TRUE, {true, false, false}},
        {500, 502, 503, MF_BYCOMMAND, FALSE, {false, false, false}},  // not in the range: none checked
        {400, 502, 500, MF_BYCOMMAND, FALSE, {false, false, false}},  // a range across two menus: nothing
    };
    for (const auto& c : cases) {
        // By command, the items are looked for in the submenus too: the menu holding the submenu finds them.
        HMENU target = c.flags & MF_BYPOSITION ? sub : menu;
        EXPECT_EQ(CheckMenuRadioItem(target, c.first, c.last, c.check, c.flags), c.result) << c.check;
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ((GetMenuState(sub, ids[i], MF_BYCOMMAND) & MF_CHECKED) != 0, c.checked[i]) << c.check << " " << i;
        EXPECT_EQ(GetMenuState(sub, 503, MF_BYCOMMAND) & MF_CHECKED, MF_CHECKED);
    }
    // Shown, the three are one exclusive group of checkable actions: radio items.
    QActionGroup* group = nullptr;
    // The test has no direct way from the menu handle to its Qt menu, so it looks through the
    // application's widgets for a menu whose actions belong to a group.
    for (QObject* child : QApplication::allWidgets()) {
        auto* m = qobject_cast<QMenu*>(child);
        if (!m) continue;
        for (QAction* a : m->actions())
            if (a->actionGroup()) group = a->actionGroup();
    }
    ASSERT_NE(group, nullptr);
    EXPECT_TRUE(group->isExclusive());
    // Just 500 to 502: neither 503 in the same submenu nor 400 in the outer menu has joined the
    // group.
    EXPECT_EQ(group->actions().size(), 3);
    for (QAction* a : group->actions()) EXPECT_TRUE(a->isCheckable());
}

}  // namespace
