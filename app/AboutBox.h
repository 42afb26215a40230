// The About box.
#pragma once

#include "platform/ui/ui.h"

class App;

void showAboutBox(App& app);
INT_PTR aboutDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
// Centres `window` over `owner`, or over the screen when there is no owner.
void centerWindow(HWND window, HWND owner);
