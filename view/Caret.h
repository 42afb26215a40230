// The system caret of the view window and the input method's composition window that follows it.
#pragma once

#include "platform/ui/ui.h"

class Caret {
public:
    HWND hwnd = nullptr;  // the window owning the caret; null until the first create

    Caret() = default;
    virtual ~Caret();

    // A solid caret two pixels wide and `height` high in the window, shown at once.
    void create(HWND window, int height);
    void show();
    void hide();
    void destroy();
    // Moves the caret and the composition window to the same client point.
    void setPosition(int x, int y);
    void setImeFont(const LOGFONTW& font);
    POINT getPosition() const;
};
