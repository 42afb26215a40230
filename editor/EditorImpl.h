// The state behind EditorWidget, shared by the files that implement it (one concern each:
// rows, painting, keys, editing, mouse, input method, clipboard, scrolling, accessibility).
#pragma once

#include <QBasicTimer>
#include <QClipboard>
#include <QElapsedTimer>
#include <QFont>
#include <QInputMethodEvent>
#include <QPoint>
#include <QString>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "document/BoxSelection.h"
#include "document/BracketMatch.h"
#include "document/Document.h"
#include "document/FindPattern.h"
#include "editor/EditorWidget.h"
#include "editor/GlyphCache.h"
#include "editor/PaletteColors.h"
#include "document/LineBreaker.h"

class LineGutter;
class QKeyEvent;

// A row on screen: row `row` of line `line`.
struct RowRef {
    int64_t line = 0;
    int32_t row = 0;
    friend bool operator==(const RowRef&, const RowRef&) = default;
};

// A line as shown: its text (with the composition inside it on the caret's line) and its rows.
struct LineLayout {
    std::u16string text;
    std::vector<RowStart> rows;  // at least one; the first {0, 0}
    int32_t width = 0;                      // cells of the whole text
    int32_t rowEnd(int32_t row) const {     // index after the row's last character
        return row + 1 < static_cast<int32_t>(rows.size()) ? rows[row + 1].index : static_cast<int32_t>(text.size());
    }
    int32_t rowEndColumn(int32_t row) const {
        return row + 1 < static_cast<int32_t>(rows.size()) ? rows[row + 1].column : width;
    }
    int32_t rowCount() const { return static_cast<int32_t>(rows.size()); }
};

struct EditorWidget::Impl : DocumentListener {
    explicit Impl(EditorWidget* owner);
    ~Impl() override;

    EditorWidget* q;
    Document doc;
    LineGutter* gutter = nullptr;

    // Caret and selection. A caret on the boundary of two rows stands at the end of the upper one
    // when `caretAtRowEnd` (after End, or a move to a shorter row).
    TextPosition caret, anchor;
    bool caretAtRowEnd = false;
    bool caretShown = true;  // the blink phase
    QBasicTimer blink;

    // Display options.
    Wrap wrap = Wrap::None;
    int32_t wrapColumn = 80;
    bool numbers = false;
    bool tabMarks = true, lineEndMarks = true, eofMark = true;
    int newline = 1;
    bool fullwidthSpaceMarks = true;  // U+3000 drawn as a square across its two cells
    bool autoIndent = true;           // Enter keeps the leading blanks of the line it breaks
    bool caretLineBand = false;       // the caret's line on a faint band (the owner turns it on)
    FindPattern* highlight = nullptr;  // its matches in the rows shown get a face of their own
    int32_t fontHeight = defaultFontHeight;
    QString fontFamily = QStringLiteral("IPAGothic");
    int32_t tabWidth = 4;

    // The font and the grid: a cell is half a row; both are whole device pixels.
    QFont font;
    qreal dpr = 0;  // the device pixel ratio the metrics were made for
    qreal cellW = 7, lineH = 14, ascent = 11;
    GlyphCache glyphs;

    // Scrolling: the top row shown, the columns scrolled off to the left (without wrapping), and
    // the widest line seen (never below the width of any line of the text).
    RowRef top;
    int32_t scrollCol = 0;
    int32_t maxWidth = 0;
    bool syncingBars = false;

    // The composition of the input method, shown inside the caret's line after the caret.
    QString preedit;
    QList<QInputMethodEvent::Attribute> preeditFormats;
    int32_t preeditCursor = 0;
    bool preeditCursorShown = true;

    // Mouse. After a double click a drag selects whole words, after a triple click whole lines.
    enum class DragUnit { Cell, Word, Line };
    DragUnit dragUnit = DragUnit::Cell;
    bool dragging = false;
    bool gutterDrag = false;
    int64_t gutterAnchor = 0;
    TextPosition originStart, originEnd;
    QElapsedTimer doubleClickTime;
    QPoint doubleClickPoint;
    bool doubleClickSeen = false;
    int wheelZoomRest = 0;
    bool primaryPending = false;

    // A box selection (EditorBox.cpp): while `box` is on, the selection is the cells between the two
    // corners, and the caret stands on the caret corner's line at the nearest character boundary.
    bool box = false;
    bool boxDrag = false;  // an Alt+drag is making the box
    BoxCorner boxAnchor, boxCaret;
    // The brackets highlighted at the last paint request (EditorBrackets.cpp).
    std::optional<BracketPair> brackets;

    // What the owner was last told.
    TextPosition toldCaret{-1, -1}, toldAnchor{-1, -1};
    QRectF toldCaretRect;
    // Where an edit at the caret starts, while it is made: the text before it stays as it was, so
    // only the rest of its row is painted again.
    TextPosition editFrom{-1, -1};
    int32_t editWidth = 0;  // the width of its line before the edit
    int32_t editRows = 0;   // and its rows
    int32_t editLength = 0, editRemoved = 0;  // its length before the edit, the units the edit takes
    std::vector<RowStart> editStarts;         // where its rows started before the edit
    bool toldSelection = false;

    // Lines laid out lately, each for the revision of the text and the layout it was made for.
    struct CacheEntry {
        int64_t line = -1;
        uint64_t revision = 0, generation = 0;  // of the text and the layout it was made for
        LineLayout layout;
    };
    static constexpr size_t cacheSize = 256;
    mutable std::vector<CacheEntry> cache = std::vector<CacheEntry>(cacheSize);
    uint64_t layoutGeneration = 1;  // bumped by any change of width, tabs, font or composition

    // DocumentListener
    void documentChanged(const DocumentChange& change) override;
    void cleanChanged(bool clean) override;

    // Metrics (EditorMetrics.cpp)
    void updateMetrics();
    void ensureMetrics();
    int32_t pageRows() const;
    int32_t pageColumns() const;
    int32_t rowWidth() const { return wrapWidth; }  // cells per row, 0 without wrapping
    int32_t wrapWidth = 0;  // as layoutChanged last worked it out
    int32_t currentWrapWidth() const;
    int32_t gutterWidth() const;
    void layoutChanged();      // the rows of every line may have changed

    // Rows (EditorRows.cpp)
    const LineLayout& layoutOf(int64_t line) const {
        const CacheEntry& e = cache[static_cast<size_t>(line) % cacheSize];
        if (e.line == line && e.revision == doc.revision() && e.generation == layoutGeneration) return e.layout;
        return layOut(line);
    }
    const LineLayout& layOut(int64_t line) const;  // lays the line out into its cache entry
    void shownText(int64_t line, std::u16string& out) const;
    int32_t shownIndex(int64_t line, int32_t index) const;  // document index to shown index
    int32_t docIndex(int64_t line, int32_t shown) const;     // shown index to document index
    int32_t caretShownIndex() const {
        return preedit.isEmpty() ? caret.index : caret.index + preeditCursor;
    }
    RowRef rowOf(int64_t line, int32_t shown, bool atRowEnd) const;
    RowRef caretRow() const;
    // The row `delta` rows from `from`, kept to the document; `moved` is how far it went.
    RowRef rowsFrom(RowRef from, int64_t delta, int64_t* moved = nullptr) const;
    // Rows from `a` down to `b` (negative when b is above), counting at most `limit` before giving up.
    int64_t rowsBetween(RowRef a, RowRef b, int64_t limit) const;
    // The shown index at a column of a row: of the character whose cells hold the column, or with
    // `nearest` of the character edge nearest to it; `atRowEnd` tells a position past a row's end.
    int32_t indexInRow(const LineLayout& l, int32_t row, qreal column, bool nearest, bool& atRowEnd) const;
    // The position and viewport point of things on screen.
    TextPosition positionAt(QPointF p, bool& atRowEnd) const;
    QRectF caretRectF() const;
    // The viewport rectangle of the cell at a position (of the row `r`, at a shown index): the
    // row's height, the character's cells wide (one for a tab or past the end).
    QRectF cellRectF(TextPosition p, bool atRowEnd = false) const;
    QRectF cellRectF(RowRef r, int32_t shown) const;

    // Scrolling (EditorScroll.cpp)
    void updateScrollBars();
    void scrollTo(RowRef row);
    void scrollRows(int64_t delta);
    void setScrollColumn(int32_t column);
    void scrollCaretIntoView();

    // Caret (EditorCaret.cpp)
    bool hasSelection() const { return caret != anchor; }
    void ordered(TextPosition& from, TextPosition& to) const;
    void moveTo(TextPosition p, bool extend, bool atRowEnd = false);
    void select(TextPosition a, TextPosition c);
    void moveHorizontally(bool forward, bool extend);
    void moveVertically(int64_t rows, bool extend);
    void moveHome(bool extend);
    void moveEnd(bool extend);
    TextPosition wordStop(TextPosition from, bool forward) const;
    void wordSpanAt(TextPosition p, TextPosition& start, TextPosition& end) const;
    void lineSpanAt(int64_t line, TextPosition& start, TextPosition& end) const;
    void selectLines(int64_t from, int64_t to);
    void restartBlink();
    // Tells the owner, the input method and assistive technology what changed, and repaints the
    // rows whose look it changed.
    void notify();
    // Repaints the rows of the lines from `from` to `to` that are in view (to -1: down to the bottom).
    void updateLines(int64_t from, int64_t to);

    // Editing (EditorEdit.cpp)
    void typeText(const QString& text);
    void insertText(std::u16string_view text);  // in place of the selection, one step
    void newLine();
    void deleteCharacter(bool backward);  // BackSpace, Delete
    void deleteWord(bool forward);
    bool removeSelection();  // as a step of its own; false when nothing was selected
    void afterEdit(TextPosition at);
    // An edit within one line at the caret, taking `removed` units from `from` on, is about to start.
    void startEdit(TextPosition from, int32_t removed = 0);
    // Repaints a line edited from `editFrom` on; false when it is not simply the rest of its row.
    bool updateEditedRow(int64_t line);
    // Repaints the rows of a wrapped line, edited as startEdit said and keeping its number of rows,
    // whose look the edit changed: not those before the edit whose breaks stayed, nor those after it
    // that hold the same characters as before.
    void updateEditedRows(int64_t line, const LineLayout& l);

    // Clipboard (EditorClipboard.cpp)
    void copyTo(QClipboard::Mode mode) const;
    void pasteFrom(QClipboard::Mode mode);
    void pasteAsBlock(std::u16string_view block);
    void schedulePrimary();
    void publishPrimary();

    // Box selection (EditorBox.cpp)
    ::Box currentBox() const { return boxBetween(boxAnchor, boxCaret); }
    void setBox(BoxCorner anchorCorner, BoxCorner caretCorner);
    void endBox();  // back to the ordinary selection (the caret stays)
    bool boxKey(QKeyEvent* e);  // Shift+Alt+arrows
    bool typeIntoBox(std::u16string_view text);
    bool deleteInBox(bool backward);
    void afterBoxEdit(const ::Box& result);
    BoxCorner cornerAt(QPointF p) const;
    // The shown indexes of a line that the box covers (from == to: none).
    bool boxSpanOf(int64_t line, int32_t& from, int32_t& to) const;

    // Brackets (EditorBrackets.cpp): the pair at the caret, its lines repainted when it changes.
    std::optional<BracketPair> bracketsAtCaret() const;
    void updateBrackets();

    // The colours of the text area, worked out from the palette so that they stay readable on any
    // (editor/PaletteColors.h).
    const EditorColors& colors() const;
    mutable EditorColors colorsKept;   // for the palette of colorsKey
    mutable qint64 colorsKey = -1;
};

// Text from elsewhere (the clipboard, assistive technology) with its line ends as LF: CR LF and a
// lone CR are each one LF.
std::u16string withLineFeeds(const QString& text);
