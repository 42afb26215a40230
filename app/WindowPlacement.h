// Where a new main window opens and how large: the remembered size (at first one for 80 columns and 30
// rows of the view), cascaded down and right from the last window placed while that one still runs,
// else where the last one was. Kept in the state file as window.width, window.height (the size last
// left), window.x, window.y and window.pid (the last window placed and its process).
#pragma once

class App;

constexpr int defaultColumns = 80;
constexpr int defaultRows = 30;
constexpr int cascadeStep = 32;

// Sizes and places the main window before it is shown (not when the soft input panel decides it).
void placeMainWindow(App& app);
// Remembers the main window's size (and its place, when it was the last placed) as it closes.
void rememberMainWindow(App& app);
