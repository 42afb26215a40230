// Accelerator tables: shortcut keys that the message loop turns into commands before the key reaches
// any window.
#pragma once

#include "platform/core/wintypes.h"
#include "platform/ui/resource.h"
#include "platform/ui/window.h"

typedef struct HACCEL__* HACCEL;

// The accelerator table of that name (an RT_ACCELERATOR resource), or null. The handle stays valid for
// the life of the program; loading one name again gives the same handle.
HACCEL LoadAcceleratorsW(HINSTANCE instance, LPCWSTR name);
// A table of `count` entries of one's own (copied); freed with DestroyAcceleratorTable.
HACCEL CreateAcceleratorTableW(const ACCEL* entries, int count);
BOOL DestroyAcceleratorTable(HACCEL table);

// When `msg` is a key press that matches an entry of the table, sends WM_COMMAND (LOWORD the entry's
// command, HIWORD 1) to `window` and returns non-zero: the caller then neither translates nor dispatches
// the message, so the key never reaches the window it was meant for. A virtual-key entry (FVIRTKEY)
// matches WM_KEYDOWN / WM_SYSKEYDOWN of its key only when Ctrl, Shift and Alt are down exactly as its
// FCONTROL, FSHIFT and FALT say; a character entry matches WM_CHAR (WM_SYSCHAR with FALT) of its character.
// The first matching entry wins.
int TranslateAcceleratorW(HWND window, HACCEL table, LPMSG msg);
