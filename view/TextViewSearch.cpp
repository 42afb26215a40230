// Finding the next occurrence of a pattern after the selection.
#include "view/TextView.h"

int TextView::findNext(FindPattern& find) {
    const int32_t n = find.patternLength();
    if (n == 0) return 0;
    const TextPos from = (caretPos < anchorPos) ? anchorPos : caretPos;
    TextLine* line = lineAt(from.line);
    if (!line) return 0;
    const int32_t tabs = tabWidth();
    int32_t lineIndex = from.line;
    int32_t index = line->columnToIndex(from.column, false, tabs);
    if (index < 0) index = 0;
    int32_t match = find.search(line->text + index, line->length - index);
    if (match >= 0) {
        match += index;
    } else {
        for (line = line->next, ++lineIndex; line; line = line->next, ++lineIndex) {
            match = find.search(line->text, line->length);
            if (match >= 0) break;
        }
        if (!line) return 0;
    }
    moveCaret(line->indexToColumn(match, tabs) - caretPos.column, lineIndex - caretPos.line, false, false);
    moveCaret(line->indexToColumn(match + n, tabs) - caretPos.column, lineIndex - caretPos.line, false, true);
    return 1;
}
