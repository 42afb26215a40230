// Dropped files: the toolkit's drop events on frame widgets turned into WM_DROPFILES.
#include "platform/ui/dragdrop.h"

#include <QDragEnterEvent>
#include <QCoreApplication>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QUrl>
#include <QWidget>
#include <cstring>
#include <string>
#include <vector>

#include "platform/core/heap.h"
#include "textfile/NativePath.h"
#include "textfile/Utf8.h"
#include "platform/ui/internal/window_object.h"

using namespace uilayer;

// The object behind an HDROP. postDrop allocates it and its names as two separate blocks; once the
// message is posted, the receiver owns both and gives them back through DragFinish.
struct HDROP__ {
    // Equals dropKind while the drop can be queried; asDrop turns down a handle whose mark
    // differs.
    uint32_t kind;
    POINT point;
    // Worked out once when the drop is posted, so DragQueryPoint needs no window.
    BOOL inside;
    uint32_t count;
    WCHAR* names;  // `count` terminated names one after another
};

namespace {

constexpr uint32_t dropKind = 0x44524F50;  // "DROP"

// Climbs the parent chain until a window has no parent; a top-level window yields itself.
HWND topLevelOf(HWND window) {
    HWND top = window;
    for (HWND parent = GetParent(top); parent; parent = GetParent(parent)) top = parent;
    return top;
}

// Posts WM_DROPFILES with the names (UTF-16, each terminated); false when nothing was posted.
bool postDrop(HWND window, const std::vector<std::u16string>& names, POINT point) {
    if (names.empty()) return false;
    auto* drop = static_cast<HDROP__*>(allocFixed(sizeof(HDROP__)));
    if (!drop) return false;
    // Each name takes one unit more for its terminator: "ab" and "c" need 3 + 2 = 5 units.
    size_t units = 0;
    for (const auto& n : names) units += n.size() + 1;
    drop->names = static_cast<WCHAR*>(allocFixed(units * sizeof(WCHAR)));
    if (!drop->names) {
        freeIfNotNull(drop);
        return false;
    }
    WCHAR* at = drop->names;
    for (const auto& n : names) {
        std::memcpy(at, n.data(), n.size() * sizeof(WCHAR));
        at += n.size();
        *at++ = 0;
    }
    // Must be set before the post below, because DragFinish does nothing for an object without
    // this mark and a failed post would then leak both blocks.
    drop->kind = dropKind;
    drop->point = point;
    RECT client;
    // The right and bottom edges lie outside: in a client area 100 wide, x = 99 is inside and x =
    // 100 is not.
    drop->inside = GetClientRect(window, &client) && point.x >= 0 && point.y >= 0 && point.x < client.right &&
                   point.y < client.bottom;
    drop->count = static_cast<uint32_t>(names.size());
    // Ownership passes to the receiver only when the post succeeds. Otherwise nobody gets the
    // handle, so it is freed here.
    if (!PostMessageW(window, WM_DROPFILES, reinterpret_cast<WPARAM>(drop), 0)) {
        DragFinish(drop);
        return false;
    }
    return true;
}

// Gives -1 for a character that is no hex digit, which localPathOf tests before it combines two
// digits.
int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The bytes of a local file's name from one line of a URI list ("file:///path" or "file://localhost/path",
// percent-encoded bytes, which need not be UTF-8); empty for anything else.
std::string localPathOf(const std::string& uri) {
    const std::string scheme = "file://";
    if (uri.compare(0, scheme.size(), scheme) != 0) return std::string();
    size_t slash = uri.find('/', scheme.size());
    if (slash == std::string::npos) return std::string();
    std::string host = uri.substr(scheme.size(), slash - scheme.size());
    if (!host.empty() && host != "localhost") return std::string();
    std::string path;
    for (size_t i = slash; i < uri.size(); ++i) {
        int high, low;
        // Decodes only a '%' with two hex digits behind it, e.g. "%E3" gives 14 * 16 + 3 = 227;
        // any other '%' stays as it is. The extra step of 2 and the loop's own skip the whole
        // escape.
        if (uri[i] == '%' && i + 2 < uri.size() && (high = hexValue(uri[i + 1])) >= 0 && (low = hexValue(uri[i + 2])) >= 0) {
            path += static_cast<char>(high * 16 + low);
            i += 2;
        } else {
            path += uri[i];
        }
    }
    // The names are stored and walked as terminated strings, so a decoded zero byte would split
    // one name in two; such a path is refused whole.
    return path.find('\0') == std::string::npos ? path : std::string();
}

// The dropped local files, from the URI list as it came, so that names in any bytes stay exact.
std::vector<std::u16string> localFiles(const QMimeData* mime) {
    std::vector<std::u16string> names;
    if (!mime || !mime->hasUrls()) return names;
    QByteArray list = mime->data(QStringLiteral("text/uri-list"));
    size_t at = 0;
    const std::string text(list.constData(), size_t(list.size()));
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        // The last line may come without a line break; it then runs to the end of the text, and
        // the next start lies past it, which ends the loop.
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(at, end - at);
        at = end + 1;
        // Lines of a URI list end in CR LF and the search stops at the LF, so the CR is still
        // attached.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // A line starting with '#' is a comment in this format.
        if (line.empty() || line[0] == '#') continue;
        std::string path = localPathOf(line);
        // Entries that are not local files are skipped one by one, so a mixed drop still delivers
        // its local files.
        if (!path.empty()) names.push_back(pathFromNative(path));
    }
    return names;
}

HDROP__* asDrop(HDROP drop) { return drop && drop->kind == dropKind ? drop : nullptr; }

// Watches the frame widgets of windows that take files.
class DropFilter : public QObject {
public:
    // Returning true ends the event here, so the widget does not handle it; false lets it go on as
    // usual.
    bool eventFilter(QObject* object, QEvent* event) override {
        QEvent::Type t = event->type();
        if (t != QEvent::DragEnter && t != QEvent::DragMove && t != QEvent::Drop) return false;
        HWND hwnd = handleFromWidget(static_cast<QWidget*>(object));
        Window* w = windowFromHandle(hwnd);
        if (!w || !(w->exStyle & WS_EX_ACCEPTFILES)) return false;
        // The toolkit's enter and move events derive from QDropEvent, so this cast holds for the
        // three types let through above.
        auto* drop = static_cast<QDropEvent*>(event);
        std::vector<std::u16string> names = localFiles(drop->mimeData());
        if (names.empty()) {
            drop->ignore();
            return true;
        }
        // Enter and move only tell the drag source that a drop would be taken; nothing is posted
        // until the drop itself.
        if (t != QEvent::Drop) {
            drop->acceptProposedAction();
            return true;
        }
        // The event's position is relative to the frame widget, while the receiver expects client
        // coordinates, so the point is converted by way of the screen.
        QPoint global = static_cast<QWidget*>(object)->mapToGlobal(drop->position().toPoint());
        POINT point = {global.x(), global.y()};
        ScreenToClient(hwnd, &point);
        drop->acceptProposedAction();
        postDrop(hwnd, names, point);
        return true;
    }
};

// Shared by the frames of all accepting windows. It keeps no state of its own: each event's window
// is looked up from the widget.
DropFilter* filter = nullptr;

}  // namespace

void DragAcceptFiles(HWND window, BOOL accept) {
    Window* w = windowFromHandle(topLevelOf(window));
    if (!w) return;
    if (accept)
        w->exStyle |= WS_EX_ACCEPTFILES;
    else
        w->exStyle &= ~DWORD(WS_EX_ACCEPTFILES);
    QWidget* frame = frameWidget(topLevelOf(window));
    if (!frame) return;
    if (!filter) filter = new DropFilter;
    // Runs for both values of accept: it unhooks the frame when drops are turned off, and a
    // repeated call to turn them on leaves the filter installed once.
    frame->removeEventFilter(filter);
    if (accept) frame->installEventFilter(filter);
    frame->setAcceptDrops(accept != FALSE);
}

UINT DragQueryFileW(HDROP handle, UINT index, LPWSTR buffer, UINT bufferMax) {
    HDROP__* drop = asDrop(handle);
    if (!drop) return 0;
    if (index == 0xFFFFFFFFu) return drop->count;
    if (index >= drop->count) return 0;
    const WCHAR* name = drop->names;
    // The names have no index, so earlier ones are stepped over with their terminators: in "ab",
    // "c" the second name starts at unit 3.
    for (UINT i = 0; i < index; ++i) name += wideLength(name) + 1;
    size_t n = wideLength(name);
    if (!buffer) return static_cast<UINT>(n);
    // Without this test, bufferMax - 1 below would wrap round to the largest UINT and the copy
    // would not be limited.
    if (bufferMax == 0) return 0;
    if (n > bufferMax - 1) n = bufferMax - 1;
    std::memcpy(buffer, name, n * sizeof(WCHAR));
    buffer[n] = 0;
    return static_cast<UINT>(n);
}

// A point outside the client area is still stored although the result is FALSE; with an unusable
// handle or a null point nothing is written.
BOOL DragQueryPoint(HDROP handle, POINT* point) {
    HDROP__* drop = asDrop(handle);
    if (!drop || !point) return FALSE;
    *point = drop->point;
    return drop->inside;
}

void DragFinish(HDROP handle) {
    HDROP__* drop = asDrop(handle);
    if (!drop) return;
    drop->kind = 0;
    freeIfNotNull(drop->names);
    freeIfNotNull(drop);
}

// Sends the events through the same filter as a real drag, so the window must have called
// DragAcceptFiles first.
bool simulateFileDropForTesting(HWND window, const char* paths, int x, int y) {
    Window* w = windowFromHandle(topLevelOf(window));
    QWidget* frame = frameWidget(topLevelOf(window));
    if (!w || !frame || !(w->exStyle & WS_EX_ACCEPTFILES)) return false;
    // A URI list as a file manager gives it: each name's bytes percent-encoded.
    QByteArray list;
    for (const char* p = paths; p && *p; p += std::strlen(p) + 1) {
        list += "file://";
        // The slashes stay unencoded because localPathOf looks for a literal one to find where the
        // path begins.
        list += QByteArray(p).toPercentEncoding("/");
        list += "\r\n";
    }
    auto* mime = new QMimeData;
    mime->setData(QStringLiteral("text/uri-list"), list);
    // The reverse of the conversion in eventFilter, so the receiver gets back x and y as client
    // coordinates.
    POINT origin = {x, y};
    ClientToScreen(topLevelOf(window), &origin);
    QPointF at = frame->mapFromGlobal(QPoint(origin.x, origin.y));
    // The toolkit delivers a drop to the widget that took the drag's entry, as a real drag does.
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
    // Cleared so that isAccepted afterwards reports the answer of the handler and not an initial
    // state.
    enter.setAccepted(false);
    QCoreApplication::sendEvent(frame, &enter);
    bool accepted = enter.isAccepted();
    if (accepted) {
        QDropEvent drop(at, Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
        drop.setAccepted(false);
        QCoreApplication::sendEvent(frame, &drop);
        accepted = drop.isAccepted();
    }
    // The events only borrow the data, and postDrop has its own copy of the names by now.
    delete mime;
    return accepted;
}
