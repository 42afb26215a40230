// Cell metrics, tab width, font and colours of the text view.
#pragma once

#include <cstdint>

#include "platform/ui/ui.h"

class ViewStyle {
public:
    int32_t cellWidth;    // pixels per cell, measured from the font
    int32_t lineHeight;   // pixels per row, measured from the font
    int32_t tabWidth;     // tab stop distance in cells
    LOGFONTW logFont;     // the view font
    COLORREF textColor;
    COLORREF backColor;
    COLORREF markColor;   // tab, line-end and end-of-file markers

    ViewStyle();

    // Sets the font (height, width height / 2, Shift-JIS character set, fixed pitch, the face),
    // the tab width and the three colours; the cell metrics are left as they are.
    void initStyle(int32_t fontHeight, const WCHAR* faceName, int32_t tabWidthCells,
                   COLORREF text, COLORREF back, COLORREF mark);
};
