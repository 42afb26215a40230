// The palettes of the ライト and ダーク colour schemes, which the program sets for itself: every role
// a widget draws text with stands out at least 4.5:1 from the background it is drawn on.
#pragma once

#include <QPalette>

QPalette lightPalette();
QPalette darkPalette();
