// The Qt widgets of a window: the frame (the whole window: menu-bar slot, client area, scroll bars) and
// the client widget, which turns Qt events into the window's messages and shows its surface.
#pragma once

#include <QWidget>

#include "platform/ui/window.h"

namespace uilayer {

struct Window;

class FrameWidget : public QWidget {
public:
    FrameWidget(HWND window, QWidget* parent, Qt::WindowFlags flags);
    HWND hwnd;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
};

class ClientWidget : public QWidget {
public:
    ClientWidget(HWND window, QWidget* parent);
    HWND hwnd;
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
};

// Key events of the toolkit as the window's WM_KEYDOWN / WM_KEYUP (WM_SYSKEYDOWN / WM_SYSKEYUP with Alt
// or for F10), posted to the queue.
void postKeyEvent(HWND window, QKeyEvent* event, bool press);
// The virtual-key code of a Qt key (0 when there is none).
int virtualKeyFromQt(int key, Qt::KeyboardModifiers modifiers, quint32 nativeVirtualKey);
// Modifier and button state bits of an event.
unsigned inputStateOf(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons);

// Number of widget event handlers running; widgets of destroyed windows are deleted only when it is 0.
extern int eventDepth;
// Deletes the widgets of destroyed windows when no widget event handler is running.
void deleteRetiredWidgets();
void retireWidget(QWidget* widget);

}  // namespace uilayer
