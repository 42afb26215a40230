/*
 * Builds a visible, focused editor for a test and turns short calls into the Qt events a user's
 * input would cause. Text is loaded and read back through the widget's document, while keys and
 * input-method events go to the widget and clicks to its viewport. Sizes and points rest on one
 * cell being 7 by 14 pixels, so a test can reason in columns and rows.
 */
#include "EditorFixture.h"

#include <QApplication>
#include <QScrollBar>

// Static, so its value carries over from one test to the next; tests can rely on differences in
// time, not on the value itself.
uint64_t EditorTest::now = 1000000;

std::ostream& operator<<(std::ostream& os, const TextPosition& p) {
    return os << "(" << p.line << ", " << p.index << ")";
}

void EditorTest::usePlainPalette(const QColor& highlight) {
    QPalette p = editor->palette();
    p.setColor(QPalette::Base, Qt::white);
    p.setColor(QPalette::Text, Qt::black);
    p.setColor(QPalette::Highlight, highlight);
    p.setColor(QPalette::HighlightedText, Qt::white);
    editor->setPalette(p);
}

void EditorTest::SetUp() {
    editor = std::make_unique<EditorWidget>();
    editor->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // With both bars off, the frame is all that size() has to add around the cells.
    editor->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    editor->document().setClock(testClock);
    size(columns, rows);
    editor->show();
    QApplication::setActiveWindow(editor.get());
    editor->setFocus();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(editor.get()));
}

void EditorTest::TearDown() { editor.reset(); }

void EditorTest::setText(const std::u16string& text) {
    Document& doc = editor->document();
    doc.beginLoad();
    doc.appendLoaded(text.data(), text.size());
    doc.finishLoad();
}

std::u16string EditorTest::text() const {
    const Document& doc = editor->document();
    return doc.text(TextPosition{}, doc.end());
}

void EditorTest::size(int cellsWide, int rowsHigh) {
    // The frame lies on both sides: 40 cells need 280 pixels plus twice the frame width.
    editor->resize(cellsWide * 7 + 2 * editor->frameWidth(), rowsHigh * 14 + 2 * editor->frameWidth());
}

void EditorTest::key(int k, Qt::KeyboardModifiers mods) { QTest::keyClick(editor.get(), Qt::Key(k), mods); }

void EditorTest::type(const QString& text) {
    // One key event per character, a surrogate pair in one, as a keyboard layout gives them.
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A high surrogate that ends the text has no partner and is sent alone.
        const qsizetype n = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QString ch = text.mid(i, n);
        // ASCII gets the key code of its upper-case form, so "a" gives 0x41, Qt::Key_A; other
        // characters carry 0 and only their text.
        const int k = ch.size() == 1 && ch.at(0).unicode() < 0x80 ? QChar(ch.at(0)).toUpper().unicode() : 0;
        QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier, ch);
        QApplication::sendEvent(editor.get(), &press);
        QKeyEvent release(QEvent::KeyRelease, k, Qt::NoModifier, ch);
        QApplication::sendEvent(editor.get(), &release);
        // The loop adds the other one, so a pair advances by two.
        i += n - 1;
    }
}

// One pixel inside the cell: column 3, row 0 gives (22, 7).
QPoint EditorTest::cellPoint(int column, int row) const { return QPoint(column * 7 + 1, row * 14 + 7); }

void EditorTest::click(int column, int row, Qt::KeyboardModifiers mods) {
    QTest::mouseClick(editor->viewport(), Qt::LeftButton, mods, cellPoint(column, row));
}

void EditorTest::compose(const QString& preedit, const QList<QInputMethodEvent::Attribute>& formats) {
    QList<QInputMethodEvent::Attribute> attributes = formats;
    // A length of 1 keeps the cursor visible; 0 would hide it.
    attributes.append(QInputMethodEvent::Attribute(QInputMethodEvent::Cursor, static_cast<int>(preedit.size()), 1));
    QInputMethodEvent e(preedit, attributes);
    QApplication::sendEvent(editor.get(), &e);
}

void EditorTest::commit(const QString& text, int replaceFrom, int replaceLength) {
    QInputMethodEvent e;
    // The start counts from the caret: -2 with length 2 replaces the two units before it.
    e.setCommitString(text, replaceFrom, replaceLength);
    QApplication::sendEvent(editor.get(), &e);
}

QImage EditorTest::picture() const {
    return editor->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
}
