// The input method manager: where the user's input method opens its composition and candidate windows,
// in which font, and what it composed. Each window has one input context.
#pragma once

#include "platform/ui/gdi.h"

typedef struct HIMC__* HIMC;

struct COMPOSITIONFORM {
    DWORD dwStyle;
    POINT ptCurrentPos;
    RECT rcArea;
};
typedef COMPOSITIONFORM* LPCOMPOSITIONFORM;

#define CFS_DEFAULT 0x0000
#define CFS_RECT 0x0001
#define CFS_POINT 0x0002
#define CFS_FORCE_POSITION 0x0020

// lParam of WM_IME_COMPOSITION: what changed; also the index of ImmGetCompositionStringW.
#define GCS_COMPREADSTR 0x0001
#define GCS_COMPREADATTR 0x0002
#define GCS_COMPREADCLAUSE 0x0004
#define GCS_COMPSTR 0x0008
#define GCS_COMPATTR 0x0010
#define GCS_COMPCLAUSE 0x0020
#define GCS_CURSORPOS 0x0080
#define GCS_DELTASTART 0x0100
#define GCS_RESULTREADSTR 0x0200
#define GCS_RESULTREADCLAUSE 0x0400
#define GCS_RESULTSTR 0x0800
#define GCS_RESULTCLAUSE 0x1000

// The attribute of each unit of the composition (GCS_COMPATTR): typed and not yet converted, the
// clause being converted, another converted clause, the clause chosen but not converted.
#define ATTR_INPUT 0x00
#define ATTR_TARGET_CONVERTED 0x01
#define ATTR_CONVERTED 0x02
#define ATTR_TARGET_NOTCONVERTED 0x03

#define IMM_ERROR_NODATA (-1)
#define IMM_ERROR_GENERAL (-2)

HIMC ImmGetContext(HWND window);
BOOL ImmReleaseContext(HWND window, HIMC context);
// CFS_POINT places the composition at ptCurrentPos (client coordinates); CFS_DEFAULT at the caret.
BOOL ImmSetCompositionWindow(HIMC context, LPCOMPOSITIONFORM form);
BOOL ImmGetCompositionWindow(HIMC context, LPCOMPOSITIONFORM form);
BOOL ImmSetCompositionFontW(HIMC context, LPLOGFONTW logFont);
BOOL ImmGetCompositionFontW(HIMC context, LPLOGFONTW logFont);
// GCS_COMPSTR: the text being composed; GCS_RESULTSTR: the text last committed; GCS_CURSORPOS: the
// cursor in the composition (as the result); GCS_COMPATTR: one ATTR_ byte per unit of the composition;
// GCS_COMPCLAUSE: the unit offsets where its clauses start, then its length, as DWORDs. Copies at most `bufferBytes` bytes (no terminator) and
// returns the number of bytes copied; with a buffer size of 0 returns the bytes needed.
LONG ImmGetCompositionStringW(HIMC context, DWORD index, LPVOID buffer, DWORD bufferBytes);
