// The clipboard: the system clipboard of the desktop, so text moves to and from other programs.
// Text is CF_UNICODETEXT: a LocalAlloc(LMEM_MOVEABLE) block of zero-terminated UTF-16. Other programs
// on this system take line feeds: CR LF in text handed to the clipboard goes out as LF; text read from
// it comes as the other program gave it (CR LF, CR or LF). A lone surrogate has no form for them and
// goes out as U+FFFD, while this program reads its own text back unit for unit.
#pragma once

#include "platform/core/heap.h"
#include "platform/ui/window.h"

#define CF_TEXT 1
#define CF_BITMAP 2
#define CF_OEMTEXT 7
#define CF_UNICODETEXT 13

// Opens the clipboard for this program; FALSE while it is open already.
BOOL OpenClipboard(HWND owner);
BOOL CloseClipboard();
// Empties the clipboard (it must be open) and frees the blocks it owns.
BOOL EmptyClipboard();
// Hands `data` to the clipboard (it must be open): the clipboard owns the block from now on and frees it
// when it is emptied or replaced; the text is published to the system clipboard up to its terminator or
// the end of the block. Returns the handle, or null on failure (then the caller still owns the block).
HANDLE SetClipboardData(UINT format, HANDLE data);
// The clipboard's text as a block owned by the clipboard, valid until CloseClipboard or EmptyClipboard;
// null when the clipboard is not open or holds no text.
HANDLE GetClipboardData(UINT format);
BOOL IsClipboardFormatAvailable(UINT format);
HWND GetClipboardOwner();

// The primary selection of X (what was selected last, in any program; a middle click pastes it). Where
// the desktop has none, it is kept within this program.
// Offers `count` units of `text` (CR LF going out as LF, lone surrogates as U+FFFD to other programs)
// as the primary selection.
BOOL SetPrimarySelectionText(const WCHAR* text, size_t count);
// The primary selection's text in a new LocalAlloc block (zero-terminated) the caller frees, or null.
HLOCAL GetPrimarySelectionText();

// A movable block's address (the handle is the address here); LocalUnlock returns FALSE as for a block
// no longer locked.
LPVOID LocalLock(HLOCAL mem);
BOOL LocalUnlock(HLOCAL mem);
