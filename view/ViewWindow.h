// The view window class "Pennaro EditCtrl" and the state of the mouse button.
#pragma once

#include "platform/ui/ui.h"

// The window class name of the text view.
extern const WCHAR viewClassName[];

// True from a mouse press in a view until the button is released.
extern bool dragging;
