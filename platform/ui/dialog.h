// Modal dialog boxes laid out from a dialog template (resource.h: DialogTemplate), with push buttons and
// static texts and icons as controls.
#pragma once

#include "platform/core/wintypes.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/resource.h"
#include "platform/ui/window.h"

typedef intptr_t INT_PTR;

// Dialog styles.
#define DS_ABSALIGN 0x0001L
#define DS_SYSMODAL 0x0002L
#define DS_3DLOOK 0x0004L
#define DS_SETFONT 0x0040L
#define DS_MODALFRAME 0x0080L
#define DS_SETFOREGROUND 0x0200L
#define DS_CENTER 0x0800L

// Button styles and notifications.
#define BS_PUSHBUTTON 0x00000000L
#define BS_DEFPUSHBUTTON 0x00000001L
#define BS_CHECKBOX 0x00000002L
#define BS_AUTOCHECKBOX 0x00000003L
#define BS_GROUPBOX 0x00000007L
#define BS_TYPEMASK 0x0000000FL
#define BN_CLICKED 0
#define BM_GETCHECK 0x00F0
#define BM_SETCHECK 0x00F1
#define BM_CLICK 0x00F5
#define BST_UNCHECKED 0
#define BST_CHECKED 1

// Edit controls (class u"EDIT", one line): styles, messages and notifications. The text is the
// window text (WM_SETTEXT, WM_GETTEXT); each change by the user sends the parent WM_COMMAND with
// EN_CHANGE, and Enter in the field presses the dialog's default button.
#define ES_LEFT 0x0000L
#define ES_NUMBER 0x2000L
#define ES_AUTOHSCROLL 0x0080L
#define EM_SETSEL 0x00B1
#define EN_CHANGE 0x0300

// Static styles.
#define SS_LEFT 0x00000000L
#define SS_CENTER 0x00000001L
#define SS_RIGHT 0x00000002L
#define SS_ICON 0x00000003L
#define SS_TYPEMASK 0x0000001FL
#define SS_NOPREFIX 0x00000080L

typedef INT_PTR(CALLBACK* DLGPROC)(HWND, UINT, WPARAM, LPARAM);

// Runs a modal dialog from `dialogTemplate` over `owner` and returns the result given to EndDialog (-1 when
// the dialog cannot be made). Positions and sizes in dialog units become pixels through the dialog font's
// average character width and height (x * cx / 4, y * cy / 8, rounded). The dialog procedure gets
// WM_INITDIALOG (wParam: the first WS_TABSTOP control, lParam: `initParam`; when it returns TRUE that
// control gets the focus), WM_COMMAND (LOWORD the control id, HIWORD BN_CLICKED, lParam the control) when a
// button is pressed (Enter: the default button, Escape: IDCANCEL), WM_SYSCOMMAND SC_CLOSE for the title
// bar's close button, and every other message of the dialog window. The owner takes no input meanwhile;
// messages of every window are dispatched as usual.
INT_PTR DialogBoxIndirectParamW(HINSTANCE instance, LPCDLGTEMPLATEW dialogTemplate, HWND owner, DLGPROC dialogProc,
                                LPARAM initParam);
// Ends the dialog's modal loop; DialogBoxIndirectParamW then destroys it and returns `result`.
BOOL EndDialog(HWND dialog, INT_PTR result);
HWND GetDlgItem(HWND dialog, int id);
BOOL SetDlgItemTextW(HWND dialog, int id, LPCWSTR text);
UINT GetDlgItemTextW(HWND dialog, int id, LPWSTR buffer, int bufferMax);
BOOL CheckDlgButton(HWND dialog, int id, UINT check);
UINT IsDlgButtonChecked(HWND dialog, int id);
LRESULT SendDlgItemMessageW(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam);

// A modeless dialog from a template: made as DialogBoxIndirectParamW makes it (WM_INITDIALOG
// included) and shown when the template has WS_VISIBLE, then left to the caller's message loop,
// which hands it its messages with IsDialogMessageW. DestroyWindow ends it. Null when it cannot be made.
HWND CreateDialogIndirectParamW(HINSTANCE instance, LPCDLGTEMPLATEW dialogTemplate, HWND owner, DLGPROC dialogProc,
                                LPARAM initParam);
// Handles a message of the loop for the modeless dialog when it is meant for the dialog or one of
// its controls: Enter presses the default button, Escape IDCANCEL, anything else is dispatched.
// TRUE when the message was used so; FALSE for a message of another window.
BOOL IsDialogMessageW(HWND dialog, LPMSG msg);
int GetDlgCtrlID(HWND control);
// Dialog units of the dialog's font to pixels.
BOOL MapDialogRect(HWND dialog, LPRECT rect);

// Test hooks. When set, a dialog is made and shown as usual (WM_INITDIALOG included) and then, instead of
// its modal loop, the hook runs; it may look at the dialog and end it (EndDialog, clickDialogButton). The
// messages the hook left queued are dispatched; a dialog not ended by then ends with IDCANCEL.
typedef void (*DialogHook)(HWND dialog, void* context);
void setDialogHook(DialogHook hook, void* context);
// Presses the dialog's button `id` as a click would. False when there is no such enabled button.
bool clickDialogButton(HWND dialog, int id);
