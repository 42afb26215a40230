/*
 * Presents the editor to assistive technology through Qt's text and editable text interfaces.
 * Offsets coming in pass through positionOf to become document positions, and positions going out
 * pass through offsetOf, so the rest works on lines and indexes. Nothing is cached: each call
 * reads the widget's document, caret and selection as they are then. Edits all end in replaceText,
 * which changes the document and then collapses the selection. The factory must be installed
 * before Qt can make these objects for editor widgets.
 */
#include "editor/EditorAccessible.h"

#include <QTextBoundaryFinder>
#include <algorithm>

#include "editor/EditorImpl.h"

namespace {

QAccessibleInterface* factory(const QString& className, QObject* object) {
    // Qt asks with the class name and then those of its base classes, so a class derived from
    // EditorWidget is matched too. Null lets Qt try other factories.
    if (className == QLatin1String("EditorWidget") && object && object->isWidgetType())
        return new EditorAccessible(static_cast<EditorWidget*>(object));
    return nullptr;
}

QString toQString(const std::u16string& s) { return QString::fromUtf16(s.data(), static_cast<qsizetype>(s.size())); }

}  // namespace

void installEditorAccessibleFactory() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    QAccessible::installFactory(factory);
}

int accessibleOffset(const EditorWidget& editor, TextPosition p) {
    // Qt's interface counts in int, so an offset beyond INT32_MAX is held at that value.
    return static_cast<int>(std::min<int64_t>(editor.document().offsetOf(p), INT32_MAX));
}

EditorAccessible::EditorAccessible(EditorWidget* editor) : QAccessibleWidget(editor, QAccessible::EditableText) {}

EditorWidget* EditorAccessible::editor() const { return static_cast<EditorWidget*>(widget()); }

// Each cast gives the address of that base within the object. The caller gets a void pointer and
// can't adjust it, so returning plain this would hand over the wrong part.
void* EditorAccessible::interface_cast(QAccessible::InterfaceType type) {
    if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
    if (type == QAccessible::EditableTextInterface) return static_cast<QAccessibleEditableTextInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
}

QAccessible::State EditorAccessible::state() const {
    QAccessible::State s = QAccessibleWidget::state();
    s.editable = true;
    s.multiLine = true;
    s.selectableText = true;
    s.focusable = true;
    return s;
}

QString EditorAccessible::text(QAccessible::Text t) const {
    if (t == QAccessible::Value) {
        // The line of the caret: the whole text may be far too long to hand over.
        const EditorWidget* e = editor();
        return toQString(e->document().lineText(e->caret().line));
    }
    return QAccessibleWidget::text(t);
}

TextPosition EditorAccessible::positionOf(int offset) const {
    const Document& doc = editor()->document();
    // A negative offset means the start of the text.
    return doc.clamp(doc.positionAt(std::max(offset, 0)));
}

int EditorAccessible::offsetOf(TextPosition p) const { return accessibleOffset(*editor(), p); }

// The outputs are zeroed first, so an unknown index or no selection reports 0 and 0. The anchor
// may lie after the caret, hence the ordering at the end.
void EditorAccessible::selection(int selectionIndex, int* startOffset, int* endOffset) const {
    *startOffset = *endOffset = 0;
    const EditorWidget* e = editor();
    if (selectionIndex != 0 || !e->hasSelection()) return;
    const int a = offsetOf(e->anchor()), c = offsetOf(e->caret());
    *startOffset = std::min(a, c);
    *endOffset = std::max(a, c);
}

int EditorAccessible::selectionCount() const { return editor()->hasSelection() ? 1 : 0; }

// There is at most one selection, numbered 0, so adding one replaces it.
void EditorAccessible::addSelection(int startOffset, int endOffset) { setSelection(0, startOffset, endOffset); }

void EditorAccessible::removeSelection(int selectionIndex) {
    if (selectionIndex != 0) return;
    const TextPosition c = editor()->caret();
    // Collapses the selection onto the caret, which stays where it was.
    editor()->setSelection(c, c);
}

void EditorAccessible::setSelection(int selectionIndex, int startOffset, int endOffset) {
    if (selectionIndex != 0) return;
    editor()->setSelection(positionOf(startOffset), positionOf(endOffset));
}

int EditorAccessible::cursorPosition() const { return offsetOf(editor()->caret()); }

void EditorAccessible::setCursorPosition(int position) {
    const TextPosition p = positionOf(position);
    editor()->setSelection(p, p);
}

QString EditorAccessible::text(int startOffset, int endOffset) const {
    return toQString(editor()->document().text(positionOf(startOffset), positionOf(endOffset)));
}

QString EditorAccessible::textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                                       int* endOffset) const {
    const Document& doc = editor()->document();
    const TextPosition p = positionOf(offset);
    if (boundaryType == QAccessible::LineBoundary || boundaryType == QAccessible::ParagraphBoundary) {
        // The line with its line break, as Qt's own editors give it.
        const TextPosition from{p.line, 0};
        // The last line has no line break after it, so its span stops at the end of the text.
        const TextPosition to = p.line + 1 < doc.lineCount() ? TextPosition{p.line + 1, 0} : doc.end();
        *startOffset = offsetOf(from);
        *endOffset = offsetOf(to);
        return toQString(doc.text(from, to));
    }
    if (boundaryType == QAccessible::NoBoundary) {
        *startOffset = 0;
        *endOffset = characterCount();
        return text(0, *endOffset);
    }
    // Characters, words and sentences within the line, by Qt's own rules.
    const QString line = toQString(doc.lineText(p.line));
    // The finder works with indexes within the line; this is added to turn them into document
    // offsets. For a line "ab cd" starting at offset 10, asking for the word at 14 finds 3 to 5
    // and reports 13 to 15 with "cd".
    const int lineStart = offsetOf(TextPosition{p.line, 0});
    QTextBoundaryFinder::BoundaryType type = QTextBoundaryFinder::Grapheme;
    if (boundaryType == QAccessible::WordBoundary) type = QTextBoundaryFinder::Word;
    if (boundaryType == QAccessible::SentenceBoundary) type = QTextBoundaryFinder::Sentence;
    QTextBoundaryFinder finder(type, line);
    finder.setPosition(std::min<int>(p.index, static_cast<int>(line.size())));
    int s = finder.isAtBoundary() ? finder.position() : finder.toPreviousBoundary();
    // toPreviousBoundary may have moved the finder, so it is put back before looking for the end.
    finder.setPosition(std::min<int>(p.index, static_cast<int>(line.size())));
    int e = finder.toNextBoundary();
    // The finder gives -1 when there is no further boundary. At the line's end this makes both s
    // and e its length, and the text is empty.
    if (s < 0) s = 0;
    if (e < 0) e = static_cast<int>(line.size());
    *startOffset = lineStart + s;
    *endOffset = lineStart + e;
    return line.mid(s, e - s);
}

int EditorAccessible::characterCount() const {
    // Held at INT32_MAX like the offsets, so the count and the offsets agree for huge texts.
    return static_cast<int>(std::min<int64_t>(editor()->document().unitCount(), INT32_MAX));
}

QRect EditorAccessible::characterRect(int offset) const {
    EditorWidget* e = editor();
    const TextPosition p = positionOf(offset);
    // The cell may start at a fraction of a pixel, so the rectangle grows outward to whole pixels.
    // It is relative to the viewport, while Qt expects screen coordinates.
    const QRect r = e->d->cellRectF(p).toAlignedRect();
    return QRect(e->viewport()->mapToGlobal(r.topLeft()), r.size());
}

int EditorAccessible::offsetAtPoint(const QPoint& point) const {
    EditorWidget* e = editor();
    // The way back from characterRect: the screen point is taken into the viewport before the
    // editor looks up the position.
    return offsetOf(e->positionAt(e->viewport()->mapFromGlobal(point)));
}

void EditorAccessible::scrollToSubstring(int startIndex, int endIndex) {
    editor()->setSelection(positionOf(startIndex), positionOf(endIndex));
}

// No text attributes are reported, and the run given is empty, at the offset asked for.
QString EditorAccessible::attributes(int offset, int* startOffset, int* endOffset) const {
    *startOffset = *endOffset = offset;
    return QString();
}

void EditorAccessible::deleteText(int startOffset, int endOffset) { replaceText(startOffset, endOffset, QString()); }

void EditorAccessible::insertText(int offset, const QString& text) { replaceText(offset, offset, text); }

void EditorAccessible::replaceText(int startOffset, int endOffset, const QString& text) {
    EditorWidget* e = editor();
    Document& doc = e->document();
    // The offsets may come in either order. Both are resolved before the edit, since they refer to
    // the text as it was.
    const TextPosition from = positionOf(std::min(startOffset, endOffset));
    const TextPosition to = positionOf(std::max(startOffset, endOffset));
    const std::u16string lines = withLineFeeds(text);
    const TextPosition end = doc.replace(from, to, lines);
    // The old caret and anchor may lie in text that is gone, so both are set to the position the
    // replacement returned.
    e->setSelection(end, end);
}
