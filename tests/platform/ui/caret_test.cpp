// The system caret: its nesting hide count, position, pixels and its end with its window.
#include <gtest/gtest.h>

#include <QImage>

#include "platform/ui/internal/overlays.h"
#include "platform/ui/internal/paint.h"
#include "tests/platform/ui/ui_test_support.h"

using namespace uitest;

namespace {

// A new caret starts with a hide count of 1 and shows at 0. The steps take the count through 2, 1,
// 0, 0, 1, 0: showing it at 0 returns FALSE and does not bank a further show, so one HideCaret is
// enough to hide it again.
TEST(Caret, ShowsOnlyWhenShownOnceMoreThanHidden) {
    Fixture f;
    ASSERT_TRUE(CreateCaret(f.view, nullptr, 2, 14));
    struct Step {
        bool show;
        BOOL result;
        bool visible;
    };
    const Step steps[] = {
        {false, TRUE, false},  // hidden twice now
        {true, TRUE, false},
        {true, TRUE, true},
        {true, FALSE, true},  // shown already: no further count
        {false, TRUE, false},
        {true, TRUE, true},
    };
    int i = 0;
    for (const Step& s : steps) {
        SCOPED_TRACE(i++);
        EXPECT_EQ(s.show ? ShowCaret(f.view) : HideCaret(f.view), s.result);
        EXPECT_EQ(!uilayer::visibleCaretRect(f.view).isEmpty(), s.visible);
    }
    EXPECT_TRUE(DestroyCaret());
    EXPECT_FALSE(ShowCaret(f.view));
    EXPECT_FALSE(DestroyCaret());
}

TEST(Caret, PositionAndInvertedPixels) {
    Fixture f;
    CreateCaret(f.view, nullptr, 2, 14);
    SetCaretPos(21, 28);
    ShowCaret(f.view);
    POINT p;
    GetCaretPos(&p);
    EXPECT_EQ(p.x, 21);
    EXPECT_EQ(p.y, 28);
    EXPECT_EQ(uilayer::visibleCaretRect(f.view), QRect(21, 28, 2, 14));
    QImage plain, shown;
    ASSERT_TRUE(uilayer::renderWindowToImage(f.view, plain));
    ASSERT_TRUE(uilayer::grabWindowToImage(f.view, shown));
    EXPECT_EQ(plain.pixel(21, 28) & 0xFFFFFF, 0xFFFFFFu);  // the window's own pixels have no caret
    // The caret spans x 21 to 22 and y 28 to 41: two opposite corners are black, and the pixels
    // just past the right and bottom edges stay white. The mask drops the alpha byte.
    EXPECT_EQ(shown.pixel(21, 28) & 0xFFFFFF, 0x000000u);
    EXPECT_EQ(shown.pixel(22, 41) & 0xFFFFFF, 0x000000u);
    EXPECT_EQ(shown.pixel(23, 28) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(shown.pixel(21, 42) & 0xFFFFFF, 0xFFFFFFu);
}

TEST(Caret, GoesWithItsWindowAndMovesToANewOwner) {
    Fixture f;
    HWND other = CreateWindowExW(0, childClass(), u"", WS_CHILD | WS_VISIBLE, 0, 0, 50, 50, f.top, nullptr, nullptr, nullptr);
    CreateCaret(f.view, nullptr, 2, 10);
    ShowCaret(f.view);
    CreateCaret(other, nullptr, 2, 10);  // one caret for the program
    EXPECT_TRUE(uilayer::visibleCaretRect(f.view).isEmpty());
    // The second CreateCaret took the caret from f.view, so showing it there fails though that
    // window still exists.
    EXPECT_FALSE(ShowCaret(f.view));
    EXPECT_TRUE(ShowCaret(other));
    DestroyWindow(other);
    // The caret went with its window, so the stale handle finds none to show.
    EXPECT_FALSE(ShowCaret(other));
    EXPECT_FALSE(HideCaret(nullptr));
}

}  // namespace
