// The view menu: its items and check marks, the marker switches and the zoom keys.
#include "app/ViewCommands.h"
#include "res/resource.h"
#include "tests/app/AppFixture.h"

namespace {

class ViewMenuTest : public AppFixture {
protected:
    bool checked(UINT id) { return (GetMenuState(viewMenu(*app), id, MF_BYCOMMAND) & MF_CHECKED) != 0; }
};

TEST_F(ViewMenuTest, ComesAfterEditWithItsItems) {
    start();
    HMENU bar = menuBarMenu(app->hwndMenuBar);
    ASSERT_EQ(GetSubMenu(bar, 3), viewMenu(*app));  // after Edit and Search
    const std::pair<UINT, std::u16string> items[] = {
        {IDM_TAB_MARKS, u"タブ記号(&T)"}, {IDM_LINE_END_MARKS, u"改行記号(&R)"}, {IDM_EOF_MARK, u"EOF記号(&E)"},
        {0, u""}, {IDM_ZOOM_IN, u"拡大(&I)\tCtrl++"}, {IDM_ZOOM_OUT, u"縮小(&O)\tCtrl+-"},
        {IDM_ZOOM_RESET, u"標準の大きさ(&Z)\tCtrl+0"},
    };
    HMENU menu = viewMenu(*app);
    ASSERT_EQ(GetMenuItemCount(menu), static_cast<int>(std::size(items)));
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
        EXPECT_EQ(GetMenuItemID(menu, i), items[i].first) << i;
        WCHAR text[64];
        const int n = GetMenuStringW(menu, i, text, 64, MF_BYPOSITION);
        EXPECT_EQ(std::u16string(text, n > 0 ? n : 0), items[i].second) << i;
    }
}

TEST_F(ViewMenuTest, MarkerSwitchesAndTheirChecks) {
    start();
    ASSERT_NE(viewMenu(*app), nullptr);
    struct Case { UINT command; bool TextView::*flag; } cases[] = {
        {IDM_TAB_MARKS, &TextView::showTabMarks},
        {IDM_LINE_END_MARKS, &TextView::showLineEndMarks},
        {IDM_EOF_MARK, &TextView::showEofMark},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(app->view.*c.flag) << c.command;
        EXPECT_TRUE(checked(c.command)) << c.command;
        command(c.command);
        EXPECT_FALSE(app->view.*c.flag) << c.command;
        EXPECT_FALSE(checked(c.command)) << c.command;
    }
    for (const auto& c : cases) {
        command(c.command);
        EXPECT_TRUE(app->view.*c.flag) << c.command;
        EXPECT_TRUE(checked(c.command)) << c.command;
    }
}

TEST_F(ViewMenuTest, ZoomKeysAndCommands) {
    start();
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
        EXPECT_EQ(app->view.cellWidth(), c.height / 2);
    }
    EXPECT_EQ(documentText(), u"");
}

}  // namespace
