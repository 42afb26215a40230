// The editing widget: one Document shown on a grid of character cells (double-width cells for
// Japanese), with the caret, the selection, markers, line numbers, wrapping, the input method,
// the clipboard and assistive technology. It knows nothing of files or menus; its owner (the
// shell) drives it through these calls and hears from it through the signals.
#pragma once

#include <QAbstractScrollArea>
#include <QStringList>
#include <QVariant>
#include <cstdint>
#include <memory>
#include <string>

#include "document/Document.h"
#include "document/TextPosition.h"

class FindPattern;

class EditorWidget : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit EditorWidget(QWidget* parent = nullptr);
    ~EditorWidget() override;

    Document& document();
    const Document& document() const;

    // Caret and selection (anchor == caret: nothing selected).
    TextPosition caret() const;
    TextPosition anchor() const;
    bool hasSelection() const;
    std::u16string selectedText() const;
    void setSelection(TextPosition anchor, TextPosition caret);  // clamped; scrolls the caret into view
    void goToLine(int64_t number);  // 1-based, clamped; caret at the line's start
    // The caret's cell column in its line (0-based), for the status bar; the rectangle the
    // selection (or the caret's cell) takes in widget coordinates, for placing a dialog where it
    // does not cover it (rows of it beyond the viewport count as the viewport's edge).
    int32_t caretColumn() const;
    QRect selectionRect() const;

    // Commands of the 編集 menu. The clipboard gets the text with LF line ends (a lone surrogate as
    // U+FFFD) and the exact units in the format application/x-pennaro-utf16, which paste prefers;
    // a selection made with the mouse is offered as the primary selection once the drag ends.
    void undo();
    void redo();
    bool canUndo() const;
    bool canRedo() const;
    void cut();
    void copy();
    void paste();
    void deleteSelection();
    void selectAll();

    // Search (Find/Replace dialogs): see document/Search.h for the result.
    enum class FindResult { Found, Wrapped, None, Failed };
    FindResult find(FindPattern& pattern, bool backward, bool wrap);
    FindResult replaceAndFind(FindPattern& pattern, const std::u16string& replacement, bool wrap);
    int64_t replaceAll(FindPattern& pattern, const std::u16string& replacement, bool inSelection);
    // The pattern whose matches the rows shown mark (it must live while it is set); null: none.
    void setHighlight(FindPattern* pattern);

    // Display.
    enum class Wrap { None, Window, Column };
    void setWrap(Wrap mode, int32_t column);  // column: 8 to 1000, used with Wrap::Column
    Wrap wrapMode() const;
    int32_t wrapColumn() const;
    void setLineNumbers(bool on);
    bool lineNumbers() const;
    void setMarkers(bool tabs, bool lineEnds, bool endOfFile);
    bool tabMarkers() const;
    bool lineEndMarkers() const;
    bool endOfFileMarker() const;
    // The document's kind of line end, for the line-end marker: 0 CR LF, 1 LF, 2 CR.
    void setNewlineKind(int kind);
    int newlineKind() const;
    static constexpr int32_t minFontHeight = 8;
    static constexpr int32_t maxFontHeight = 72;
    static constexpr int32_t defaultFontHeight = 14;
    int32_t fontHeight() const;  // pixels, even
    void setFontHeight(int32_t height);
    void zoom(int32_t steps);
    void setTabWidth(int32_t cells);  // 1 to 32, default 4
    int32_t tabWidth() const;
    // The family the text is drawn in (IPAGothic unless set); the cell grid stays that of the height.
    void setFontFamily(const QString& family);
    QString fontFamily() const;

    // The cell grid in device-independent pixels (a cell is half a row's height; both are whole
    // device pixels at any scale factor), and the first row and column shown.
    qreal cellWidth() const;
    qreal rowHeight() const;
    int64_t topLine() const;  // the line of the top row
    int32_t topRowInLine() const;  // which row of that line (with wrapping)
    int32_t firstColumn() const;  // cells scrolled off to the left (without wrapping)
    // The position shown nearest to a point of the viewport, and the viewport rectangle of the
    // caret's cell (the row's height, the caret's cell or one cell wide).
    TextPosition positionAt(QPoint viewportPoint) const;
    QRect caretRect() const;
    // The composition the input method is making (empty when none).
    QString preeditText() const;

    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

signals:
    void caretMoved();               // the caret or the selection changed (also after an edit)
    void selectionChanged(bool has); // whether something is selected changed
    void modifiedChanged(bool modified);  // the document's isClean() changed
    void undoStateChanged();         // canUndo/canRedo may have changed
    void fontHeightChanged(int32_t height);
    void filesDropped(const QStringList& paths);
    // The context menu is asked for at a global point (from the keyboard: at the caret).
    void contextMenuRequested(const QPoint& globalPos);

protected:
    bool event(QEvent* event) override;  // takes its editing keys before any shortcut does
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void changeEvent(QEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    bool focusNextPrevChild(bool next) override;

public:
    struct Impl;

private:
    friend class EditorAccessible;
    friend class LineGutter;
    std::unique_ptr<Impl> d;
};
