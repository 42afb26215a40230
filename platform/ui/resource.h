// Resources of the program: menus, the menu-bar description, accelerators, strings, dialog templates and
// the icon, compiled into the program as C++ data and registered once at start-up.
//
// A program lists its resources in one table of ResourceEntry {type, name, data, size} and hands it to
// registerResources() before it creates its first window. Each type has its own form of data:
//
//   RT_MENU         a MenuTemplate (popups of items; see below)
//   RT_RCDATA       raw bytes; the menu-bar description is an array of WORDs in the form SHCreateMenuBar reads:
//                   menu id, button count, then 7 words per button: image, command, state, style,
//                   label string id, 0, index of the button's popup in the menu
//   RT_ACCELERATOR  an array of ACCEL {fVirt, key, cmd}; size is the size of the array in bytes
//   RT_STRING       an array of StringTableEntry {id, u"text"}; size is the size of the array in bytes.
//                   Any number of RT_STRING entries may be registered (their names do not matter);
//                   LoadStringW looks through all of them.
//   RT_DIALOG       a DialogTemplate (a dialog and its controls in dialog units; see below)
//   RT_GROUP_ICON   the bytes of a PNG image. Several entries with the same name give the icon several
//                   sizes (e.g. a 32x32 and a 16x16 image); LoadIconW builds one icon from all of them.
//
// Names are integer ids, MAKEINTRESOURCEW(id), or strings. The instance handle passed to the load calls is
// not looked at: there is one set of resources per program.
//
// Example (WS_*, BS_*, SS_*, DS_* and IDOK come from window.h and dialog.h; include platform/ui/ui.h):
//
//   static const MenuTemplateItem fileItems[] = {
//       {MF_STRING, 32771, u"新規作成(&N)\tCtrl+N"},
//       {MF_SEPARATOR, 0, nullptr},
//       {MF_STRING, 105, u"終了(&X)"},
//   };
//   static const MenuTemplatePopup popups[] = {{u"ファイル", fileItems, 3}};
//   static const MenuTemplate mainMenu = {popups, 1};
//   static const WORD menuBar[] = {136, 1, 0xFFFE, 32856, 4, 0x18, 32858, 0, 0};
//   static const ACCEL accels[] = {{FVIRTKEY | FCONTROL | FNOINVERT, 'N', 32771}};
//   static const StringTableEntry strings[] = {{6, u"無題"}, {32858, u"ファイル"}};
//   static const DialogItemTemplate aboutItems[] = {
//       {WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 0, 95, 3, 29, 14, IDOK, u"BUTTON", u"OK"},
//       {WS_CHILD | WS_VISIBLE | SS_ICON, 0, 7, 3, 20, 20, -1, u"STATIC", MAKEINTRESOURCEW(107)},
//       {WS_CHILD | WS_VISIBLE | SS_LEFT, 0, 29, 9, 63, 8, -1, u"STATIC", u"Pennaro Ver. 0.1.1"},
//   };
//   static const DialogTemplate about = {WS_POPUP | WS_CAPTION | DS_SETFONT, 0, 0, 0, 131, 41,
//                                        u"バージョン情報", 9, u"ＭＳ Ｐゴシック", aboutItems, 3};
//   static const unsigned char iconPng32[] = {0x89, 'P', 'N', 'G', ...};
//   static const ResourceEntry resources[] = {
//       {RT_MENU, MAKEINTRESOURCEW(136), &mainMenu, sizeof mainMenu},
//       {RT_RCDATA, MAKEINTRESOURCEW(136), menuBar, sizeof menuBar},
//       {RT_ACCELERATOR, MAKEINTRESOURCEW(109), accels, sizeof accels},
//       {RT_STRING, MAKEINTRESOURCEW(1), strings, sizeof strings},
//       {RT_DIALOG, MAKEINTRESOURCEW(131), &about, sizeof about},
//       {RT_GROUP_ICON, MAKEINTRESOURCEW(107), iconPng32, sizeof iconPng32},
//   };
//   registerResources(resources, sizeof resources / sizeof resources[0]);
//
// All resource data must stay valid for the life of the program (static const data does).
#pragma once

#include "platform/core/wintypes.h"

#include "platform/ui/handles.h"

typedef struct HRSRC__* HRSRC;
typedef HANDLE HGLOBAL;

#define RT_CURSOR MAKEINTRESOURCEW(1)
#define RT_BITMAP MAKEINTRESOURCEW(2)
#define RT_ICON MAKEINTRESOURCEW(3)
#define RT_MENU MAKEINTRESOURCEW(4)
#define RT_DIALOG MAKEINTRESOURCEW(5)
#define RT_STRING MAKEINTRESOURCEW(6)
#define RT_ACCELERATOR MAKEINTRESOURCEW(9)
#define RT_RCDATA MAKEINTRESOURCEW(10)
#define RT_GROUP_ICON MAKEINTRESOURCEW(14)

// Menu item flags (also taken by InsertMenuW and EnableMenuItem, see menu.h).
#define MF_INSERT 0x00000000u
#define MF_ENABLED 0x00000000u
#define MF_STRING 0x00000000u
#define MF_BYCOMMAND 0x00000000u
#define MF_UNCHECKED 0x00000000u
#define MF_GRAYED 0x00000001u
#define MF_DISABLED 0x00000002u
#define MF_CHECKED 0x00000008u
#define MF_POPUP 0x00000010u
#define MF_BYPOSITION 0x00000400u
#define MF_SEPARATOR 0x00000800u

// Accelerator flags and entries.
#define FVIRTKEY 0x01
#define FNOINVERT 0x02
#define FSHIFT 0x04
#define FCONTROL 0x08
#define FALT 0x10

struct ACCEL {
    BYTE fVirt;  // FVIRTKEY, FSHIFT, FCONTROL, FALT, FNOINVERT
    WORD key;    // a virtual-key code with FVIRTKEY ('A'..'Z', '0'..'9', VK_F4, VK_TAB...), else a character
    WORD cmd;    // command id sent as WM_COMMAND
};
typedef ACCEL* LPACCEL;

// One item of a menu popup. `flags` is MF_STRING (optionally with MF_GRAYED/MF_CHECKED), MF_SEPARATOR,
// or MF_POPUP with `popup` naming the submenu. `text` carries its mnemonic ("&N") and may carry a
// shortcut text after a tab ("開く(&O)...\tCtrl+O"), which is shown right-aligned and binds nothing.
struct MenuTemplatePopup;
struct MenuTemplateItem {
    UINT flags;
    UINT id;
    LPCWSTR text;
    const MenuTemplatePopup* popup;
};

// A popup of a menu: its title (as shown on the bar) and its items.
struct MenuTemplatePopup {
    LPCWSTR text;
    const MenuTemplateItem* items;
    UINT count;
};

// A menu: its popups in order; popup i is the one that menu-bar button with popup index i drops down.
struct MenuTemplate {
    const MenuTemplatePopup* popups;
    UINT count;
};

// One string of a string table.
struct StringTableEntry {
    UINT id;
    LPCWSTR text;
};

// One control of a dialog template. Positions and sizes are in dialog units. `className` is u"BUTTON"
// or u"STATIC" (u"EDIT" is shown as a line edit). `text` is the control's text, or for a STATIC with
// SS_ICON the icon's resource name (MAKEINTRESOURCEW(id)). `id` is the control id (-1 for none).
struct DialogItemTemplate {
    DWORD style;
    DWORD exStyle;
    short x;
    short y;
    short cx;
    short cy;
    int id;
    LPCWSTR className;
    LPCWSTR text;
};

// A dialog template: style, position and size in dialog units, caption, font (with DS_SETFONT: point size
// and face name; without it the system font) and its controls.
struct DialogTemplate {
    DWORD style;
    DWORD exStyle;
    short x;
    short y;
    short cx;
    short cy;
    LPCWSTR caption;
    WORD pointSize;
    LPCWSTR faceName;
    const DialogItemTemplate* items;
    UINT count;
};
typedef DialogTemplate DLGTEMPLATE;
typedef const DLGTEMPLATE* LPCDLGTEMPLATEW;
typedef const DLGTEMPLATE* LPCDLGTEMPLATE;

// One resource of the program.
struct ResourceEntry {
    LPCWSTR type;  // RT_MENU, RT_RCDATA, RT_ACCELERATOR, RT_STRING, RT_DIALOG, RT_GROUP_ICON
    LPCWSTR name;  // MAKEINTRESOURCEW(id) or a string
    const void* data;
    DWORD size;  // bytes
};

// Makes `entries` the program's resources (the table itself is kept, not copied; it must stay valid).
// May be called more than once: later tables are searched after earlier ones. Returns false for a null
// table or when the registry is full.
bool registerResources(const ResourceEntry* entries, size_t count);
// Forgets every registered table (tests).
void clearResources();

// The resource of that name and type, or null.
HRSRC FindResourceW(HMODULE module, LPCWSTR name, LPCWSTR type);
// The resource's data: a pointer to the registered data itself (read-only); null for a null resource.
HGLOBAL LoadResource(HMODULE module, HRSRC resource);
LPVOID LockResource(HGLOBAL data);
DWORD SizeofResource(HMODULE module, HRSRC resource);
// Resources need no freeing; kept for the callers that free them.
BOOL FreeResource(HGLOBAL data);

// Copies the string `id` into `buffer` (at most bufferMax - 1 units and a terminator) and returns the
// number of units copied, 0 when there is no such string. With bufferMax 0, stores a read-only pointer to
// the string itself into `*(LPCWSTR*)buffer` and returns its length.
int LoadStringW(HINSTANCE instance, UINT id, LPWSTR buffer, int bufferMax);

// The icon of that name (RT_GROUP_ICON images), or null when there is none. The handle stays valid for
// the life of the program; repeated loads of one name give the same handle.
HICON LoadIconW(HINSTANCE instance, LPCWSTR name);
// No-op for icons from LoadIconW (they are shared); returns TRUE.
BOOL DestroyIcon(HICON icon);
