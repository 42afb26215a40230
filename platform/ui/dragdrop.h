// Files dragged from other programs (a file manager) and dropped on a window: the desktop's drag and
// drop (XDND on X) through the toolkit. A window that called DragAcceptFiles gets WM_DROPFILES, posted,
// with an HDROP in wParam that names the local files dropped; the receiver reads it with
// DragQueryFileW and frees it with DragFinish. Drops of anything but local files are refused.
#pragma once

#include "platform/core/wintypes.h"
#include "platform/ui/window.h"

#define WM_DROPFILES 0x0233
#define WS_EX_ACCEPTFILES 0x00000010L

struct HDROP__;
typedef HDROP__* HDROP;

// Lets a top-level window (or a child: the drop goes to its top-level window) take dropped files.
void DragAcceptFiles(HWND window, BOOL accept);
// With index 0xFFFFFFFF: the number of files. Otherwise the length of file `index` (without the
// terminator) when `buffer` is null, or copies it, cut to `bufferMax` - 1 units and terminated, and
// returns the units copied; 0 for no such file.
UINT DragQueryFileW(HDROP drop, UINT index, LPWSTR buffer, UINT bufferMax);
// Where the files were dropped, in the client coordinates of the window; TRUE when that is inside it.
BOOL DragQueryPoint(HDROP drop, POINT* point);
void DragFinish(HDROP drop);

// Test hook: the drop the toolkit would deliver: `paths` (UTF-8, NUL-separated, ended by an empty
// one) at client point x, y of `window`; false when the window takes no files.
bool simulateFileDropForTesting(HWND window, const char* paths, int x, int y);
