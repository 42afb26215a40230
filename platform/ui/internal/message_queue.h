// The posted-message queue of the one UI thread, and the key state that goes with its messages.
#pragma once

#include <QString>

#include "platform/ui/window.h"

namespace uilayer {

// Modifier and button bits saved with every input message and made current when it is taken from
// the queue (GetKeyState answers from them).
enum InputState : unsigned {
    InputShift = 1,
    InputControl = 2,
    InputAlt = 4,
    InputLButton = 8,
    InputRButton = 16,
    InputMButton = 32,
};

// Queues an input message of the toolkit: `state` is the modifiers and buttons at that moment, `text`
// what a key press produces (for TranslateMessage). WM_MOUSEMOVE right after another WM_MOUSEMOVE of the
// same window replaces it.
bool postInputMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, unsigned state,
                      const QString& text = QString());
// The modifier state as of the message last taken (or sent by the toolkit layer).
unsigned currentInputState();
void setCurrentInputState(unsigned state);
// Drops the queued messages of a window that is being destroyed.
void dropMessagesFor(HWND window);
// Number of messages queued.
int queuedMessageCount();

// Test hook: runs the toolkit's pending events and dispatches every queued message (with
// TranslateMessage) until the queue is empty; returns the number dispatched. Stops at WM_QUIT, which is
// left for GetMessageW.
int pumpMessages();

}  // namespace uilayer
