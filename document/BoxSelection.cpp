/*
 * Turns a rectangle of screen cells into ranges of units, line by line, and edits those ranges.
 * rowOfBox walks a line with stepChar to translate columns into units, and boxRows does so for the
 * box's lines that exist in the document. Copying, deleting and typing work from these rows, which
 * are measured before the first edit and so hold only while edits leave the rows still to do in
 * place. Pasting instead looks up its place on each target line as it goes. Each edit runs between
 * beginStep and endStep, which must stay paired.
 */
#include "document/BoxSelection.h"

#include <algorithm>

#include "document/CharStep.h"
#include "document/Document.h"

namespace {

int32_t lengthOf(std::u16string_view text) { return static_cast<int32_t>(text.size()); }

// columnAfter, columnAt and insertPoint pass the width on unchecked, so their callers put it
// through here first; 0 or less becomes 1.
int32_t validTabWidth(int32_t tabWidth) { return tabWidth < 1 ? 1 : tabWidth; }

// The column after `text` when it starts at column x.
int32_t columnAfter(std::u16string_view text, int32_t x, int32_t tabWidth) {
    // stepChar returns the next index and advances x. A tab's width depends on where it starts:
    // with stops every 4 cells, it ends at column 4 from column 0 and from column 3 alike.
    for (int32_t i = 0; i < lengthOf(text);) i = stepChar(text.data(), lengthOf(text), i, x, tabWidth);
    return x;
}

// The column where the unit `index` of `line` starts.
int32_t columnAt(std::u16string_view line, int32_t index, int32_t tabWidth) {
    return columnAfter(line.substr(0, static_cast<size_t>(index)), 0, tabWidth);
}

// Where text put at `column` of `line` goes: the unit index, and the spaces that pad a short line.
struct InsertPoint {
    int32_t index;
    int32_t padding;
};

InsertPoint insertPoint(std::u16string_view line, int32_t column, int32_t tabWidth) {
    const BoxRow row = rowOfBox(line, column, column, tabWidth);
    // A column inside a character moves on to the character's end: with tabs of 4, column 2 of a
    // line starting with a tab gives index 1, at column 4.
    if (row.from < lengthOf(line)) return {row.from, 0};
    // For "ab" and column 5 the padding is 3. The difference is negative when the column falls
    // inside a wide last character, hence the floor at 0.
    return {row.from, std::max(0, column - columnAfter(line, 0, tabWidth))};
}

std::vector<std::u16string_view> rowsOfBlock(std::u16string_view block) {
    std::vector<std::u16string_view> rows;
    size_t start = 0;
    for (;;) {
        const size_t lf = block.find(u'\n', start);
        if (lf == std::u16string_view::npos) {
            // "a\n" gives one row and "a\n\n" two, the second empty; an empty block still gives
            // one empty row, so the result is never empty.
            if (start < block.size() || rows.empty()) rows.push_back(block.substr(start));
            return rows;
        }
        rows.push_back(block.substr(start, lf - start));
        start = lf + 1;
    }
}

}  // namespace

Box boxBetween(BoxCorner anchor, BoxCorner caret) {
    return {std::min(anchor.line, caret.line), std::max(anchor.line, caret.line), std::min(anchor.column, caret.column),
            std::max(anchor.column, caret.column)};
}

BoxRow rowOfBox(std::u16string_view line, int32_t left, int32_t right, int32_t tabWidth) {
    tabWidth = validTabWidth(tabWidth);
    const int32_t n = lengthOf(line);
    BoxRow row{0, n, n};
    int32_t x = 0;
    bool started = false;
    for (int32_t i = 0; i < n;) {
        const int32_t start = x;
        const int32_t next = stepChar(line.data(), n, i, x, tabWidth);
        if (left == right) {
            if (start >= left) return {0, i, i};
        } else {
            if (start >= right) break;
            // Together with the break above, this takes a character whose cells overlap [left,
            // right). With tabs of 4, the box [2, 3) on "a\tb" takes the tab, cells 1 to 4, as
            // units [1, 2).
            if (x > left) {
                if (!started) row.from = i;
                started = true;
                row.to = next;
            }
        }
        i = next;
    }
    return row;
}

std::vector<BoxRow> boxRows(const Document& document, const Box& box, int32_t tabWidth) {
    std::vector<BoxRow> rows;
    const int64_t last = std::min(box.lastLine, document.lineCount() - 1);
    std::u16string line;
    for (int64_t i = std::max<int64_t>(box.firstLine, 0); i <= last; ++i) {
        document.copyLine(i, line);
        BoxRow row = rowOfBox(line, box.left, box.right, tabWidth);
        // rowOfBox sees only the text and leaves the line number at 0.
        row.line = i;
        rows.push_back(row);
    }
    return rows;
}

std::u16string copyBox(const Document& document, const Box& box, int32_t tabWidth) {
    std::u16string text;
    bool first = true;
    for (const BoxRow& row : boxRows(document, box, tabWidth)) {
        // A flag rather than a test for empty text, since the first rows may be empty and must
        // still be followed by their LF.
        if (!first) text += u'\n';
        first = false;
        text += document.text({row.line, row.from}, {row.line, row.to});
    }
    return text;
}

Box deleteBox(Document& document, const Box& box, int32_t tabWidth) {
    document.beginStep();
    // Removals stay inside a line, so the line numbers gathered beforehand remain right.
    for (const BoxRow& row : boxRows(document, box, tabWidth)) {
        if (row.from < row.to) document.remove({row.line, row.from}, {row.line, row.to});
    }
    document.endStep();
    return {box.firstLine, box.lastLine, box.left, box.left};
}

Box typeInBox(Document& document, const Box& box, std::u16string_view text, int32_t tabWidth) {
    tabWidth = validTabWidth(tabWidth);
    const std::vector<BoxRow> rows = boxRows(document, box, tabWidth);
    if (rows.empty()) return box;
    int32_t caretColumn = box.left;
    std::u16string line;
    std::u16string padded;
    document.beginStep();
    // From the last row up, so that a line break in the text would not move the rows still to do.
    for (auto r = rows.rbegin(); r != rows.rend(); ++r) {
        const BoxRow& row = *r;
        document.copyLine(row.line, line);
        const int32_t start = columnAt(line, row.from, tabWidth);
        // With the left edge at 5, "ab" has start 2 and gets 3 spaces; typing "x" then puts the
        // caret at column 6.
        const int32_t padding = row.from == lengthOf(line) ? std::max(0, box.left - start) : 0;
        padded.assign(static_cast<size_t>(padding), u' ');
        padded += text;
        // The topmost row decides the caret column. Measuring from start matters for tabs in the
        // text, and for a wide character cut by the left edge, where start lies before box.left.
        if (row.line == rows.front().line) caretColumn = columnAfter(padded, start, tabWidth);
        document.replace({row.line, row.from}, {row.line, row.to}, padded);
    }
    document.endStep();
    return {box.firstLine, box.lastLine, caretColumn, caretColumn};
}

Box pasteBlock(Document& document, BoxCorner at, std::u16string_view block, int32_t tabWidth) {
    tabWidth = validTabWidth(tabWidth);
    at.line = std::clamp<int64_t>(at.line, 0, document.lineCount() - 1);
    at.column = std::max(at.column, 0);
    const std::vector<std::u16string_view> rows = rowsOfBlock(block);
    int32_t right = at.column;
    std::u16string line;
    std::u16string padded;
    document.beginStep();
    for (size_t k = 0; k < rows.size(); ++k) {
        const int64_t target = at.line + static_cast<int64_t>(k);
        // Targets go up by one from an existing line, so a single line break is enough to create
        // the next.
        if (target >= document.lineCount()) document.insert(document.end(), u"\n");
        document.copyLine(target, line);
        const InsertPoint point = insertPoint(line, at.column, tabWidth);
        padded.assign(static_cast<size_t>(point.padding), u' ');
        padded += rows[k];
        document.insert({target, point.index}, padded);
        // line still holds the text from before the insertion, but the part up to point.index is
        // unchanged, so the start column is valid.
        const int32_t start = columnAt(line, point.index, tabWidth);
        right = std::max(right, columnAfter(padded, start, tabWidth));
    }
    document.endStep();
    return {at.line, at.line + static_cast<int64_t>(rows.size()) - 1, at.column, right};
}
