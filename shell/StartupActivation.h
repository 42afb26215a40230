// Bringing a window to the front for a start that handed its files over: the startup notification id
// (DESKTOP_STARTUP_ID, X11) or activation token (XDG_ACTIVATION_TOKEN, Wayland) the launcher gave that
// start is used by the running copy, so the window manager lets the window take the focus and the
// launcher's busy cursor ends.
//
// X11: the id's timestamp (its "_TIME<n>" part) goes with the _NET_ACTIVE_WINDOW request, the window
// gets _NET_STARTUP_ID, and the notification is ended with a "remove" message on the root window.
// Elsewhere the token is put in XDG_ACTIVATION_TOKEN, which Qt's Wayland client takes for the next
// activation request of a window.
#pragma once

#include <string>

class QWidget;

// The id or token of this start, read before QApplication takes DESKTOP_STARTUP_ID away; empty when
// the launcher gave none.
std::string startupToken();
// Raises and activates `window` with `token` (may be empty: an ordinary activation).
void activateForStart(QWidget* window, const std::string& token);
