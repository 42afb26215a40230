// The text view: the document's line list, caret and selection, scrolling, painting, editing,
// clipboard, undo and redo, and the child window it draws into.
#pragma once

#include <cstdint>

#include "platform/ui/ui.h"
#include "view/Caret.h"
#include "view/DrawPos.h"
#include "view/EditRecord.h"
#include "view/FindPattern.h"
#include "view/TextLine.h"
#include "view/TextPos.h"
#include "view/ViewMessages.h"
#include "view/ViewStyle.h"

class TextView {
public:
    HWND hwnd;
    HWND owner;              // receives UM_CARETMOVED, UM_MODIFIED and UM_CLEARED
    uint8_t busy;            // set while the line list is changed, copied from or painted
    int32_t clientWidth;
    int32_t clientHeight;
    Caret caret;
    TextPos caretPos;        // the moving end of the selection
    TextPos anchorPos;       // the fixed end; equal to caretPos when nothing is selected
    TextLine* topLine;       // the line in the top row
    int32_t scrollCol;       // first visible column
    int32_t scrollLine;      // index of topLine
    ViewStyle* style;        // null until the first reset
    ViewStyle defaultStyle;
    HFONT font;
    HBRUSH backBrush;
    TextLine* firstLine;
    int32_t maxWidth;        // widest line as of the last recount (never below any line's width)
    int32_t lineCount;
    EditRecord* undoHead;
    EditRecord* redoHead;
    WCHAR pendingHigh = 0;   // a typed high surrogate waiting for the low one of its pair

    // Display options. The markers can be hidden one by one; `newline` names the document's line end
    // (the owner's own text, CR LF when null) and decides which line-end marker is shown.
    bool showTabMarks = true;
    bool showLineEndMarks = true;
    bool showEofMark = true;
    const WCHAR* newline = nullptr;

    TextView();
    virtual ~TextView();
    TextView(const TextView&) = delete;
    TextView& operator=(const TextView&) = delete;

    // Style
    void applyStyle(ViewStyle* newStyle);

    // Painting
    void paint(const PAINTSTRUCT& ps);
    void drawLine(const TextLine* line, HDC dc, const ViewStyle* s, const DrawPos& pos);
    void drawCell(HDC dc, int32_t x, int32_t y, const WCHAR* chars, int32_t count);

    // Scrolling and invalidation
    void updateScrollRanges(bool recount);
    void scrollColumns(int32_t delta);
    void scrollLines(int32_t delta);
    void scrollCaretIntoView();
    void invalidateFromLine(int32_t line);
    void invalidateToRowEnd(TextPos pos);
    void invalidateSpan(TextPos a, TextPos b);

    // Caret movement
    void moveCaret(int32_t columnDelta, int32_t lineDelta, bool forward, bool extend);
    TextLine* lineAt(int32_t index) const;

    // Editing and clipboard. The primitives return the record that reverses them, or null.
    int32_t selectionLength() const;
    bool copySelectionText(WCHAR* buffer);
    EditRecord* deleteSelection();
    EditRecord* deleteForward();
    EditRecord* deleteBackward();
    EditRecord* insertText(const WCHAR* chars, int32_t count);
    void clear();
    void copy();
    void cut();
    void paste();
    void selectAll();

    // Undo and redo
    void pushUndo(EditRecord* record);
    void undo();
    void redo();

    // Search: 1 when a match after the selection was found and selected, 0 otherwise.
    int findNext(FindPattern& find);

    // Document
    void reset();
    // Makes a loaded chain (its first line's prev null) the document, in place of the last line.
    // The view owns the chain afterwards; false when it could not be taken in (it is then freed).
    bool attachLines(TextLine* chain);

    // Zoom: the font height in pixels, kept even (a cell is half of it) between minFontHeight and
    // maxFontHeight; the caret stays in view.
    static constexpr int32_t minFontHeight = 8;
    static constexpr int32_t maxFontHeight = 72;
    static constexpr int32_t defaultFontHeight = 14;
    int32_t fontHeight() const;
    void setFontHeight(int32_t height);
    // Steps through the zoom sizes: positive steps larger, negative smaller.
    void zoom(int32_t steps);
    // Shows or hides the markers and repaints.
    void setMarkers(bool tabs, bool lineEnds, bool endOfFile);

    // Window
    HWND createWindow(HWND ownerWindow, HINSTANCE instance);
    void resize(int32_t width, int32_t height);
    void focusChanged(bool gained);

    // Metrics of the current style, never below one.
    int32_t cellWidth() const;
    int32_t lineHeight() const;
    int32_t tabWidth() const;
    int32_t pageColumns() const { return clientWidth / cellWidth(); }
    int32_t pageLines() const { return clientHeight / lineHeight(); }
    // The caret's top-left client pixel.
    POINT caretPixel() const;

private:
    void placeCaret();
    void notifyModified();
    // The selection's ends in document order; false when it is empty.
    bool orderedSelection(TextPos& start, TextPos& end) const;
    // Applies a record as an edit and returns its inverse; `failed` tells a record that could
    // not be applied from one that has nothing to reverse.
    EditRecord* applyRecord(EditRecord* record, bool& failed);
    // Applies the top record of one stack and puts its inverse on the other.
    void moveRecord(EditRecord*& from, EditRecord*& to);
    void destroyLines();
};

// The window procedure of the class "Pennaro EditCtrl".
LRESULT CALLBACK viewWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
