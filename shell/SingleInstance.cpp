/*
 * Decides at start whether this process listens on the session's socket or passes its request to
 * the one that already does. claim() takes the lock and tries to connect; if nobody listens it
 * clears the dead socket and listens itself, otherwise deliver() sends the request and waits for
 * the reply. In the listening process serve() checks a connection, and answer() reads the request,
 * runs the opener and replies with its messages. Both directions use the same pack() and unpack(),
 * so both ends have to agree on any change of layout.
 */
#include "shell/SingleInstance.h"

#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <QThread>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include "shell/SocketFolder.h"

namespace {

constexpr char requestMagic[] = "PNRO";
constexpr char replyMagic[] = "PNRA";
constexpr uint32_t maxFiles = 1u << 20;
constexpr uint32_t maxLength = 1u << 16;
constexpr int connectTimeoutMs = 2000;
// The running copy may take a while over big files before it answers.
constexpr int replyTimeoutMs = 120000;
constexpr int attempts = 20;

// Compares the user id the kernel recorded for the other end of the connection with this process's
// effective one. A descriptor of -1, or a failing getsockopt, counts as another user.
bool peerIsUser(qintptr fd) {
    ucred cred;
    socklen_t size = sizeof cred;
    return fd >= 0 && ::getsockopt(static_cast<int>(fd), SOL_SOCKET, SO_PEERCRED, &cred, &size) == 0 &&
           cred.uid == ::geteuid();
}

// Holds an flock on `<socket>.lock` for its lifetime.
class SocketLock {
public:
    explicit SocketLock(const std::string& socketPath) {
        fd_ = ::open((socketPath + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd_ >= 0)
            while (::flock(fd_, LOCK_EX) != 0 && errno == EINTR) {
            }
    }
    // Closing the descriptor drops the flock. The .lock file itself stays: unlinking it would let
    // two starts lock different files under one name.
    ~SocketLock() { release(); }
    void release() {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }
    bool held() const { return fd_ >= 0; }
    SocketLock(const SocketLock&) = delete;
    SocketLock& operator=(const SocketLock&) = delete;

private:
    int fd_;
};

// Removes a socket file nobody listens on (only a socket of the user's own).
void removeStale(const std::string& path) {
    // lstat looks at the entry itself, so a link is left alone. The caller holds the lock and has
    // just failed to connect; without both, a live copy's socket could be removed.
    struct stat st;
    if (::lstat(path.c_str(), &st) == 0 && S_ISSOCK(st.st_mode) && st.st_uid == ::geteuid()) ::unlink(path.c_str());
}

// Reads exactly `size` bytes, waiting at most `timeoutMs` for each piece.
bool readExactly(QLocalSocket& socket, char* to, qint64 size, int timeoutMs) {
    while (size > 0) {
        if (socket.bytesAvailable() == 0 && !socket.waitForReadyRead(timeoutMs)) return false;
        const qint64 n = socket.read(to, size);
        if (n < 0) return false;
        to += n;
        size -= n;
    }
    return true;
}

bool readNumber(QLocalSocket& socket, uint32_t& value, int timeoutMs) {
    unsigned char b[4];
    if (!readExactly(socket, reinterpret_cast<char*>(b), 4, timeoutMs)) return false;
    value = b[0] | (b[1] << 8) | (b[2] << 16) | (static_cast<uint32_t>(b[3]) << 24);
    return true;
}

// Lowest byte first, whatever the machine's byte order: 300 (0x12C) goes out as 2C 01 00 00.
void putNumber(QByteArray& out, uint32_t value) {
    for (int i = 0; i < 4; ++i) out.append(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// One item "/a" gives 14 bytes: the 4 of the magic, count 1 in 4, length 2 in 4, then the 2 of the
// path.
QByteArray pack(const char* magic, const std::vector<std::string>& items) {
    QByteArray out(magic, 4);
    putNumber(out, static_cast<uint32_t>(items.size()));
    for (const std::string& s : items) {
        putNumber(out, static_cast<uint32_t>(s.size()));
        out.append(s.data(), static_cast<qsizetype>(s.size()));
    }
    return out;
}

// Reads a message packed as above; false when it is not one.
bool unpack(QLocalSocket& socket, const char* magic, std::vector<std::string>& items, int timeoutMs) {
    char head[4];
    uint32_t count = 0;
    if (!readExactly(socket, head, 4, timeoutMs) || std::memcmp(head, magic, 4) != 0) return false;
    if (!readNumber(socket, count, timeoutMs) || count > maxFiles) return false;
    // Both limits are checked before anything of that size is allocated. After a failure `items`
    // may hold part of the message, so callers drop it.
    items.clear();
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t length = 0;
        if (!readNumber(socket, length, timeoutMs) || length > maxLength) return false;
        std::string s(length, '\0');
        if (!readExactly(socket, s.data(), length, timeoutMs)) return false;
        items.push_back(std::move(s));
    }
    return true;
}

// The lengths are given because a plain C string would end at the leading NUL: 1 + 10 bytes and 1
// + 6 bytes.
const std::string newWindowItem("\0new-window", 11), tokenItem("\0token=", 7);

std::vector<std::string> requestItems(const HandOver& request) {
    std::vector<std::string> items = request.files;
    if (request.newWindow) items.push_back(newWindowItem);
    if (!request.activationToken.empty()) items.push_back(tokenItem + request.activationToken);
    return items;
}

HandOver requestOf(std::vector<std::string> items) {
    HandOver request;
    for (std::string& item : items) {
        if (item.empty() || item[0] != '\0')
            request.files.push_back(std::move(item));
        else if (item == newWindowItem)
            request.newWindow = true;
        else if (item.compare(0, tokenItem.size(), tokenItem) == 0)
            request.activationToken = item.substr(tokenItem.size());
        // Options of a later version are passed over.
    }
    return request;
}

bool writeAll(QLocalSocket& socket, const QByteArray& bytes) {
    if (socket.write(bytes) != bytes.size()) return false;
    while (socket.bytesToWrite() > 0)
        if (!socket.waitForBytesWritten(connectTimeoutMs)) return false;
    return true;
}

}  // namespace

SingleInstance::SingleInstance(QObject* parent) : QObject(parent) {}

SingleInstance::~SingleInstance() { stop(); }

std::string SingleInstance::socketName(const std::string& folder) {
    const char* d = std::getenv("WAYLAND_DISPLAY");
    if (!d || !d[0]) d = std::getenv("DISPLAY");
    std::string name = d && d[0] ? d : "none";
    // Kept short, since Unix socket paths have a small fixed limit. The loop then turns other
    // characters, '/' among them, into '_', so the name stays one path component: ":0" gives
    // "instance-_0".
    if (name.size() > 32) name.resize(32);
    for (char& c : name)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '-'))
            c = '_';
    return folder + "/instance-" + name;
}

// Done means no further try, not success: failures_ then holds a reason from this side or the
// messages of the reply, empty when the other copy reported none. Refused makes claim() try again.
SingleInstance::Delivery SingleInstance::deliver(QLocalSocket& socket, const HandOver& request) {
    if (!peerIsUser(socket.socketDescriptor())) {
        failures_.push_back("the program's socket " + path_ + " belongs to another user");
        return Delivery::Done;
    }
    std::vector<std::string> reply;
    if (!writeAll(socket, pack(requestMagic, requestItems(request))) || !unpack(socket, replyMagic, reply, replyTimeoutMs)) {
        // A copy on its way out closes the connection without an answer: the next try finds it gone.
        if (socket.state() == QLocalSocket::UnconnectedState) return Delivery::Refused;
        failures_.push_back("the running copy (" + path_ + ") does not answer");
        return Delivery::Done;
    }
    failures_ = std::move(reply);
    return Delivery::Done;
}

SingleInstance::Claim SingleInstance::claim(const HandOver& request) {
    failures_.clear();
    std::string why;
    const std::string folder = socketFolder(&why);
    if (folder.empty()) {
        failures_.push_back("no folder for the program's socket: " + why);
        return Claim::Failed;
    }
    path_ = socketName(folder);
    for (int attempt = 0; attempt < attempts; ++attempt) {
        // The lock is taken anew on each turn and covers everything from the connect to the
        // listen.
        SocketLock lock(path_);
        if (!lock.held()) {
            failures_.push_back(path_ + ".lock: " + std::strerror(errno));
            return Claim::Failed;
        }
        QLocalSocket socket;
        socket.connectToServer(QString::fromLocal8Bit(path_.c_str()));
        if (socket.waitForConnected(connectTimeoutMs)) {
            // The wait for a reply can last minutes, and other starts would be stuck at the lock
            // meanwhile.
            lock.release();
            const Delivery d = deliver(socket, request);
            if (d == Delivery::Done) return Claim::HandedOver;
            // A copy that is closing took nothing: try again once it is gone.
            QThread::msleep(100);
            continue;
        }
        const auto error = socket.error();
        // These two errors mean that no socket is there or that nobody listens on it. After any
        // other, such as a timeout, a copy may still be alive, so its socket is left for the next
        // turn.
        if (error != QLocalSocket::ServerNotFoundError && error != QLocalSocket::ConnectionRefusedError) {
            lock.release();
            QThread::msleep(100);
            continue;
        }
        // listen() fails while a file stands at the path, so a dead socket goes first.
        removeStale(path_);
        auto* server = new QLocalServer(this);
        server->setMaxPendingConnections(64);
        if (!server->listen(QString::fromLocal8Bit(path_.c_str()))) {
            failures_.push_back(path_ + ": " + server->errorString().toStdString());
            delete server;
            return Claim::Failed;
        }
        ::chmod(path_.c_str(), 0600);
        server_ = server;
        // server_ is tested on every turn because serve() can run the opener, and a stop() from
        // there clears it.
        connect(server_, &QLocalServer::newConnection, this, [this] {
            while (server_ && server_->hasPendingConnections()) serve(server_->nextPendingConnection());
        });
        return Claim::Serving;
    }
    failures_.push_back("the running copy at " + path_ + " does not answer");
    return Claim::Failed;
}

void SingleInstance::serve(QLocalSocket* client) {
    if (!client) return;
    connect(client, &QLocalSocket::disconnected, client, &QObject::deleteLater);
    if (!peerIsUser(client->socketDescriptor())) {
        client->abort();
        return;
    }
    // The request is small and follows the connection at once; it is read when it has come whole.
    connect(client, &QLocalSocket::readyRead, this, [this, client] { answer(client); });
    // Bytes that came before the connect above may raise no new signal.
    if (client->bytesAvailable() > 0) answer(client);
}

// Detaches itself from readyRead first, since the waiting reads in unpack() emit that signal and
// would enter here again.
void SingleInstance::answer(QLocalSocket* client) {
    // Handled once: the rest of the exchange is read with waiting.
    disconnect(client, &QLocalSocket::readyRead, this, nullptr);
    std::vector<std::string> items;
    if (!unpack(*client, requestMagic, items, connectTimeoutMs)) {
        client->abort();
        return;
    }
    // While the opener runs, the client may disconnect and be deleted, or go with the server in
    // stop(); the guard then turns null.
    QPointer<QLocalSocket> guard(client);
    std::vector<std::string> failed;
    // Without an opener the reply is an empty list, which the sender takes as no failure, so
    // setOpener() has to come before requests are handled.
    if (opener_) failed = opener_(requestOf(std::move(items)));
    if (!guard) return;
    writeAll(*client, pack(replyMagic, failed));
    client->disconnectFromServer();
}

void SingleInstance::stop() {
    // A null server_ means not listening, so a second call, such as the destructor's, does
    // nothing.
    if (!server_) return;
    server_->close();
    delete server_;
    server_ = nullptr;
}
