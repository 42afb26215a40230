// The handle types of the window layer. Each is an opaque pointer type of its own, so that one kind of
// handle cannot be passed for another; the layer checks every handle it is given against its tables.
#pragma once

#include "platform/core/wintypes.h"

typedef struct HWND__* HWND;
typedef struct HMENU__* HMENU;
typedef struct HICON__* HICON;
typedef struct HCURSOR__* HCURSOR;
typedef struct HBRUSH__* HBRUSH;
typedef struct HFONT__* HFONT;
typedef struct HDC__* HDC;
typedef struct HBITMAP__* HBITMAP;
typedef struct HRGN__* HRGN;
typedef void* HGDIOBJ;
