/*
 * Checks a status bar through the messages a program would send it, and compares the answers with
 * the Qt widgets that draw it. The bar is a child of a top-level window: it takes its place from
 * that window's client area and goes away with it. Text is held per part, and before any parts are
 * set there is only part 0, whose text is also the window text.
 */
#include "platform/ui/statusbar.h"

#include <QLabel>
#include <gtest/gtest.h>
#include <string>

#include "platform/ui/internal/window_object.h"
#include "shell_window_support.h"

namespace {

struct Placement {
    int x, y, width, height;
};

// GetWindowRect answers in screen coordinates. Only the corner needs converting, since width and
// height do not change with the origin.
Placement inParent(HWND child, HWND parent) {
    RECT r;
    GetWindowRect(child, &r);
    POINT p = {r.left, r.top};
    ScreenToClient(parent, &p);
    return Placement{p.x, p.y, r.right - r.left, r.bottom - r.top};
}

class StatusBar : public ::testing::Test {
protected:
    void SetUp() override {
        main = shelltest::makeTopLevel(50, 50, 400, 300);
        status = CreateStatusWindowW(WS_CHILD | WS_VISIBLE, u"", main, 1001);
        ASSERT_NE(status, nullptr);
    }
    // Destroying the parent takes the status bar with it, so the bar is not destroyed separately.
    void TearDown() override { DestroyWindow(main); }
    // Asks for the length first, then reads into a buffer with one more unit for the terminator,
    // which the last resize drops. Only the low word is the length; the high word of that answer
    // holds the drawing style.
    std::u16string text() {
        int n = LOWORD(SendMessageW(status, SB_GETTEXTLENGTHW, 0, 0));
        std::u16string s(static_cast<size_t>(n) + 1, u'#');
        SendMessageW(status, SB_GETTEXTW, 0, reinterpret_cast<LPARAM>(s.data()));
        s.resize(static_cast<size_t>(n));
        return s;
    }
    HWND main = nullptr;
    HWND status = nullptr;
};

TEST_F(StatusBar, LiesAcrossTheBottomOfTheClientAreaAndResizesWithIt) {
    EXPECT_EQ(GetParent(status), main);
    EXPECT_EQ(GetWindowLongW(status, GWL_ID), 1001);
    RECT client;
    GetClientRect(main, &client);
    Placement p = inParent(status, main);
    // A loose range, since the height can vary with the font.
    EXPECT_GT(p.height, 10);
    EXPECT_LT(p.height, 60);
    EXPECT_EQ(p.x, 0);
    EXPECT_EQ(p.y, client.bottom - p.height);
    EXPECT_EQ(p.width, client.right);

    // Its height is what the parent lays the rest out by; WM_SIZE puts it back at the bottom.
    int height = p.height;
    MoveWindow(main, 50, 50, 520, 380, TRUE);
    // The message carries a size of 0, so the bar has to work out its place from the parent's
    // client area. Its height must stay as it was, because the parent's layout depends on it.
    SendMessageW(status, WM_SIZE, SIZE_RESTORED, 0);
    GetClientRect(main, &client);
    p = inParent(status, main);
    EXPECT_EQ(p.height, height);
    EXPECT_EQ(p.y, client.bottom - height);
    EXPECT_EQ(p.width, client.right);

    // The parent's own layout, as a main window does it, is kept.
    MoveWindow(status, 0, client.bottom - height, client.right, height, TRUE);
    p = inParent(status, main);
    EXPECT_EQ(p.y, client.bottom - height);
}

TEST_F(StatusBar, ShowsTheTextOfPartZero) {
    const std::u16string texts[] = {u"1,1", u"1,1 - 2,4", u"", u"12345,678 - 1,1"};
    // The bar's content widget is itself the label that shows part 0.
    QLabel* label = dynamic_cast<QLabel*>(uilayer::windowFromHandle(status)->content);
    ASSERT_NE(label, nullptr);
    for (const std::u16string& t : texts) {
        EXPECT_TRUE(SendMessageW(status, SB_SETTEXTW, 0, reinterpret_cast<LPARAM>(t.c_str())));
        EXPECT_EQ(text(), t);
        EXPECT_EQ(label->text(), QString::fromStdU16String(t));
        WCHAR buffer[64];
        EXPECT_EQ(GetWindowTextW(status, buffer, 64), static_cast<int>(t.size()));
    }
    // Part 1 does not exist yet, so the text is refused and part 0 keeps its own.
    EXPECT_FALSE(SendMessageW(status, SB_SETTEXTW, 1, reinterpret_cast<LPARAM>(u"other part")));
    EXPECT_EQ(text(), u"12345,678 - 1,1");
    // The drawing flag shares wParam with the part number, so this still addresses part 0.
    EXPECT_TRUE(SendMessageW(status, SB_SETTEXTW, SBT_NOBORDERS, reinterpret_cast<LPARAM>(u"x")));
    EXPECT_EQ(text(), u"x");
    // A null text empties the part and counts as success.
    EXPECT_TRUE(SendMessageW(status, SB_SETTEXTW, 0, 0));
    EXPECT_EQ(text(), u"");
}

TEST(StatusBarCreation, NeedsAParentWindow) {
    EXPECT_EQ(CreateStatusWindowW(WS_CHILD | WS_VISIBLE, u"", nullptr, 1), nullptr);
    HWND main = shelltest::makeTopLevel();
    HWND status = CreateStatusWindowW(WS_CHILD | WS_VISIBLE, u"start", main, 1);
    ASSERT_NE(status, nullptr);
    WCHAR buffer[16];
    GetWindowTextW(status, buffer, 16);
    EXPECT_EQ(std::u16string(buffer), u"start");
    DestroyWindow(main);
    // The bar must not outlive its parent.
    EXPECT_FALSE(IsWindow(status));
}

}  // namespace

namespace {

TEST_F(StatusBar, PartsHoldTextsOfTheirOwnAtTheirRightEdges) {
    SendMessageW(status, SB_SETTEXTW, 0, reinterpret_cast<LPARAM>(u"3,5"));
    // Each number is the right edge of a part in client coordinates, and -1 runs the last part to
    // the end of the bar. The parts thus cover 0 to 200, 200 to 300, and 300 onwards.
    const int edges[] = {200, 300, -1};
    EXPECT_TRUE(SendMessageW(status, SB_SETPARTS, 3, reinterpret_cast<LPARAM>(edges)));
    const std::u16string texts[] = {u"3,5", u"UTF-8", u"CRLF"};
    // Starts at 1 because part 0 must keep the text it got before the bar was divided.
    for (int part = 1; part < 3; ++part)
        EXPECT_TRUE(SendMessageW(status, SB_SETTEXTW, part, reinterpret_cast<LPARAM>(texts[part].c_str())));
    EXPECT_FALSE(SendMessageW(status, SB_SETTEXTW, 3, reinterpret_cast<LPARAM>(u"none")));
    for (int part = 0; part < 3; ++part) {
        int n = LOWORD(SendMessageW(status, SB_GETTEXTLENGTHW, part, 0));
        std::u16string s(static_cast<size_t>(n) + 1, u'#');
        EXPECT_EQ(SendMessageW(status, SB_GETTEXTW, part, reinterpret_cast<LPARAM>(s.data())), n);
        s.resize(static_cast<size_t>(n));
        EXPECT_EQ(s, texts[part]) << part;
    }
    WCHAR buffer[16];
    EXPECT_EQ(GetWindowTextW(status, buffer, 16), 3);  // the window text is part 0's
    int read[4] = {0, 0, 0, 0};
    // There is room for 4 edges, but the answer is the number of parts, 3.
    EXPECT_EQ(SendMessageW(status, SB_GETPARTS, 4, reinterpret_cast<LPARAM>(read)), 3);
    EXPECT_EQ(read[0], 200);
    EXPECT_EQ(read[1], 300);
    EXPECT_EQ(read[2], -1);
    // The parts after the first are drawn by labels at their places.
    QWidget* strip = uilayer::windowFromHandle(status)->content;
    auto labels = strip->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly);
    // Two labels for three parts, since part 0 is drawn by the strip itself.
    ASSERT_EQ(labels.size(), 2);
    EXPECT_EQ(labels[0]->geometry().left(), 200);
    // QRect::right() is left + width - 1, so 1 is added to get the edge at 300.
    EXPECT_EQ(labels[0]->geometry().right() + 1, 300);
    EXPECT_EQ(labels[1]->text(), QString("CRLF"));
    // Fewer parts drop the last ones; out of range counts change nothing.
    EXPECT_FALSE(SendMessageW(status, SB_SETPARTS, 0, reinterpret_cast<LPARAM>(edges)));
    EXPECT_FALSE(SendMessageW(status, SB_SETPARTS, SB_MAX_PARTS + 1, reinterpret_cast<LPARAM>(edges)));
    EXPECT_TRUE(SendMessageW(status, SB_SETPARTS, 2, reinterpret_cast<LPARAM>(edges)));
    // With no room for edges, the call only gives the count. It is 2, so the two refused counts
    // before it left nothing behind.
    EXPECT_EQ(SendMessageW(status, SB_GETPARTS, 0, 0), 2);
    EXPECT_FALSE(SendMessageW(status, SB_SETTEXTW, 2, reinterpret_cast<LPARAM>(u"gone")));
    // Part 1 still holds "UTF-8", 5 units long, after the last part was dropped.
    EXPECT_EQ(LOWORD(SendMessageW(status, SB_GETTEXTLENGTHW, 1, 0)), 5);
}

}  // namespace
