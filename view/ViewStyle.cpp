/*
 * Fills in the font description, tab width and colours of a view style.
 */
#include "view/ViewStyle.h"

#include <cstring>

// While cellWidth is 0, TextView::setFontHeight goes on even if the height is unchanged.
ViewStyle::ViewStyle()
    : cellWidth(0), lineHeight(0), tabWidth(0), textColor(0), backColor(0), markColor(0) {
    std::memset(&logFont, 0, sizeof logFont);
}

void ViewStyle::initStyle(int32_t fontHeight, const WCHAR* faceName, int32_t tabWidthCells,
                          COLORREF text, COLORREF back, COLORREF mark) {
    std::memset(&logFont, 0, sizeof logFont);
    logFont.lfHeight = fontHeight;
    logFont.lfWidth = fontHeight / 2;
    logFont.lfCharSet = SHIFTJIS_CHARSET;
    logFont.lfPitchAndFamily = FIXED_PITCH;
    const size_t room = sizeof logFont.lfFaceName / sizeof logFont.lfFaceName[0];
    // Stops one unit short of the array, so the zero from memset ends the name; a null faceName
    // leaves it empty.
    for (size_t i = 0; faceName && faceName[i] && i + 1 < room; ++i) logFont.lfFaceName[i] = faceName[i];
    tabWidth = tabWidthCells;
    textColor = text;
    backColor = back;
    markColor = mark;
}
