// Menus (popup menus, their items and their enabled state) and the shell's menu bar, which is built from
// a menu-bar description and a menu of the resources (SHCreateMenuBar) and shown as a desktop menu bar
// above the client area of its window.
#pragma once

#include "platform/core/wintypes.h"
#include "platform/ui/resource.h"
#include "platform/ui/window.h"

typedef uintptr_t DWORD_PTR;
typedef intptr_t INT_PTR;
typedef uintptr_t ULONG_PTR;

// Item flags beyond the ones in resource.h.
#define MF_BITMAP 0x00000004u
#define MF_OWNERDRAW 0x00000100u
#define MF_MENUBARBREAK 0x00000020u
#define MF_MENUBREAK 0x00000040u
#define MF_HILITE 0x00000080u
#define MF_DEFAULT 0x00001000u

// MENUITEMINFOW.
#define MIIM_STATE 0x00000001u
#define MIIM_ID 0x00000002u
#define MIIM_SUBMENU 0x00000004u
#define MIIM_CHECKMARKS 0x00000008u
#define MIIM_TYPE 0x00000010u
#define MIIM_DATA 0x00000020u
#define MFT_STRING 0x00000000u
#define MFT_SEPARATOR 0x00000800u
#define MFT_RADIOCHECK 0x00000200u
#define MFS_ENABLED 0x00000000u
#define MFS_GRAYED 0x00000003u
#define MFS_DISABLED 0x00000003u
#define MFS_CHECKED 0x00000008u

struct MENUITEMINFOW {
    UINT cbSize;
    UINT fMask;
    UINT fType;
    UINT fState;
    UINT wID;
    HMENU hSubMenu;
    HBITMAP hbmpChecked;
    HBITMAP hbmpUnchecked;
    ULONG_PTR dwItemData;
    LPWSTR dwTypeData;
    UINT cch;
};
typedef MENUITEMINFOW* LPMENUITEMINFOW;
typedef const MENUITEMINFOW* LPCMENUITEMINFOW;

// TrackPopupMenuEx.
#define TPM_LEFTALIGN 0x0000u
#define TPM_CENTERALIGN 0x0004u
#define TPM_RIGHTALIGN 0x0008u
#define TPM_TOPALIGN 0x0000u
#define TPM_VCENTERALIGN 0x0010u
#define TPM_BOTTOMALIGN 0x0020u
#define TPM_NONOTIFY 0x0080u
#define TPM_RETURNCMD 0x0100u

struct TPMPARAMS {
    UINT cbSize;
    RECT rcExclude;
};
typedef TPMPARAMS* LPTPMPARAMS;

// Popup menus. Item texts keep their "&" mnemonic, and a text after a tab shows right-aligned as the
// item's shortcut text (it binds no key: shortcut keys are the accelerator table's).
HMENU CreatePopupMenu();
HMENU CreateMenu();
// Destroys the menu and its submenus; a submenu is taken out of the menu that holds it first.
BOOL DestroyMenu(HMENU menu);
BOOL IsMenu(HMENU menu);
// Inserts before the item at `position` (MF_BYPOSITION; -1 or past the end appends) or before the item
// with command `position`, in the menu or its submenus (MF_BYCOMMAND; FALSE when there is none). MF_STRING with `text` and command `idNewItem`; MF_SEPARATOR;
// MF_POPUP with the submenu's HMENU in `idNewItem`. MF_GRAYED / MF_DISABLED / MF_CHECKED give its state.
BOOL InsertMenuW(HMENU menu, UINT position, UINT flags, UINT_PTR idNewItem, LPCWSTR text);
BOOL AppendMenuW(HMENU menu, UINT flags, UINT_PTR idNewItem, LPCWSTR text);
BOOL InsertMenuItemW(HMENU menu, UINT item, BOOL byPosition, LPCMENUITEMINFOW info);
BOOL DeleteMenu(HMENU menu, UINT position, UINT flags);
// MF_BYCOMMAND (searching submenus too) or MF_BYPOSITION; MF_ENABLED, MF_GRAYED or MF_DISABLED. Returns
// the item's previous state (MF_ENABLED, MF_GRAYED, MF_DISABLED bits), or -1 when there is no such item.
BOOL EnableMenuItem(HMENU menu, UINT item, UINT enable);
DWORD CheckMenuItem(HMENU menu, UINT item, UINT check);
// Checks the item `check` of the items `first` to `last` (commands of one menu with MF_BYCOMMAND,
// positions with MF_BYPOSITION) and unchecks the others; they become radio items, drawn as a group.
// FALSE when the range is not in one menu or `check` is not in it.
BOOL CheckMenuRadioItem(HMENU menu, UINT first, UINT last, UINT check, UINT flags);
int GetMenuItemCount(HMENU menu);
UINT GetMenuItemID(HMENU menu, int position);  // -1 for a submenu or no item, 0 for a separator
HMENU GetSubMenu(HMENU menu, int position);
// The item's flags (MF_GRAYED, MF_DISABLED, MF_CHECKED, MF_SEPARATOR, MF_POPUP), or -1 when there is none.
UINT GetMenuState(HMENU menu, UINT item, UINT flags);
// Copies the item's text as given (mnemonic and tab included); returns its length (0 for none).
int GetMenuStringW(HMENU menu, UINT item, LPWSTR buffer, int bufferMax, UINT flags);

// Shows the popup at screen point x, y and waits until an item is chosen or the menu is dismissed. With
// TPM_RETURNCMD the chosen command is returned (0 for none) and nothing is sent; without it the command
// is posted to `owner` as WM_COMMAND (HIWORD 0) and the result is non-zero when the menu was shown.
BOOL TrackPopupMenuEx(HMENU menu, UINT flags, int x, int y, HWND owner, LPTPMPARAMS params);

// The shell's menu bar.
#define SHCMBF_EMPTYBAR 0x0001u
#define SHCMBF_HIDDEN 0x0002u
#define SHCMBF_HIDESIPBUTTON 0x0004u
#define SHCMBF_COLORBK 0x0008u
#define SHCMBF_HMENU 0x0010u

struct SHMENUBARINFO {
    DWORD cbSize;
    HWND hwndParent;
    DWORD dwFlags;
    UINT nToolBarId;  // the menu-bar description (RT_RCDATA); with SHCMBF_HMENU the menu itself (RT_MENU)
    HINSTANCE hInstRes;
    int nBmpId;
    int cBmpImages;
    HWND hwndMB;  // out: the menu bar window
    DWORD clrBk;
};
typedef SHMENUBARINFO* PSHMENUBARINFO;

// Toolbar buttons of the menu bar.
#define I_IMAGENONE (-2)
#define TBSTATE_CHECKED 0x01
#define TBSTATE_PRESSED 0x02
#define TBSTATE_ENABLED 0x04
#define TBSTATE_HIDDEN 0x08
#define TBSTYLE_BUTTON 0x0000
#define TBSTYLE_SEP 0x0001
#define TBSTYLE_CHECK 0x0002
#define TBSTYLE_GROUP 0x0004
#define TBSTYLE_DROPDOWN 0x0008
#define TBSTYLE_AUTOSIZE 0x0010
#define TB_GETBUTTON (WM_USER + 23)
#define TB_BUTTONCOUNT (WM_USER + 24)

struct TBBUTTON {
    int iBitmap;
    int idCommand;
    BYTE fsState;
    BYTE fsStyle;
    BYTE bReserved[sizeof(void*) == 8 ? 6 : 2];
    DWORD_PTR dwData;  // for a drop-down button of the menu bar: the HMENU of its popup
    INT_PTR iString;   // the button's label (a pointer to the string)
};
typedef TBBUTTON* LPTBBUTTON;

// Notifications.
struct NMHDR {
    HWND hwndFrom;
    UINT_PTR idFrom;
    UINT code;
};
typedef NMHDR* LPNMHDR;

// Builds the menu bar of `info->hwndParent` from the resources of the program: the menu-bar description
// `nToolBarId` (menu id, button count, 7 words per button: image, command, state, style, label string id,
// 0, popup index) and the menu it names. Each drop-down button shows its popup of that menu under the
// button's label; choosing an item posts WM_COMMAND (LOWORD the command) to the parent. Sets
// info->hwndMB to the menu bar's window, which answers TB_GETBUTTON and TB_BUTTONCOUNT and is destroyed
// with its parent (and its menus with it). FALSE when the resources are missing or malformed.
BOOL SHCreateMenuBar(PSHMENUBARINFO info);

// Test hooks.
// The menu a menu bar window shows (its popups are the buttons' drop-downs), or null.
HMENU menuBarMenu(HWND menuBar);
// Chooses, as the user would, the item with `command` in `menu` or its submenus: a menu of a menu bar
// posts WM_COMMAND to the bar's window. False when there is no such item, it is grayed, or the menu
// belongs to no menu bar (a popup of one's own is chosen from with the TrackPopupMenuEx hook).
bool chooseMenuItem(HMENU menu, UINT command);
// When set, TrackPopupMenuEx shows nothing: the hook returns the command the user chose (0 for none); a
// command that is not an enabled item of the menu counts as none.
typedef UINT (*PopupMenuHook)(HMENU menu, HWND owner, int x, int y, void* context);
void setPopupMenuHook(PopupMenuHook hook, void* context);
