// The dialog that asks for the wrap column: a field for the number, OK and キャンセル.
#pragma once

#include <cstdint>

#include "platform/ui/ui.h"

class App;

// Shows the dialog over the main window with `column` filled in; the column chosen, or 0 when the
// dialog was cancelled. What is typed is kept within the view's limits.
int32_t askWrapColumn(App& app, int32_t column);
INT_PTR CALLBACK wrapColumnDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
