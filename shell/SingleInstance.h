// One running copy per user and display. The first start listens on a local socket; a later start
// connects, hands its files over and ends: the running copy opens each of them itself, in a window of
// its own process, and answers with the ones it could not open, which the later start reports before
// it exits 1.
//
// Looking for a running copy and taking the socket happen under an flock on `<socket>.lock`, so two
// starts at the same moment never both take it (nor both remove a stale socket); the socket lives in
// a folder of the user's own (SocketFolder.h), and a peer of another user is refused.
//
// On the socket, one request and one reply, little-endian:
//   request  "PNRO", uint32 count, count × (uint32 length, the path's bytes, or an option: a NUL
//            then "new-window" or "token=" and the start's activation token; no path holds a NUL)
//   reply    "PNRA", uint32 count, count × (uint32 length, UTF-8 message about a file not opened)
// A running copy that is closing answers nothing; the later start then tries again and takes the
// socket once that copy is gone.
#pragma once

#include <QObject>
#include <functional>
#include <string>
#include <vector>

class QLocalServer;
class QLocalSocket;

// What a later start asks of the running copy.
struct HandOver {
    std::vector<std::string> files;  // absolute paths
    bool newWindow = false;          // a new empty window as well
    std::string activationToken;     // the launcher's startup id or activation token (may be empty)
};

class SingleInstance : public QObject {
    Q_OBJECT
public:
    enum class Claim {
        Serving,     // this process is the running copy now
        HandedOver,  // a running copy took the files (see failures())
        Failed,      // neither: failures() says why
    };
    // Opens the handed-over files; returns a message for each that could not be opened.
    using Opener = std::function<std::vector<std::string>(const HandOver& request)>;

    explicit SingleInstance(QObject* parent = nullptr);
    ~SingleInstance() override;

    // Becomes the running copy, or hands `request` to the one running.
    Claim claim(const HandOver& request);
    const std::vector<std::string>& failures() const { return failures_; }
    void setOpener(Opener opener) { opener_ = std::move(opener); }
    // Stops answering (the last window is closing); the socket goes.
    void stop();
    std::string socketPath() const { return path_; }

    // The socket's name in `folder` for the display of this session.
    static std::string socketName(const std::string& folder);

private:
    enum class Delivery { Done, Refused, NoServer };
    Delivery deliver(QLocalSocket& socket, const HandOver& request);
    void serve(QLocalSocket* client);
    void answer(QLocalSocket* client);

    QLocalServer* server_ = nullptr;
    std::string path_;
    std::vector<std::string> failures_;
    Opener opener_;
};
