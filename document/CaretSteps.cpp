/*
 * Steps the caret and sizes removals by reading short windows of a line through Document::text
 * instead of copying whole lines. The two caret stops clamp first, then step within the line or
 * cross a line break; deletionAt builds its span from them and has removalEnd widen it.
 */
#include "document/CaretSteps.h"

#include <string>

#include "document/CharStep.h"

namespace {

constexpr int32_t window = 64;

// The end of the character at `index` (< the line's length), read through a window of the line
// that grows until the character ends inside it.
int32_t nextIndex(const Document& doc, int64_t line, int32_t index) {
    const int32_t n = doc.lineLength(line);
    // An end at the window's edge is not final, as marks may go on beyond it. For a letter with
    // 100 marks, 64 units end at the edge and the second pass, with 128, finds 101.
    for (int32_t w = window;; w *= 2) {
        const int32_t to = n - index <= w ? n : index + w;
        const std::u16string part = doc.text({line, index}, {line, to});
        const int32_t end = index + nextCharIndex(part.data(), to - index, 0);
        if (end < to || to == n) return end;
    }
}

// The start of the character that ends at `index` (> 0), the same way.
int32_t previousIndex(const Document& doc, int64_t line, int32_t index) {
    for (int32_t w = window;; w *= 2) {
        const int32_t from = index <= w ? 0 : index - w;
        const std::u16string part = doc.text({line, from}, {line, index});
        const int32_t start = from + prevCharIndex(part.data(), index - from, index - from);
        // A window that starts inside the character cannot tell where it starts.
        if (start > from || from == 0) return start;
    }
}

}  // namespace

TextPosition nextCaretStop(const Document& doc, TextPosition at) {
    at = doc.clamp(at);
    if (at.index < doc.lineLength(at.line)) return {at.line, nextIndex(doc, at.line, at.index)};
    if (at.line + 1 < doc.lineCount()) return {at.line + 1, 0};
    return at;
}

TextPosition previousCaretStop(const Document& doc, TextPosition at) {
    at = doc.clamp(at);
    if (at.index > 0) return {at.line, previousIndex(doc, at.line, at.index)};
    if (at.line > 0) return {at.line - 1, doc.lineLength(at.line - 1)};
    return at;
}

bool insideCharacter(const Document& doc, TextPosition at) {
    if (at.index <= 0 || at.index >= doc.lineLength(at.line)) return false;
    // Back one character and on again returns to a boundary. With a letter at 0 and its mark at 1,
    // index 1 goes back to 0 and on to 2, so it lies inside.
    return nextIndex(doc, at.line, previousIndex(doc, at.line, at.index)) != at.index;
}

TextPosition removalEnd(const Document& doc, TextPosition from, TextPosition to) {
    if (from.index == 0) return to;
    const char16_t before = doc.unitAt({from.line, from.index - 1});
    const int32_t n = doc.lineLength(to.line);
    int32_t end = to.index;
    for (;;) {
        if (end >= n) break;
        const std::u16string part = doc.text({to.line, end}, {to.line, n - end <= window ? n : end + window});
        // The unit before `from` stays, so each pass tests what comes next against the same
        // `before`.
        if (!joinsCharacter(before, part.data(), static_cast<int32_t>(part.size()))) break;
        end = nextIndex(doc, to.line, end);
    }
    return {to.line, end};
}

TextSpan deletionAt(const Document& doc, TextPosition caret, bool backward, bool* widened) {
    caret = doc.clamp(caret);
    TextSpan span{caret, caret};
    if (backward) span.from = previousCaretStop(doc, caret); else span.to = nextCaretStop(doc, caret);
    // BackSpace at the start of a line that begins with a mark takes the mark too when the line
    // before is not empty.
    TextPosition end = span.from == span.to ? span.to : removalEnd(doc, span.from, span.to);
    if (widened) *widened = end != span.to;
    span.to = end;
    return span;
}
