// The window object behind an HWND, and how the rest of the layer reaches it.
#pragma once

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QList>
#include <QRegion>
#include <QString>

#include "platform/ui/gdi.h"
#include "platform/ui/imm.h"
#include "platform/ui/scrollbar.h"
#include "platform/ui/window.h"

class QWidget;
class QScrollBar;

namespace uilayer {

class FrameWidget;
class ClientWidget;

// Makes the widget that fills a window's client area for a class registered with one (e.g. a status bar
// or a control): `client` is the window's client widget, which becomes the new widget's parent.
typedef QWidget* (*ContentFactory)(HWND window, QWidget* client);

struct WindowClass {
    WNDCLASSW wc;
    WCHAR name[256];
    ATOM atom;
    ContentFactory factory;
    WindowClass* next;
};

// One standard scroll bar, in the window's scroll units (range, page and position as SetScrollInfo sets them).
struct ScrollState {
    int min = 0;
    int max = 100;
    UINT page = 0;
    int pos = 0;
    int trackPos = 0;
    bool tracking = false;
    bool shown = false;         // WS_xSCROLL and not hidden for lack of range
    bool disableNoScroll = false;
    bool disabledByCall = false;  // EnableScrollBar(ESB_DISABLE_BOTH)
    QScrollBar* bar = nullptr;
};

// The input context of a window.
struct ImeState {
    DWORD style = CFS_DEFAULT;
    POINT point = {0, 0};
    RECT area = {0, 0, 0, 0};
    LOGFONTW font = {};
    bool hasFont = false;
    bool composing = false;
    QString preedit;
    QByteArray attributes;  // one ATTR_ value per unit of the preedit
    QList<int> clauseStarts;  // the unit offsets where its clauses start, in order
    QColor targetText, targetBack;  // the input method's colours of the clause being converted, if any
    int cursor = 0;
    QString result;
    QRect overlayRect;  // where the preedit was last drawn, client coordinates
};

struct Window {
    HWND handle = nullptr;
    WindowClass* cls = nullptr;
    WNDPROC proc = nullptr;
    LONG_PTR userData = 0;
    LONG_PTR id = 0;
    DWORD style = 0;
    DWORD exStyle = 0;
    HINSTANCE instance = nullptr;
    HWND parent = nullptr;  // WS_CHILD: the parent; otherwise null
    HWND owner = nullptr;   // a top-level window's owner
    HCURSOR cursor = nullptr;
    FrameWidget* frame = nullptr;    // the whole window (scroll bars, menu bar slot)
    ClientWidget* client = nullptr;  // the client area
    QWidget* content = nullptr;      // a class's own widget filling the client area, or null
    QWidget* menuBar = nullptr;      // a top-level window's menu bar, above the client area
    ScrollState scroll[2];           // SB_HORZ, SB_VERT
    QImage surface;                  // the client area's pixels as painted by the window
    QRegion updateRegion;            // invalid, waiting for WM_PAINT
    QRegion eraseRegion;             // the part of updateRegion that asks for erasing
    int sentWidth = -1;              // client size last reported with WM_SIZE
    int sentHeight = -1;
    WCHAR* text = nullptr;           // window text (local heap), zero-terminated
    int textLength = 0;
    ImeState ime;
    HDC paintDc = nullptr;  // during BeginPaint..EndPaint
    bool painting = false;
    bool visible = false;
    bool destroying = false;
};

// The window of a handle; null for a handle that is not (or no longer) a window.
Window* windowFromHandle(HWND window);
// The window whose frame or client widget is `widget` or one of its ancestors; null if none.
HWND handleFromWidget(const QWidget* widget);
// The widget of the whole window (what MoveWindow places) and of its client area.
QWidget* frameWidget(HWND window);
QWidget* clientWidget(HWND window);
// Puts `menuBar` (e.g. a QMenuBar) above the client area of a top-level window; the client area shrinks
// and the window gets WM_SIZE. Null removes it. The frame takes ownership of the widget.
bool setMenuBarWidget(HWND window, QWidget* menuBar);
// Registers a class whose windows' client area is filled by the widget `factory` makes. The window
// procedure still gets every message sent or posted to the window; Qt events of the content widget are
// its own business.
ATOM registerClassWithContent(const WNDCLASSW* wndClass, ContentFactory factory);
WindowClass* findClass(LPCWSTR name);

// Creates the Qt application when there is none yet.
void ensureApplication();

// Sends WM_SIZE when the client size differs from the one last reported, after laying out the frame.
void layoutWindow(Window* w);
// Client rectangle in frame coordinates.
QRect clientRectInFrame(const Window* w);

}  // namespace uilayer
