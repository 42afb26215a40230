// The Edit menu commands: delete, cut, copy, paste and select all.
#include "platform/core/heap.h"
#include "view/TextView.h"
#include "view/ViewMessages.h"

// Moves text between the selection and the system's clipboard or primary selection, handing the
// undo record of each edit to pushUndo. selectionLength sizes a block before copySelectionText
// fills it, so the selection must not change between the two. A changed selection goes out later:
// schedulePrimary posts a message, and publishPrimary copies what is selected by then.
void TextView::clear() { pushUndo(deleteSelection()); }

void TextView::copy() {
    const int32_t n = selectionLength();
    // Also stops at -1, which selectionLength returns for a text too long to count.
    if (n <= 0) return;
    HLOCAL block = LocalAlloc(LMEM_MOVEABLE, (static_cast<size_t>(n) + 1) * sizeof(WCHAR));
    if (!block) return;
    WCHAR* buffer = static_cast<WCHAR*>(LocalLock(block));
    const bool filled = buffer && copySelectionText(buffer);
    if (filled) buffer[n] = 0;
    LocalUnlock(block);
    if (!filled || !OpenClipboard(hwnd)) {
        // Nobody took the block.
        LocalFree(block);
        return;
    }
    EmptyClipboard();
    // On success the system owns the block; only a refused one is freed here.
    if (!SetClipboardData(CF_UNICODETEXT, block)) LocalFree(block);
    CloseClipboard();
}

void TextView::cut() {
    copy();
    pushUndo(deleteSelection());
}

void TextView::paste() {
    if (!OpenClipboard(hwnd)) return;
    HANDLE data = GetClipboardData(CF_UNICODETEXT);
    if (data) {
        const WCHAR* text = static_cast<const WCHAR*>(LocalLock(data));
        if (text) {
            // The text ends at its terminator, and never beyond the block that holds it.
            const size_t room = LocalSize(data) / sizeof(WCHAR);
            size_t n = 0;
            while (n < room && text[n]) ++n;
            if (n > static_cast<size_t>(INT32_MAX)) n = INT32_MAX;
            // insertText pushes the deletion of a replaced selection itself, so this adds only the
            // insertion's record.
            pushUndo(insertText(text, static_cast<int32_t>(n)));
        }
        LocalUnlock(data);
    }
    CloseClipboard();
}

void TextView::schedulePrimary() {
    if (primaryPending || !hwnd) return;
    // A failed post leaves the flag clear, so the next selection change tries again.
    primaryPending = PostMessageW(hwnd, UM_PUBLISHPRIMARY, 0, 0) != 0;
}

void TextView::publishPrimary() {
    primaryPending = false;
    // An emptied selection leaves the last one offered, as other programs do.
    const int32_t n = selectionLength();
    if (n <= 0) return;
    HLOCAL block = LocalAlloc(LMEM_FIXED, static_cast<size_t>(n) * sizeof(WCHAR));
    if (!block) return;
    WCHAR* buffer = static_cast<WCHAR*>(LocalLock(block));
    if (buffer && copySelectionText(buffer)) SetPrimarySelectionText(buffer, static_cast<size_t>(n));
    LocalFree(block);
}

void TextView::pastePrimary() {
    // Unlike the clipboard's handle, this block is freed here.
    HLOCAL block = GetPrimarySelectionText();
    if (!block) return;
    const WCHAR* text = static_cast<const WCHAR*>(LocalLock(block));
    const size_t room = LocalSize(block) / sizeof(WCHAR);
    size_t n = 0;
    while (text && n < room && text[n]) ++n;
    if (n > static_cast<size_t>(INT32_MAX)) n = INT32_MAX;
    if (text) pushUndo(insertText(text, static_cast<int32_t>(n)));
    LocalFree(block);
}

void TextView::selectAll() {
    moveCaret(maxWidth - caretPos.column, lineCount - caretPos.line, false, false);
    moveCaret(-caretPos.column, -caretPos.line, false, true);
}
