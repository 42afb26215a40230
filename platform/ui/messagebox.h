// Message boxes: a text, a caption, an icon and the buttons of a Japanese system.
#pragma once

#include "platform/core/wintypes.h"
#include "platform/ui/window.h"

#define MB_OK 0x00000000u
#define MB_OKCANCEL 0x00000001u
#define MB_ABORTRETRYIGNORE 0x00000002u
#define MB_YESNOCANCEL 0x00000003u
#define MB_YESNO 0x00000004u
#define MB_RETRYCANCEL 0x00000005u
#define MB_TYPEMASK 0x0000000Fu
#define MB_ICONHAND 0x00000010u
#define MB_ICONERROR 0x00000010u
#define MB_ICONSTOP 0x00000010u
#define MB_ICONQUESTION 0x00000020u
#define MB_ICONEXCLAMATION 0x00000030u
#define MB_ICONWARNING 0x00000030u
#define MB_ICONASTERISK 0x00000040u
#define MB_ICONINFORMATION 0x00000040u
#define MB_ICONMASK 0x000000F0u
#define MB_DEFBUTTON1 0x00000000u
#define MB_DEFBUTTON2 0x00000100u
#define MB_DEFBUTTON3 0x00000200u
#define MB_DEFMASK 0x00000F00u
#define MB_APPLMODAL 0x00000000u
#define MB_SYSTEMMODAL 0x00001000u
#define MB_TASKMODAL 0x00002000u
#define MB_SETFOREGROUND 0x00010000u
#define MB_TOPMOST 0x00040000u

#define IDOK 1
#define IDCANCEL 2
#define IDABORT 3
#define IDRETRY 4
#define IDIGNORE 5
#define IDYES 6
#define IDNO 7

// Shows a modal box over `owner` (or over no window) and returns the button chosen: IDOK, IDCANCEL,
// IDYES, IDNO, IDABORT, IDRETRY or IDIGNORE. A null caption gives the system's caption "エラー". Escape and
// the title bar's close button choose Cancel (OK in a box without Cancel). MB_TOPMOST keeps the box above
// every other window. Returns 0 when the box cannot be shown.
int MessageBoxW(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type);

// Test hook: when set, MessageBoxW shows nothing and returns what the hook returns. The caption it gets
// is the one the box would show (the default one for a null caption). A null hook shows boxes again.
typedef int (*MessageBoxHook)(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type, void* context);
void setMessageBoxHook(MessageBoxHook hook, void* context);

// Sounds the system beep.
BOOL MessageBeep(UINT type);
