#include "platform/ui/statusbar.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QPainter>

#include "platform/ui/internal/window_object.h"

namespace {

// The bar's strip: its text on the left, a line along its top edge.
class StatusStrip : public QLabel {
public:
    explicit StatusStrip(QWidget* parent) : QLabel(parent) {
        setContentsMargins(4, 1, 4, 0);
        setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        setTextFormat(Qt::PlainText);
        setAutoFillBackground(true);
    }

protected:
    void paintEvent(QPaintEvent* event) override {
        QLabel::paintEvent(event);
        QPainter p(this);
        p.setPen(palette().color(QPalette::Mid));
        p.drawLine(0, 0, width() - 1, 0);
    }
};

QWidget* makeStrip(HWND, QWidget* client) { return new StatusStrip(client); }

int barHeight() {
    uilayer::ensureApplication();
    return QFontMetrics(QApplication::font()).height() + 8;
}

QLabel* stripOf(HWND hwnd) {
    uilayer::Window* w = uilayer::windowFromHandle(hwnd);
    return w ? dynamic_cast<QLabel*>(w->content) : nullptr;
}

// Puts the bar back across the bottom of its parent's client area.
void placeAtBottom(HWND hwnd) {
    HWND parent = GetParent(hwnd);
    RECT client, own;
    if (!parent || !GetClientRect(parent, &client) || !GetWindowRect(hwnd, &own)) return;
    int height = own.bottom - own.top;
    POINT topLeft = {own.left, own.top};
    ScreenToClient(parent, &topLeft);
    int y = client.bottom - height;
    if (topLeft.x != 0 || topLeft.y != y || own.right - own.left != client.right) MoveWindow(hwnd, 0, y, client.right, height, TRUE);
}

LRESULT CALLBACK statusProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case SB_SETTEXTW: {
            UINT part = LOBYTE(wParam);
            if (part != 0 && part != SB_SIMPLEID) return FALSE;
            auto text = reinterpret_cast<LPCWSTR>(lParam);
            DefWindowProcW(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text ? text : u""));
            if (QLabel* strip = stripOf(hwnd)) strip->setText(text ? QString::fromUtf16(text) : QString());
            return TRUE;
        }
        case SB_GETTEXTLENGTHW:
            return LOBYTE(wParam) == 0 || LOBYTE(wParam) == SB_SIMPLEID ? GetWindowTextLengthW(hwnd) : 0;
        case SB_GETTEXTW: {
            if (!lParam) return 0;
            int n = GetWindowTextLengthW(hwnd);
            return GetWindowTextW(hwnd, reinterpret_cast<LPWSTR>(lParam), n + 1);
        }
        case WM_SETTEXT: {
            LRESULT r = DefWindowProcW(hwnd, msg, wParam, lParam);
            auto text = reinterpret_cast<LPCWSTR>(lParam);
            if (QLabel* strip = stripOf(hwnd)) strip->setText(text ? QString::fromUtf16(text) : QString());
            return r;
        }
        case WM_SIZE:
            placeAtBottom(hwnd);
            return 0;
        case SB_SETPARTS:
        case SB_SIMPLE:
            return TRUE;
        default:
            return DefWindowProcW(hwnd, msg, wParam, lParam);
    }
}

bool registerStatusClass() {
    WNDCLASSW existing;
    if (GetClassInfoW(nullptr, STATUSCLASSNAMEW, &existing)) return true;
    WNDCLASSW wc = {};
    wc.lpfnWndProc = statusProc;
    wc.lpszClassName = STATUSCLASSNAMEW;
    return uilayer::registerClassWithContent(&wc, makeStrip) != 0;
}

}  // namespace

HWND CreateStatusWindowW(LONG style, LPCWSTR text, HWND parent, UINT id) {
    if (!IsWindow(parent) || !registerStatusClass()) return nullptr;
    RECT client = {0, 0, 0, 0};
    GetClientRect(parent, &client);
    int height = barHeight();
    HWND hwnd = CreateWindowExW(0, STATUSCLASSNAMEW, u"", static_cast<DWORD>(style) | WS_CHILD, 0, client.bottom - height,
                                client.right, height, parent, reinterpret_cast<HMENU>(static_cast<uintptr_t>(id)),
                                nullptr, nullptr);
    if (!hwnd) return nullptr;
    SendMessageW(hwnd, SB_SETTEXTW, 0, reinterpret_cast<LPARAM>(text ? text : u""));
    return hwnd;
}
