// What the widget draws: characters on their cells, the markers in their colour (hidden one by
// one), escape units and lone surrogates, the selection in the palette's highlight, a dark
// palette's dark text area, and the grid on whole device pixels at a fractional scale factor.
#include <QApplication>
#include <QScreen>
#include <QKeyEvent>
#include <QPaintEvent>
#include <set>

#include "EditorFixture.h"

namespace {

class PaintTest : public EditorTest {
protected:
    // The cells of a row holding a pixel that `wanted` accepts.
    template <typename Wanted>
    std::set<int> cellsWith(const QImage& image, int row, Wanted wanted) const {
        std::set<int> found;
        for (int y = row * 14; y < row * 14 + 14; ++y)
            for (int x = 0; x < image.width(); ++x)
                if (wanted(QColor(image.pixel(x, y)))) found.insert(x / 7);
        return found;
    }
    static bool ink(const QColor& c) { return c != QColor(Qt::white); }
    // The marker colour and its blends over white: bluer than it is green.
    static bool marker(const QColor& c) { return c.blue() - c.green() > 30; }
    // Text: black and its grey blends.
    static bool text(const QColor& c) { return c.lightness() < 160 && std::abs(c.red() - c.blue()) < 20; }

    // What the screen shows of a part of the editor (the viewport unless named), after the events
    // waiting: the partial repaints as they added up.
    QImage screen(const QWidget* part = nullptr) {
        QApplication::processEvents();
        if (!part) part = editor->viewport();
        return QGuiApplication::primaryScreen()
            ->grabWindow(editor->winId())
            .toImage()
            .copy(QRect(part->mapTo(editor.get(), QPoint(0, 0)), part->size()))
            .convertToFormat(QImage::Format_RGB32);
    }

    void SetUp() override {
        EditorTest::SetUp();
        usePlainPalette(QColor(0, 90, 180));
    }
};

TEST_F(PaintTest, CellsAndMarkers) {
    setText(u"a\tb\n漢x");
    const QImage shown = picture();
    EXPECT_EQ(cellsWith(shown, 0, text), (std::set<int>{0, 4}));         // a, b
    EXPECT_EQ(cellsWith(shown, 0, marker), (std::set<int>{1, 5, 6}));    // the tab mark, the line end ↓
    EXPECT_EQ(cellsWith(shown, 1, text), (std::set<int>{0, 1, 2}));      // 漢 over two cells, x
    EXPECT_EQ(cellsWith(shown, 1, marker), (std::set<int>{3, 4, 5, 6, 7}));  // [EOF]
    EXPECT_TRUE(cellsWith(shown, 2, ink).empty());
}

TEST_F(PaintTest, MarkersHiddenOneByOne) {
    setText(u"a\tb\nx");
    struct Case { bool tabs, lineEnds, eof; std::set<int> row0, row1; } cases[] = {
        {true, true, true, {1, 5, 6}, {1, 2, 3, 4, 5}},
        {false, true, true, {5, 6}, {1, 2, 3, 4, 5}},
        {true, false, true, {1}, {1, 2, 3, 4, 5}},
        {true, true, false, {1, 5, 6}, {}},
        {false, false, false, {}, {}},
    };
    for (const auto& c : cases) {
        editor->setMarkers(c.tabs, c.lineEnds, c.eof);
        const QImage shown = picture();
        EXPECT_EQ(cellsWith(shown, 0, marker), c.row0) << c.tabs << c.lineEnds << c.eof;
        EXPECT_EQ(cellsWith(shown, 1, marker), c.row1) << c.tabs << c.lineEnds << c.eof;
    }
}

TEST_F(PaintTest, TheLineEndMarkerShowsTheKindOfLineEnd) {
    setText(u"a\nb");
    QImage marks[3];
    for (int kind = 0; kind < 3; ++kind) {
        editor->setNewlineKind(kind);
        marks[kind] = picture().copy(7, 0, 7, 14);
        EXPECT_FALSE(cellsWith(picture(), 0, marker).empty());
    }
    EXPECT_NE(marks[0], marks[1]);
    EXPECT_NE(marks[1], marks[2]);
    EXPECT_NE(marks[0], marks[2]);
}

TEST_F(PaintTest, EscapeUnitsAndLoneSurrogatesInTheMarkerColour) {
    setText(u"a\xDC81" u"b\xD800" u"c");
    editor->setMarkers(true, true, false);
    const QImage shown = picture();
    EXPECT_EQ(cellsWith(shown, 0, marker), (std::set<int>{1, 2, 4}));  // "81" in two cells, then U+FFFD
    EXPECT_EQ(cellsWith(shown, 0, text), (std::set<int>{0, 3, 5}));
}

TEST_F(PaintTest, EveryCharacterSitsOnItsCells) {
    // Latin, kana, half-width katakana, kanji, Hangul, a kanji beyond the BMP, an emoji.
    setText(u"aあｱ漢한𠮟😀z");
    editor->setMarkers(true, true, false);
    const QImage shown = picture();
    const int starts[] = {0, 1, 3, 4, 6, 8, 10, 12, 13};
    for (int k = 0; k + 1 < 9; ++k) {
        int left = 1000, right = -1;
        for (int y = 0; y < 14; ++y)
            for (int x = 0; x < shown.width(); ++x)
                if (ink(QColor(shown.pixel(x, y))) && x / 7 >= starts[k] && x / 7 < starts[k + 1]) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
        EXPECT_LE(left, right) << "character " << k << " draws nothing";
        EXPECT_GE(left, starts[k] * 7) << "character " << k;
        EXPECT_LT(right, starts[k + 1] * 7) << "character " << k;
    }
    // The emoji is drawn in colour.
    bool coloured = false;
    for (int y = 0; y < 14; ++y)
        for (int x = 10 * 7; x < 12 * 7; ++x) {
            const QColor c(shown.pixel(x, y));
            coloured |= c.saturation() > 100 && !marker(c);
        }
    EXPECT_TRUE(coloured);
}

TEST_F(PaintTest, TheSelectionInThePalettesHighlight) {
    setText(u"abcdef\nxy\nlast");
    place(P(0, 2), P(1, 1));
    const QImage shown = picture();
    const QRgb highlight = qRgb(0, 90, 180);
    struct Case { int column, row; bool selected; } cases[] = {
        {1, 0, false}, {2, 0, true}, {5, 0, true}, {6, 0, true},  // the line break: its marker's two cells
        {7, 0, true}, {8, 0, false}, {0, 1, true}, {1, 1, false}, {0, 2, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(shown.pixel(c.column * 7, c.row * 14 + 13) == highlight, c.selected) << c.column << ", " << c.row;
    // Without the line-end marker the line break takes one cell.
    editor->setMarkers(true, false, true);
    EXPECT_EQ(picture().pixel(6 * 7, 13), highlight);
    EXPECT_NE(picture().pixel(7 * 7, 13), highlight);
    // The selected characters in the highlighted text colour: white on the highlight.
    bool whiteInk = false;
    for (int y = 0; y < 14; ++y)
        for (int x = 14; x < 42; ++x) whiteInk |= shown.pixel(x, y) == qRgb(255, 255, 255);
    EXPECT_TRUE(whiteInk);
}

TEST_F(PaintTest, ADarkPaletteGivesADarkTextAreaWithReadableMarkers) {
    QPalette dark;
    dark.setColor(QPalette::Base, QColor(30, 30, 30));
    dark.setColor(QPalette::Text, QColor(220, 220, 220));
    dark.setColor(QPalette::AlternateBase, QColor(45, 45, 45));
    editor->setPalette(dark);
    editor->setLineNumbers(true);
    setText(u"ab\ncd");
    const QImage shown = picture();
    EXPECT_EQ(shown.pixel(20 * 7, 5 * 14), qRgb(30, 30, 30));
    int bright = 0, violet = 0;
    for (int y = 0; y < 14; ++y)
        for (int x = 0; x < 4 * 7; ++x) {
            const QColor c(shown.pixel(x, y));
            bright += c.lightness() > 150;
            violet += c.blue() - c.green() > 30 && c.lightness() > 90;
        }
    EXPECT_GT(bright, 5);  // the text
    EXPECT_GT(violet, 3);  // the line-end marker, light on the dark ground
    // The gutter in the alternate base colour.
    const QImage whole = editor->grab().toImage();
    EXPECT_EQ(QColor(whole.pixel(1, 5 * 14)), QColor(45, 45, 45));
}

// Records the region of every paint of a widget.
class PaintLog : public QObject {
public:
    QRegion painted;
    int paints = 0;
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) {
            painted += static_cast<QPaintEvent*>(e)->region();
            ++paints;
        }
        return false;
    }
};

TEST_F(PaintTest, AKeystrokePaintsOnlyTheRowsItChanged) {
    setText(u"one\ntwo\nthree\nfour\nfive");
    place(P(2, 2), P(2, 2));
    QApplication::processEvents();
    PaintLog log;
    editor->viewport()->installEventFilter(&log);
    struct Case { int key; QString text; QRect rows; } cases[] = {
        {Qt::Key_X, QStringLiteral("x"), QRect(2 * 7 - 2, 2 * 14, 280 - 12, 14)},  // within its row from the caret
        {Qt::Key_Right, QString(), QRect(3 * 7 - 2, 2 * 14, 2 * 7 + 4, 14)},  // the old and the new caret's cells
        {Qt::Key_Up, QString(), QRect(0, 1 * 14, 280, 2 * 14)},             // the old and the new caret's rows
        {Qt::Key_Return, QString(), QRect(0, 1 * 14, 280, 9 * 14)},         // a line break: every row below too
    };
    for (const auto& c : cases) {
        log.painted = QRegion();
        log.paints = 0;
        QKeyEvent press(QEvent::KeyPress, c.key, Qt::NoModifier, c.text);
        QApplication::sendEvent(editor.get(), &press);
        QApplication::processEvents();
        EXPECT_EQ(log.paints, 1) << c.key;
        if (c.key == Qt::Key_X) {
            // The rest of the row moves over; only the new cell and the caret's are painted.
            EXPECT_TRUE(c.rows.contains(log.painted.boundingRect())) << c.key;
            EXPECT_LE(log.painted.boundingRect().width(), 5 * 7);
        } else {
            EXPECT_EQ(log.painted.boundingRect(), c.rows) << c.key;
        }
    }
    editor->viewport()->removeEventFilter(&log);
}

TEST_F(PaintTest, WhatKeystrokesPaintAddsUpToAWholePicture) {
    // The screen as the keystrokes left it (rows moved, cells painted) against the widget drawn
    // afresh.
    setText(u"abc日本語def\n\tx\nend");
    place(P(0, 3), P(0, 3));
    QApplication::processEvents();
    struct Step { int key; QString text; } steps[] = {
        {0, QStringLiteral("x")}, {0, QStringLiteral("漢")}, {Qt::Key_Backspace, QString()},
        {Qt::Key_Delete, QString()}, {Qt::Key_Left, QString()}, {0, QStringLiteral("😀")},
        {Qt::Key_Down, QString()}, {0, QStringLiteral("y")}, {Qt::Key_Backspace, QString()},
        {Qt::Key_End, QString()}, {Qt::Key_Backspace, QString()},
    };
    int k = 0;
    for (const auto& s : steps) {
        QKeyEvent press(QEvent::KeyPress, s.key, Qt::NoModifier, s.text);
        QApplication::sendEvent(editor.get(), &press);
        EXPECT_EQ(screen(), picture()) << "after step " << k;
        ++k;
    }
}

TEST_F(PaintTest, WrappedEditsAddUpToAWholePicture) {
    setText(u"the quick brown fox jumps over the lazy dog\nsecond\nthird line");
    editor->setWrap(EditorWidget::Wrap::Column, 12);
    place(P(0, 4), P(0, 4));
    // Within a row, a word pushed to the next row, a row fewer, a line break.
    const QString typed[] = {QStringLiteral("x"), QStringLiteral("yyyyyyy"), QString(), QStringLiteral("z")};
    int k = 0;
    for (const QString& t : typed) {
        if (t.isEmpty()) {
            for (int i = 0; i < 8; ++i) key(Qt::Key_Backspace);
        } else {
            type(t);
        }
        EXPECT_EQ(screen(), picture()) << "after step " << k;
        ++k;
    }
    key(Qt::Key_Return);
    EXPECT_EQ(screen(), picture());
}

TEST_F(PaintTest, AnEditInAWrappedLinePaintsFromItsRowAndAddsUpToAWholePicture) {
    // Rows of 12 cells: the edits are in the line's third row, and the rows above it are painted
    // only where a break before the edit may move (、 never starts a row) or a selection goes; the
    // rows after it hold other characters (and a tab after the edit may end elsewhere).
    struct Case { const char16_t* text; TextPosition at; int selected; QString typed; int backspaces; bool above; } cases[] = {
        {u"the quick brown fox jumps over the lazy dog", P(0, 26), 0, QStringLiteral("x"), 0, false},
        {u"the quick brown fox jumps over the lazy dog", P(0, 26), 0, QString(), 2, false},
        {u"the quick brown fox jumps over the lazy dog", P(0, 26), 3, QStringLiteral("y"), 0, true},  // the selection's lines go
        {u"あいうえおかきくけこさし、すせそたちつてと", P(0, 12), 0, QStringLiteral("な"), 0, true},
        {u"ab\tcd\tef\tgh\tij\tkl\tmn\top\tqr", P(0, 20), 0, QStringLiteral("z"), 0, false},
    };
    int k = 0;
    for (const Case& c : cases) {
        setText(std::u16string(c.text) + u"\nnext");
        editor->setWrap(EditorWidget::Wrap::Column, 12);
        place(c.at, P(c.at.line, c.at.index + c.selected));
        QApplication::processEvents();
        PaintLog log;
        editor->viewport()->installEventFilter(&log);
        if (c.typed.isEmpty()) {
            for (int i = 0; i < c.backspaces; ++i) key(Qt::Key_Backspace);
        } else {
            type(c.typed);
        }
        QApplication::processEvents();
        editor->viewport()->removeEventFilter(&log);
        if (!c.above) {
            EXPECT_GE(log.painted.boundingRect().top(), 2 * 14) << "case " << k;
        }
        EXPECT_EQ(screen(), picture()) << "case " << k;
        ++k;
    }
}

TEST_F(PaintTest, RowsScrolledIntoViewAddUpToAWholePicture) {
    std::u16string lines;
    for (int i = 0; i < 30; ++i) {
        lines += u'行';
        lines.append(static_cast<size_t>(i % 5), u'x');
        lines += u'\n';
    }
    lines += u"end";
    setText(lines);
    editor->setLineNumbers(true);
    place(P(8, 0), P(8, 0));
    QWidget* gutter = nullptr;
    for (QWidget* w : editor->findChildren<QWidget*>())
        if (w != editor->viewport() && w->isVisible() && w->geometry().left() == 0) gutter = w;
    ASSERT_TRUE(gutter);
    struct Step { int key; QString text; } steps[] = {
        {Qt::Key_Down, QString()}, {Qt::Key_Down, QString()}, {Qt::Key_Return, QString()},  // scrolls one row
        {0, QStringLiteral("y")}, {Qt::Key_Down, QString()}, {Qt::Key_Up, QString()},
        {Qt::Key_PageDown, QString()}, {Qt::Key_Up, QString()}, {Qt::Key_Backspace, QString()},
    };
    int k = 0;
    for (const auto& s : steps) {
        QKeyEvent press(QEvent::KeyPress, s.key, Qt::NoModifier, s.text);
        QApplication::sendEvent(editor.get(), &press);
        EXPECT_EQ(screen(editor->viewport()), picture()) << "after step " << k;
        EXPECT_EQ(screen(gutter), gutter->grab().toImage().convertToFormat(QImage::Format_RGB32)) << "after step " << k;
        ++k;
    }
    EXPECT_GT(editor->topLine(), 0);
}

TEST_F(PaintTest, TheGridStaysOnDevicePixels) {
    // Run by the test EditorWidget.AtScaleOneAndAHalf with QT_SCALE_FACTOR=1.5; at scale 1 it
    // checks the same of whole pixels.
    const qreal dpr = editor->viewport()->devicePixelRatioF();
    const qreal cell = editor->cellWidth() * dpr, row = editor->rowHeight() * dpr;
    EXPECT_EQ(cell, std::round(cell));
    EXPECT_EQ(row, std::round(row));
    EXPECT_EQ(row, 2 * cell);
    setText(u"abcdef\n");
    place(P(0, 2), P(0, 4));
    editor->clearFocus();  // no caret
    const QImage shown = editor->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRgb highlight = qRgb(0, 90, 180), base = qRgb(255, 255, 255);
    // The bottom line of pixels of the first row: Base, then the highlight from cell 2 to cell 4,
    // with no blended pixel at either edge.
    const int y = static_cast<int>(row) - 1;
    for (int x = 0; x < static_cast<int>(6 * cell); ++x) {
        const bool selected = x >= 2 * cell && x < 4 * cell;
        EXPECT_EQ(shown.pixel(x, y), selected ? highlight : base) << "device pixel " << x;
    }
}

}  // namespace
