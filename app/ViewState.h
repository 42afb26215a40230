// The view's display options kept between runs in the state file: wrapping and its column, line
// numbers, the font height and the three markers.
#pragma once

class App;

// Sets the view's options from the state file (what is missing or out of range keeps its default).
void restoreViewState(App& app);
// Writes the view's options to the state file.
void saveViewState(const App& app);
