// Window classes and windows: the handle table, creation and destruction, placement and window data.
#include <QApplication>
#include <QCursor>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <new>

#include "platform/core/handle_table.h"
#include "platform/core/heap.h"
#include "platform/ui/caret.h"
#include "platform/ui/instance.h"
#include "platform/ui/internal/message_queue.h"
#include "platform/ui/internal/overlays.h"
#include "platform/ui/internal/paint.h"
#include "platform/ui/internal/widgets.h"
#include "platform/ui/internal/window_object.h"

namespace uilayer {
void createScrollBar(Window* w, int bar);     // scrollbar.cpp
void focusWindowDestroyed(HWND window);       // input.cpp
void resizeSurface(Window* w, int width, int height);  // paint.cpp
}  // namespace uilayer

using namespace uilayer;

namespace {

// The windows by handle. A handle of a destroyed window never names the window that takes its slot later.
HandleTable<Window>& windows() {
    static auto* table = new HandleTable<Window>(HandleKind::window);
    return *table;
}
// A fixed value that stands for the desktop. The functions that accept it compare against it, as
// it has no Window record.
HWND const kDesktop = reinterpret_cast<HWND>(uintptr_t(0x10));

// Linked list with the newest class first. Windows hold plain pointers to its entries, so an entry
// may be freed only when no window uses it.
WindowClass* gClasses = nullptr;
ATOM gNextAtom = 0xC000;

bool allocSlot(Window* w) {
    w->handle = static_cast<HWND>(windows().add(w));
    return w->handle != nullptr;
}

void freeSlot(HWND handle) { windows().remove(handle); }

// Ignores case for the letters a to z only: "Edit" equals "EDIT", but accented letters must match
// exactly.
bool sameName(LPCWSTR a, LPCWSTR b) {
    for (;; ++a, ++b) {
        WCHAR x = *a, y = *b;
        if (x >= 'a' && x <= 'z') x = WCHAR(x - 32);
        if (y >= 'a' && y <= 'z') y = WCHAR(y - 32);
        if (x != y) return false;
        if (!x) return true;
    }
}

// A null text is stored as an empty string.
bool copyText(Window* w, LPCWSTR text) {
    int n = 0;
    if (text)
        while (text[n]) ++n;
    WCHAR* copy = static_cast<WCHAR*>(allocFixed(sizeof(WCHAR) * size_t(n + 1)));
    if (!copy) return false;
    for (int i = 0; i < n; ++i) copy[i] = text[i];
    copy[n] = 0;
    // The old text goes only after the copy is made, so a failed allocation leaves it in place and
    // `text` may point into it.
    freeIfNotNull(w->text);
    w->text = copy;
    w->textLength = n;
    return true;
}

int scrollExtent() { return QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent); }

// Owned windows count as top level too; only WS_CHILD makes the difference.
bool isTopLevel(const Window* w) { return !(w->style & WS_CHILD); }

// The headless platform of the tests cannot raise windows (and says so each time).
bool canRaise() { return QGuiApplication::platformName() != QStringLiteral("offscreen"); }

// The handles are the resource numbers that LoadCursorW returns, so the two lists must agree. A
// number without a case here shows the arrow.
Qt::CursorShape cursorShape(HCURSOR cursor) {
    switch (reinterpret_cast<uintptr_t>(cursor)) {
    case 32513: return Qt::IBeamCursor;
    case 32514: return Qt::WaitCursor;
    case 32515: return Qt::CrossCursor;
    case 32646: return Qt::SizeAllCursor;
    case 32648: return Qt::ForbiddenCursor;
    case 32649: return Qt::PointingHandCursor;
    default: return Qt::ArrowCursor;
    }
}

// Every window in creation order of slots whose parent (or owner) is `window`.
template <typename F>
void forEachChild(HWND window, bool includeOwned, F f) {
    // The callers only collect handles in `f` and act after the walk, so the table does not change
    // while it is being read.
    windows().forEach([&](Window* c) {
        if (c->parent == window || (includeOwned && c->owner == window)) f(c->handle);
    });
}

// Sends the destroy messages to a whole tree while its handles and widgets are still valid;
// releaseWindow frees them afterwards. The caller must already have set `destroying` on the
// window.
void sendDestroy(HWND handle) {
    Window* w = windowFromHandle(handle);
    if (!w) return;
    SendMessageW(handle, WM_DESTROY, 0, 0);
    // Children get WM_DESTROY after their parent, and WM_NCDESTROY before it.
    HWND children[64];
    // Goes on until a pass finds nothing new. 100 children take one pass of 64 and one of 36, and
    // a child created by a handler meanwhile is caught by the next pass.
    for (;;) {
        int n = 0;
        forEachChild(handle, true, [&](HWND c) {
            Window* cw = windowFromHandle(c);
            if (cw && !cw->destroying && n < 64) children[n++] = c;
        });
        if (n == 0) break;
        for (int i = 0; i < n; ++i) {
            // Looked up again because the handlers of an earlier child may have destroyed this
            // one.
            Window* cw = windowFromHandle(children[i]);
            if (!cw || cw->destroying) continue;
            // Keeps the next pass from collecting the child again and makes a DestroyWindow call
            // from its own handlers return FALSE.
            cw->destroying = true;
            sendDestroy(children[i]);
        }
    }
    if (windowFromHandle(handle)) SendMessageW(handle, WM_NCDESTROY, 0, 0);
}

void releaseWindow(HWND handle) {
    // Children first, so that each widget is detached before its parent's widget goes.
    for (;;) {
        HWND child = nullptr;
        forEachChild(handle, true, [&](HWND c) {
            if (!child) child = c;
        });
        if (!child) break;
        releaseWindow(child);
    }
    Window* w = windowFromHandle(handle);
    if (!w) return;
    // The queue, caret, focus and capture let go of the handle while it still names a window; only
    // then is the slot freed.
    dropMessagesFor(handle);
    caretWindowDestroyed(handle);
    focusWindowDestroyed(handle);
    if (GetCapture() == handle) ReleaseCapture();
    freeSlot(handle);
    // The widgets may outlive the window, so their handle is cleared and later toolkit events find
    // no window behind them.
    if (w->client) w->client->hwnd = nullptr;
    if (w->frame) {
        w->frame->hwnd = nullptr;
        w->frame->hide();
        // A child's frame goes with the parent's; only the top of each tree is retired by itself.
        Window* parent = windowFromHandle(w->parent);
        Window* owner = windowFromHandle(w->owner);
        // Destroying window A with child B releases B first. A is marked `destroying`, so B's
        // frame is only hidden and is deleted as part of A's widget tree; A's own frame is then
        // retired.
        bool parentGoes = (parent && parent->destroying) || (owner && owner->destroying);
        if (!parentGoes) {
            // Detached from the parent first. Otherwise the parent's deletion would delete the
            // frame too and leave a dangling pointer in the retired list.
            w->frame->setParent(nullptr);
            retireWidget(w->frame);
        }
    }
    freeIfNotNull(w->text);
    deleteLocal(w);
}

}  // namespace

namespace uilayer {

Window* windowFromHandle(HWND window) { return windows().find(window); }

// Climbs from any widget, such as a label inside a content widget, to the nearest client or frame.
// The result is null if that widget's window has already been released.
HWND handleFromWidget(const QWidget* widget) {
    for (; widget; widget = widget->parentWidget()) {
        if (auto c = dynamic_cast<const ClientWidget*>(widget)) return c->hwnd;
        if (auto f = dynamic_cast<const FrameWidget*>(widget)) return f->hwnd;
    }
    return nullptr;
}

QWidget* frameWidget(HWND window) {
    Window* w = windowFromHandle(window);
    return w ? w->frame : nullptr;
}

QWidget* clientWidget(HWND window) {
    Window* w = windowFromHandle(window);
    return w ? w->client : nullptr;
}

// The frame takes the menu bar over as its child; null removes the present one. Setting the same
// widget again keeps it and only lays the window out anew.
bool setMenuBarWidget(HWND window, QWidget* menuBar) {
    Window* w = windowFromHandle(window);
    if (!w || !w->frame) return false;
    if (w->menuBar && w->menuBar != menuBar) {
        w->menuBar->hide();
        // Deleted later and not at once, because the call may come from one of the old menu bar's
        // own handlers.
        w->menuBar->deleteLater();
    }
    w->menuBar = menuBar;
    if (menuBar) {
        menuBar->setParent(w->frame);
        menuBar->show();
    }
    layoutWindow(w);
    return true;
}

WindowClass* findClass(LPCWSTR name) {
    if (!name) return nullptr;
    for (WindowClass* c = gClasses; c; c = c->next) {
        // The name may be an atom from RegisterClassW in place of a string; such a value must not
        // be read as a pointer.
        if (IS_INTRESOURCE(name)) {
            if (c->atom == WORD(reinterpret_cast<uintptr_t>(name))) return c;
        } else if (sameName(c->name, name)) {
            return c;
        }
    }
    return nullptr;
}

// Returns 0 for a null or incomplete record, a name already registered, an empty name, one of 256
// characters or more, and when memory runs out. `factory` may be null: windows of such a class
// have no content widget.
ATOM registerClassWithContent(const WNDCLASSW* wc, ContentFactory factory) {
    if (!wc || !wc->lpfnWndProc || !wc->lpszClassName || IS_INTRESOURCE(wc->lpszClassName)) return 0;
    if (findClass(wc->lpszClassName)) return 0;
    int n = 0;
    while (wc->lpszClassName[n]) ++n;
    if (n == 0 || n >= 256) return 0;
    WindowClass* c = static_cast<WindowClass*>(allocFixed(sizeof(WindowClass)));
    if (!c) return 0;
    c->wc = *wc;
    for (int i = 0; i < n; ++i) c->name[i] = wc->lpszClassName[i];
    c->name[n] = 0;
    // Points to the class's own copy of the name, so the caller's string need not outlive the
    // call.
    c->wc.lpszClassName = c->name;
    c->wc.lpszMenuName = nullptr;
    c->atom = gNextAtom++;
    c->factory = factory;
    c->next = gClasses;
    gClasses = c;
    return c->atom;
}

// The client area is what the menu bar and the shown scroll bars leave. A frame of 640 by 480 with
// a menu bar 20 high and a vertical bar 16 wide gives (0, 20) with 624 by 460. It never goes below
// 0 in size.
QRect clientRectInFrame(const Window* w) {
    if (!w->frame) return QRect();
    int width = w->frame->width();
    int height = w->frame->height();
    int top = 0;
    if (w->menuBar) top = w->menuBar->sizeHint().height();
    int extent = scrollExtent();
    int right = w->scroll[SB_VERT].shown ? extent : 0;
    int bottom = w->scroll[SB_HORZ].shown ? extent : 0;
    int cw = width - right;
    int ch = height - top - bottom;
    if (cw < 0) cw = 0;
    if (ch < 0) ch = 0;
    return QRect(0, top, cw, ch);
}

void layoutWindow(Window* w) {
    if (!w || !w->frame) return;
    HWND handle = w->handle;
    QRect client = clientRectInFrame(w);
    int extent = scrollExtent();
    if (w->menuBar) w->menuBar->setGeometry(0, 0, w->frame->width(), client.top());
    if (w->client) w->client->setGeometry(client);
    if (w->content) w->content->setGeometry(0, 0, client.width(), client.height());
    ScrollState& v = w->scroll[SB_VERT];
    ScrollState& h = w->scroll[SB_HORZ];
    if (v.bar) {
        // QRect::right() is the last column inside the rectangle, so the bar starts one further
        // on; the same holds for bottom() below.
        v.bar->setGeometry(client.right() + 1, client.top(), extent, client.height());
        v.bar->setVisible(v.shown);
    }
    if (h.bar) {
        h.bar->setGeometry(0, client.bottom() + 1, client.width(), extent);
        h.bar->setVisible(h.shown);
    }
    // The drawing surface gets its new size before WM_SIZE, so a handler that draws already finds
    // it right.
    resizeSurface(w, client.width(), client.height());
    if (client.width() != w->sentWidth || client.height() != w->sentHeight) {
        // Recorded before sending: a handler that causes another layout at the same size then gets
        // no second WM_SIZE, which would otherwise recurse.
        w->sentWidth = client.width();
        w->sentHeight = client.height();
        // This has to stay the last step. The handler may destroy the window, after which `w` is
        // no longer valid; callers look the handle up again for the same reason.
        SendMessageW(handle, WM_SIZE, SIZE_RESTORED, MAKELPARAM(client.width(), client.height()));
    }
}

}  // namespace uilayer

ATOM RegisterClassW(const WNDCLASSW* wndClass) { return registerClassWithContent(wndClass, nullptr); }

BOOL UnregisterClassW(LPCWSTR className, HINSTANCE) {
    WindowClass* c = findClass(className);
    if (!c) return FALSE;
    bool inUse = false;
    // Windows point straight at their class, so it may not be freed while one of them is left.
    windows().forEach([&](Window* w) { inUse = inUse || w->cls == c; });
    if (inUse) return FALSE;
    // Walks the links and not the entries, so the first class in the list is taken out in the same
    // way as one further along.
    WindowClass** link = &gClasses;
    while (*link != c) link = &(*link)->next;
    *link = c->next;
    freeIfNotNull(c);
    return TRUE;
}

// The name in the copied record points into the class and is valid only until the class is
// unregistered.
BOOL GetClassInfoW(HINSTANCE, LPCWSTR className, LPWNDCLASSW wndClass) {
    WindowClass* c = findClass(className);
    if (!c || !wndClass) return FALSE;
    *wndClass = c->wc;
    return TRUE;
}

HWND CreateWindowExW(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style, int x, int y,
                     int width, int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param) {
    ensureApplication();
    WindowClass* cls = findClass(className);
    if (!cls) return nullptr;
    Window* parentWindow = windowFromHandle(parent);
    bool child = (style & WS_CHILD) != 0;
    // A child needs a real parent, so the desktop will not do for it. A top-level window may name
    // the desktop, but any other parent handle must be a window.
    if (child && !parentWindow) return nullptr;
    if (parent && parent != kDesktop && !parentWindow) return nullptr;

    Window* w = newLocal<Window>();
    if (!w) return nullptr;
    if (!allocSlot(w) || !copyText(w, windowName)) {
        freeSlot(w->handle);
        freeIfNotNull(w->text);
        deleteLocal(w);
        return nullptr;
    }
    HWND handle = w->handle;
    w->cls = cls;
    w->proc = cls->wc.lpfnWndProc;
    w->style = style;
    w->exStyle = exStyle;
    w->instance = instance;
    w->cursor = cls->wc.hCursor;
    if (child) {
        w->parent = parent;
        // For a child the menu argument is not a menu but the child's id.
        w->id = LONG_PTR(reinterpret_cast<uintptr_t>(menu));
    } else if (parentWindow) {
        w->owner = parent;
    }

    if (child) {
        // CW_USEDEFAULT in x stands for y as well, and in width for the height too. For a child
        // both pairs become 0.
        if (x == CW_USEDEFAULT) x = y = 0;
        if (width == CW_USEDEFAULT) width = height = 0;
    } else {
        if (x == CW_USEDEFAULT) {
            QScreen* screen = QGuiApplication::primaryScreen();
            QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 640, 480);
            x = area.left() + 32;
            y = area.top() + 32;
        }
        if (width == CW_USEDEFAULT) {
            width = 640;
            height = 480;
        }
    }
    if (width < 0) width = 0;
    if (height < 0) height = 0;

    QWidget* qtParent = nullptr;
    Qt::WindowFlags flags;
    if (child) {
        // Inside the parent's client widget, so that x and y count from the client area below the
        // menu bar.
        qtParent = parentWindow->client;
    } else {
        flags = Qt::Window;
        if (parentWindow) {
            // An owned window hangs on the owner's frame as a dialog, which keeps it above its
            // owner.
            qtParent = parentWindow->frame;
            flags = Qt::Dialog;
        }
        // WS_CAPTION is made of two bits, so both are compared: a popup with only a border still
        // has no title bar and is made frameless.
        if ((style & WS_POPUP) && (style & WS_CAPTION) != WS_CAPTION) flags |= Qt::FramelessWindowHint;
    }
    w->frame = new FrameWidget(handle, qtParent, flags);
    w->client = new ClientWidget(handle, w->frame);
    w->client->setCursor(cursorShape(w->cursor));
    if (!child && windowName) w->frame->setWindowTitle(QString::fromUtf16(windowName));
    if (style & WS_VSCROLL) createScrollBar(w, SB_VERT);
    if (style & WS_HSCROLL) createScrollBar(w, SB_HORZ);
    if (cls->factory) {
        // Made before WM_CREATE is sent, so the window procedure can use the content widget from
        // its first message.
        w->content = cls->factory(handle, w->client);
        if (w->content) w->content->show();
    }
    w->frame->setGeometry(x, y, width, height);
    // No client area has this size, so the first layoutWindow sees a change and sends WM_SIZE,
    // even for a client area of 0 by 0.
    w->sentWidth = -1;
    w->sentHeight = -1;
    QRect client = clientRectInFrame(w);
    // Placed by hand because layoutWindow would send WM_SIZE, and the window procedure must see
    // WM_CREATE first.
    if (w->client) w->client->setGeometry(client);
    resizeSurface(w, client.width(), client.height());

    CREATESTRUCTW cs;
    cs.lpCreateParams = param;
    cs.hInstance = instance;
    cs.hMenu = menu;
    cs.hwndParent = parent;
    cs.cy = height;
    cs.cx = width;
    cs.y = y;
    cs.x = x;
    cs.style = LONG(style);
    cs.lpszName = windowName;
    cs.lpszClass = className;
    cs.dwExStyle = exStyle;
    // A window procedure refuses the window by returning -1; it is then taken down in the normal
    // way, with WM_DESTROY and WM_NCDESTROY.
    if (SendMessageW(handle, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
        DestroyWindow(handle);
        return nullptr;
    }
    // The WM_CREATE handler may have destroyed the window. `w` is looked up again after each step
    // that can run the window procedure.
    w = windowFromHandle(handle);
    if (!w) return nullptr;
    layoutWindow(w);
    w = windowFromHandle(handle);
    if (!w) return nullptr;
    InvalidateRect(handle, nullptr, TRUE);
    if (style & WS_VISIBLE) {
        // Cleared so that ShowWindow starts from a hidden window; it sets the bit again itself.
        w->style &= ~DWORD(WS_VISIBLE);
        ShowWindow(handle, SW_SHOW);
    }
    return windowFromHandle(handle) ? handle : nullptr;
}

BOOL DestroyWindow(HWND window) {
    Window* w = windowFromHandle(window);
    // FALSE for a window already on its way out, so a handler of WM_DESTROY that calls this again
    // does no harm.
    if (!w || w->destroying) return FALSE;
    w->destroying = true;
    sendDestroy(window);
    // The order matters: the messages went out while the whole tree still existed. The widgets go
    // last, and only if no event handler is running.
    releaseWindow(window);
    deleteRetiredWidgets();
    return TRUE;
}

BOOL IsWindow(HWND window) { return windowFromHandle(window) != nullptr; }

BOOL IsWindowVisible(HWND window) {
    // A child counts as visible only if its parents up to the top are too. Owners are not asked.
    for (Window* w = windowFromHandle(window); w; w = windowFromHandle(w->parent)) {
        if (!(w->style & WS_VISIBLE)) return FALSE;
        if (!w->parent) return TRUE;
    }
    return FALSE;
}

BOOL IsWindowEnabled(HWND window) {
    Window* w = windowFromHandle(window);
    return w && !(w->style & WS_DISABLED);
}

BOOL EnableWindow(HWND window, BOOL enable) {
    Window* w = windowFromHandle(window);
    if (!w) return FALSE;
    BOOL wasDisabled = (w->style & WS_DISABLED) != 0;
    // Nothing changes, so no WM_ENABLE is sent. With enable TRUE and the window not disabled, both
    // sides are true and the result is FALSE, the earlier disabled state.
    if (bool(enable) == !wasDisabled) return wasDisabled;
    if (enable)
        w->style &= ~DWORD(WS_DISABLED);
    else
        w->style |= WS_DISABLED;
    w->frame->setEnabled(enable != FALSE);
    SendMessageW(window, WM_ENABLE, enable ? TRUE : FALSE, 0);
    return wasDisabled;
}

// Follows parents only: a window is not its own child, and an owned window is not a child of its
// owner.
BOOL IsChild(HWND parent, HWND window) {
    Window* w = windowFromHandle(window);
    while (w && w->parent) {
        if (w->parent == parent) return TRUE;
        w = windowFromHandle(w->parent);
    }
    return FALSE;
}

LONG_PTR GetWindowLongPtrW(HWND window, int index) {
    Window* w = windowFromHandle(window);
    if (!w) return 0;
    switch (index) {
    case GWL_USERDATA: return w->userData;
    case GWL_WNDPROC: return reinterpret_cast<LONG_PTR>(w->proc);
    // Sign-extended from 32 bits, as a LONG would be: a style with the top bit set, such as
    // WS_POPUP, comes back negative.
    case GWL_STYLE: return LONG_PTR(LONG(w->style));
    case GWL_EXSTYLE: return LONG_PTR(LONG(w->exStyle));
    case GWL_ID: return w->id;
    case GWL_HINSTANCE: return reinterpret_cast<LONG_PTR>(w->instance);
    case GWL_HWNDPARENT: return reinterpret_cast<LONG_PTR>(w->parent ? w->parent : w->owner);
    default: return 0;
    }
}

// Only the stored value changes: a new style does not show, hide or lay out the widget. 0 means
// failure or an old value of 0, which the caller cannot tell apart.
LONG_PTR SetWindowLongPtrW(HWND window, int index, LONG_PTR value) {
    Window* w = windowFromHandle(window);
    if (!w) return 0;
    LONG_PTR old = GetWindowLongPtrW(window, index);
    switch (index) {
    case GWL_USERDATA: w->userData = value; break;
    case GWL_WNDPROC:
        // A null procedure is refused, as the next message would call it.
        if (!value) return 0;
        w->proc = reinterpret_cast<WNDPROC>(value);
        break;
    case GWL_STYLE: w->style = DWORD(value); break;
    case GWL_EXSTYLE: w->exStyle = DWORD(value); break;
    case GWL_ID: w->id = value; break;
    case GWL_HINSTANCE: w->instance = reinterpret_cast<HINSTANCE>(value); break;
    default: return 0;
    }
    return old;
}

LONG GetWindowLongW(HWND window, int index) { return LONG(GetWindowLongPtrW(window, index)); }

LONG SetWindowLongW(HWND window, int index, LONG value) {
    if (index == GWL_WNDPROC) return 0;  // a procedure does not fit in 32 bits
    return LONG(SetWindowLongPtrW(window, index, LONG_PTR(value)));
}

BOOL SetWindowPos(HWND window, HWND insertAfter, int x, int y, int cx, int cy, UINT flags) {
    Window* w = windowFromHandle(window);
    if (!w) return FALSE;
    // In the parent's client coordinates for a child, in screen coordinates for a top-level
    // window; x and y are meant the same way.
    QRect g = w->frame->geometry();
    if (flags & SWP_NOMOVE) {
        x = g.x();
        y = g.y();
    }
    if (flags & SWP_NOSIZE) {
        cx = g.width();
        cy = g.height();
    }
    if (cx < 0) cx = 0;
    if (cy < 0) cy = 0;
    if (!(flags & SWP_NOZORDER)) {
        // Only the two ends of the order exist here: HWND_BOTTOM lowers the window, and any other
        // value, even another window's handle, raises it to the top.
        if (insertAfter == HWND_BOTTOM)
            w->frame->lower();
        else
            w->frame->raise();
    }
    if (!(flags & SWP_NOMOVE) || !(flags & SWP_NOSIZE)) {
        w->frame->setGeometry(x, y, cx, cy);
        layoutWindow(w);
        w = windowFromHandle(window);
        // A WM_SIZE handler has destroyed the window. The move itself was done, so the call still
        // succeeds.
        if (!w) return TRUE;
        if (!(flags & SWP_NOREDRAW) && !(flags & SWP_NOSIZE)) InvalidateRect(window, nullptr, TRUE);
    }
    if (flags & SWP_SHOWWINDOW) ShowWindow(window, (flags & SWP_NOACTIVATE) ? SW_SHOWNA : SW_SHOW);
    if (flags & SWP_HIDEWINDOW) ShowWindow(window, SW_HIDE);
    return TRUE;
}

BOOL MoveWindow(HWND window, int x, int y, int width, int height, BOOL repaint) {
    return SetWindowPos(window, nullptr, x, y, width, height,
                        SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0 : SWP_NOREDRAW));
}

BOOL GetWindowRect(HWND window, LPRECT rect) {
    if (!rect) return FALSE;
    if (window == kDesktop) {
        ensureApplication();
        SetRect(rect, 0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
        return TRUE;
    }
    Window* w = windowFromHandle(window);
    if (!w) return FALSE;
    // The geometry of a top-level widget leaves out the title bar and borders drawn by the system,
    // so the rectangle does not include them.
    QPoint origin = isTopLevel(w) ? w->frame->geometry().topLeft() : w->frame->mapToGlobal(QPoint(0, 0));
    rect->left = origin.x();
    rect->top = origin.y();
    rect->right = origin.x() + w->frame->width();
    rect->bottom = origin.y() + w->frame->height();
    return TRUE;
}

BOOL GetClientRect(HWND window, LPRECT rect) {
    if (!rect) return FALSE;
    if (window == kDesktop) return GetWindowRect(window, rect);
    Window* w = windowFromHandle(window);
    if (!w) return FALSE;
    QRect client = clientRectInFrame(w);
    rect->left = 0;
    rect->top = 0;
    rect->right = client.width();
    rect->bottom = client.height();
    return TRUE;
}

namespace {
QPoint clientOrigin(Window* w) {
    QPoint frameOrigin = isTopLevel(w) ? w->frame->geometry().topLeft() : w->frame->mapToGlobal(QPoint(0, 0));
    // The client area starts below the menu bar, not at the frame's corner.
    return frameOrigin + clientRectInFrame(w).topLeft();
}
}  // namespace

BOOL ClientToScreen(HWND window, LPPOINT point) {
    Window* w = windowFromHandle(window);
    // Desktop coordinates are screen coordinates, so its points stay as they are and the call
    // succeeds; a null point or an unknown window fails.
    if (!w || !point) return window == kDesktop && point;
    QPoint o = clientOrigin(w);
    point->x += o.x();
    point->y += o.y();
    return TRUE;
}

BOOL ScreenToClient(HWND window, LPPOINT point) {
    Window* w = windowFromHandle(window);
    if (!w || !point) return window == kDesktop && point;
    QPoint o = clientOrigin(w);
    point->x -= o.x();
    point->y -= o.y();
    return TRUE;
}

int MapWindowPoints(HWND from, HWND to, LPPOINT points, UINT count) {
    POINT origin = {0, 0};
    POINT target = {0, 0};
    // Null and the desktop both stand for the screen, whose origin stays at 0, 0. From a client
    // area at (100, 50) to one at (30, 20), each point moves by 70 and 30.
    if (from && from != kDesktop) ClientToScreen(from, &origin);
    if (to && to != kDesktop) ClientToScreen(to, &target);
    int dx = origin.x - target.x;
    int dy = origin.y - target.y;
    for (UINT i = 0; points && i < count; ++i) {
        points[i].x += dx;
        points[i].y += dy;
    }
    return MAKELONG(dx, dy);
}

// Returns whether the window was visible before, not whether the call worked.
BOOL ShowWindow(HWND window, int command) {
    Window* w = windowFromHandle(window);
    if (!w) return remoteWindowCommand(window, command) ? TRUE : FALSE;  // another copy's window
    BOOL wasVisible = (w->style & WS_VISIBLE) != 0;
    bool top = isTopLevel(w);
    switch (command) {
    case SW_HIDE:
        w->style &= ~DWORD(WS_VISIBLE);
        w->frame->hide();
        break;
    case SW_MINIMIZE:
    case SW_SHOWMINIMIZED:
    case SW_SHOWMINNOACTIVE:
        w->style |= WS_VISIBLE;
        // Only a top-level window can be minimized or maximized; a child is just shown.
        if (top)
            w->frame->showMinimized();
        else
            w->frame->show();
        break;
    case SW_SHOWMAXIMIZED:
        w->style |= WS_VISIBLE;
        if (top)
            w->frame->showMaximized();
        else
            w->frame->show();
        break;
    default:
        w->style |= WS_VISIBLE;
        // These commands undo a minimized or maximized state, while SW_SHOW and the others keep
        // it.
        if (top && (command == SW_RESTORE || command == SW_SHOWNORMAL || command == SW_SHOWDEFAULT))
            w->frame->showNormal();
        else
            w->frame->show();
        if (top && command != SW_SHOWNA && command != SW_SHOWNOACTIVATE && command != SW_SHOWMINNOACTIVE) {
            if (canRaise()) w->frame->raise();
            w->frame->activateWindow();
        }
        break;
    }
    // Showing or hiding delivers events that can run the window procedure, so the window may be
    // gone by now.
    w = windowFromHandle(window);
    if (w) layoutWindow(w);
    return wasVisible;
}

BOOL UpdateWindow(HWND window) {
    Window* w = windowFromHandle(window);
    if (!w) return FALSE;
    paintPending(w);
    return TRUE;
}

BOOL SetForegroundWindow(HWND window) {
    Window* w = windowFromHandle(window);
    if (!w) return remoteWindowCommand(window, -1) ? TRUE : FALSE;  // another copy's window
    // For a child this is the top-level widget around it, as only that can be raised and
    // activated.
    QWidget* top = w->frame->window();
    if (top->isMinimized()) top->showNormal();
    if (canRaise()) top->raise();
    top->activateWindow();
    return TRUE;
}

BOOL BringWindowToTop(HWND window) { return SetForegroundWindow(window); }

HWND GetForegroundWindow() {
    // The active widget may be asked for only when there is an application object. Null also
    // results when the active window belongs to another program.
    if (!QCoreApplication::instance()) return nullptr;
    return handleFromWidget(QApplication::activeWindow());
}

HWND GetActiveWindow() { return GetForegroundWindow(); }

HWND SetActiveWindow(HWND window) {
    HWND old = GetActiveWindow();
    SetForegroundWindow(window);
    return old;
}

// For a top-level window this gives the owner, as GWL_HWNDPARENT does.
HWND GetParent(HWND window) {
    Window* w = windowFromHandle(window);
    if (!w) return nullptr;
    return w->parent ? w->parent : w->owner;
}

HWND GetWindow(HWND window, UINT command) {
    Window* w = windowFromHandle(window);
    if (!w) return nullptr;
    HWND result = nullptr;
    switch (command) {
    case GW_OWNER: return w->owner;
    case GW_CHILD:
        // The first child in table order, which does not follow raising or lowering.
        forEachChild(window, false, [&](HWND c) {
            if (!result) result = c;
        });
        return result;
    case GW_HWNDFIRST:
    case GW_HWNDLAST:
    case GW_HWNDNEXT:
    case GW_HWNDPREV: {
        HWND first = nullptr, last = nullptr, prev = nullptr, next = nullptr;
        bool seen = false;
        // One walk finds all four neighbours. Among siblings A, B and C, asking from B gives A as
        // first and previous and C as next and last.
        windows().forEach([&](Window* s) {
            if (s->parent != w->parent) return;
            if (!w->parent && (s->style & WS_CHILD)) return;
            if (!first) first = s->handle;
            last = s->handle;
            if (s == w) {
                seen = true;
            } else if (!seen) {
                prev = s->handle;
            } else if (!next) {
                next = s->handle;
            }
        });
        if (command == GW_HWNDFIRST) return first;
        if (command == GW_HWNDLAST) return last;
        return command == GW_HWNDNEXT ? next : prev;
    }
    default: return nullptr;
    }
}

HWND GetDesktopWindow() { return kDesktop; }

BOOL SetWindowTextW(HWND window, LPCWSTR text) {
    if (!windowFromHandle(window)) return FALSE;
    // Goes through the window procedure, so a class that draws its own text, such as the status
    // bar, learns of the change.
    return SendMessageW(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text)) != 0;
}

// `bufferMax` includes the closing zero; the result does not.
int GetWindowTextW(HWND window, LPWSTR buffer, int bufferMax) {
    if (!windowFromHandle(window) || !buffer || bufferMax <= 0) return 0;
    return int(SendMessageW(window, WM_GETTEXT, WPARAM(bufferMax), reinterpret_cast<LPARAM>(buffer)));
}

int GetWindowTextLengthW(HWND window) {
    if (!windowFromHandle(window)) return 0;
    return int(SendMessageW(window, WM_GETTEXTLENGTH, 0, 0));
}

namespace uilayer {
// The default handling of WM_SETTEXT, WM_GETTEXT and WM_GETTEXTLENGTH.
LRESULT defaultText(Window* w, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_SETTEXT) {
        if (!copyText(w, reinterpret_cast<LPCWSTR>(lParam))) return FALSE;
        // Only a top-level window shows its text in a title bar; the text of a child is just
        // stored.
        if (isTopLevel(w)) w->frame->setWindowTitle(QString::fromUtf16(w->text, w->textLength));
        return TRUE;
    }
    if (message == WM_GETTEXTLENGTH) return w->textLength;
    WCHAR* buffer = reinterpret_cast<WCHAR*>(lParam);
    int max = int(wParam);
    if (!buffer || max <= 0) return 0;
    // One place is kept for the closing zero: a text of 10 characters in a buffer of 5 gives 4
    // characters and returns 4.
    int n = w->textLength < max - 1 ? w->textLength : max - 1;
    for (int i = 0; i < n; ++i) buffer[i] = w->text[i];
    buffer[n] = 0;
    return n;
}
}  // namespace uilayer

HCURSOR LoadCursorW(HINSTANCE, LPCWSTR name) {
    if (!IS_INTRESOURCE(name)) return nullptr;
    // The number itself serves as the handle, so nothing is loaded and nothing has to be freed.
    uintptr_t id = reinterpret_cast<uintptr_t>(name);
    switch (id) {
    case 32512:
    case 32513:
    case 32514:
    case 32515:
    case 32646:
    case 32648:
    case 32649: return reinterpret_cast<HCURSOR>(id);
    default: return nullptr;
    }
}

namespace {
HCURSOR gCursor = reinterpret_cast<HCURSOR>(uintptr_t(32512));
}

HCURSOR SetCursor(HCURSOR cursor) {
    HCURSOR old = gCursor;
    gCursor = cursor;
    // The cursor is set on the widget that has the capture or, without one, on the widget under
    // the mouse. The current value changes even if neither is a window of this table.
    HWND target = GetCapture();
    if (!target && QCoreApplication::instance()) {
        QWidget* under = QApplication::widgetAt(QCursor::pos());
        target = handleFromWidget(under);
    }
    if (Window* w = windowFromHandle(target)) {
        // A null cursor hides the pointer over the window.
        if (cursor)
            w->client->setCursor(cursorShape(cursor));
        else
            w->client->setCursor(Qt::BlankCursor);
    }
    return old;
}
