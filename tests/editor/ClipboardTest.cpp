// The clipboard: text out with LF and each lone surrogate as U+FFFD, the exact units in the
// private format, pastes preferring it; the primary selection offered after a drag and pasted by
// the middle button at the pointer.
#include <QApplication>
#include <QClipboard>
#include <QMimeData>

#include "EditorFixture.h"

namespace {

using ClipboardTest = EditorTest;

const QString exactFormat = QStringLiteral("application/x-pennaro-utf16");

QByteArray unitsOf(const std::u16string& s) {
    return QByteArray(reinterpret_cast<const char*>(s.data()), static_cast<qsizetype>(s.size() * 2));
}

TEST_F(ClipboardTest, CopyGivesLineFeedsAndTheExactUnits) {
    setText(u"ab\ncd\xDC81" u"e\xD800" u"f😀");
    editor->selectAll();
    editor->copy();
    const QMimeData* mime = QApplication::clipboard()->mimeData();
    ASSERT_TRUE(mime);
    EXPECT_EQ(mime->text(), QString::fromStdU16String(u"ab\ncd\uFFFDe\uFFFDf😀"));
    EXPECT_EQ(mime->data(exactFormat), unitsOf(u"ab\ncd\xDC81" u"e\xD800" u"f😀"));
    // A paste here takes the exact units back.
    place(P(1, 0), P(1, 0));
    editor->paste();
    EXPECT_EQ(text(), u"ab\nab\ncd\xDC81" u"e\xD800" u"f😀cd\xDC81" u"e\xD800" u"f😀");
}

TEST_F(ClipboardTest, PasteCases) {
    struct Case { const char16_t* given; const char16_t* after; } cases[] = {
        {u"xy", u"axyb"},
        {u"x\r\ny", u"ax\nyb"},   // CR LF is one line break
        {u"x\ry", u"ax\nyb"},     // so is a CR alone
        {u"", u"ab"},
    };
    for (const auto& c : cases) {
        setText(u"ab");
        place(P(0, 1), P(0, 1));
        QApplication::clipboard()->setText(QString::fromStdU16String(c.given));
        key(Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(text(), c.after) << QString::fromStdU16String(c.given).toStdString();
    }
    // Cut takes the selection out as one step.
    setText(u"hello");
    place(P(0, 1), P(0, 4));
    key(Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(text(), u"ho");
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("ell"));
    editor->undo();
    EXPECT_EQ(text(), u"hello");
}

TEST_F(ClipboardTest, ADragOffersThePrimarySelectionAndTheMiddleButtonPastesItAtThePointer) {
    QClipboard* clipboard = QApplication::clipboard();
    if (!clipboard->supportsSelection()) GTEST_SKIP() << "no primary selection on this platform";
    setText(u"hello world\nsecond");
    clipboard->setText(QStringLiteral("before"), QClipboard::Selection);
    QTest::mousePress(editor->viewport(), Qt::LeftButton, {}, cellPoint(0, 0));
    QTest::mouseMove(editor->viewport(), cellPoint(3, 0));
    QTest::mouseMove(editor->viewport(), cellPoint(5, 0));
    EXPECT_EQ(clipboard->text(QClipboard::Selection), QStringLiteral("before"));  // not while dragging
    QTest::mouseRelease(editor->viewport(), Qt::LeftButton, {}, cellPoint(5, 0));
    EXPECT_EQ(clipboard->text(QClipboard::Selection), QStringLiteral("hello"));
    QTest::mouseClick(editor->viewport(), Qt::MiddleButton, {}, cellPoint(6, 1));
    EXPECT_EQ(text(), u"hello world\nsecondhello");
}

}  // namespace
