// Painting: the update region and the paint pass, window scrolling, fonts and their metrics, text and
// raster output as pixels.
#include <gtest/gtest.h>

#include <QImage>

#include "platform/ui/internal/paint.h"
#include "tests/platform/ui/ui_test_support.h"

using namespace uitest;

namespace {

// The parts of PAINTSTRUCT the tests look at, copied out because the structure itself is gone
// after the pass.
struct PaintRecord {
    RECT rcPaint;
    BOOL fErase;
};

// Paints the whole client area in the fill brush (blue unless given) when erasing and records every pass.
struct Painter {
    explicit Painter(COLORREF fillColour = RGB(0, 0, 255)) : fill(CreateSolidBrush(fillColour)) {}
    std::vector<PaintRecord> passes;
    HBRUSH fill;
    std::function<void(HDC, const PAINTSTRUCT&)> draw;
    ~Painter() { DeleteObject(fill); }
    void install() {
        // The handler keeps a pointer to this Painter, not a copy. A test can therefore set or
        // clear draw after install(), and the next WM_PAINT uses the new value.
        handler() = [this](HWND h, UINT m, WPARAM, LPARAM, LRESULT*) {
            if (m != WM_PAINT) return false;
            PAINTSTRUCT ps;
            // BeginPaint takes over the update region and empties it, so each WM_PAINT must go
            // through the BeginPaint and EndPaint pair or the window would stay invalid.
            HDC dc = BeginPaint(h, &ps);
            passes.push_back({ps.rcPaint, ps.fErase});
            // Only the invalid rectangle is filled, and only when erasing was asked for. draw runs
            // afterwards in either case, on top of the fill.
            if (ps.fErase) FillRect(dc, &ps.rcPaint, fill);
            if (draw) draw(dc, ps);
            EndPaint(h, &ps);
            return true;
        };
    }
};

QRgb pixel(HWND w, int x, int y) {
    // Every call renders the whole window again. The mask drops the alpha byte, so results compare
    // as 0xRRGGBB, whereas a COLORREF keeps red in the low byte: RGB(0, 0, 255) reads back as
    // 0x0000FF.
    QImage image;
    EXPECT_TRUE(uilayer::renderWindowToImage(w, image));
    return image.pixel(x, y) & 0xFFFFFF;
}

TEST(Paint, InvalidatedRectanglesReachThePaintPassWithTheirEraseFlag) {
    struct Case {
        RECT rect;
        BOOL erase;
        RECT expected;
    };
    const Case cases[] = {
        {{10, 5, 30, 15}, TRUE, {10, 5, 30, 15}},
        {{10, 5, 30, 15}, FALSE, {10, 5, 30, 15}},
        {{-20, -20, 500, 10}, TRUE, {0, 0, 200, 10}},  // clipped to the client area
    };
    for (const Case& c : cases) {
        Fixture f;
        Painter p;
        p.install();
        QImage image;
        uilayer::renderWindowToImage(f.view, image);  // paints what creation left
        p.passes.clear();
        InvalidateRect(f.view, &c.rect, c.erase);
        RECT update;
        // The last argument FALSE makes this a plain query that sends no erase request. The region
        // is still pending here and is gone once the paint pass has run.
        EXPECT_TRUE(GetUpdateRect(f.view, &update, FALSE));
        uilayer::pumpMessages();  // the toolkit's paint event runs WM_PAINT
        ASSERT_EQ(p.passes.size(), 1u);
        EXPECT_TRUE(EqualRect(&p.passes[0].rcPaint, &c.expected));
        EXPECT_EQ(p.passes[0].fErase, c.erase);
        EXPECT_FALSE(GetUpdateRect(f.view, &update, FALSE));
    }
}

TEST(Paint, NothingInvalidNoPaintAndUpdateWindowPaintsAtOnce) {
    Fixture f;
    Painter p;
    p.install();
    // Gets rid of whatever creation left invalid, so the second call finds an empty region and
    // must not paint.
    UpdateWindow(f.view);
    p.passes.clear();
    UpdateWindow(f.view);
    EXPECT_TRUE(p.passes.empty());
    RECT r = {0, 0, 8, 8};
    // The two invalid areas merge into one pass: the 8 by 8 corner and the whole client area give
    // a right edge of 200. The erase request of the first survives the FALSE of the second.
    InvalidateRect(f.view, &r, TRUE);
    InvalidateRect(f.view, nullptr, FALSE);
    UpdateWindow(f.view);
    ASSERT_EQ(p.passes.size(), 1u);
    EXPECT_EQ(p.passes[0].rcPaint.right, 200);
    EXPECT_TRUE(p.passes[0].fErase);  // part of the region asked for erasing
    EXPECT_EQ(pixel(f.view, 3, 3), 0x0000FFu);
}

TEST(Paint, ScrollWindowExMovesPixelsAndReportsTheUncoveredStrip) {
    struct Case {
        int dx, dy;
        RECT uncovered;
    };
    // The client area is 200 by 100. Moving up by 14 uncovers rows 86 to 100, and moving left by 7
    // uncovers columns 193 to 200. A move of 300 exceeds the height, so the strip is capped at the
    // whole area.
    const Case cases[] = {
        {0, -14, {0, 86, 200, 100}},
        {0, 28, {0, 0, 200, 28}},
        {-7, 0, {193, 0, 200, 100}},
        {0, -300, {0, 0, 200, 100}},
    };
    for (const Case& c : cases) {
        Fixture f;
        Painter p;
        p.install();
        // A red cell at (70, 42).
        p.draw = [](HDC dc, const PAINTSTRUCT&) {
            HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
            RECT cell = {70, 42, 77, 56};
            FillRect(dc, &cell, red);
            DeleteObject(red);
        };
        InvalidateRect(f.view, nullptr, TRUE);
        UpdateWindow(f.view);
        // From here on passes paint plain blue, so any red found later can only be pixels that the
        // scroll moved.
        p.draw = nullptr;
        p.passes.clear();
        RECT uncovered;
        int kind = ScrollWindowEx(f.view, c.dx, c.dy, nullptr, nullptr, nullptr, &uncovered, 0);
        EXPECT_TRUE(EqualRect(&uncovered, &c.uncovered));
        EXPECT_EQ(kind, SIMPLEREGION);
        // Without SW_INVALIDATE nothing is to be painted; the view invalidates the strip itself.
        RECT none;
        EXPECT_FALSE(GetUpdateRect(f.view, &none, FALSE));
        InvalidateRect(f.view, &uncovered, TRUE);
        UpdateWindow(f.view);
        ASSERT_EQ(p.passes.size(), 1u);
        EXPECT_TRUE(EqualRect(&p.passes[0].rcPaint, &c.uncovered));
        // The point (72, 44) lies inside the red cell, so it moves with it: dy = -14 puts it at
        // (72, 30) and dx = -7 at (65, 44). With dy = -300 it leaves the window and there is
        // nothing to look up.
        int x = 72 + c.dx, y = 44 + c.dy;
        if (x >= 0 && x < 200 && y >= 0 && y < 100) {
            EXPECT_EQ(pixel(f.view, x, y), 0xFF0000u);
        }
        // The cell is 7 wide and 14 high and every move is at least that far, so its old place no
        // longer shows any of it.
        EXPECT_EQ(pixel(f.view, 72, 44), (c.dx == 0 && c.dy == 0) ? 0xFF0000u : 0x0000FFu);
    }
}

TEST(Paint, ScrollWindowExWithInvalidateAddsTheStrip) {
    Fixture f;
    // Empties the update region first, so that afterwards it holds the scrolled strip and nothing
    // else.
    UpdateWindow(f.view);
    RECT uncovered;
    ScrollWindowEx(f.view, 0, -10, nullptr, nullptr, nullptr, &uncovered, SW_INVALIDATE | SW_ERASE);
    RECT update;
    ASSERT_TRUE(GetUpdateRect(f.view, &update, FALSE));
    EXPECT_TRUE(EqualRect(&update, &uncovered));
}

// Builds a fixed-pitch font whose Latin cells are half as wide as the height. The caller owns the
// result and has to select it out of every device context before deleting it.
HFONT gothic(LONG height) {
    LOGFONTW lf = {};
    lf.lfHeight = height;
    lf.lfWidth = height / 2;
    lf.lfCharSet = SHIFTJIS_CHARSET;
    lf.lfPitchAndFamily = FIXED_PITCH;
    std::u16string face = u"\uFF2D\uFF33 \u30B4\u30B7\u30C3\u30AF";
    // The terminating null is not copied; it comes from the zeroed structure.
    for (size_t i = 0; i < face.size(); ++i) lf.lfFaceName[i] = face[i];
    return CreateFontIndirectW(&lf);
}

TEST(Fonts, CellHeightAndWidthsOfTheJapaneseFace) {
    Fixture f;
    for (LONG height : {14, 12, 16, 20}) {
        SCOPED_TRACE(height);
        HFONT font = gothic(height);
        ASSERT_NE(font, nullptr);
        HDC dc = GetDC(f.view);
        HGDIOBJ old = SelectObject(dc, font);
        TEXTMETRICW tm;
        ASSERT_TRUE(GetTextMetricsW(dc, &tm));
        // A positive lfHeight asks for the height of the whole cell, so ascent and descent
        // together must give exactly that number.
        EXPECT_EQ(tm.tmHeight, height);
        EXPECT_EQ(tm.tmAscent + tm.tmDescent, height);
        EXPECT_GE(tm.tmExternalLeading, 0);
        SIZE latin, kana, kanji;
        GetTextExtentPoint32W(dc, u"A", 1, &latin);
        GetTextExtentPoint32W(dc, u"\u3042", 1, &kana);
        GetTextExtentPoint32W(dc, u"\u6F22", 1, &kanji);
        // Full-width characters take exactly two Latin cells, for example 14 and 7 at height 14.
        // Column arithmetic in a text grid depends on this.
        EXPECT_EQ(kana.cx, 2 * latin.cx);
        EXPECT_EQ(kanji.cx, kana.cx);
        EXPECT_NEAR(latin.cx, height / 2, 1);
        EXPECT_EQ(tm.tmAveCharWidth, latin.cx);
        // SelectObject returns the object it replaces. Putting the old font back also frees this
        // one, without which the DeleteObject below would fail.
        EXPECT_EQ(SelectObject(dc, old), font);
        ReleaseDC(f.view, dc);
        EXPECT_TRUE(DeleteObject(font));
    }
}

TEST(Fonts, NegativeHeightIsTheCharacterHeightAndSelectedFontsAreNotDeleted) {
    Fixture f;
    HFONT font = gothic(-14);
    HDC dc = GetDC(f.view);
    HGDIOBJ old = SelectObject(dc, font);
    TEXTMETRICW tm;
    GetTextMetricsW(dc, &tm);
    // A negative height leaves out the internal leading, so the cell may be taller than 14 but not
    // smaller.
    EXPECT_GE(tm.tmHeight, 14);
    EXPECT_FALSE(DeleteObject(font));  // still selected
    SelectObject(dc, old);
    ReleaseDC(f.view, dc);
    EXPECT_TRUE(DeleteObject(font));
    EXPECT_TRUE(DeleteObject(GetStockObject(SYSTEM_FONT)));  // stock objects are left alone
}

// Bounding box of the pixels of a colour.
QRect pixelsOf(const QImage& image, QRgb color) {
    // Starts as a null rectangle and grows by one pixel at a time, so it stays empty when nothing
    // matches. QRect's right() and bottom() are inclusive: a box 14 pixels wide from 0 ends at 13.
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if ((image.pixel(x, y) & 0xFFFFFF) == color) box |= QRect(x, y, 1, 1);
    return box;
}

// Pixels that are neither white nor the given background: the ink of text.
QRect inkOf(const QImage& image, QRect area) {
    // The area is not clipped here and must lie within the image.
    QRect box;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if ((image.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF) box |= QRect(x, y, 1, 1);
    return box;
}

TEST(Text, DrawTextPlacesTheCellAtTheRectanglesTopLeftInTheTextColour) {
    Fixture f;
    HFONT font = gothic(14);
    // A white background, because inkOf counts every pixel that is not white.
    Painter p(RGB(255, 255, 255));
    p.install();
    COLORREF before = 0;
    p.draw = [&](HDC dc, const PAINTSTRUCT&) {
        HGDIOBJ old = SelectObject(dc, font);
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, RGB(0, 0, 0));
        // A rectangle of a single pixel is enough: with DT_NOCLIP only its top left corner matters
        // and the glyph may run past it.
        RECT r = {21, 14, 22, 15};
        DrawTextW(dc, u"\u6F22", 1, &r, DT_NOPREFIX | DT_NOCLIP);
        // Returns the colour it replaces, which is checked after the pass. The character already
        // drawn stays black.
        before = SetTextColor(dc, RGB(255, 0, 0));
        RECT s = {49, 28, 50, 29};
        DrawTextW(dc, u"W", 1, &s, DT_NOPREFIX | DT_NOCLIP);
        SelectObject(dc, old);
    };
    InvalidateRect(f.view, nullptr, TRUE);
    QImage image;
    ASSERT_TRUE(uilayer::renderWindowToImage(f.view, image));
    EXPECT_EQ(before, RGB(0, 0, 0));
    // The searched area spans x 14 to 41 and y 7 to 34. That leaves a margin around the cell at
    // (21, 14), so ink outside the cell is noticed, and it ends before the W at x = 49.
    QRect kanji = inkOf(image, QRect(14, 7, 28, 28));
    ASSERT_FALSE(kanji.isEmpty());
    EXPECT_GE(kanji.left(), 21);
    EXPECT_LE(kanji.right(), 21 + 14);
    EXPECT_GE(kanji.top(), 14);
    EXPECT_LE(kanji.bottom(), 14 + 14);
    // Wider than a Latin cell of 7, so a full-width glyph was really drawn.
    EXPECT_GT(kanji.width(), 8);
    QRect w = pixelsOf(image, 0xFF0000);
    ASSERT_FALSE(w.isEmpty());
    EXPECT_GE(w.left(), 49);
    EXPECT_LE(w.right(), 49 + 7);
    EXPECT_GE(w.top(), 28);
    EXPECT_LE(w.bottom(), 28 + 14);
    DeleteObject(font);
}

TEST(Text, OpaqueModeFillsTheTextExtentAndCalcRectMeasures) {
    Fixture f;
    HFONT font = gothic(14);
    Painter p(RGB(255, 255, 255));
    p.install();
    RECT measured = {0, 0, 0, 0};
    p.draw = [&](HDC dc, const PAINTSTRUCT&) {
        HGDIOBJ old = SelectObject(dc, font);
        SetBkMode(dc, OPAQUE);
        SetBkColor(dc, RGB(0, 255, 0));
        RECT r = {0, 0, 100, 20};
        // Opaque mode paints the background of the text only, not of the whole 100 by 20
        // rectangle: two cells of 7 pixels cover columns 0 to 13.
        DrawTextW(dc, u"ab", 2, &r, DT_NOPREFIX | DT_SINGLELINE);
        measured = {0, 0, 0, 0};
        // DT_CALCRECT draws nothing; it writes the size into the rectangle and returns the text
        // height. The length -1 means the string ends at its null.
        EXPECT_EQ(DrawTextW(dc, u"ab&c", -1, &measured, DT_CALCRECT | DT_SINGLELINE), 14);
        SelectObject(dc, old);
    };
    InvalidateRect(f.view, nullptr, TRUE);
    QImage image;
    ASSERT_TRUE(uilayer::renderWindowToImage(f.view, image));
    QRect green = pixelsOf(image, 0x00FF00);
    EXPECT_EQ(green.left(), 0);
    EXPECT_EQ(green.right(), 13);
    EXPECT_EQ(green.bottom(), 13);
    EXPECT_EQ(measured.right, 21);  // the & is a prefix: three cells
    EXPECT_EQ(measured.bottom, 14);
    DeleteObject(font);
}

TEST(Raster, PatBltInvertsAndFillRectFills) {
    Fixture f;
    Painter p;
    p.install();
    p.draw = [](HDC dc, const PAINTSTRUCT&) {
        // Covers x 10 to 29 and y 10 to 14. The checks use (29, 14) as the last pixel inside and
        // (30, 14) as the first one outside, which stays blue.
        PatBlt(dc, 10, 10, 20, 5, DSTINVERT);
        PatBlt(dc, 40, 10, -5, -5, DSTINVERT);  // negative sizes extend left and up
        HBRUSH white = CreateSolidBrush(RGB(255, 255, 255));
        RECT r = {60, 0, 70, 10};
        FillRect(dc, &r, white);
        // Turns the white square black. The next call inverts its left half once more, so (62, 5)
        // ends up white and (67, 5) black.
        PatBlt(dc, 60, 0, 10, 10, DSTINVERT);
        PatBlt(dc, 60, 0, 5, 10, DSTINVERT);  // twice: back to white
        DeleteObject(white);
    };
    InvalidateRect(f.view, nullptr, TRUE);
    QImage image;
    ASSERT_TRUE(uilayer::renderWindowToImage(f.view, image));
    EXPECT_EQ(image.pixel(10, 10) & 0xFFFFFF, 0xFFFF00u);  // blue inverted is yellow
    EXPECT_EQ(image.pixel(29, 14) & 0xFFFFFF, 0xFFFF00u);
    EXPECT_EQ(image.pixel(30, 14) & 0xFFFFFF, 0x0000FFu);
    EXPECT_EQ(image.pixel(36, 6) & 0xFFFFFF, 0xFFFF00u);
    EXPECT_EQ(image.pixel(62, 5) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(image.pixel(67, 5) & 0xFFFFFF, 0x000000u);
}

TEST(Raster, SystemColourIndexBrushesFillInBothFormsAndAreNoObjects) {
    struct Case {
        uintptr_t value;
        QRgb expected;
    };
    // Win32 lets a system colour index plus one stand in for a brush handle; the added one keeps
    // index 0 apart from a null handle.
    const Case cases[] = {
        {COLOR_WINDOWTEXT + 1, 0x000000u},
        {COLOR_WINDOW + 1, 0xFFFFFFu},
        {0x40000000u | (COLOR_WINDOWTEXT + 1), 0x000000u},  // the index with the system-colour flag
        {0x40000000u | (COLOR_WINDOW + 1), 0xFFFFFFu},
    };
    for (const Case& c : cases) {
        Fixture f;
        Painter p;
        p.install();
        // The number itself becomes the handle. Nothing is created, so there is nothing to release
        // either.
        HBRUSH brush = reinterpret_cast<HBRUSH>(c.value);
        p.draw = [brush](HDC dc, const PAINTSTRUCT&) {
            RECT r = {0, 0, 10, 10};
            EXPECT_EQ(FillRect(dc, &r, brush), 1);
            // FillRect accepts such a value, but it is no object: it can't be selected, deleted or
            // queried, as the checks after the paint also show.
            EXPECT_EQ(SelectObject(dc, brush), nullptr);
        };
        InvalidateRect(f.view, nullptr, TRUE);
        EXPECT_EQ(pixel(f.view, 5, 5), c.expected) << std::hex << c.value;
        // Outside the 10 by 10 rectangle the Painter's blue must remain.
        EXPECT_EQ(pixel(f.view, 15, 5), 0x0000FFu);
        EXPECT_FALSE(DeleteObject(brush));
        LOGFONTW lf;
        EXPECT_EQ(GetObjectW(brush, sizeof lf, &lf), 0);
    }
}

TEST(Text, LaterDrawingCoversEarlierTextInCallOrder) {
    Fixture f;
    HFONT font = gothic(14);
    Painter p(RGB(255, 255, 255));
    p.install();
    p.draw = [&](HDC dc, const PAINTSTRUCT&) {
        HGDIOBJ old = SelectObject(dc, font);
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, RGB(0, 0, 0));
        RECT r = {0, 0, 1, 1};
        DrawTextW(dc, u"\u6F22", 1, &r, DT_NOPREFIX | DT_NOCLIP);
        // If text were held back until after the raster calls, the cell would turn black first and
        // the black glyph would then vanish on it, leaving no light pixels to count below.
        PatBlt(dc, 0, 0, 14, 14, DSTINVERT);  // inverts the glyph drawn just before
        SetTextColor(dc, RGB(255, 0, 0));
        RECT s = {14, 0, 15, 1};
        DrawTextW(dc, u"\u6F22", 1, &s, DT_NOPREFIX | DT_NOCLIP);
        HBRUSH green = CreateSolidBrush(RGB(0, 255, 0));
        RECT cover = {14, 0, 28, 14};
        FillRect(dc, &cover, green);  // covers the red one
        DeleteObject(green);
        SelectObject(dc, old);
    };
    InvalidateRect(f.view, nullptr, TRUE);
    QImage image;
    ASSERT_TRUE(uilayer::renderWindowToImage(f.view, image));
    // This corner of the cell is free of ink, so it went from white to black.
    EXPECT_EQ(image.pixel(0, 13) & 0xFFFFFF, 0u);  // the background of the first cell, inverted
    int light = 0;  // its ink, inverted: drawn in the order of the calls, it is lighter than the background
    for (int y = 0; y < 14; ++y)
        for (int x = 0; x < 14; ++x) light += qGray(image.pixel(x, y)) > 128;
    EXPECT_GT(light, 10);
    // A red glyph drawn later than the green rectangle would show through here.
    EXPECT_TRUE(pixelsOf(image, 0xFF0000).isEmpty());
    DeleteObject(font);
}

TEST(Paint, ExtremeRectanglesAndDistancesAreClippedNotOverflowed) {
    Fixture f;
    // The width hi - lo does not fit into 32 bits, so code that subtracts before clipping would
    // overflow.
    const LONG lo = INT32_MIN, hi = INT32_MAX;
    RECT all = {lo, lo, hi, hi};
    InvalidateRect(f.view, &all, TRUE);
    RECT update;
    ASSERT_TRUE(GetUpdateRect(f.view, &update, FALSE));
    EXPECT_EQ(update.right, 200);
    EXPECT_EQ(update.bottom, 100);
    // Validating the same huge rectangle must empty the region completely, just as invalidating it
    // filled the whole client area.
    ValidateRect(f.view, &all);
    EXPECT_FALSE(GetUpdateRect(f.view, &update, FALSE));
    // INT32_MIN has no positive counterpart in 32 bits, so its sign can't simply be flipped. The
    // values of 201 are just beyond the width of 200, and so beyond the height of 100 too: every
    // distance uncovers the full area.
    const int distances[] = {INT32_MIN, INT32_MAX, -201, 201};
    for (int d : distances) {
        RECT uncovered;
        ScrollWindowEx(f.view, d, 0, &all, &all, nullptr, &uncovered, 0);
        EXPECT_EQ(uncovered.right - uncovered.left, 200);
        ScrollWindowEx(f.view, 0, d, nullptr, nullptr, nullptr, &uncovered, 0);
        EXPECT_EQ(uncovered.bottom - uncovered.top, 100);
    }
    Painter p;
    p.install();
    p.draw = [&](HDC dc, const PAINTSTRUCT&) {
        // Here position plus size exceeds the 32-bit range, and on the next line it falls below
        // it. Both calls must still succeed.
        EXPECT_TRUE(PatBlt(dc, hi, hi, hi, hi, DSTINVERT));
        EXPECT_TRUE(PatBlt(dc, lo, lo, lo, lo, DSTINVERT));
        FillRect(dc, &all, p.fill);
        RECT r = all;
        DrawTextW(dc, u"abc", 3, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        // Starts one pixel below the largest coordinate, so adding the text's width would run past
        // it. The right edge has to stop at the limit instead of wrapping to a negative value.
        RECT calc = {hi - 1, hi - 1, 0, 0};
        DrawTextW(dc, u"abc", 3, &calc, DT_CALCRECT);
        EXPECT_EQ(calc.right, hi);
    };
    InvalidateRect(f.view, nullptr, TRUE);
    UpdateWindow(f.view);
    EXPECT_EQ(p.passes.size(), 1u);
}

TEST(Rects, Arithmetic) {
    RECT a, b, r;
    SetRect(&a, 0, 0, 10, 10);
    SetRect(&b, 5, 5, 20, 20);
    EXPECT_TRUE(IntersectRect(&r, &a, &b));
    EXPECT_EQ(r.left, 5);
    EXPECT_EQ(r.right, 10);
    // Now b begins exactly where a ends. Right and bottom edges are not part of a rectangle, so
    // the two share no pixel, and the failed intersection leaves r empty.
    SetRect(&b, 10, 0, 20, 10);
    EXPECT_FALSE(IntersectRect(&r, &a, &b));  // touching edges do not overlap
    EXPECT_TRUE(IsRectEmpty(&r));
    EXPECT_TRUE(UnionRect(&r, &a, &b));
    EXPECT_EQ(r.right, 20);
    OffsetRect(&r, 1, 2);
    EXPECT_EQ(r.top, 2);
    EXPECT_TRUE(PtInRect(&a, POINT{0, 0}));
    // x = 10 is the right edge and lies outside, while the left and top edges at (0, 0) belong to
    // the rectangle.
    EXPECT_FALSE(PtInRect(&a, POINT{10, 5}));
}

}  // namespace

namespace {

// Characters the Japanese face lacks come from fallback fonts the setup installs: each is drawn with
// ink of its own (not the empty box of a missing glyph) inside the em square it is given.
TEST(Text, GlyphsTheFontLacksComeFromFallbackFontsInsideTheirEm) {
    // The name only labels failures. Some of the texts are one character but two UTF-16 units,
    // such as the emoji, so the drawing below passes the string's size and not 1.
    struct Case { const char* name; std::u16string text; } cases[] = {
        {"Hangul", u"\uD55C"}, {"emoji", u"\U0001F600"}, {"CJK Extension B", u"\U0002000B"}, {"Thai", u"\u0E01"},
    };
    Fixture f;
    HFONT font = gothic(14);
    for (const auto& c : cases) {
        // Each case installs its own Painter, whose handler replaces that of the case before.
        Painter p(RGB(255, 255, 255));
        p.install();
        const std::u16string missing = u"\U0010FFFD";  // a private code point no font has
        p.draw = [&](HDC dc, const PAINTSTRUCT&) {
            HGDIOBJ old = SelectObject(dc, font);
            SetBkMode(dc, TRANSPARENT);
            SetTextColor(dc, RGB(0, 0, 0));
            RECT r = {14, 14, 15, 15};
            DrawTextW(dc, c.text.data(), int(c.text.size()), &r, DT_NOPREFIX | DT_NOCLIP);
            // The missing glyph goes into a cell of its own at x = 56, in the same row, as the
            // pattern to compare with.
            RECT m = {56, 14, 57, 15};
            DrawTextW(dc, missing.data(), int(missing.size()), &m, DT_NOPREFIX | DT_NOCLIP);
            SelectObject(dc, old);
        };
        InvalidateRect(f.view, nullptr, TRUE);
        QImage image;
        ASSERT_TRUE(uilayer::renderWindowToImage(f.view, image));
        // Ends at x = 49, so the reference glyph at 56 is not counted as ink of the tested
        // character.
        QRect ink = inkOf(image, QRect(0, 0, 50, 42));
        ASSERT_FALSE(ink.isEmpty()) << c.name;
        EXPECT_GE(ink.left(), 14) << c.name;
        EXPECT_LE(ink.right(), 14 + 14) << c.name;
        // One pixel above the cell is tolerated.
        EXPECT_GE(ink.top(), 14 - 1) << c.name;
        EXPECT_LE(ink.bottom(), 14 + 14) << c.name;
        // Compares the two 14 by 14 cells pixel by pixel. If they are equal, the character was
        // drawn just like one that no font has.
        EXPECT_FALSE(image.copy(14, 14, 14, 14) == image.copy(56, 14, 14, 14)) << c.name << " drawn as a missing glyph";
    }
    DeleteObject(font);
}

}  // namespace
