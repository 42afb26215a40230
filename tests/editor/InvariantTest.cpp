// A long run of random keys, typing, compositions with replacement ranges, presses, wrapping and
// zoom changes, undo and redo: nothing crashes, the caret and the anchor stay on the text, every
// paint goes through, and undoing everything gives the text back.
#include <QApplication>
#include <random>

#include "EditorFixture.h"

namespace {

using InvariantTest = EditorTest;

// Each of 3000 steps draws one of ten action numbers, with keys taking three of them, and then
// checks the caret, anchor and top line against the document as it now stands. The state carries
// over from step to step, so a failure depends on all the steps before it. The fixed seed lets the
// step number in a failure message be reached again by the same build.
TEST_F(InvariantTest, RandomActionsKeepTheWidgetWhole) {
    const std::u16string start = u"abc 日本語\n\tタブ😀x\n\xDC81\xD800z\n\nlast line with words";
    setText(start);
    std::mt19937 random(20270103);
    // Gives 0 to n - 1; n must be above zero, since it is the divisor.
    auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    const int keys[] = {Qt::Key_Left, Qt::Key_Right, Qt::Key_Up, Qt::Key_Down, Qt::Key_Home, Qt::Key_End,
                        Qt::Key_PageUp, Qt::Key_PageDown, Qt::Key_Backspace, Qt::Key_Delete, Qt::Key_Return,
                        Qt::Key_Tab};
    const Qt::KeyboardModifiers mods[] = {Qt::NoModifier, Qt::ShiftModifier, Qt::ControlModifier,
                                          Qt::ControlModifier | Qt::ShiftModifier};
    const QString typed[] = {QStringLiteral("a"), QStringLiteral("漢"), QStringLiteral("😀"), QStringLiteral(" "),
                             QString(QChar(0x0301)), QStringLiteral("。")};
    for (int step = 0; step < 3000; ++step) {
        switch (pick(10)) {
            case 0: case 1: case 2: key(keys[pick(12)], mods[pick(4)]); break;
            case 3: type(typed[pick(6)]); break;
            // A draw of 0 composes an empty string.
            case 4: compose(QString(pick(12), QChar(0x3042))); break;
            // The second argument runs from -3 to 0 and the third from 0 to 3.
            case 5: commit(typed[pick(6)], -pick(4), pick(4)); break;
            // x runs from -20 to 299 and y from -20 to 159, so some presses fall left of or above
            // the viewport.
            case 6: QTest::mouseClick(editor->viewport(), Qt::LeftButton, mods[pick(2)],
                                      QPoint(pick(320) - 20, pick(180) - 20));
                    break;
            case 7:
                editor->setWrap(static_cast<EditorWidget::Wrap>(pick(3)), 8 + pick(20));
                if (pick(4) == 0) editor->zoom(pick(3) - 1);
                if (pick(4) == 0) editor->setLineNumbers(pick(2));
                break;
            // Called without asking canUndo first, so an empty history has to be harmless.
            case 8: pick(2) ? editor->undo() : editor->redo(); break;
            case 9: editor->viewport()->repaint(); break;
        }
        const Document& doc = editor->document();
        // clamp gives back an unchanged position only when it already lies on the text.
        ASSERT_EQ(editor->caret(), doc.clamp(editor->caret())) << "step " << step;
        ASSERT_EQ(editor->anchor(), doc.clamp(editor->anchor())) << "step " << step;
        ASSERT_LE(editor->caret(), doc.end());
        ASSERT_LT(editor->topLine(), doc.lineCount());
        if (step % 100 == 0) QApplication::processEvents();
    }
    commit(QString());  // the composition ends
    while (editor->canUndo()) editor->undo();
    EXPECT_EQ(text(), start);
}

}  // namespace
