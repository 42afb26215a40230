/*
 * Lets running copies of one program find each other by window class over a Unix domain socket.
 * The socket's path is derived from class name, user and display, so separate processes arrive at
 * the same one. A lookup searches this process's windows first, then asks the socket; if that
 * yields no handle, a watcher on the application's events starts listening once a window of the
 * class is shown. The listener answers queries and activates, shows or passes data to its own
 * window. Handles to another copy's window are addresses of records kept in one list.
 */
#include "platform/ui/instance.h"

#include <QApplication>
#include <QEvent>
#include <QObject>
#include <QPointer>
#include <QSocketNotifier>
#include <QWidget>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include "platform/core/heap.h"
#include "textfile/Utf8.h"
#include "platform/ui/internal/window_object.h"

namespace {

constexpr uint32_t remoteKind = 0x524D5457;  // "RMTW"
constexpr char requestMagic[4] = {'P', 'N', 'R', 'O'};
// Both ends keep to this limit: the sender refuses a longer name, and the receiver's buffers hold
// this many units plus a terminator.
constexpr size_t maxNameUnits = 1024;
// Limits one wait for readiness, not a whole transfer: each part that arrives starts a new wait.
constexpr int ioTimeoutMs = 3000;

enum Op : char { opQuery = 'Q', opActivate = 'A', opShow = 'S', opCopyData = 'D' };

// A reply to data may wait for the other copy to finish what it is doing.
constexpr int copyDataTimeoutMs = 15000;

// Stands for a window in another copy; the record's own address is handed out as the HWND. The
// path has the size of sun_path and the class name room for 256 units and a terminator, limits
// that callers check before a record is made.
struct RemoteWindow {
    uint32_t kind;
    char path[sizeof(sockaddr_un::sun_path)];
    WCHAR className[257];
    RemoteWindow* next;
};
RemoteWindow* remotes = nullptr;

std::string tempFolder = "/tmp";
// Told after a request from another copy was carried out: with the show command, or with -1 for a
// plain activation. Null means that nobody is told.
void (*activationHook)(HWND, int) = nullptr;

WCHAR upper(WCHAR c) { return c >= u'a' && c <= u'z' ? static_cast<WCHAR>(c - u'a' + u'A') : c; }

// Class names compare without regard to ASCII case.
bool sameClass(LPCWSTR a, LPCWSTR b) {
    for (; *a && upper(*a) == upper(*b); ++a, ++b) {
    }
    // The loop stops at the end of a or at the first difference, so this last comparison also
    // tells a prefix from an equal name: for "Edit" and "EditX" it compares 0 with 'X' and gives
    // false.
    return upper(*a) == upper(*b);
}

size_t units(LPCWSTR s) {
    size_t n = 0;
    while (s[n]) ++n;
    return n;
}

// A folder of the user's own: made with mode 0700 if missing; it must be a real folder (no link) owned
// by the user, and is closed to others if it was not.
bool ownFolder(const std::string& path) {
    // Creating first and accepting EEXIST means that the checks below run on whatever is at the
    // path, whether it was made here or was there before.
    if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) return false;
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid()) return false;
    if ((st.st_mode & 077) != 0 && ::chmod(path.c_str(), 0700) != 0) return false;
    return true;
}

// The runtime folder when it is the user's own and closed to others, else a folder of the user's own in
// the temporary folder.
bool runtimeFolder(std::string* out) {
    const char* xdg = std::getenv("XDG_RUNTIME_DIR");
    if (xdg && xdg[0] == '/') {
        struct stat st;
        // The folder must already be closed to group and others: mode 0700 & 077 is 0 and passes,
        // while 0750 & 077 leaves 050 and leads to the temporary folder instead.
        if (::stat(xdg, &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() && (st.st_mode & 077) == 0) {
            std::string folder = std::string(xdg) + "/pennaro";
            if (ownFolder(folder)) {
                *out = folder;
                return true;
            }
        }
    }
    // The user id in the name keeps users of a shared temporary folder apart, as in
    // /tmp/pennaro-1000 for user 1000.
    std::string folder = tempFolder + "/pennaro-" + std::to_string(::geteuid());
    if (!ownFolder(folder)) return false;
    *out = folder;
    return true;
}

// Names the display for the socket path, so that copies on different displays do not meet.
// WAYLAND_DISPLAY goes before DISPLAY; an unset or empty variable counts as missing, and without
// both the name is "none".
std::string displayName() {
    const char* d = std::getenv("WAYLAND_DISPLAY");
    if (!d || !d[0]) d = std::getenv("DISPLAY");
    std::string name = d && d[0] ? d : "none";
    if (name.size() > 32) name.resize(32);
    // Replaces what does not belong in a file name, above all '/', so ":0" becomes "_0" and
    // "wayland-0" stays as it is.
    for (char& c : name)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '-')) c = '_';
    return name;
}

// Turns a class name of any length into 16 hex digits for the socket's file name. Units are
// upper-cased first, so spellings that sameClass treats as equal lead to the same socket.
// Different names could still share a value, which is why the listener compares the full name
// again.
std::string classHash(LPCWSTR className) {
    uint64_t h = 14695981039346656037ull;
    for (LPCWSTR p = className; *p; ++p) {
        h ^= upper(*p);
        h *= 1099511628211ull;
    }
    static const char digits[] = "0123456789abcdef";
    std::string s(16, '0');
    // Fills from the right, taking the lowest four bits each time; a value of 0x1a would give
    // fourteen zeros and then "1a".
    for (int i = 15; i >= 0; --i, h >>= 4) s[static_cast<size_t>(i)] = digits[h & 15];
    return s;
}

bool socketAddress(const std::string& path, sockaddr_un* address) {
    // The path must leave room for its terminator, which is copied with it below; a path as long
    // as sun_path itself is refused rather than cut.
    if (path.size() >= sizeof(address->sun_path)) return false;
    std::memset(address, 0, sizeof *address);
    address->sun_family = AF_UNIX;
    std::memcpy(address->sun_path, path.c_str(), path.size() + 1);
    return true;
}

// Asks the kernel which user is at the other end of the socket. Both the connecting and the
// accepting side check this before a request is exchanged.
bool peerIsUser(int fd) {
    ucred cred;
    socklen_t size = sizeof cred;
    return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &size) == 0 && cred.uid == ::geteuid();
}

// Waits for the descriptor to be ready for `events`; false on timeout or error.
bool waitFor(int fd, short events, int timeoutMs = ioTimeoutMs) {
    pollfd p = {fd, events, 0};
    int r;
    // A signal only interrupts the wait, so poll is started again, with the full timeout.
    do r = ::poll(&p, 1, timeoutMs);
    while (r < 0 && errno == EINTR);
    return r == 1 && (p.revents & events);
}

// Reads exactly `size` bytes, gathering partial reads; a timeout, an error or the peer closing
// early gives false, possibly with part of the buffer filled. A size of 0 succeeds without
// touching the descriptor, which is how empty names pass.
bool readAll(int fd, void* buffer, size_t size, int timeoutMs = ioTimeoutMs) {
    auto* p = static_cast<char*>(buffer);
    while (size > 0) {
        if (!waitFor(fd, POLLIN, timeoutMs)) return false;
        ssize_t n = ::read(fd, p, size);
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        if (n <= 0) return false;
        p += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

bool writeAll(int fd, const void* buffer, size_t size, int timeoutMs = ioTimeoutMs) {
    auto* p = static_cast<const char*>(buffer);
    while (size > 0) {
        if (!waitFor(fd, POLLOUT, timeoutMs)) return false;
        // MSG_NOSIGNAL makes a peer that has gone away show up as an error here; otherwise SIGPIPE
        // could end the process.
        ssize_t n = ::send(fd, p, size, MSG_NOSIGNAL);
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        if (n <= 0) return false;
        p += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

// Removes a socket file that no copy listens on any more (only a socket of the user's own).
void removeStale(const std::string& path) {
    struct stat st;
    if (::lstat(path.c_str(), &st) == 0 && S_ISSOCK(st.st_mode) && st.st_uid == ::geteuid()) ::unlink(path.c_str());
}

enum class Connect { ok, none, failed };

// Tells "nobody is there" (none) from "cannot tell or not allowed" (failed). bindSocket relies on
// the difference: it retries its bind only after none. On ok the caller owns the descriptor.
Connect connectTo(const std::string& path, int* out) {
    sockaddr_un address;
    if (!socketAddress(path, &address)) return Connect::failed;
    int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return Connect::failed;
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        // Kept at once, because close may change errno.
        int e = errno;
        ::close(fd);
        // The socket file exists but nobody listens, as after a copy that ended without cleaning
        // up. It is removed so that a later bind can succeed.
        if (e == ECONNREFUSED) {
            removeStale(path);
            return Connect::none;
        }
        return e == ENOENT ? Connect::none : Connect::failed;
    }
    if (!peerIsUser(fd)) {
        ::close(fd);
        return Connect::failed;
    }
    *out = fd;
    return Connect::ok;
}

// One request: magic, operation, argument, class name and window name (lengths in units, then units).
bool sendRequest(int fd, char op, int32_t argument, LPCWSTR className, LPCWSTR windowName) {
    uint16_t classUnits = static_cast<uint16_t>(className ? units(className) : 0);
    uint16_t nameUnits = static_cast<uint16_t>(windowName ? units(windowName) : 0);
    uint8_t hasName = windowName ? 1 : 0;
    if (classUnits > maxNameUnits || nameUnits > maxNameUnits) return false;
    // Fourteen bytes without padding: magic at 0, operation at 4, argument at 5, name flag at 9,
    // class length at 10, window name length at 12. Listener::answer reads the same offsets, so
    // both must change together.
    char header[4 + 1 + 4 + 1 + 2 + 2];
    std::memcpy(header, requestMagic, 4);
    header[4] = op;
    std::memcpy(header + 5, &argument, 4);
    // The flag tells "any title" (null) from "an empty title", since both have a length of 0.
    header[9] = static_cast<char>(hasName);
    std::memcpy(header + 10, &classUnits, 2);
    std::memcpy(header + 12, &nameUnits, 2);
    return writeAll(fd, header, sizeof header) && writeAll(fd, className, classUnits * sizeof(WCHAR)) &&
           (!nameUnits || writeAll(fd, windowName, nameUnits * sizeof(WCHAR)));
}

// Sends one request (with `payload` after it for opCopyData) and returns the one-byte reply, 0 when none came.
char ask(const std::string& path, char op, int32_t argument, LPCWSTR className, LPCWSTR windowName, bool* reached,
         const void* payload = nullptr, uint32_t payloadSize = 0) {
    int fd = -1;
    Connect c = connectTo(path, &fd);
    if (reached) *reached = c == Connect::ok;
    if (c != Connect::ok) return 0;
    char reply = 0;
    bool sent = sendRequest(fd, op, argument, className, windowName);
    // The payload follows the names as its size and then its bytes; the listener expects the size
    // even when it is 0.
    if (sent && op == opCopyData)
        sent = writeAll(fd, &payloadSize, sizeof payloadSize) &&
               (!payloadSize || writeAll(fd, payload, payloadSize, copyDataTimeoutMs));
    // 0 means that no answer came, unlike the character '0', with which the listener refuses.
    // Callers compare with '1', so both count as failure.
    if (!sent || !readAll(fd, &reply, 1, op == opCopyData ? copyDataTimeoutMs : ioTimeoutMs)) reply = 0;
    ::close(fd);
    return reply;
}

// Holds an flock on `<socket>.lock` while a copy looks at and takes the socket, so that no two copies
// remove a stale socket and bind a new one at the same time.
class SocketLock {
public:
    explicit SocketLock(const std::string& socketPath) {
        // The lock file is left in place after use: if it were removed, one copy could hold a lock
        // on the old file while another locked a new one.
        fd_ = ::open((socketPath + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd_ >= 0)
            while (::flock(fd_, LOCK_EX) != 0 && errno == EINTR) {
            }
    }
    ~SocketLock() {
        // Closing the descriptor also releases the lock.
        if (fd_ >= 0) ::close(fd_);
    }
    SocketLock(const SocketLock&) = delete;
    SocketLock& operator=(const SocketLock&) = delete;

private:
    int fd_;
};

enum class Bind { bound, taken, failed };

// Binds and listens at `path`; a socket nobody listens on any more is removed and taken over, a live one
// (`taken`) is left alone.
Bind bindSocket(const std::string& path, int* out) {
    sockaddr_un address;
    if (!socketAddress(path, &address)) return Bind::failed;
    // Held until the function returns, so past listen. A socket that is bound but not yet
    // listening refuses connections and would look stale to another copy in this function.
    SocketLock lock(path);
    // Non-blocking, so that accept4 returns with an error instead of stalling the event loop when
    // a caller has already gone.
    int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) return Bind::failed;
    for (int attempt = 0;; ++attempt) {
        if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) break;
        // Only the first "address in use" is looked into. If the path is still in use after the
        // stale socket was removed, the function gives up instead of looping.
        if (errno != EADDRINUSE || attempt > 0) {
            ::close(fd);
            return Bind::failed;
        }
        int other = -1;
        Connect c = connectTo(path, &other);  // removes the socket when nobody listens on it
        if (c == Connect::ok) ::close(other);
        if (c != Connect::none) {
            ::close(fd);
            return c == Connect::ok ? Bind::taken : Bind::failed;
        }
    }
    if (::chmod(path.c_str(), 0600) != 0 || ::listen(fd, 16) != 0) {
        ::close(fd);
        ::unlink(path.c_str());
        return Bind::failed;
    }
    *out = fd;
    return Bind::bound;
}

// A top-level window of this process with that class (and title).
HWND findLocal(LPCWSTR className, LPCWSTR windowName) {
    if (!QCoreApplication::instance()) return nullptr;
    const QWidgetList tops = QApplication::topLevelWidgets();
    for (QWidget* widget : tops) {
        HWND hwnd = uilayer::handleFromWidget(widget);
        uilayer::Window* w = uilayer::windowFromHandle(hwnd);
        // Leaves out windows being destroyed, child windows, windows without a class and widgets
        // that are not the frame of their own handle.
        if (!w || w->destroying || (w->style & WS_CHILD) || !w->cls || uilayer::frameWidget(hwnd) != widget) continue;
        if (!sameClass(w->cls->name, className)) continue;
        if (windowName) {
            // A window without text counts as having an empty title. Titles must match exactly,
            // with case, unlike class names.
            LPCWSTR title = w->text ? w->text : u"";
            if (units(title) != units(windowName) || std::memcmp(title, windowName, units(title) * sizeof(WCHAR)) != 0) continue;
        }
        return hwnd;
    }
    return nullptr;
}

// The listening end: one per class this process looked for and then showed a window of.
class Listener : public QObject {
public:
    // Takes ownership of the class name's memory and of the listening descriptor; the destructor
    // releases both and removes the socket file.
    Listener(WCHAR* className, std::string path, int fd) : className_(className), path_(std::move(path)), fd_(fd) {
        notifier_ = new QSocketNotifier(fd_, QSocketNotifier::Read, this);
        QObject::connect(notifier_, &QSocketNotifier::activated, this, [this] { serve(); });
    }
    ~Listener() override {
        ::close(fd_);
        removeStale(path_);
        freeIfNotNull(className_);
    }
    LPCWSTR className() const { return className_; }
    const std::string& path() const { return path_; }

private:
    // Handles one connection from start to end: one request, at most one reply, then close. It
    // runs from the notifier, so the window calls in answer are made from the event loop.
    void serve() {
        int client = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (client < 0) return;
        if (peerIsUser(client)) answer(client);
        ::close(client);
    }

    void answer(int client) {
        char header[14];
        if (!readAll(client, header, sizeof header) || std::memcmp(header, requestMagic, 4) != 0) return;
        char op = header[4];
        int32_t argument;
        uint16_t classUnits, nameUnits;
        // The fields are copied out because they lie at unaligned offsets; native byte order will
        // do, as both ends are on one machine.
        std::memcpy(&argument, header + 5, 4);
        bool hasName = header[9] != 0;
        std::memcpy(&classUnits, header + 10, 2);
        std::memcpy(&nameUnits, header + 12, 2);
        if (classUnits > maxNameUnits || nameUnits > maxNameUnits) return;
        WCHAR cls[maxNameUnits + 1], name[maxNameUnits + 1];
        if (!readAll(client, cls, classUnits * sizeof(WCHAR)) || !readAll(client, name, nameUnits * sizeof(WCHAR))) return;
        cls[classUnits] = 0;
        name[nameUnits] = 0;
        // The socket is chosen by a hash, so the full class name is compared before a window is
        // looked for.
        HWND window = sameClass(cls, className_) ? findLocal(cls, hasName ? name : nullptr) : nullptr;
        char reply = window ? '1' : '0';
        if (op == opCopyData) {
            uint32_t size = 0;
            // Returning without a reply closes the connection, which the sender's ask reports as
            // 0.
            if (!readAll(client, &size, sizeof size) || size > maxRemoteCopyData) return;
            void* data = size ? allocFixed(size) : nullptr;
            if (size && !data) return;
            // The data is read even when no window was found, so that the sender can finish
            // writing and then receive its '0'.
            bool complete = !size || readAll(client, data, size);
            if (complete && window) {
                COPYDATASTRUCT cds = {static_cast<uint32_t>(argument), size, data};
                // The sender gets '1' only if the window procedure returned non-zero. The data is
                // freed right afterwards, so a receiver must copy what it wants to keep.
                reply = SendMessageW(window, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&cds)) ? '1' : '0';
            }
            freeIfNotNull(data);
            if (!complete) return;
        } else if (window && op == opActivate) {
            SetForegroundWindow(window);
            if (activationHook) activationHook(window, -1);
        } else if (window && op == opShow) {
            ShowWindow(window, argument);
            if (activationHook) activationHook(window, argument);
        } else if (op != opQuery) {
            // An unknown operation is refused even when the window exists; a query keeps the reply
            // set above.
            reply = '0';
        }
        writeAll(client, &reply, 1);
    }

    WCHAR* className_;
    std::string path_;
    int fd_;
    QSocketNotifier* notifier_;
};

// Starts listening for `className` at its socket; a live socket of another copy is left alone.
Listener* listenerFor(LPCWSTR className, const std::string& path, int fd) {
    size_t n = units(className);
    auto* copy = static_cast<WCHAR*>(allocFixed((n + 1) * sizeof(WCHAR)));
    // The descriptor and the socket file were handed over by the caller, so they are given up here
    // when no listener can own them.
    if (!copy) {
        ::close(fd);
        ::unlink(path.c_str());
        return nullptr;
    }
    std::memcpy(copy, className, (n + 1) * sizeof(WCHAR));
    return new Listener(copy, path, fd);
}

// Gives null when the path cannot be made, another copy already listens or binding fails; the
// caller can then try again later.
Listener* listen(LPCWSTR className) {
    std::string path;
    int fd = -1;
    if (!instanceSocketPath(className, &path) || bindSocket(path, &fd) != Bind::bound) return nullptr;
    return listenerFor(className, path, fd);
}

// Watches for the first shown top-level window of each class this process looked for in vain, and
// then listens for it.
class ShowWatcher : public QObject {
public:
    // Adds a class to the watched ones, with its own copy of the name. True means that the class
    // is in the table, also when it was there before; false means a full table, a name over 256
    // units or no memory.
    bool want(LPCWSTR className) {
        for (int i = 0; i < count_; ++i)
            if (sameClass(wanted_[i], className)) return true;
        if (count_ == maxClasses) return false;
        size_t n = units(className);
        if (n > 256) return false;
        auto* copy = static_cast<WCHAR*>(allocFixed((n + 1) * sizeof(WCHAR)));
        if (!copy) return false;
        std::memcpy(copy, className, (n + 1) * sizeof(WCHAR));
        wanted_[count_] = copy;
        listeners_[count_] = nullptr;
        ++count_;
        return true;
    }

    // Takes a listener made before any window was shown.
    void adopt(LPCWSTR className, Listener* listener) {
        // The listener belongs to the watcher from this call on, so it is deleted when its class
        // has no place in the table or already has a listener.
        if (!want(className)) {
            delete listener;
            return;
        }
        for (int i = 0; i < count_; ++i)
            if (sameClass(wanted_[i], className)) {
                if (listeners_[i]) {
                    delete listener;
                } else {
                    listeners_[i] = listener;
                }
                return;
            }
    }

    bool eventFilter(QObject* object, QEvent* event) override {
        if (event->type() == QEvent::Show && object->isWidgetType()) {
            auto* widget = static_cast<QWidget*>(object);
            // Show events also reach child widgets; only top-level ones can be windows that
            // another copy looks for.
            if (widget->isWindow()) check(widget);
        }
        // The event is only observed and goes on to its widget.
        return false;
    }

    // Removes the sockets without touching the toolkit (for the end of the process).
    void removeSockets() {
        for (int i = 0; i < count_; ++i)
            if (listeners_[i]) removeStale(listeners_[i]->path());
    }

    ~ShowWatcher() override {
        for (int i = 0; i < count_; ++i) {
            delete listeners_[i];
            freeIfNotNull(wanted_[i]);
        }
    }

private:
    void check(QWidget* widget) {
        HWND hwnd = uilayer::handleFromWidget(widget);
        uilayer::Window* w = uilayer::windowFromHandle(hwnd);
        if (!w || !w->cls || (w->style & WS_CHILD)) return;
        // A slot stays empty when listen fails, so the next shown window of that class tries
        // again.
        for (int i = 0; i < count_; ++i)
            if (!listeners_[i] && sameClass(wanted_[i], w->cls->name)) listeners_[i] = listen(wanted_[i]);
    }

    static constexpr int maxClasses = 8;
    WCHAR* wanted_[maxClasses] = {};
    // A QPointer becomes null when its listener is deleted elsewhere, so the slot does not keep a
    // dangling pointer.
    QPointer<Listener> listeners_[maxClasses];
    int count_ = 0;
};

ShowWatcher* watcher = nullptr;

// Runs both when the application is about to quit and at process exit. The first run normally
// deletes the watcher, and the second then finds null and returns.
void removeSocketsAtExit() {
    if (!watcher) return;
    watcher->removeSockets();
    // Without an application object only the socket files are removed, and the watcher and its Qt
    // objects are left alone.
    if (QCoreApplication::instance()) {
        QCoreApplication::instance()->removeEventFilter(watcher);
        delete watcher;
        watcher = nullptr;
    }
}

void ensureWatcher() {
    // Must come first, since the filter and the quit signal below are attached to the application
    // object.
    uilayer::ensureApplication();
    if (!watcher) {
        watcher = new ShowWatcher;
        QCoreApplication::instance()->installEventFilter(watcher);
        QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, [] { removeSocketsAtExit(); });
        // Covers a process that ends through exit without the application announcing that it
        // quits.
        std::atexit(removeSocketsAtExit);
    }
}

void watchFor(LPCWSTR className) {
    ensureWatcher();
    watcher->want(className);
}

// Puts a new record at the head of the list and returns it, or null without memory. The path must
// fit sun_path and the class name must have at most 256 units. Each successful lookup makes its
// own record, so two handles may stand for the same window.
RemoteWindow* newRemote(const std::string& path, LPCWSTR className) {
    auto* r = static_cast<RemoteWindow*>(allocFixed(sizeof(RemoteWindow)));
    if (!r) return nullptr;
    r->kind = remoteKind;
    std::memcpy(r->path, path.c_str(), path.size() + 1);
    size_t n = units(className);
    std::memcpy(r->className, className, (n + 1) * sizeof(WCHAR));
    r->next = remotes;
    remotes = r;
    return r;
}

// Compares addresses without reading through the handle, so it may be asked about any HWND,
// including one of this process's own windows.
RemoteWindow* asRemote(HWND h) {
    for (RemoteWindow* r = remotes; r; r = r->next)
        if (reinterpret_cast<HWND>(r) == h) return r;
    return nullptr;
}

}  // namespace

bool instanceSocketPath(LPCWSTR className, std::string* path) {
    if (!className || !path) return false;
    std::string folder;
    if (!runtimeFolder(&folder)) return false;
    *path = folder + "/" + classHash(className) + "-" + displayName() + ".sock";
    return path->size() < sizeof(sockaddr_un::sun_path);
}

void setInstanceTempFolderForTesting(const char* folder) { tempFolder = folder ? folder : "/tmp"; }

void setRemoteActivationHook(void (*hook)(HWND, int)) { activationHook = hook; }

HWND FindWindowW(LPCWSTR className, LPCWSTR windowName) {
    // Null, atoms, the empty string and names over 256 units find nothing and are not watched for.
    if (!className || IS_INTRESOURCE(className) || !className[0] || units(className) > 256) return nullptr;
    uilayer::ensureApplication();
    if (HWND local = findLocal(className, windowName)) return local;
    std::string path;
    if (instanceSocketPath(className, &path)) {
        bool reached = false;
        if (ask(path, opQuery, 0, className, windowName, &reached) == '1') {
            if (RemoteWindow* r = newRemote(path, className)) return reinterpret_cast<HWND>(r);
        }
    }
    // Reached when no other copy answered yes or no record could be made. From now on this process
    // listens as soon as it shows a window of the class, so that later copies can find it.
    watchFor(className);
    return nullptr;
}

bool isRemoteWindow(HWND window) { return asRemote(window) != nullptr; }

bool remoteWindowCommand(HWND window, int showCommand) {
    RemoteWindow* r = asRemote(window);
    if (!r) return false;
    // A negative command asks for activation alone; 0 and above are passed to ShowWindow in the
    // other copy.
    char op = showCommand < 0 ? opActivate : opShow;
    return ask(r->path, op, showCommand, r->className, nullptr, nullptr) == '1';
}

// Takes the class's socket before any window is shown, so that copies started close together are
// told apart. False means only that a live copy holds it; `running` then gets a handle, or stays
// null if no record could be made. A name that cannot be used or a socket that cannot be bound
// gives true, so the program still starts.
bool claimInstance(LPCWSTR className, HWND* running) {
    if (running) *running = nullptr;
    if (!className || IS_INTRESOURCE(className) || !className[0] || units(className) > 256) return true;
    ensureWatcher();
    std::string path;
    if (!instanceSocketPath(className, &path)) return true;
    int fd = -1;
    switch (bindSocket(path, &fd)) {
        case Bind::bound:
            if (Listener* l = listenerFor(className, path, fd)) watcher->adopt(className, l);
            return true;
        case Bind::taken:
            if (running)
                if (RemoteWindow* r = newRemote(path, className)) *running = reinterpret_cast<HWND>(r);
            return false;
        case Bind::failed:
            return true;
    }
    return true;
}

LRESULT remoteSendMessage(HWND window, UINT message, WPARAM, LPARAM lParam) {
    RemoteWindow* r = asRemote(window);
    const auto* cds = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
    // Only WM_COPYDATA can cross to another copy, because its data can be sent as bytes; a size
    // without a pointer is refused.
    if (!r || message != WM_COPYDATA || !cds || cds->cbData > maxRemoteCopyData || (cds->cbData && !cds->lpData))
        return 0;
    // dwData travels as 32 bits: 0x80000001 is negative on the way and becomes 0x80000001 again
    // through the listener's cast to uint32_t. The result is 1 if the other window accepted the
    // data, else 0.
    return ask(r->path, opCopyData, static_cast<int32_t>(cds->dwData), r->className, nullptr, nullptr, cds->lpData,
               cds->cbData) == '1';
}
