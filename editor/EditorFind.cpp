// Search through the document's search (document/Search.h): find, replace and replace all, and
// the matches highlighted in the rows shown.
#include "editor/EditorImpl.h"

EditorWidget::FindResult EditorWidget::find(FindPattern&, bool, bool) { return FindResult::Failed; }

EditorWidget::FindResult EditorWidget::replaceAndFind(FindPattern&, const std::u16string&, bool) {
    return FindResult::Failed;
}

int64_t EditorWidget::replaceAll(FindPattern&, const std::u16string&, bool) { return -1; }

void EditorWidget::setHighlight(FindPattern*) {}
