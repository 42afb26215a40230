// Find and replace through the document's search (document/Search.h), with the match found
// selected and scrolled into view; the pattern whose matches the rows shown highlight.
#include "document/Search.h"
#include "editor/EditorImpl.h"

namespace {

// There is no default label, so a compiler that checks enum switches can point out a new result;
// Failed leaves the switch for the final return.
EditorWidget::FindResult resultOf(SearchResult r) {
    switch (r) {
        case SearchResult::Found: return EditorWidget::FindResult::Found;
        case SearchResult::Wrapped: return EditorWidget::FindResult::Wrapped;
        case SearchResult::None: return EditorWidget::FindResult::None;
        case SearchResult::Failed: break;
    }
    return EditorWidget::FindResult::Failed;
}

}  // namespace

// The search is given the current selection, or an empty span at the caret. Selecting the match
// makes it the starting point of the next call; None and Failed leave the selection as it was.
EditorWidget::FindResult EditorWidget::find(FindPattern& pattern, bool backward, bool wrap) {
    TextSpan selection;
    d->ordered(selection.from, selection.to);
    TextSpan match;
    const SearchResult r = findMatch(d->doc, pattern, selection, backward, wrap, match);
    if (r == SearchResult::Found || r == SearchResult::Wrapped) d->select(match.from, match.to);
    return resultOf(r);
}

EditorWidget::FindResult EditorWidget::replaceAndFind(FindPattern& pattern, const std::u16string& replacement,
                                                      bool wrap) {
    TextSpan selection;
    d->ordered(selection.from, selection.to);
    TextSpan match;
    // The result only tells about the next match, so the revision shows whether the text was
    // changed.
    const uint64_t before = d->doc.revision();
    const SearchResult r = ::replaceAndFind(d->doc, pattern, selection, replacement, wrap, match);
    if (r == SearchResult::Found || r == SearchResult::Wrapped) {
        d->select(match.from, match.to);
    } else if (d->doc.revision() != before) {
        // Text was replaced but no match followed: the old selection may no longer fit, so it
        // collapses to its start.
        d->moveTo(selection.from, false);
    }
    if (d->doc.revision() != before) emit undoStateChanged();
    return resultOf(r);
}

int64_t EditorWidget::replaceAll(FindPattern& pattern, const std::u16string& replacement, bool inSelection) {
    TextSpan range;
    d->ordered(range.from, range.to);
    // An empty selection means the whole document, even when `inSelection` is set.
    const bool within = inSelection && !range.empty();
    const int64_t n = ::replaceAll(d->doc, pattern, replacement, within ? &range : nullptr);
    if (n > 0) {
        if (within) {
            d->select(range.from, range.to);
        } else {
            // The text may have become shorter, so moveTo() clamps the caret and drops the
            // selection.
            d->moveTo(d->caret, false);
        }
        emit undoStateChanged();
    }
    return n;
}

// Only the pointer is kept, so the pattern must outlive its use here or be replaced by another
// call.
void EditorWidget::setHighlight(FindPattern* pattern) {
    d->highlight = pattern;
    viewport()->update();
}
