// The input method: composition messages, the committed text as characters, the composition string and
// what the toolkit's input method is told about position and font.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QInputMethodEvent>
#include <QTextCharFormat>

#include "platform/ui/internal/paint.h"

#include "tests/platform/ui/ui_test_support.h"

using namespace uitest;

namespace {

// A null commit leaves the event without a commit string, so two null strings make the event that
// cancels a composition. sendEvent delivers at once, and the tests read the recorded messages
// without pumping.
void compose(QWidget* w, const QString& preedit, const QString& commit) {
    QInputMethodEvent e(preedit, {});
    if (!commit.isNull()) e.setCommitString(commit);
    QCoreApplication::sendEvent(w, &e);
}

TEST(InputMethod, CommittedTextArrivesAsCharactersBetweenStartAndEnd) {
    Fixture f;
    SetFocus(f.view);
    // Drops the messages caused by creating and focusing the window.
    received().clear();
    compose(f.client(), QString::fromUtf16(u"にほん"), QString());
    HIMC context = ImmGetContext(f.view);
    WCHAR buffer[8] = {};
    // Sizes are in bytes, not characters: three kana of two bytes each make 6. A null buffer only
    // asks for the size.
    EXPECT_EQ(ImmGetCompositionStringW(context, GCS_COMPSTR, nullptr, 0), 6);
    // Four bytes have room for two of the three units, and the return value is what was copied,
    // not the full length.
    EXPECT_EQ(ImmGetCompositionStringW(context, GCS_COMPSTR, buffer, 4), 4);  // cut to the buffer
    EXPECT_EQ(buffer[0], u'に');
    compose(f.client(), QString(), QString::fromUtf16(u"日本"));
    ImmReleaseContext(f.view, context);
    std::vector<UINT> order = messagesOf(f.view, {WM_IME_STARTCOMPOSITION, WM_IME_COMPOSITION, WM_IME_CHAR, WM_CHAR,
                                                  WM_IME_ENDCOMPOSITION});
    // The first WM_IME_COMPOSITION reports the preedit text and the second the result. Each
    // committed unit then arrives as a WM_IME_CHAR directly followed by its WM_CHAR, and the end
    // message comes after the last character.
    EXPECT_EQ(order, (std::vector<UINT>{WM_IME_STARTCOMPOSITION, WM_IME_COMPOSITION, WM_IME_COMPOSITION, WM_IME_CHAR,
                                        WM_CHAR, WM_IME_CHAR, WM_CHAR, WM_IME_ENDCOMPOSITION}));
    std::vector<Received> compositions = only(WM_IME_COMPOSITION);
    EXPECT_TRUE(compositions[0].lParam & GCS_COMPSTR);
    EXPECT_TRUE(compositions[1].lParam & GCS_RESULTSTR);
    std::vector<Received> chars = only(WM_CHAR);
    ASSERT_EQ(chars.size(), 2u);
    EXPECT_EQ(chars[0].wParam, WPARAM(u'日'));
    EXPECT_EQ(chars[1].wParam, WPARAM(u'本'));
}

TEST(InputMethod, AWindowThatHandlesTheResultItselfGetsNoCharacters) {
    Fixture f;
    // Returning true marks the message as handled, which keeps the default handling from turning
    // the result into characters. Other messages return false and go on as usual.
    handler() = [](HWND h, UINT m, WPARAM, LPARAM l, LRESULT*) {
        if (m == WM_IME_COMPOSITION && (l & GCS_RESULTSTR)) {
            WCHAR text[4] = {};
            HIMC c = ImmGetContext(h);
            // One unit is 2 bytes, although the buffer offers 8.
            EXPECT_EQ(ImmGetCompositionStringW(c, GCS_RESULTSTR, text, sizeof text), 2);
            EXPECT_EQ(text[0], u'字');
            ImmReleaseContext(h, c);
            return true;
        }
        return false;
    };
    // The text is committed without any preedit before it, and the composition must still be
    // closed by one end message.
    compose(f.client(), QString(), QString::fromUtf16(u"字"));
    EXPECT_TRUE(only(WM_CHAR).empty());
    EXPECT_EQ(only(WM_IME_ENDCOMPOSITION).size(), 1u);
}

TEST(InputMethod, CancelledCompositionEndsWithoutCharacters) {
    Fixture f;
    compose(f.client(), QStringLiteral("ka"), QString());
    // Neither preedit nor commit: the open composition is dropped.
    compose(f.client(), QString(), QString());
    EXPECT_TRUE(only(WM_CHAR).empty());
    EXPECT_EQ(only(WM_IME_STARTCOMPOSITION).size(), 1u);
    EXPECT_EQ(only(WM_IME_ENDCOMPOSITION).size(), 1u);
    HIMC c = ImmGetContext(f.view);
    EXPECT_EQ(ImmGetCompositionStringW(c, GCS_COMPSTR, nullptr, 0), 0);
}

TEST(InputMethod, TheCompositionIsShownOverTheWindowNotInIt) {
    Fixture f;
    HIMC c = ImmGetContext(f.view);
    COMPOSITIONFORM form = {};
    form.dwStyle = CFS_POINT;
    form.ptCurrentPos = {70, 28};
    ImmSetCompositionWindow(c, &form);
    compose(f.client(), QString::fromUtf16(u"漢字"), QString());
    // The first image holds only what the window paints itself, the second also what is laid over
    // it, so the composition must appear in the second alone.
    QImage plain, shown;
    ASSERT_TRUE(uilayer::renderWindowToImage(f.view, plain));
    ASSERT_TRUE(uilayer::grabWindowToImage(f.view, shown));
    // Counts the pixels that are not white. The mask leaves out the alpha byte, and the loops
    // include the last row and column because QRect's bottom and right lie inside the rectangle.
    auto inked = [](const QImage& image, QRect area) {
        int n = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x) n += (image.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF;
        return n;
    };
    EXPECT_GT(inked(shown, QRect(70, 28, 40, 20)), 20);
    EXPECT_EQ(inked(plain, QRect(70, 28, 40, 20)), 0);
    // An area away from the composition stays white, so the ink counted above is not a stray
    // background.
    EXPECT_EQ(inked(shown, QRect(0, 0, 60, 20)), 0);
}

TEST(InputMethod, CompositionWindowAndFontFeedTheToolkitsQueries) {
    Fixture f;
    HIMC c = ImmGetContext(f.view);
    COMPOSITIONFORM form = {};
    form.dwStyle = CFS_POINT;
    form.ptCurrentPos = {35, 42};
    EXPECT_TRUE(ImmSetCompositionWindow(c, &form));
    LOGFONTW lf = {};
    lf.lfHeight = 14;
    lf.lfCharSet = SHIFTJIS_CHARSET;
    lf.lfPitchAndFamily = FIXED_PITCH;
    EXPECT_TRUE(ImmSetCompositionFontW(c, &lf));
    QRect cursor = f.client()->inputMethodQuery(Qt::ImCursorRectangle).toRect();
    // With no composition open, the rectangle starts exactly at the position that was set.
    EXPECT_EQ(cursor.topLeft(), QPoint(35, 42));
    EXPECT_GE(cursor.height(), 14);
    QFont font = f.client()->inputMethodQuery(Qt::ImFont).value<QFont>();
    EXPECT_EQ(font.pixelSize(), 14);
    EXPECT_TRUE(f.client()->inputMethodQuery(Qt::ImEnabled).toBool());
    EXPECT_TRUE(f.client()->testAttribute(Qt::WA_InputMethodEnabled));
    EXPECT_EQ(ImmGetContext(nullptr), nullptr);
    EXPECT_FALSE(ImmSetCompositionWindow(nullptr, &form));
}

}  // namespace

namespace {

// Background and foreground are the only difference between the clause being converted and the
// others, so the window's attributes have to be derived from these colours.
QTextCharFormat clauseFormat(bool target) {
    QTextCharFormat f;
    f.setUnderlineStyle(QTextCharFormat::SingleUnderline);
    if (target) {
        f.setBackground(QColor(Qt::black));
        f.setForeground(QColor(Qt::white));
    }
    return f;
}

// The clauses the input method marks: the one being converted highlighted, the others underlined,
// told to the window as attributes and clause offsets; the toolkit's cursor rectangle (where the
// candidate window opens) stands at the input method's cursor in the composition.
TEST(InputMethod, ClausesAreShownAndTheCursorRectangleFollowsTheInputMethodsCursor) {
    struct Clause { int start, length; bool target; };
    // In the attribute digits 0 is text still being typed, 1 the clause being converted and 2 a
    // converted clause that is not selected. The offsets list the start of each clause and then
    // the total length: clauses of 4 and 2 units give 0, 4, 6.
    struct Case {
        const char* name;
        std::vector<Clause> clauses;
        int cursor;
        std::string attributes;  // one digit per unit
        std::vector<DWORD> offsets;
    } cases[] = {
        {"typing", {{0, 6, false}}, 6, "000000", {0, 6}},
        {"converting the first clause", {{0, 4, true}, {4, 2, false}}, 0, "111122", {0, 4, 6}},
        {"converting the second clause", {{0, 4, false}, {4, 2, true}}, 4, "222211", {0, 4, 6}},
    };
    // One window serves all the cases, so each event also has to replace the clauses and cursor
    // left by the one before.
    Fixture f;
    SetFocus(f.view);
    HIMC c = ImmGetContext(f.view);
    COMPOSITIONFORM form = {};
    form.dwStyle = CFS_POINT;
    form.ptCurrentPos = {14, 28};
    ImmSetCompositionWindow(c, &form);
    LOGFONTW lf = {};
    lf.lfHeight = 14;
    lf.lfCharSet = SHIFTJIS_CHARSET;
    lf.lfPitchAndFamily = FIXED_PITCH;
    ImmSetCompositionFontW(c, &lf);
    const QString text = QString::fromUtf16(u"わたしの名前");
    for (const auto& k : cases) {
        QList<QInputMethodEvent::Attribute> attributes;
        for (const Clause& cl : k.clauses)
            attributes.append({QInputMethodEvent::TextFormat, cl.start, cl.length, clauseFormat(cl.target)});
        // The start value is the cursor's place in the composition; a length of 0 would make the
        // cursor invisible.
        attributes.append({QInputMethodEvent::Cursor, k.cursor, 1, QVariant()});
        QInputMethodEvent e(text, attributes);
        QCoreApplication::sendEvent(f.client(), &e);

        char bytes[8] = {};
        ASSERT_EQ(ImmGetCompositionStringW(c, GCS_COMPATTR, bytes, sizeof bytes), 6) << k.name;
        std::string digits;
        for (int i = 0; i < 6; ++i) digits += char('0' + bytes[i]);
        EXPECT_EQ(digits, k.attributes) << k.name;
        DWORD offsets[8] = {};
        // The result is in bytes, so three offsets come back as 12 and are divided by the size of
        // a DWORD.
        const LONG n = ImmGetCompositionStringW(c, GCS_COMPCLAUSE, offsets, sizeof offsets);
        EXPECT_EQ(std::vector<DWORD>(offsets, offsets + n / sizeof(DWORD)), k.offsets) << k.name;
        // The cursor position is the return value itself, so no buffer is passed.
        EXPECT_EQ(ImmGetCompositionStringW(c, GCS_CURSORPOS, nullptr, 0), k.cursor) << k.name;

        const QRect cursor = f.client()->inputMethodQuery(Qt::ImCursorRectangle).toRect();
        // The text begins one pixel in from the set position and each full-width unit takes 14
        // pixels: with the cursor at 4 the left edge is 14 + 1 + 56 = 71.
        EXPECT_EQ(cursor.left(), 14 + 1 + 14 * k.cursor) << k.name;
        EXPECT_EQ(cursor.top(), 28 + 1) << k.name;

        QImage shown;
        ASSERT_TRUE(uilayer::grabWindowToImage(f.view, shown));
        for (int i = 0; i < 6; ++i) {
            // A highlighted cell is mostly dark; an underlined one has its underline under the glyph.
            int dark = 0;
            // A cell is 14 by 14 pixels, 196 in all, so more than 98 dark ones means over half.
            // Unit 4 covers x from 71 to 84.
            for (int y = 29; y < 29 + 14; ++y)
                for (int x = 15 + 14 * i; x < 15 + 14 * i + 14; ++x) dark += qGray(shown.pixel(x, y)) < 128;
            EXPECT_EQ(dark > 98, k.attributes[i] == '1') << k.name << " unit " << i;
        }
    }
    ImmReleaseContext(f.view, c);
}

// A composition longer than the rest of its row goes on at the left edge of the next row.
TEST(InputMethod, ALongCompositionWrapsInsideTheWindow) {
    Fixture f;
    SetFocus(f.view);
    HIMC c = ImmGetContext(f.view);
    COMPOSITIONFORM form = {};
    form.dwStyle = CFS_POINT;
    form.ptCurrentPos = {140, 0};
    ImmSetCompositionWindow(c, &form);
    LOGFONTW lf = {};
    lf.lfHeight = 14;
    lf.lfCharSet = SHIFTJIS_CHARSET;
    lf.lfPitchAndFamily = FIXED_PITCH;
    ImmSetCompositionFontW(c, &lf);
    // Position and font must outlast the released context, since the composition starts only
    // afterwards.
    ImmReleaseContext(f.view, c);
    compose(f.client(), QString::fromUtf16(u"きょうはいいてんきですね"), QString());  // 12 × 14 pixels
    QImage plain, shown;
    ASSERT_TRUE(uilayer::renderWindowToImage(f.view, plain));
    ASSERT_TRUE(uilayer::grabWindowToImage(f.view, shown));
    // Four characters fit after x = 141 in the 200 pixels; the other eight fill the next row from
    // the left edge; the cursor at the end stands after them.
    QRect ink;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            if (shown.pixel(x, y) != plain.pixel(x, y)) ink |= QRect(x, y, 1, 1);
    EXPECT_LE(ink.right(), 199);
    EXPECT_LE(ink.left(), 2);
    // A single row of 14 pixels at the top would end well above 26, so ink this low belongs to the
    // second row.
    EXPECT_GE(ink.bottom(), 14 + 2 + 10);
    const QRect cursor = f.client()->inputMethodQuery(Qt::ImCursorRectangle).toRect();
    // The one-pixel inset applies at the left edge as well: eight units after it end at 1 + 112 =
    // 113.
    EXPECT_EQ(cursor.left(), 1 + 8 * 14);
    EXPECT_GT(cursor.top(), 14);  // on the second row
}

}  // namespace
