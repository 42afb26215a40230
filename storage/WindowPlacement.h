// Where a new main window opens and how large, as data: the remembered size (at first the caller's,
// e.g. one for 80 columns and 30 rows of the view), cascaded down and right from the last window
// placed while that one still runs, else where the last one was. Kept in the state file as
// window.width, window.height (the size last left), window.x, window.y and window.pid (the last
// window placed and its process).
#pragma once

#include <cstdint>

class StateFile;

constexpr int32_t cascadeStep = 32;

struct WindowFrame {
    int64_t x = 0, y = 0, width = 0, height = 0;
};

// The frame for a new window given the frame it would have by default (`proposed`, whose size is the
// one for the default columns and rows) and the screen's size (0 when unknown): the remembered size
// within [120, 32767] and the screen, the last place (plus cascadeStep when its window's process still
// runs), back to 0,0 when that would leave the screen. Notes the place and this process as the last
// placed window.
WindowFrame placeWindow(StateFile& state, WindowFrame proposed, int64_t screenWidth, int64_t screenHeight);
// Remembers the window's size as it closes, and its place when it was the last placed (by this process).
void rememberWindow(StateFile& state, const WindowFrame& frame);
