// The bracket next to the caret and its partner, highlighted while nothing is selected; their lines
// are painted again whenever the pair changes.
#include <algorithm>

#include "editor/EditorImpl.h"

std::optional<BracketPair> EditorWidget::Impl::bracketsAtCaret() const {
    if (box || hasSelection()) return std::nullopt;
    return matchBracket(doc, caret);
}

void EditorWidget::Impl::updateBrackets() {
    const std::optional<BracketPair> now = bracketsAtCaret();
    auto same = [](const std::optional<BracketPair>& a, const std::optional<BracketPair>& b) {
        if (a.has_value() != b.has_value()) return false;
        return !a || (a->bracket == b->bracket && a->partner == b->partner);
    };
    if (same(now, brackets)) return;
    const int64_t last = doc.lineCount() - 1;
    const std::optional<BracketPair>* pairs[] = {&brackets, &now};
    for (const std::optional<BracketPair>* pair : pairs) {
        if (!*pair) continue;
        for (const int64_t line : {(*pair)->bracket.line, (*pair)->partner.line}) {
            const int64_t kept = std::min(line, last);
            updateLines(kept, kept);
        }
    }
    brackets = now;
}
