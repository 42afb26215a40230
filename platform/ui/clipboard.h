// The clipboard: the system clipboard of the desktop, so text moves to and from other programs.
// Text is CF_UNICODETEXT: a LocalAlloc(LMEM_MOVEABLE) block of zero-terminated UTF-16. Line breaks are
// passed through as they are.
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

// A movable block's address (the handle is the address here); LocalUnlock returns FALSE as for a block
// no longer locked.
LPVOID LocalLock(HLOCAL mem);
BOOL LocalUnlock(HLOCAL mem);
