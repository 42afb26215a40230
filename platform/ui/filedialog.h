// The common dialogs for choosing a file to open or a name to save under.
#pragma once

#include <string>

#include "platform/core/wintypes.h"
#include "platform/ui/window.h"

#define OFN_READONLY 0x00000001u
#define OFN_OVERWRITEPROMPT 0x00000002u
#define OFN_HIDEREADONLY 0x00000004u
#define OFN_NOCHANGEDIR 0x00000008u
#define OFN_SHOWHELP 0x00000010u
#define OFN_ENABLEHOOK 0x00000020u
#define OFN_ENABLETEMPLATE 0x00000040u
#define OFN_ENABLETEMPLATEHANDLE 0x00000080u
#define OFN_NOVALIDATE 0x00000100u
#define OFN_ALLOWMULTISELECT 0x00000200u
#define OFN_EXTENSIONDIFFERENT 0x00000400u
#define OFN_PATHMUSTEXIST 0x00000800u
#define OFN_FILEMUSTEXIST 0x00001000u
#define OFN_CREATEPROMPT 0x00002000u
#define OFN_SHAREAWARE 0x00004000u
#define OFN_NOREADONLYRETURN 0x00008000u
#define OFN_NOTESTFILECREATE 0x00010000u
#define OFN_EXPLORER 0x00080000u
#define OFN_NODEREFERENCELINKS 0x00100000u
#define OFN_LONGNAMES 0x00200000u

typedef UINT_PTR (*LPOFNHOOKPROC)(HWND, UINT, WPARAM, LPARAM);

struct OPENFILENAMEW {
    DWORD lStructSize;
    HWND hwndOwner;
    HINSTANCE hInstance;
    LPCWSTR lpstrFilter;  // pairs of zero-terminated strings (description, patterns separated by ';'), then an empty one
    LPWSTR lpstrCustomFilter;
    DWORD nMaxCustFilter;
    DWORD nFilterIndex;  // 1-based; 0 takes the first pair. Set to the pair in force when the dialog ends.
    LPWSTR lpstrFile;    // in: the initial name (may be empty); out: the chosen path
    DWORD nMaxFile;      // units of lpstrFile, the terminator included
    LPWSTR lpstrFileTitle;
    DWORD nMaxFileTitle;
    LPCWSTR lpstrInitialDir;
    LPCWSTR lpstrTitle;
    DWORD Flags;
    WORD nFileOffset;     // out: index of the name part in lpstrFile
    WORD nFileExtension;  // out: index of the extension (after the dot), or the length when there is none
    LPCWSTR lpstrDefExt;  // added, after a dot, to a chosen name that has no extension
    LPARAM lCustData;
    LPOFNHOOKPROC lpfnHook;
    LPCWSTR lpTemplateName;
};
typedef OPENFILENAMEW* LPOPENFILENAMEW;

// Runs the open or the save dialog. Returns TRUE with the chosen path (zero-terminated) in lpstrFile, or
// FALSE when the dialog was cancelled, the arguments are unusable, or the chosen path (with its default
// extension) does not fit into nMaxFile units: lpstrFile is then left as it was. OFN_FILEMUSTEXIST lets
// only an existing file be chosen; OFN_OVERWRITEPROMPT asks before an existing file is chosen to save
// under. The current folder is never changed. Paths use '/' between folders.
BOOL GetOpenFileNameW(LPOPENFILENAMEW ofn);
BOOL GetSaveFileNameW(LPOPENFILENAMEW ofn);

// The filter list of an OPENFILENAMEW as Qt name filters joined by ";;", e.g. "テキスト (*.txt);;すべて (*)".
// A description's own trailing "(...)" is replaced by the patterns, and "*.*" matches every name.
std::u16string fileDialogNameFilters(LPCWSTR filter);

// Test hook: when set, the dialogs show nothing; the hook gets the request and returns the path the user
// chose (which the call then treats like a choice made in the dialog) or null to cancel.
typedef LPCWSTR (*FileDialogHook)(const OPENFILENAMEW* ofn, bool save, void* context);
void setFileDialogHook(FileDialogHook hook, void* context);
