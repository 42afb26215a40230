/*
 * Runs the status bar as a window class whose content widget is a strip of labels, and answers the
 * SB_* messages from that strip. CreateStatusWindowW registers the class on first use and creates
 * the window; the factory then builds the strip, and statusProc finds it again through the
 * window's content pointer. Part 0's text is held twice, as the window's text and in the strip, so
 * the text messages must update both; the other parts' texts live only in the strip. On WM_SIZE
 * the bar measures its parent and moves back to the bottom.
 */
#include "platform/ui/statusbar.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QPainter>

#include "platform/ui/internal/window_object.h"

namespace {

// The bar's strip: the text of part 0 on the left, the other parts' texts in labels of their own at
// their right edges, a line along its top edge and one before each part after the first.
class StatusStrip : public QLabel {
public:
    explicit StatusStrip(QWidget* parent) : QLabel(parent) {
        setContentsMargins(4, 1, 4, 0);
        setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        setTextFormat(Qt::PlainText);
        setAutoFillBackground(true);
        edges[0] = -1;
    }

    int partCount() const { return count; }
    // Right edges in client coordinates, -1 for the bar's right end; false for a count out of range.
    bool setParts(int n, const int* rightEdges) {
        // Checked before anything changes, so a refused call leaves the present parts as they
        // were.
        if (n < 1 || n > SB_MAX_PARTS || !rightEdges) return false;
        for (int i = 0; i < n; ++i) edges[i] = rightEdges[i];
        // Part i's label is others[i - 1], as part 0 is drawn by the strip itself. Going from 4
        // parts to 2 deletes others[1] and others[2].
        for (int i = n; i < count; ++i) {
            delete others[i - 1];
            others[i - 1] = nullptr;
            texts[i].clear();
        }
        for (int i = count; i < n; ++i) {
            auto* label = new QLabel(this);
            label->setContentsMargins(6, 1, 4, 0);
            label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
            label->setTextFormat(Qt::PlainText);
            // A child added to a parent that is already visible stays hidden until it is shown.
            label->show();
            others[i - 1] = label;
        }
        // Must be set before layOutParts, which walks the parts up to count.
        count = n;
        layOutParts();
        return true;
    }
    int edge(int part) const { return edges[part]; }
    const QString& partText(int part) const { return texts[part]; }
    // The caller checks `part` against partCount() first: labels exist only for parts 1 to count -
    // 1.
    void setPartText(int part, const QString& text) {
        texts[part] = text;
        if (part == 0)
            setText(text);
        else
            others[part - 1]->setText(text);
    }

protected:
    void resizeEvent(QResizeEvent* event) override {
        QLabel::resizeEvent(event);
        layOutParts();
    }
    void paintEvent(QPaintEvent* event) override {
        QLabel::paintEvent(event);
        QPainter p(this);
        p.setPen(palette().color(QPalette::Mid));
        p.drawLine(0, 0, width() - 1, 0);
        for (int i = 1; i < count; ++i) {
            // The line runs down the label's left edge; the label's left margin of 6 keeps its
            // text clear of it.
            int x = others[i - 1]->x();
            p.drawLine(x, 3, x, height() - 3);
        }
    }

private:
    // In a strip 300 wide, a stored edge of -1 or 500 gives 300 and an edge of 120 gives 120. The
    // stored value stays as given, so a later resize works it out anew.
    int rightOf(int part) const {
        int e = edges[part];
        return e < 0 || e > width() ? width() : e;
    }
    void layOutParts() {
        // Part 0 keeps to its own stretch; its text is cut at its right edge.
        setContentsMargins(4, 1, 4 + (count > 1 ? width() - rightOf(0) : 0), 0);
        // With edges {100, 200, -1} in a strip 300 wide, the labels get 100 to 200 and 200 to 300.
        // An edge left of the one before gives width 0, not a negative one.
        for (int i = 1; i < count; ++i) {
            int left = rightOf(i - 1);
            int right = rightOf(i);
            others[i - 1]->setGeometry(left, 0, right > left ? right - left : 0, height());
        }
        update();
    }

    int count = 1;
    // Only the first `count` entries mean anything.
    int edges[SB_MAX_PARTS];
    QLabel* others[SB_MAX_PARTS - 1] = {};
    QString texts[SB_MAX_PARTS];
};

QWidget* makeStrip(HWND, QWidget* client) { return new StatusStrip(client); }

int barHeight() {
    uilayer::ensureApplication();
    return QFontMetrics(QApplication::font()).height() + 8;
}

// Null when the handle names no window or the window's content is not a strip; callers must check.
StatusStrip* stripOf(HWND hwnd) {
    uilayer::Window* w = uilayer::windowFromHandle(hwnd);
    return w ? dynamic_cast<StatusStrip*>(w->content) : nullptr;
}

// Number of parts the bar has: 1 until SB_SETPARTS gives it more.
int partsOf(HWND hwnd) {
    StatusStrip* strip = stripOf(hwnd);
    return strip ? strip->partCount() : 1;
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
    // The test also ends a recursion: a MoveWindow that changes the size sends WM_SIZE, which
    // comes back here and then finds the bar in place.
    if (topLeft.x != 0 || topLeft.y != y || own.right - own.left != client.right) MoveWindow(hwnd, 0, y, client.right, height, TRUE);
}

LRESULT CALLBACK statusProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case SB_SETTEXTW: {
            // The low byte picks the part; the SBT_* flags in the high byte are not used.
            UINT part = LOBYTE(wParam);
            auto text = reinterpret_cast<LPCWSTR>(lParam);
            if (part != 0 && part != SB_SIMPLEID) {
                StatusStrip* strip = stripOf(hwnd);
                if (!strip || static_cast<int>(part) >= strip->partCount()) return FALSE;
                strip->setPartText(static_cast<int>(part), text ? QString::fromUtf16(text) : QString());
                return TRUE;
            }
            // Stores the window's text, which SB_GETTEXTW and GetWindowTextW read for part 0; the
            // next line updates what is drawn.
            DefWindowProcW(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text ? text : u""));
            if (StatusStrip* strip = stripOf(hwnd)) strip->setPartText(0, text ? QString::fromUtf16(text) : QString());
            return TRUE;
        }
        case SB_GETTEXTLENGTHW: {
            UINT part = LOBYTE(wParam);
            if (part == 0 || part == SB_SIMPLEID) return GetWindowTextLengthW(hwnd);
            StatusStrip* strip = stripOf(hwnd);
            if (!strip || static_cast<int>(part) >= strip->partCount()) return 0;
            return strip->partText(static_cast<int>(part)).size();
        }
        case SB_GETTEXTW: {
            if (!lParam) return 0;
            UINT part = LOBYTE(wParam);
            auto out = reinterpret_cast<LPWSTR>(lParam);
            if (part == 0 || part == SB_SIMPLEID) {
                int n = GetWindowTextLengthW(hwnd);
                // The message carries no buffer size, so the caller must have room for the length
                // and the closing zero.
                return GetWindowTextW(hwnd, out, n + 1);
            }
            StatusStrip* strip = stripOf(hwnd);
            out[0] = 0;
            if (!strip || static_cast<int>(part) >= strip->partCount()) return 0;
            const QString& t = strip->partText(static_cast<int>(part));
            for (int i = 0; i < t.size(); ++i) out[i] = t.at(i).unicode();
            out[t.size()] = 0;
            return t.size();
        }
        case WM_SETTEXT: {
            LRESULT r = DefWindowProcW(hwnd, msg, wParam, lParam);
            auto text = reinterpret_cast<LPCWSTR>(lParam);
            if (StatusStrip* strip = stripOf(hwnd)) strip->setPartText(0, text ? QString::fromUtf16(text) : QString());
            return r;
        }
        case WM_SIZE:
            placeAtBottom(hwnd);
            return 0;
        case SB_SETPARTS: {
            StatusStrip* strip = stripOf(hwnd);
            return strip && strip->setParts(static_cast<int>(wParam), reinterpret_cast<const int*>(lParam));
        }
        case SB_GETPARTS: {
            int n = partsOf(hwnd);
            auto out = reinterpret_cast<int*>(lParam);
            StatusStrip* strip = stripOf(hwnd);
            // Copies no more edges than the caller has room for, as they were set (-1 stays -1);
            // the return value is still the full number of parts.
            for (int i = 0; out && strip && i < n && i < static_cast<int>(wParam); ++i) out[i] = strip->edge(i);
            return n;
        }
        case SB_SIMPLE:
            return TRUE;
        default:
            return DefWindowProcW(hwnd, msg, wParam, lParam);
    }
}

bool registerStatusClass() {
    WNDCLASSW existing;
    // Registering a name a second time fails, so without this test a second status bar could not
    // be created.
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
    // CreateWindowExW stores the window name without sending WM_SETTEXT, so the text goes through
    // this message to reach the strip as well.
    SendMessageW(hwnd, SB_SETTEXTW, 0, reinterpret_cast<LPARAM>(text ? text : u""));
    return hwnd;
}
