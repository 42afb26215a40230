// The message queue and the message loop on top of the Qt event loop.
#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QCursor>
#include <QElapsedTimer>
#include <QEvent>
#include <algorithm>

#include "platform/core/local_containers.h"
#include "platform/ui/instance.h"
#include "platform/ui/internal/message_queue.h"
#include "platform/ui/internal/widgets.h"
#include "platform/ui/internal/window_object.h"

namespace uilayer {
// Defined in input.cpp; taken() calls it as key messages leave the queue.
void setKeyDown(int vk, bool down);  // input.cpp
}

using namespace uilayer;

namespace {

// One queued message, the input state that goes with it and up to four UTF-16 units of key text.
// Units from textLength on are left unset and must not be read.
struct Entry {
    MSG msg;
    unsigned state;
    WCHAR text[4];
    int textLength;
};

// The posted messages, oldest first. Never destroyed: windows may post until the program's last moment.
// Made as the program starts, so that a first post at a moment the heap is short cannot fail to make it
// (a deque takes memory as soon as it is made).
LocalDeque<Entry>* const entries = new LocalDeque<Entry>;

LocalDeque<Entry>& queue() { return *entries; }

// A quit request lives in this flag and the code below, outside the queue, so that it can be held
// back until no posted message matches.
bool gQuitPending = false;
int gQuitCode = 0;
// The input state of the message last taken, or the one given to setCurrentInputState.
// PostMessageW and TranslateMessage stamp it on the entries they make, and fallbackText reads
// Shift and Control from it.
unsigned gState = 0;
MSG gLastMessage = {};
// Counts the GetMessageW calls still under way; above 1, one of them is running inside the event
// processing of another.
int gLoopNesting = 0;

// The text of the key message last taken from the queue, for TranslateMessage.
struct LastKey {
    MSG msg;
    WCHAR text[4];
    int textLength;
    bool valid;
};
LastKey gLastKey = {};


// Milliseconds since the first call, which starts the clock.
DWORD now() {
    static QElapsedTimer clock;
    if (!clock.isValid()) clock.start();
    return DWORD(clock.elapsed());
}

// Ends the wait inside GetMessageW. Without a dispatcher nobody is waiting there, and the entry
// stays queued until the next take.
void wake() {
    if (QAbstractEventDispatcher* d = QAbstractEventDispatcher::instance()) d->wakeUp();
}

// Returns false, without waking the loop, when the entry could not be added.
bool push(const Entry& e, bool front) {
    if (!(front ? prependChecked(queue(), e) : appendChecked(queue(), e))) return false;
    wake();
    return true;
}

Entry makeEntry(HWND window, UINT message, WPARAM wParam, LPARAM lParam, unsigned state) {
    Entry e;
    e.msg.hwnd = window;
    e.msg.message = message;
    e.msg.wParam = wParam;
    e.msg.lParam = lParam;
    e.msg.time = now();
    e.msg.pt.x = 0;
    e.msg.pt.y = 0;
    // The cursor position is asked for only once the application object exists; a message made
    // earlier keeps 0, 0.
    if (QCoreApplication::instance()) {
        QPoint p = QCursor::pos();
        e.msg.pt.x = p.x();
        e.msg.pt.y = p.y();
    }
    e.state = state;
    e.textLength = 0;
    return e;
}

bool matches(const MSG& m, HWND window, UINT low, UINT high) {
    // The handle value -1 selects messages that have no window. A real window selects its own and
    // its children's messages, and a null window selects them all.
    if (window == reinterpret_cast<HWND>(intptr_t(-1))) {
        if (m.hwnd) return false;
    } else if (window) {
        if (m.hwnd != window && !IsChild(window, m.hwnd)) return false;
    }
    // Two zeros switch the number filter off. Otherwise both ends are included: 0x0100 to 0x0108
    // lets WM_CHAR (0x0102) through but not WM_COMMAND (0x0111).
    if (low == 0 && high == 0) return true;
    return m.message >= low && m.message <= high;
}

// Brings the shared state up to the message just removed. It changes here rather than on arrival,
// so a handler sees the keys and input state that belong to its own message, even when later input
// is already queued.
void taken(const Entry& e) {
    gState = e.state;
    gLastMessage = e.msg;
    UINT m = e.msg.message;
    if (m == WM_KEYDOWN || m == WM_SYSKEYDOWN || m == WM_KEYUP || m == WM_SYSKEYUP) {
        bool down = m == WM_KEYDOWN || m == WM_SYSKEYDOWN;
        setKeyDown(int(e.msg.wParam & 0xFF), down);
        // A press replaces the remembered key text, and a release leaves it alone, so
        // TranslateMessage can still match the last press.
        if (down) {
            gLastKey.msg = e.msg;
            gLastKey.textLength = e.textLength;
            for (int i = 0; i < e.textLength; ++i) gLastKey.text[i] = e.text[i];
            gLastKey.valid = true;
        }
    }
}

// Takes (or with remove false, copies) the first matching message.
bool take(LPMSG msg, HWND window, UINT low, UINT high, bool remove) {
    LocalDeque<Entry>& q = queue();
    for (auto it = q.begin(); it != q.end(); ++it) {
        if (!matches(it->msg, window, low, high)) continue;
        *msg = it->msg;
        if (remove) {
            // Copied first, because erasing ends the life of the entry that taken() has to read.
            Entry copy = *it;
            q.erase(it);
            taken(copy);
        }
        return true;
    }
    return false;
}

// Fills in WM_QUIT when one is pending. Callers try take() first, so matching posted messages come
// before the quit, and the caller's filter does not hold it back. gLastMessage is not touched.
bool quitMessage(LPMSG msg, bool remove) {
    if (!gQuitPending) return false;
    msg->hwnd = nullptr;
    msg->message = WM_QUIT;
    msg->wParam = WPARAM(gQuitCode);
    msg->lParam = 0;
    msg->time = now();
    msg->pt.x = 0;
    msg->pt.y = 0;
    if (remove) gQuitPending = false;
    return true;
}

void cleanUp() {
    // Deleting widgets waits until no event is being handled and no GetMessageW is nested in
    // another, since code further up the stack may still be using them.
    if (eventDepth != 0 || gLoopNesting > 1) return;
    deleteRetiredWidgets();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Works out the character from the key code and gState, for a key press that is not the one
// remembered in gLastKey. Returns 0 when the key gives no text, otherwise 1.
int fallbackText(const MSG* msg, WCHAR* out) {
    int vk = int(msg->wParam);
    bool shift = (gState & InputShift) != 0;
    bool control = (gState & InputControl) != 0;
    WCHAR c = 0;
    if (vk >= 'A' && vk <= 'Z') {
        // Control turns a letter into its control code: C is 67 - 65 + 1 = 3. Without Shift, 32 is
        // added to get lower case: 65 becomes 97.
        c = control ? WCHAR(vk - 'A' + 1) : WCHAR(shift ? vk : vk + 32);
    } else if (control) {
        if (vk == VK_RETURN) c = 0x0A;
        else if (vk == VK_BACK) c = 0x7F;
        else if (vk == VK_SPACE) c = 0x20;
    } else if (vk >= '0' && vk <= '9' && !shift) {
        c = WCHAR(vk);
    } else if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD9) {
        c = WCHAR('0' + vk - VK_NUMPAD0);
    } else {
        switch (vk) {
        case VK_RETURN: c = 0x0D; break;
        case VK_BACK: c = 0x08; break;
        case VK_TAB: c = 0x09; break;
        case VK_ESCAPE: c = 0x1B; break;
        case VK_SPACE: c = 0x20; break;
        default: break;
        }
    }
    if (!c) return 0;
    out[0] = c;
    return 1;
}

}  // namespace

namespace uilayer {

bool postInputMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, unsigned state, const QString& text) {
    if (!windowFromHandle(window)) return false;
    // A move that directly follows another move of the same window replaces it, so a slow handler
    // gets the latest position instead of a backlog. Only the last entry is looked at, which keeps
    // moves in order with clicks and keys.
    if (message == WM_MOUSEMOVE && !queue().empty()) {
        Entry& last = queue().back();
        if (last.msg.message == WM_MOUSEMOVE && last.msg.hwnd == window) {
            last = makeEntry(window, message, wParam, lParam, state);
            return true;
        }
    }
    Entry e = makeEntry(window, message, wParam, lParam, state);
    int n = int(text.size());
    // Entry has room for four units; the rest of a longer text is dropped.
    if (n > 4) n = 4;
    for (int i = 0; i < n; ++i) e.text[i] = WCHAR(text.at(i).unicode());
    e.textLength = n;
    return push(e, false);
}

unsigned currentInputState() { return gState; }
void setCurrentInputState(unsigned state) { gState = state; }

// Removes the window's waiting messages and forgets its last key press, so its text cannot be
// given to a later message.
void dropMessagesFor(HWND window) {
    LocalDeque<Entry>& q = queue();
    q.erase(std::remove_if(q.begin(), q.end(), [window](const Entry& e) { return e.msg.hwnd == window; }), q.end());
    if (gLastKey.msg.hwnd == window) gLastKey.valid = false;
}

int queuedMessageCount() { return int(queue().size()); }

// Handles events and messages without waiting and returns how many messages were dispatched. A
// round ends with the queue drained; the next one picks up what the handlers caused. The limit of
// 1000 rounds stops handlers that keep posting to each other from holding the caller forever.
int pumpMessages() {
    ensureApplication();
    int dispatched = 0;
    for (int round = 0; round < 1000; ++round) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        QCoreApplication::sendPostedEvents();
        cleanUp();
        if (queue().empty()) break;
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE | PM_NOYIELD)) {
            if (msg.message == WM_QUIT) {
                // PeekMessageW has just cleared the pending quit, so it is set again for the
                // message loop that is meant to end on it.
                gQuitPending = true;
                gQuitCode = int(msg.wParam);
                return dispatched;
            }
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
            ++dispatched;
        }
    }
    return dispatched;
}

}  // namespace uilayer

BOOL PostMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // A null window is accepted and queues a message without a window, which DispatchMessageW
    // passes to no procedure.
    if (window && !windowFromHandle(window)) return FALSE;
    return push(makeEntry(window, message, wParam, lParam, gState), false) ? TRUE : FALSE;
}

BOOL PostThreadMessageW(DWORD, UINT message, WPARAM wParam, LPARAM lParam) {
    return PostMessageW(nullptr, message, wParam, lParam);
}

// Queues nothing: a second call before the quit is taken just replaces the exit code.
void PostQuitMessage(int exitCode) {
    gQuitPending = true;
    gQuitCode = exitCode;
    wake();
}

BOOL GetMessageW(LPMSG msg, HWND window, UINT filterMin, UINT filterMax) {
    if (!msg) return -1;
    if (window && window != reinterpret_cast<HWND>(intptr_t(-1)) && !windowFromHandle(window)) return -1;
    ensureApplication();
    ++gLoopNesting;
    for (;;) {
        // Runs before each take, so widgets retired by the previous handler are gone before the
        // next message is handed out.
        cleanUp();
        if (take(msg, window, filterMin, filterMax, true)) break;
        if (quitMessage(msg, true)) break;
        // Sleeps until the toolkit has an event or wake() is called, then the queue is searched
        // again; events that lead to no matching message just go round once more.
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        QCoreApplication::sendPostedEvents();
    }
    --gLoopNesting;
    return msg->message == WM_QUIT ? 0 : 1;
}

BOOL PeekMessageW(LPMSG msg, HWND window, UINT filterMin, UINT filterMax, UINT removeMessage) {
    if (!msg) return FALSE;
    ensureApplication();
    bool remove = (removeMessage & PM_REMOVE) != 0;
    if (take(msg, window, filterMin, filterMax, remove)) return TRUE;
    // Toolkit events run only when nothing matched and the caller allows it. They may post
    // messages, hence the second search.
    if (!(removeMessage & PM_NOYIELD)) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        if (take(msg, window, filterMin, filterMax, remove)) return TRUE;
    }
    return quitMessage(msg, remove) ? TRUE : FALSE;
}

BOOL TranslateMessage(const MSG* msg) {
    if (!msg) return FALSE;
    UINT m = msg->message;
    if (m == WM_KEYUP || m == WM_SYSKEYUP) return TRUE;
    if (m != WM_KEYDOWN && m != WM_SYSKEYDOWN) return FALSE;
    WCHAR text[4];
    int n = 0;
    // Comparing all the fields, time included, makes sure the stored text belongs to this very
    // press and not to an earlier one of the same key.
    if (gLastKey.valid && gLastKey.msg.hwnd == msg->hwnd && gLastKey.msg.message == m &&
        gLastKey.msg.wParam == msg->wParam && gLastKey.msg.lParam == msg->lParam && gLastKey.msg.time == msg->time) {
        n = gLastKey.textLength;
        for (int i = 0; i < n; ++i) text[i] = gLastKey.text[i];
    } else {
        n = fallbackText(msg, text);
    }
    UINT charMessage = m == WM_KEYDOWN ? WM_CHAR : WM_SYSCHAR;
    // Queued at the front in order, so they come next.
    for (int i = n - 1; i >= 0; --i) {
        Entry e = makeEntry(msg->hwnd, charMessage, WPARAM(text[i]), msg->lParam, gState);
        // The character carries the time of its key press, not the time of translation.
        e.msg.time = msg->time;
        push(e, true);
    }
    return TRUE;
}

LRESULT DispatchMessageW(const MSG* msg) {
    if (!msg || !msg->hwnd) return 0;
    Window* w = windowFromHandle(msg->hwnd);
    if (!w) return 0;
    return w->proc(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

LRESULT SendMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    Window* w = windowFromHandle(window);
    if (!w && isRemoteWindow(window)) return remoteSendMessage(window, message, wParam, lParam);  // another copy's
    if (!w || !w->proc) return 0;
    WNDPROC proc = w->proc;
    return proc(window, message, wParam, lParam);
}

LRESULT CallWindowProcW(WNDPROC proc, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (!proc) return 0;
    return proc(window, message, wParam, lParam);
}

DWORD GetMessageTime() { return gLastMessage.time; }

// Packs x into the low and y into the high 16 bits, the layout GET_X_LPARAM and GET_Y_LPARAM take
// apart.
DWORD GetMessagePos() { return DWORD(MAKELONG(gLastMessage.pt.x, gLastMessage.pt.y)); }
