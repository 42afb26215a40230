// The commands of the view menu (表示): wrapping, markers, zoom, and the check marks that show their state.
#pragma once

#include "platform/ui/ui.h"

class App;

// Carries out a command of the view menu; false when `command` is not one of them.
bool viewCommand(App& app, UINT command);
// The view menu of the menu bar, or null.
HMENU viewMenu(const App& app);
// Sets the menu's check marks from the view's state.
void updateViewMenu(App& app);
