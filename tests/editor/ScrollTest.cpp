// Scrolling: the caret kept in view by rows and columns, the scroll bars' ranges, zoom keeping
// the caret in view.
#include <QScrollBar>

#include "EditorFixture.h"

namespace {

class ScrollTest : public EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        std::u16string lines;
        for (int i = 0; i < 30; ++i) lines += u"line " + std::u16string(static_cast<size_t>(i % 7) * 10, u'x') + u"\n";
        setText(lines + u"end");
    }
};

TEST_F(ScrollTest, TheCaretIsKeptInView) {
    struct Case { int key; Qt::KeyboardModifiers mods; int64_t top; int32_t column; } cases[] = {
        {Qt::Key_Down, {}, 0, 0},                     // line 1: in view
        {Qt::Key_PageDown, {}, 2, 0},                 // line 11 at the bottom row
        {Qt::Key_End, Qt::ControlModifier, 21, 0},    // the last line at the bottom
        {Qt::Key_Up, {}, 21, 0},
        {Qt::Key_Home, Qt::ControlModifier, 0, 0},
        {Qt::Key_Down, {}, 0, 0},
        {Qt::Key_Down, {}, 0, 0},
        {Qt::Key_Down, {}, 0, 0},
        {Qt::Key_Down, {}, 0, 0},
        {Qt::Key_Down, {}, 0, 0},
        {Qt::Key_Down, {}, 0, 0},                     // line 6: 65 cells
        {Qt::Key_End, {}, 0, 65 - 39},                // its end in the last column
        {Qt::Key_Home, {}, 0, 0},
    };
    int k = 0;
    for (const auto& c : cases) {
        key(c.key, c.mods);
        EXPECT_EQ(editor->topLine(), c.top) << "step " << k;
        EXPECT_EQ(editor->firstColumn(), c.column) << "step " << k;
        ++k;
    }
}

TEST_F(ScrollTest, ACharacterTypedOutOfSightComesIntoView) {
    place(P(0, 0), P(0, 0));
    editor->verticalScrollBar()->setValue(15);
    EXPECT_EQ(editor->topLine(), 15);
    EXPECT_EQ(editor->caret(), P(0, 0));  // scrolling leaves the caret
    type(QStringLiteral("a"));
    EXPECT_EQ(editor->topLine(), 0);
}

TEST_F(ScrollTest, EditsElsewhereKeepTheViewAndTheCaretOnTheText) {
    editor->verticalScrollBar()->setValue(10);
    place(P(15, 2), P(15, 2));
    EXPECT_EQ(editor->topLine(), 10);
    // Lines taken out above the top row: the top row keeps its index, the caret stays in the text.
    Document& doc = editor->document();
    doc.remove(P(0, 0), P(3, 0));
    EXPECT_EQ(editor->topLine(), 10);
    EXPECT_EQ(editor->caret(), P(15, 2));
    // Everything from line 5 on taken out: the top row and the caret come back onto the text.
    doc.remove(P(4, doc.lineLength(4)), doc.end());
    EXPECT_EQ(doc.lineCount(), 5);
    EXPECT_LE(editor->topLine(), 4);
    EXPECT_LE(editor->caret().line, 4);
    key(Qt::Key_Down);  // and keys go on from there
    EXPECT_LE(editor->caret().line, 4);
}

TEST_F(ScrollTest, ScrollBarRanges) {
    QScrollBar* v = editor->verticalScrollBar();
    QScrollBar* h = editor->horizontalScrollBar();
    EXPECT_EQ(v->maximum(), 31 - rows);  // the last line can reach the bottom row
    EXPECT_EQ(v->pageStep(), rows);
    EXPECT_EQ(h->maximum(), 65 + 1 - columns);  // the widest line and its marker's cell
    h->setValue(5);
    EXPECT_EQ(editor->firstColumn(), 5);
    // A page wider than every line keeps column 0.
    setText(u"short\ntext");
    EXPECT_EQ(h->maximum(), 0);
    EXPECT_EQ(v->maximum(), 0);
    EXPECT_EQ(editor->firstColumn(), 0);
}

TEST_F(ScrollTest, ZoomStepsThroughTheSizesAndKeepsTheCaretInView) {
    struct Case { int32_t from; int steps; int32_t to; } cases[] = {
        {14, 1, 16}, {14, -1, 12}, {24, 1, 28}, {72, 1, 72}, {8, -1, 8}, {14, 5, 28}, {14, -10, 8},
        {22, -1, 20}, {22, 1, 24},  // between two sizes
        {15, 0, 14}, {100, -1, 64}, {3, 0, 8},  // kept even and within 8 to 72
    };
    for (const auto& c : cases) {
        editor->setFontHeight(c.from);
        editor->zoom(c.steps);
        EXPECT_EQ(editor->fontHeight(), c.to) << c.from << " by " << c.steps;
    }
    editor->setFontHeight(14);
    EXPECT_EQ(editor->cellWidth(), 7);
    EXPECT_EQ(editor->rowHeight(), 14);
    place(P(9, 0), P(9, 0));
    key(Qt::Key_Equal, Qt::ControlModifier);
    EXPECT_EQ(editor->fontHeight(), 16);
    key(Qt::Key_Plus, Qt::ControlModifier);
    EXPECT_EQ(editor->fontHeight(), 18);
    // At 18 pixels, 140 pixels hold 7 rows: line 9 brought in.
    EXPECT_EQ(editor->topLine(), 9 - 7 + 1);
    key(Qt::Key_Minus, Qt::ControlModifier);
    EXPECT_EQ(editor->fontHeight(), 16);
    key(Qt::Key_0, Qt::ControlModifier);
    EXPECT_EQ(editor->fontHeight(), EditorWidget::defaultFontHeight);
}

}  // namespace
