// The mouse: presses go to the nearer character boundary, drags extend (by words after a double
// click, by lines after a triple click), the line numbers select whole lines, the wheel scrolls
// or zooms, dropped files go to the owner.
#include <QApplication>
#include <QMimeData>
#include <QSignalSpy>
#include <QUrl>

#include "EditorFixture.h"

namespace {

class MouseTest : public EditorTest {
protected:
    void press(QPoint p, Qt::KeyboardModifiers mods = {}) { QTest::mousePress(editor->viewport(), Qt::LeftButton, mods, p); }
    void move(QPoint p) { QTest::mouseMove(editor->viewport(), p); }
    void release(QPoint p) { QTest::mouseRelease(editor->viewport(), Qt::LeftButton, {}, p); }
    void doubleClick(QPoint p) {
        QTest::mouseClick(editor->viewport(), Qt::LeftButton, {}, p);
        QTest::mouseDClick(editor->viewport(), Qt::LeftButton, {}, p);
    }
};

TEST_F(MouseTest, APressGoesToTheNearerBoundary) {
    setText(u"abcdef\n漢字かな\n\tx\nlast");
    struct Case { int x, y; TextPosition caret; } cases[] = {
        {2 * 7 + 1, 3, P(0, 2)},     // the left half of c: before it
        {2 * 7 + 5, 3, P(0, 3)},     // the right half: after it
        {6, 17, P(1, 0)},            // the left half of 漢 (cells 0 and 1)
        {8, 17, P(1, 1)},            // its right half
        {200, 17, P(1, 4)},          // past the end of the line: its end
        {2 * 7 - 2, 31, P(2, 0)},    // the left half of the tab (cells 0 to 3)
        {3 * 7, 31, P(2, 1)},
        {2, 200, P(3, 0)},           // below the text: its last line
    };
    for (const auto& c : cases) {
        QTest::mouseClick(editor->viewport(), Qt::LeftButton, {}, QPoint(c.x, c.y));
        EXPECT_EQ(editor->caret(), c.caret) << c.x << ", " << c.y;
        EXPECT_FALSE(editor->hasSelection());
        QTest::qWait(QApplication::doubleClickInterval() / 4);
    }
    // Shift extends from the anchor.
    click(1, 0);
    click(4, 1, Qt::ShiftModifier);
    EXPECT_EQ(editor->anchor(), P(0, 1));
    EXPECT_EQ(editor->caret(), P(1, 2));
}

TEST_F(MouseTest, DragsExtendByCellsWordsAndLines) {
    setText(u"hello big world\nsecond line here\nthird");
    press(cellPoint(1, 0));
    move(cellPoint(4, 0));
    move(cellPoint(2, 1));
    release(cellPoint(2, 1));
    EXPECT_EQ(editor->anchor(), P(0, 1));
    EXPECT_EQ(editor->caret(), P(1, 2));
    // A double click takes the word; dragging on takes whole words.
    QTest::qWait(QApplication::doubleClickInterval() + 50);
    doubleClick(cellPoint(7, 0));
    EXPECT_EQ(editor->selectedText(), u"big");
    move(cellPoint(12, 0));
    EXPECT_EQ(editor->selectedText(), u"big world");
    move(cellPoint(1, 0));
    EXPECT_EQ(editor->selectedText(), u"hello big");
    release(cellPoint(1, 0));
    // A third press soon after the double click takes the line with its break.
    QTest::qWait(QApplication::doubleClickInterval() + 50);
    doubleClick(cellPoint(3, 1));
    press(cellPoint(3, 1));
    EXPECT_EQ(editor->selectedText(), u"second line here\n");
    move(cellPoint(2, 2));
    EXPECT_EQ(editor->selectedText(), u"second line here\nthird");
    release(cellPoint(2, 2));
}

TEST_F(MouseTest, DraggingBelowTheViewScrollsAsMovesArrive) {
    std::u16string lines;
    for (int i = 0; i < 40; ++i) lines += u"line\n";
    setText(lines);
    press(cellPoint(0, 0));
    // Each move goes to the row under the pointer, which scrolls that row in, and no further.
    move(QPoint(2, rows * 14 + 3));
    EXPECT_EQ(editor->topLine(), 1);
    move(QPoint(2, rows * 14 + 20));
    EXPECT_EQ(editor->caret(), P(12, 0));
    EXPECT_EQ(editor->topLine(), 3);
    release(QPoint(2, rows * 14 + 20));
    EXPECT_EQ(editor->topLine(), 3);
}

TEST_F(MouseTest, LineNumbersSelectWholeLines) {
    setText(u"one\ntwo\nthree\nfour");
    editor->setLineNumbers(true);
    QWidget* gutter = nullptr;
    for (QWidget* w : editor->findChildren<QWidget*>())
        if (w != editor->viewport() && w->isVisible() && w->geometry().left() == 0 && w->width() < 60) gutter = w;
    ASSERT_TRUE(gutter);
    EXPECT_EQ(editor->viewport()->geometry().left(), gutter->width());
    QTest::mousePress(gutter, Qt::LeftButton, {}, QPoint(3, 14 + 5));
    EXPECT_EQ(editor->selectedText(), u"two\n");
    QTest::mouseMove(gutter, QPoint(3, 3 * 14 + 5));
    QTest::mouseRelease(gutter, Qt::LeftButton, {}, QPoint(3, 3 * 14 + 5));
    EXPECT_EQ(editor->selectedText(), u"two\nthree\nfour");
    QTest::mousePress(gutter, Qt::LeftButton, {}, QPoint(3, 2 * 14 + 5));
    QTest::mouseMove(gutter, QPoint(3, 5));
    QTest::mouseRelease(gutter, Qt::LeftButton, {}, QPoint(3, 5));
    EXPECT_EQ(editor->selectedText(), u"one\ntwo\nthree\n");
    EXPECT_EQ(editor->caret(), P(0, 0));
}

TEST_F(MouseTest, TheWheelScrollsAndWithControlZooms) {
    std::u16string lines;
    for (int i = 0; i < 40; ++i) lines += u"line\n";
    setText(lines);
    auto wheel = [&](int delta, Qt::KeyboardModifiers mods) {
        QWheelEvent e(QPointF(20, 20), editor->viewport()->mapToGlobal(QPointF(20, 20)), QPoint(), QPoint(0, delta),
                      Qt::NoButton, mods, Qt::NoScrollPhase, false);
        QApplication::sendEvent(editor->viewport(), &e);
    };
    wheel(-120, Qt::NoModifier);
    EXPECT_GT(editor->topLine(), 0);
    EXPECT_EQ(editor->fontHeight(), 14);
    QSignalSpy zoomed(editor.get(), &EditorWidget::fontHeightChanged);
    wheel(120, Qt::ControlModifier);
    EXPECT_EQ(editor->fontHeight(), 16);
    wheel(60, Qt::ControlModifier);  // half a notch waits for the other half
    EXPECT_EQ(editor->fontHeight(), 16);
    wheel(60, Qt::ControlModifier);
    EXPECT_EQ(editor->fontHeight(), 18);
    wheel(-240, Qt::ControlModifier);
    EXPECT_EQ(editor->fontHeight(), 14);
    EXPECT_EQ(zoomed.count(), 3);
}

TEST_F(MouseTest, DroppedFilesGoToTheOwner) {
    QSignalSpy dropped(editor.get(), &EditorWidget::filesDropped);
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(QStringLiteral("/tmp/a.txt")), QUrl(QStringLiteral("https://example.org/b")),
                  QUrl::fromLocalFile(QStringLiteral("/tmp/c d.txt"))});
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, {});
    QApplication::sendEvent(editor->viewport(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, {});
    QApplication::sendEvent(editor->viewport(), &drop);
    ASSERT_EQ(dropped.count(), 1);
    EXPECT_EQ(dropped[0][0].toStringList(), (QStringList{QStringLiteral("/tmp/a.txt"), QStringLiteral("/tmp/c d.txt")}));
    // Text that is no file is not taken.
    QMimeData words;
    words.setText(QStringLiteral("words"));
    QDragEnterEvent other(QPoint(10, 10), Qt::CopyAction, &words, Qt::LeftButton, {});
    other.setAccepted(false);
    QApplication::sendEvent(editor->viewport(), &other);
    EXPECT_FALSE(other.isAccepted());
}

TEST_F(MouseTest, TheContextMenuIsAskedOfTheOwner) {
    QSignalSpy asked(editor.get(), &EditorWidget::contextMenuRequested);
    QContextMenuEvent e(QContextMenuEvent::Mouse, QPoint(30, 20), editor->viewport()->mapToGlobal(QPoint(30, 20)));
    QApplication::sendEvent(editor->viewport(), &e);
    ASSERT_EQ(asked.count(), 1);
    EXPECT_EQ(asked[0][0].toPoint(), editor->viewport()->mapToGlobal(QPoint(30, 20)));
}

}  // namespace
