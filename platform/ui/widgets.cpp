// The widgets of a window and the translation of the toolkit's input events into messages.
#include <QApplication>
#include <QCloseEvent>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QWheelEvent>

#include "platform/core/local_containers.h"
#include "platform/ui/internal/input.h"
#include "platform/ui/internal/message_queue.h"
#include "platform/ui/internal/overlays.h"
#include "platform/ui/internal/paint.h"
#include "platform/ui/internal/widgets.h"
#include "platform/ui/internal/window_object.h"

namespace uilayer {

// How many event() calls of these widgets are on the stack. Calls can nest, for instance when a
// handler opens a modal loop, so this is a count and not a flag.
int eventDepth = 0;

namespace {

// Widgets of destroyed windows, deleted once no event handler of theirs can be running.
LocalVector<QWidget*>& retired() {
    // Allocated once and not destroyed, so the list stays usable while static objects are torn
    // down at exit.
    static auto* widgets = new LocalVector<QWidget*>;
    return *widgets;
}

// Counts down on every way out of a handler, early returns included; a missed step would keep
// deleteRetiredWidgets from ever deleting again.
struct DepthGuard {
    DepthGuard() { ++eventDepth; }
    ~DepthGuard() { --eventDepth; }
};

// The buttons as of the last mouse message posted. Key events carry none, so postKeyEvent takes
// them from here for its input state.
Qt::MouseButtons gButtons;

// Double clicks are found here from the presses by one rule (a second press of the same button, soon and
// near), whatever order the toolkit reports them in.
struct ClickHistory {
    HWND window = nullptr;
    Qt::MouseButton button = Qt::NoButton;
    // Far enough in the past that the first press cannot count as the second of a pair.
    qint64 time = -1000000;
    QPoint pos;
    // Keeps a third quick press from making another double click: three fast presses give down,
    // double click, down.
    bool lastWasDouble = false;
    // Tells mouseDoubleClickEvent whether the press it reports has already been handled by
    // mousePressEvent.
    bool lastEventWasPress = false;
};
ClickHistory gClicks;

// Milliseconds, used only for the distance between two presses. Events without a timestamp get the
// time of a local clock started on first use.
qint64 eventTime(const QInputEvent* e) {
    static QElapsedTimer clock;
    if (!clock.isValid()) clock.start();
    if (e->timestamp() != 0) return qint64(e->timestamp());
    return clock.elapsed();
}

WPARAM mouseKeys(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers) {
    WPARAM k = 0;
    if (buttons & Qt::LeftButton) k |= MK_LBUTTON;
    if (buttons & Qt::RightButton) k |= MK_RBUTTON;
    if (buttons & Qt::MiddleButton) k |= MK_MBUTTON;
    if (modifiers & Qt::ShiftModifier) k |= MK_SHIFT;
    if (modifiers & Qt::ControlModifier) k |= MK_CONTROL;
    return k;
}

// Coordinates go through 16 signed bits so that negative ones survive: x = -5 becomes 0xFFFB,
// which the receiver sign-extends back to -5. With the mouse captured, points left of or above the
// client area do occur.
LPARAM pointParam(int x, int y) { return MAKELPARAM(WORD(int16_t(x)), WORD(int16_t(y))); }

// The window that gets a mouse message: the capture window, if any, else the one under the mouse.
HWND mouseTarget(HWND window, QMouseEvent* e, QPoint* local) {
    // The event's own position is relative to the widget it arrived at, so for a capture window it
    // is worked out again from the screen position.
    HWND capture = GetCapture();
    Window* w = windowFromHandle(capture);
    if (w && w->client) {
        *local = w->client->mapFromGlobal(e->globalPosition().toPoint());
        return capture;
    }
    *local = e->position().toPoint();
    return window;
}

void postMouse(HWND window, UINT message, QMouseEvent* e) {
    QPoint local;
    HWND target = mouseTarget(window, e, &local);
    if (!target) return;
    gButtons = e->buttons();
    postInputMessage(target, message, mouseKeys(e->buttons(), e->modifiers()), pointParam(local.x(), local.y()),
                     inputStateOf(e->modifiers(), e->buttons()));
}

void pressed(HWND window, QMouseEvent* e) {
    Qt::MouseButton button = e->button();
    UINT down, doubleClick;
    switch (button) {
    case Qt::LeftButton:
        down = WM_LBUTTONDOWN;
        doubleClick = WM_LBUTTONDBLCLK;
        break;
    case Qt::RightButton:
        down = WM_RBUTTONDOWN;
        doubleClick = WM_RBUTTONDBLCLK;
        break;
    case Qt::MiddleButton:
        down = WM_MBUTTONDOWN;
        doubleClick = WM_MBUTTONDBLCLK;
        break;
    default: return;
    }
    qint64 now = eventTime(e);
    QPoint pos = e->globalPosition().toPoint();
    // The distance is the sum of both axes: a second press 2 to the right and 2 down still counts,
    // 2 and 3 does not. The positions are screen positions, so a window that moves between the
    // presses does not shift them.
    bool isDouble = !gClicks.lastWasDouble && gClicks.window == window && gClicks.button == button &&
                    now - gClicks.time <= QApplication::doubleClickInterval() &&
                    (pos - gClicks.pos).manhattanLength() <= 4;
    Window* w = windowFromHandle(window);
    // A class without CS_DBLCLKS gets plain button-down messages for both presses.
    bool classDouble = w && w->cls && (w->cls->wc.style & CS_DBLCLKS);
    gClicks.window = window;
    gClicks.button = button;
    gClicks.time = now;
    gClicks.pos = pos;
    gClicks.lastWasDouble = isDouble && classDouble;
    // The history is brought up to date before the message is posted, and also for a press that
    // turned out to be single, as that may be the first of the next pair.
    gClicks.lastEventWasPress = true;
    postMouse(window, (isDouble && classDouble) ? doubleClick : down, e);
}

// Ctrl+A gives 1 and Ctrl+Z gives 26. 0 means that the key makes no character with Ctrl.
WCHAR controlCode(int vk) {
    if (vk >= 'A' && vk <= 'Z') return WCHAR(vk - 'A' + 1);
    switch (vk) {
    case VK_RETURN: return 0x0A;
    case VK_BACK: return 0x7F;
    case VK_SPACE: return 0x20;
    case VK_OEM_4: return 0x1B;
    case VK_OEM_5: return 0x1C;
    case VK_OEM_6: return 0x1D;
    case VK_ESCAPE: return 0x1B;
    default: return 0;
    }
}

// The characters a key press produces, which TranslateMessage queues as WM_CHAR: control codes for
// Ctrl with a letter, Enter, Backspace, Tab and Escape, the toolkit's printable text otherwise.
QString keyText(int vk, const QKeyEvent* e) {
    Qt::KeyboardModifiers m = e->modifiers();
    bool control = (m & Qt::ControlModifier) != 0;
    bool alt = (m & Qt::AltModifier) != 0;
    // Ctrl and Alt together are how AltGr can arrive, so that pair falls through to the toolkit's
    // text and can still type a character.
    if (control && !alt) {
        WCHAR c = controlCode(vk);
        return c ? QString(QChar(c)) : QString();
    }
    switch (vk) {
    case VK_RETURN: return QString(QChar(0x0D));
    case VK_BACK: return QString(QChar(0x08));
    case VK_TAB: return QString(QChar(0x09));
    case VK_ESCAPE: return QString(QChar(0x1B));
    case VK_DELETE: return QString();
    default: break;
    }
    QString text = e->text();
    QString out;
    for (QChar c : text) {
        ushort u = c.unicode();
        // Control characters in the toolkit's text are dropped, since the switch above has already
        // dealt with the keys that should give one.
        if (u < 0x20 || u == 0x7F) continue;
        out.append(c);
    }
    return out;
}

}  // namespace

// Takes over a widget whose window is gone. It is not deleted at once because one of its own event
// handlers may still be running.
void retireWidget(QWidget* widget) {
    if (!widget) return;
    // If the list cannot grow, the toolkit's deferred deletion takes the widget instead, so it is
    // not leaked.
    if (!appendChecked(retired(), widget)) widget->deleteLater();
}

void deleteRetiredWidgets() {
    // Above 0 a handler is still on the stack and may belong to a widget in the list; the widgets
    // then wait for a later call.
    if (eventDepth != 0) return;
    while (!retired().empty()) {
        QWidget* widget = retired().back();
        // Taken off the list before the delete, so that a nested call during the destructor cannot
        // delete the same widget twice.
        retired().pop_back();
        delete widget;
    }
}

unsigned inputStateOf(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons) {
    unsigned s = 0;
    if (modifiers & Qt::ShiftModifier) s |= InputShift;
    if (modifiers & Qt::ControlModifier) s |= InputControl;
    if (modifiers & Qt::AltModifier) s |= InputAlt;
    if (buttons & Qt::LeftButton) s |= InputLButton;
    if (buttons & Qt::RightButton) s |= InputRButton;
    if (buttons & Qt::MiddleButton) s |= InputMButton;
    return s;
}

// Returns 0 for a key without a virtual key code. The native code is not used, so the result
// depends only on the toolkit's key and the keypad flag.
int virtualKeyFromQt(int key, Qt::KeyboardModifiers modifiers, quint32) {
    bool keypad = (modifiers & Qt::KeypadModifier) != 0;
    if (key >= Qt::Key_A && key <= Qt::Key_Z) return 'A' + (key - Qt::Key_A);
    // The 5 of the main row gives '5', the 5 of the keypad gives VK_NUMPAD5.
    if (key >= Qt::Key_0 && key <= Qt::Key_9) return keypad ? VK_NUMPAD0 + (key - Qt::Key_0) : '0' + (key - Qt::Key_0);
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24) return VK_F1 + (key - Qt::Key_F1);
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter: return VK_RETURN;
    case Qt::Key_Backspace: return VK_BACK;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return VK_TAB;
    case Qt::Key_Escape: return VK_ESCAPE;
    case Qt::Key_Space: return VK_SPACE;
    case Qt::Key_PageUp: return VK_PRIOR;
    case Qt::Key_PageDown: return VK_NEXT;
    case Qt::Key_End: return VK_END;
    case Qt::Key_Home: return VK_HOME;
    case Qt::Key_Left: return VK_LEFT;
    case Qt::Key_Up: return VK_UP;
    case Qt::Key_Right: return VK_RIGHT;
    case Qt::Key_Down: return VK_DOWN;
    case Qt::Key_Insert: return VK_INSERT;
    case Qt::Key_Delete: return VK_DELETE;
    case Qt::Key_Shift: return VK_SHIFT;
    case Qt::Key_Control: return VK_CONTROL;
    case Qt::Key_Alt: return VK_MENU;
    case Qt::Key_Meta: return VK_LWIN;
    case Qt::Key_Menu: return VK_APPS;
    case Qt::Key_CapsLock: return VK_CAPITAL;
    case Qt::Key_NumLock: return VK_NUMLOCK;
    case Qt::Key_ScrollLock: return VK_SCROLL;
    case Qt::Key_Pause: return VK_PAUSE;
    case Qt::Key_Print: return VK_SNAPSHOT;
    case Qt::Key_Help: return VK_HELP;
    case Qt::Key_Clear: return VK_CLEAR;
    case Qt::Key_Henkan: return VK_CONVERT;
    case Qt::Key_Muhenkan: return VK_NONCONVERT;
    case Qt::Key_Zenkaku_Hankaku:
    case Qt::Key_Kanji: return VK_KANJI;
    case Qt::Key_Hiragana_Katakana:
    case Qt::Key_Kana_Lock: return VK_KANA;
    // The toolkit names the symbol typed, while a virtual key names the key itself. Shifted
    // symbols are therefore taken back to their key on a US keyboard: Shift+8 arrives as an
    // asterisk and gives '8'.
    case Qt::Key_Asterisk: return keypad ? VK_MULTIPLY : '8';
    case Qt::Key_Plus: return keypad ? VK_ADD : VK_OEM_PLUS;
    case Qt::Key_Minus: return keypad ? VK_SUBTRACT : VK_OEM_MINUS;
    case Qt::Key_Period: return keypad ? VK_DECIMAL : VK_OEM_PERIOD;
    case Qt::Key_Slash: return keypad ? VK_DIVIDE : VK_OEM_2;
    case Qt::Key_Equal: return VK_OEM_PLUS;
    case Qt::Key_Semicolon:
    case Qt::Key_Colon: return VK_OEM_1;
    case Qt::Key_Comma:
    case Qt::Key_Less: return VK_OEM_COMMA;
    case Qt::Key_Underscore: return VK_OEM_MINUS;
    case Qt::Key_Greater: return VK_OEM_PERIOD;
    case Qt::Key_Question: return VK_OEM_2;
    case Qt::Key_QuoteLeft:
    case Qt::Key_AsciiTilde: return VK_OEM_3;
    case Qt::Key_BracketLeft:
    case Qt::Key_BraceLeft: return VK_OEM_4;
    case Qt::Key_Backslash:
    case Qt::Key_Bar:
    case Qt::Key_yen: return VK_OEM_5;
    case Qt::Key_BracketRight:
    case Qt::Key_BraceRight: return VK_OEM_6;
    case Qt::Key_Apostrophe:
    case Qt::Key_QuoteDbl: return VK_OEM_7;
    // The shifted digits of the same layout; the asterisk of the 8 key is handled with the keypad
    // keys above.
    case Qt::Key_Exclam: return '1';
    case Qt::Key_At: return '2';
    case Qt::Key_NumberSign: return '3';
    case Qt::Key_Dollar: return '4';
    case Qt::Key_Percent: return '5';
    case Qt::Key_AsciiCircum: return '6';
    case Qt::Key_Ampersand: return '7';
    case Qt::Key_ParenLeft: return '9';
    case Qt::Key_ParenRight: return '0';
    default: return 0;
    }
}

void postKeyEvent(HWND window, QKeyEvent* e, bool press) {
    if (!window) return;
    // A held key may be reported as release and press pairs. Windows programs expect repeated
    // key-down messages and a single key-up, so the releases in between are dropped.
    if (!press && e->isAutoRepeat()) return;
    int vk = virtualKeyFromQt(e->key(), e->modifiers(), e->nativeVirtualKey());
    QString text = press ? keyText(vk, e) : QString();
    // An unknown key that still types something is sent as 0xFF, so that its text reaches the
    // window; one without text is dropped.
    if (vk == 0) {
        if (e->text().isEmpty()) return;
        vk = 0xFF;
    }
    Qt::KeyboardModifiers m = e->modifiers();
    unsigned state = inputStateOf(m, gButtons);
    // Whether the modifiers of an event include the key being pressed or released differs between
    // platforms. The key's own bit is therefore set on a press and cleared on a release.
    unsigned own = vk == VK_SHIFT ? unsigned(InputShift) : vk == VK_CONTROL ? unsigned(InputControl) : vk == VK_MENU ? unsigned(InputAlt) : 0u;
    if (press)
        state |= own;
    else
        state &= ~own;
    bool alt = (state & InputAlt) && !(state & InputControl);
    UINT message;
    // Releasing Alt has just cleared InputAlt, so `alt` is false by then; the test for VK_MENU is
    // what still makes that a WM_SYSKEYUP. F10 counts as a system key even without Alt.
    if (alt || vk == VK_F10 || (vk == VK_MENU && !(state & InputControl)))
        message = press ? WM_SYSKEYDOWN : WM_SYSKEYUP;
    else
        message = press ? WM_KEYDOWN : WM_KEYUP;
    // The low word is the repeat count 1 and bits 16 to 23 hold the scan code. Bit 24 marks an
    // extended key, bit 29 Alt held, bit 30 a key that was down before and bit 31 a release.
    // Releasing a plain key with scan code 0x1E gives 0xC01E0001.
    DWORD lp = 1u | ((e->nativeScanCode() & 0xFFu) << 16);
    switch (vk) {
    case VK_INSERT: case VK_DELETE: case VK_HOME: case VK_END: case VK_PRIOR: case VK_NEXT:
    case VK_LEFT: case VK_UP: case VK_RIGHT: case VK_DOWN: case VK_DIVIDE: lp |= 1u << 24; break;
    default: break;
    }
    if (state & InputAlt) lp |= 1u << 29;
    if (press) {
        if (e->isAutoRepeat()) lp |= 1u << 30;
    } else {
        lp |= (1u << 30) | (1u << 31);
    }
    // The text travels with the message, so the characters are settled now and not when the
    // message is taken from the queue.
    postInputMessage(window, message, WPARAM(vk), LPARAM(lp), state, text);
}

FrameWidget::FrameWidget(HWND window, QWidget* parent, Qt::WindowFlags flags) : QWidget(parent, flags), hwnd(window) {
    setFocusPolicy(Qt::NoFocus);
    setAutoFillBackground(true);
}

bool FrameWidget::event(QEvent* e) {
    DepthGuard guard;
    // Handled here because QWidget::event would use Tab and Backtab to move the focus and the
    // window would not get them.
    if (e->type() == QEvent::KeyPress) {
        keyPressEvent(static_cast<QKeyEvent*>(e));
        return true;
    }
    return QWidget::event(e);
}

void FrameWidget::resizeEvent(QResizeEvent*) {
    // Once the window is released hwnd is null, so a late event of a retired widget finds nothing
    // to lay out.
    if (Window* w = windowFromHandle(hwnd)) layoutWindow(w);
}

void FrameWidget::closeEvent(QCloseEvent* e) {
    // The toolkit must not close the widget by itself: the window procedure gets SC_CLOSE and
    // decides whether the window goes.
    e->ignore();
    if (hwnd) SendMessageW(hwnd, WM_SYSCOMMAND, SC_CLOSE, 0);
}

void FrameWidget::changeEvent(QEvent* e) {
    // Only a widget that is a window of its own reports activation; the frames of child windows
    // get this event too.
    if (e->type() == QEvent::ActivationChange && hwnd && isWindow()) {
        SendMessageW(hwnd, WM_ACTIVATE, isActiveWindow() ? WA_ACTIVE : WA_INACTIVE, 0);
    }
    QWidget::changeEvent(e);
}

void FrameWidget::keyPressEvent(QKeyEvent* e) {
    postKeyEvent(hwnd, e, true);
    e->accept();
}

void FrameWidget::keyReleaseEvent(QKeyEvent* e) {
    postKeyEvent(hwnd, e, false);
    e->accept();
}

ClientWidget::ClientWidget(HWND window, QWidget* parent) : QWidget(parent), hwnd(window) {
    // The toolkit does not clear the background for such a widget, so painting has to cover the
    // whole area asked for. That is why paintEvent fills it even when the window is gone.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_InputMethodEnabled);
    // Without tracking, moves would arrive only while a button is held.
    setMouseTracking(true);
    setFocusPolicy(Qt::NoFocus);
}

bool ClientWidget::event(QEvent* e) {
    DepthGuard guard;
    switch (e->type()) {
    case QEvent::KeyPress:
        // Tab and Backtab too: the window procedure decides, not the toolkit's focus chain.
        keyPressEvent(static_cast<QKeyEvent*>(e));
        return true;
    case QEvent::ShortcutOverride: {
        // Keys without Alt belong to the window (the program's accelerators see them in its message
        // loop); Alt combinations stay available to the menu bar.
        QKeyEvent* k = static_cast<QKeyEvent*>(e);
        if (!(k->modifiers() & Qt::AltModifier)) {
            e->accept();
            return true;
        }
        return QWidget::event(e);
    }
    default: return QWidget::event(e);
    }
}

void ClientWidget::paintEvent(QPaintEvent* e) {
    Window* w = windowFromHandle(hwnd);
    if (!w) {
        QPainter p(this);
        p.fillRect(e->rect(), Qt::white);
        return;
    }
    paintClient(w, this, e);
}

void ClientWidget::resizeEvent(QResizeEvent*) {}

void ClientWidget::mousePressEvent(QMouseEvent* e) {
    pressed(hwnd, e);
    e->accept();
}

void ClientWidget::mouseDoubleClickEvent(QMouseEvent* e) {
    // The toolkit reports the second press of a double click either as a press followed by this event
    // or as this event alone; only the latter is a press still to be passed on.
    if (!(gClicks.lastEventWasPress && gClicks.button == e->button() && gClicks.window == hwnd)) pressed(hwnd, e);
    gClicks.lastEventWasPress = false;
    e->accept();
}

void ClientWidget::mouseReleaseEvent(QMouseEvent* e) {
    gClicks.lastEventWasPress = false;
    // Buttons other than these three give 0 and no message, just as pressed() ignores them.
    UINT message = e->button() == Qt::LeftButton    ? WM_LBUTTONUP
                   : e->button() == Qt::RightButton ? WM_RBUTTONUP
                   : e->button() == Qt::MiddleButton ? WM_MBUTTONUP
                                                     : 0;
    if (message) postMouse(hwnd, message, e);
    e->accept();
}

void ClientWidget::mouseMoveEvent(QMouseEvent* e) {
    postMouse(hwnd, WM_MOUSEMOVE, e);
    e->accept();
}

// Unlike the other mouse messages, wheel messages carry screen coordinates and go to this window
// even when another has the capture. Both may come from one event.
void ClientWidget::wheelEvent(QWheelEvent* e) {
    QPoint delta = e->angleDelta();
    QPoint global = e->globalPosition().toPoint();
    WPARAM keys = mouseKeys(e->buttons(), e->modifiers());
    unsigned state = inputStateOf(e->modifiers(), e->buttons());
    if (delta.y() != 0)
        postInputMessage(hwnd, WM_MOUSEWHEEL, MAKEWPARAM(keys, WORD(int16_t(delta.y()))),
                         pointParam(global.x(), global.y()), state);
    if (delta.x() != 0)
        postInputMessage(hwnd, WM_MOUSEHWHEEL, MAKEWPARAM(keys, WORD(int16_t(-delta.x()))),
                         pointParam(global.x(), global.y()), state);
    e->accept();
}

void ClientWidget::keyPressEvent(QKeyEvent* e) {
    postKeyEvent(hwnd, e, true);
    e->accept();
}

void ClientWidget::keyReleaseEvent(QKeyEvent* e) {
    postKeyEvent(hwnd, e, false);
    e->accept();
}

void ClientWidget::focusInEvent(QFocusEvent* e) { focusFromToolkit(hwnd, true, e->reason()); }

void ClientWidget::focusOutEvent(QFocusEvent* e) { focusFromToolkit(hwnd, false, e->reason()); }

void ClientWidget::inputMethodEvent(QInputMethodEvent* e) {
    handleInputMethodEvent(hwnd, e);
    e->accept();
}

void ClientWidget::contextMenuEvent(QContextMenuEvent* e) {
    // The right button's messages ask for the context menu (DefWindowProcW), not the toolkit's event.
    e->accept();
}

// The input method is told where the composition stands and in which font, but gets no text of the
// document: the surrounding text is empty and the cursor is at 0.
QVariant ClientWidget::inputMethodQuery(Qt::InputMethodQuery query) const {
    Window* w = windowFromHandle(hwnd);
    switch (query) {
    // Switches input methods off for a widget that has outlived its window.
    case Qt::ImEnabled: return w != nullptr;
    case Qt::ImCursorRectangle: return w ? QVariant(compositionCursorRect(w)) : QVariant(QRect());
    case Qt::ImFont: return w ? QVariant(compositionFont(w)) : QVariant(font());
    case Qt::ImCursorPosition:
    case Qt::ImAnchorPosition: return 0;
    case Qt::ImSurroundingText:
    case Qt::ImCurrentSelection: return QString();
    case Qt::ImHints: return int(Qt::ImhMultiLine);
    case Qt::ImInputItemClipRectangle: return rect();
    default: return QWidget::inputMethodQuery(query);
    }
}

}  // namespace uilayer
