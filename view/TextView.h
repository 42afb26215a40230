// The text view: the document's line list, caret and selection, scrolling, painting, editing,
// clipboard, undo and redo, and the child window it draws into.
#pragma once

#include <cstdint>

#include "platform/ui/ui.h"
#include "view/Caret.h"
#include "view/DrawPos.h"
#include "view/EditRecord.h"
#include "document/FindPattern.h"
#include "view/RowLayout.h"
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
    bool joinedNext = false; // the last insertion took in the character after the caret
    bool primaryPending = false;  // the selection changed; it goes out as the primary selection soon

    // Undo steps. Typed characters, Backspace and Delete join the step on top of the undo stack
    // while they run on at the caret (see typeChars); `clock` gives the time in milliseconds.
    uint64_t (*clock)();
    uint64_t caretMoves;     // moveCaret calls so far
    EditRecord* collecting;  // the group that beginUndoGroup opened, or null
    uint64_t lastSerial;     // the last serial given to a record
    uint64_t cleanSerial;    // the serial of the top record when the text was last loaded or saved, 0: none
    uint8_t runKind;         // the kind of edit running on, or 0 when the next edit starts a new step
    uint8_t runClass;        // wordbreak::CharKind of the last character of the run
    uint64_t runTime;
    uint64_t runMoves;       // caretMoves just after the run's last edit

    // The line that the next moveCaret goes to, when its caller has it at hand (null: none); taken
    // by that moveCaret in place of the walk from the caret's line when the index is the one it reaches.
    TextLine* targetHint;
    int32_t targetHintIndex;

    // Rows drawn by the paint passes so far: a pass draws only the rows that meet its rectangle.
    int64_t rowsPainted = 0;

    // Highlighted in the paint pass: the matches of this pattern in the rows shown (null: none).
    FindPattern* highlight;

    // Display options. The markers can be hidden one by one; `newline` names the document's line end
    // (the owner's own text, CR LF when null) and decides which line-end marker is shown.
    bool showTabMarks = true;
    bool showLineEndMarks = true;
    bool showEofMark = true;
    const WCHAR* newline = nullptr;

    // Rows. Without wrapping every line is one row. With wrapping a line is shown in the rows that
    // `layout` gives it; the top row of the window is row `topRow` of `topLine`. Every line counts
    // `rows` rows (TextLine::rows; one while not counted), so the rows of the document number
    // lineCount + extraRows and the top row is row scrollLine + extraAbove + topRow of them. A line is
    // counted exactly once laid out for the current width, and estimated from its width before that.
    RowLayout layout;
    int32_t wrapMode = WRAP_NONE;
    int32_t wrapColumn = 80;
    int32_t topRow = 0;
    int64_t extraRows = 0;
    int64_t extraAbove = 0;
    // A caret on the boundary of two rows stands at the end of the upper one (after End, or a move to
    // a row shorter than the caret's column) instead of the start of the lower one.
    bool caretAtRowEnd = false;
    bool wantRowEnd = false;    // the next moveCaret puts the caret at a row end
    static constexpr int32_t minWrapColumn = 8;
    static constexpr int32_t maxWrapColumn = 1000;
    static constexpr int32_t defaultWrapColumn = 80;

    TextView();
    virtual ~TextView();
    TextView(const TextView&) = delete;
    TextView& operator=(const TextView&) = delete;

    // Style
    void applyStyle(ViewStyle* newStyle);

    // Painting
    void paint(const PAINTSTRUCT& ps);
    void drawLine(const TextLine* line, HDC dc, const ViewStyle* s, const DrawPos& pos);
    // Draws the characters from index `from` (at column `fromColumn`) up to `to` of a line, columns
    // counted from the line's start at pos.originX, and the line's marker after them when `lastRow`.
    void drawRow(const TextLine* line, int32_t from, int32_t fromColumn, int32_t to, bool lastRow, HDC dc,
                 const ViewStyle* s, const DrawPos& pos);
    void drawCell(HDC dc, int32_t x, int32_t y, const WCHAR* chars, int32_t count);
    // Fills the cells of the highlighted pattern's matches in one row.
    void drawMatches(const TextLine* line, HDC dc, HBRUSH brush, const DrawPos& pos);

    // Scrolling and invalidation
    void updateScrollRanges(bool recount);
    void scrollColumns(int32_t delta);
    void scrollLines(int32_t delta);
    void scrollCaretIntoView();
    // When the line `line` (index `index`) lies more than two pages from the rows shown, scrolls to
    // where scrollCaretIntoView would for a caret on it, walking back from the line.
    void scrollFarTo(TextLine* line, int32_t index);
    void invalidateFromLine(int32_t line);
    void invalidateToRowEnd(TextPos pos);
    void invalidateSpan(TextPos a, TextPos b);

    // Caret movement
    void moveCaret(int32_t columnDelta, int32_t lineDelta, bool forward, bool extend);
    // Puts the caret and the anchor at `pos`, a character boundary of `line`, as a move does.
    void caretTo(TextLine* line, TextPos pos);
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
    // The primary selection: a changed selection is offered once the messages of the moment are done
    // (publishPrimary, from UM_PUBLISHPRIMARY), so a drag does not copy the text at every step;
    // pastePrimary inserts it at the caret.
    void schedulePrimary();
    void publishPrimary();
    void pastePrimary();

    // Undo and redo
    void pushUndo(EditRecord* record);
    void undo();
    void redo();
    // Typed units, Backspace and Delete as undo steps a person makes: one step runs on while the
    // caret moves by nothing else, no line break goes in or out, the characters stay of one kind
    // (a word character followed by a blank or punctuation ends it) and no second passes between
    // two edits.
    void typeChars(const WCHAR* units, int32_t count);  // one character: one unit or a pair
    void backspaceKey();
    void deleteKey();
    // Inserts text as one step of its own (a commit of the input method).
    void insertStep(const WCHAR* chars, int32_t count);
    // The records pushed between the two calls become one step.
    void beginUndoGroup();
    void endUndoGroup();
    // The text as it is now is the one last loaded or saved.
    void markClean();
    bool isClean() const;

    // Word-wise movement and editing, by ICU's word boundaries within a line; a line break is a
    // stop of its own.
    TextPos wordStop(TextPos from, bool forward) const;
    void moveByWord(bool forward, bool extend);
    void deleteWord(bool forward);
    // Selects the word (or blank run, or punctuation) at a position, or a whole line with its break.
    void selectWordAt(TextPos pos);
    void selectLine(int32_t line);
    // The span selectWordAt would select, as positions.
    void wordSpanAt(TextPos pos, TextPos& start, TextPos& end) const;

    // Search: 1 when a match after the selection was found and selected, 0 otherwise.
    int findNext(FindPattern& find);
    // Finds the next match after the selection (the previous one before it, backward), going round
    // the document once when `wrap`, and selects it.
    enum FindResult { FindFound, FindWrapped, FindNone, FindFailed };
    FindResult find(FindPattern& pattern, bool backward, bool wrap);
    // Replaces the selection when it is a match, as one step, then finds the next match.
    FindResult replaceAndFind(FindPattern& pattern, const WCHAR* replacement, bool wrap);
    // Replaces every match in the document, or in the selection, as one step; the number replaced,
    // or -1 when the search failed (nothing is then changed).
    int64_t replaceAll(FindPattern& pattern, const WCHAR* replacement, bool inSelection);
    // Gives the lines a line replacement record names their texts; returns the record that puts the
    // old texts back, or null when memory ran out (nothing is then changed). The selection keeps
    // its ends where their lines keep their text; an end on a changed line goes to its start.
    // `known` may give the lines themselves, in the record's order.
    EditRecord* replaceLines(const EditRecord& record, TextLine* const* known = nullptr);
    // Puts the caret at the start of a line (1-based, clamped to the document).
    void goToLine(int64_t number);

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

    // Line numbers: a gutter window left of the view's own, a sibling in the owner, numbering the
    // first row of every line and marking the caret's line; a press in it selects whole lines.
    // `place` lays out the gutter and the view in the owner's rectangle given.
    bool lineNumbers = false;
    HWND gutter = nullptr;
    void setLineNumbers(bool on);
    void place(int32_t x, int32_t y, int32_t width, int32_t height);
    int32_t gutterWidth() const;
    // Repaints the gutter when what it shows has changed, and lays it out again when its width has
    // and `mayLayOut` (not during a paint).
    void syncGutter(bool mayLayOut = true);
    // Selects from line `from` to line `to`, whole lines, in either order.
    void selectLines(int32_t from, int32_t to);

    // Wrapping and rows.
    void setWrap(int32_t mode, int32_t column);
    bool wrapping() const { return layout.width() > 0; }
    // The rows of a line whose index is `index`, counting them for the scroll bar.
    const RowStart* rowsOf(TextLine* line, int32_t index, int32_t& count);
    int64_t totalRows() const { return lineCount + extraRows; }
    int64_t scrollRow() const { return scrollLine + extraAbove + topRow; }
    // Rows from the top row of the window to row `row` of line `line` (negative above it).
    int64_t rowsFromTop(int32_t line, int32_t row);
    // The caret's row in its line; `rowColumn` is that row's first column.
    int32_t caretRow(int32_t& rowColumn);
    // The line, its index and the row shown `offset` rows below the top row, kept to the document.
    TextLine* rowAt(int64_t offset, int32_t& index, int32_t& row);
    // Scrolls the window by rows.
    void scrollRows(int64_t delta);
    // Up, Down, PageUp, PageDown, Home and End by rows; false for other keys.
    bool rowKey(WPARAM key, bool extend);
    // The mouse at a client point, by rows; rowCellAt gives the position (past a row's end: that
    // end, with `atRowEnd` set) without moving the caret.
    void mouseToRow(int32_t x, int32_t y, bool extend);
    TextPos rowCellAt(int32_t x, int32_t y, bool& atRowEnd);
    // A line leaves the document: its rows no longer count.
    void forgetRows(const TextLine* line);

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
    POINT caretPixel();

private:
    void placeCaret();
    // The two halves of a caret move: before the caret and the anchor change, and after.
    void startCaretMove(bool extend);
    void finishCaretMove();
    void notifyModified();
    // The selection's ends in document order; false when it is empty.
    bool orderedSelection(TextPos& start, TextPos& end) const;
    // Applies a record as an edit and returns its inverse; `failed` tells a record that could
    // not be applied from one that has nothing to reverse.
    EditRecord* applyRecord(EditRecord* record, bool& failed);
    // Applies the top record of one stack and puts its inverse on the other.
    void moveRecord(EditRecord*& from, EditRecord*& to);
    // Whether the edit of `kind` about to be made may join the step on top of the undo stack.
    bool runGoesOn(uint8_t kind, int32_t codePoint) const;
    // Whether a character of this kind may follow the run's last one in one step.
    bool runClassGoesOn(int32_t codePoint) const;
    void deleteKeyStep(bool backward);
    void runMade(uint8_t kind, int32_t codePoint);
    void destroyLines();
    // insertText at `index` on `line` of units that join the characters from `from` to `to` around it.
    EditRecord* insertJoined(TextLine* line, int32_t index, int32_t from, int32_t to, const WCHAR* chars, int32_t count);
    // Rows.
    void updateWrapWidth(bool recount);
    // Counts the rows of every line again (laying the lines out when `exact`, estimating them from
    // their widths otherwise); with `lines` also lineCount, maxWidth and scrollLine.
    void recountRows(bool exact, bool lines = false);
    void syncTop();
    void setVerticalBar();
    void paintRows(HDC dc, const PAINTSTRUCT& ps);
    void invalidateRows(int64_t fromRow, int64_t toRow);
    TextLine* rowsTop = nullptr;  // the top line for which extraAbove was last worked out
    int32_t rowsTopIndex = 0;
    RECT frame = {0, 0, 0, 0};     // the owner's rectangle for the gutter and the view
    int64_t gutterSeen[7] = {-1, -1, -1, -1, -1, -1, -1};  // what the gutter last showed
    bool rowBarStale = false;  // rows were counted anew since the vertical bar was last set
    const TextLine* rowsChanged = nullptr;  // the line last found with another number of rows
    void flushRowBar() {
        if (rowBarStale) setVerticalBar();
    }
};

// The window procedure of the class "Pennaro EditCtrl".
LRESULT CALLBACK viewWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
