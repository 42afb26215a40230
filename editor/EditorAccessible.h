// What assistive technology sees of the editor: its text (lines joined by LF, offsets in UTF-16
// units), the caret and the selection, the rectangle of a character, and edits through it.
#pragma once

#include <QAccessibleWidget>

#include "document/TextPosition.h"

class EditorWidget;

class EditorAccessible : public QAccessibleWidget,
                         public QAccessibleTextInterface,
                         public QAccessibleEditableTextInterface {
public:
    explicit EditorAccessible(EditorWidget* editor);

    void* interface_cast(QAccessible::InterfaceType type) override;
    QAccessible::State state() const override;
    QString text(QAccessible::Text t) const override;

    // QAccessibleTextInterface
    void selection(int selectionIndex, int* startOffset, int* endOffset) const override;
    int selectionCount() const override;
    void addSelection(int startOffset, int endOffset) override;
    void removeSelection(int selectionIndex) override;
    void setSelection(int selectionIndex, int startOffset, int endOffset) override;
    int cursorPosition() const override;
    void setCursorPosition(int position) override;
    QString text(int startOffset, int endOffset) const override;
    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                         int* endOffset) const override;
    int characterCount() const override;
    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint& point) const override;
    void scrollToSubstring(int startIndex, int endIndex) override;
    QString attributes(int offset, int* startOffset, int* endOffset) const override;

    // QAccessibleEditableTextInterface
    void deleteText(int startOffset, int endOffset) override;
    void insertText(int offset, const QString& text) override;
    void replaceText(int startOffset, int endOffset, const QString& text) override;

private:
    EditorWidget* editor() const;
    TextPosition positionOf(int offset) const;
    int offsetOf(TextPosition p) const;
};

// Offsets as assistive technology counts them: every unit, each line break as one.
int accessibleOffset(const EditorWidget& editor, TextPosition p);
// Makes Qt create an EditorAccessible for every EditorWidget (once per program).
void installEditorAccessibleFactory();
