// Find and replace through the widget: the match selected, the search going round, replace all
// as one step (in the selection too), and the matches in view highlighted.
#include "EditorFixture.h"
#include "document/FindPattern.h"

namespace {

class FindTest : public EditorTest {
protected:
    FindPattern pattern;
    void SetUp() override {
        EditorTest::SetUp();
        setText(u"cat dog cat\nbird cat\nfish");
        pattern.setPattern(std::u16string_view(u"cat"));
    }
};

TEST_F(FindTest, FindsForwardBackwardAndRound) {
    using R = EditorWidget::FindResult;
    struct Case { TextPosition at; bool backward, wrap; R result; TextPosition from, to; } cases[] = {
        {P(0, 0), false, true, R::Found, P(0, 0), P(0, 3)},
        {P(0, 1), false, true, R::Found, P(0, 8), P(0, 11)},
        {P(1, 6), false, true, R::Wrapped, P(0, 0), P(0, 3)},
        {P(1, 6), false, false, R::None, P(1, 6), P(1, 6)},
        {P(1, 0), true, true, R::Found, P(0, 8), P(0, 11)},
        {P(0, 0), true, true, R::Wrapped, P(1, 5), P(1, 8)},
    };
    for (const auto& c : cases) {
        place(c.at, c.at);
        EXPECT_EQ(editor->find(pattern, c.backward, c.wrap), c.result) << c.at;
        EXPECT_EQ(editor->anchor(), c.from) << c.at;
        EXPECT_EQ(editor->caret(), c.to) << c.at;
    }
    pattern.regex = 1;
    pattern.setPattern(std::u16string_view(u"(unclosed"));
    EXPECT_EQ(editor->find(pattern, false, true), EditorWidget::FindResult::Failed);
}

TEST_F(FindTest, TheSelectionsRectangleIsWhereADialogMustNotGo) {
    place(P(0, 1), P(0, 1));
    editor->find(pattern, false, true);
    EXPECT_EQ(editor->selectionRect(), QRect(8 * 7, 0, 3 * 7, 14));
    editor->setLineNumbers(true);  // the viewport moves right in the widget
    EXPECT_EQ(editor->selectionRect().left(), editor->viewport()->x() + 8 * 7);
    place(P(0, 4), P(1, 2));  // over two rows: their whole width
    EXPECT_EQ(editor->selectionRect(), QRect(editor->viewport()->x(), 0, editor->viewport()->width(), 28));
}

TEST_F(FindTest, ReplaceAndReplaceAll) {
    place(P(0, 0), P(0, 3));
    EXPECT_EQ(editor->replaceAndFind(pattern, u"CAT", true), EditorWidget::FindResult::Found);
    EXPECT_EQ(text(), u"CAT dog cat\nbird cat\nfish");
    EXPECT_EQ(editor->selectedText(), u"cat");
    EXPECT_EQ(editor->anchor(), P(0, 8));
    // In the selection only, then everywhere, each one step.
    place(P(0, 4), P(1, 4));
    EXPECT_EQ(editor->replaceAll(pattern, u"x", true), 1);
    EXPECT_EQ(text(), u"CAT dog x\nbird cat\nfish");
    EXPECT_EQ(editor->replaceAll(pattern, u"x", false), 1);
    EXPECT_EQ(text(), u"CAT dog x\nbird x\nfish");
    editor->undo();
    EXPECT_EQ(text(), u"CAT dog x\nbird cat\nfish");
    editor->undo();
    EXPECT_EQ(text(), u"CAT dog cat\nbird cat\nfish");
}

TEST_F(FindTest, MatchesInViewAreHighlighted) {
    QPalette p = editor->palette();
    p.setColor(QPalette::Base, Qt::white);
    editor->setPalette(p);
    editor->clearFocus();
    const QRgb plain = picture().pixel(1, 13);
    editor->setHighlight(&pattern);
    const QImage shown = picture();
    EXPECT_NE(shown.pixel(1, 13), plain);          // "cat" at cell 0
    EXPECT_EQ(shown.pixel(5 * 7 + 1, 13), plain);  // "dog"
    EXPECT_NE(shown.pixel(6 * 7 + 1, 14 + 13), plain);  // "cat" of the second line
    editor->setHighlight(nullptr);
    EXPECT_EQ(picture().pixel(1, 13), plain);
}

}  // namespace
