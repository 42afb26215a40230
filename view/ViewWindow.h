// The view window class "Pennaro EditCtrl" and the state of the stylus.
#pragma once

#include "platform/ui/ui.h"

// The window class name of the text view.
extern const WCHAR viewClassName[];

// True from a stylus press in a view until the stylus is lifted.
extern bool dragging;
