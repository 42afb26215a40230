// Keyboard focus as the window layer keeps it (one focus window, WM_SETFOCUS / WM_KILLFOCUS), fed by
// SetFocus and by the toolkit's focus changes.
#pragma once

#include <Qt>

#include "platform/ui/window.h"

namespace uilayer {

// The toolkit moved its focus to (gained) or away from the client widget of `window`.
void focusFromToolkit(HWND window, bool gained, Qt::FocusReason reason);
// The window goes away: the focus leaves it silently.
void focusWindowDestroyed(HWND window);

}  // namespace uilayer
