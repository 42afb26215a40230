// The windows of the running copy: the first one at start with the files named as its tabs, the files
// handed over by later starts as tabs of the window last active (an empty name asks for a window of
// their own: pennaro --new-window), the recovery files offered back at start, and the questions for
// modified documents when the desktop session ends.
#pragma once

#include <QList>
#include <QObject>
#include <string>
#include <vector>

class MainWindow;
class QSessionManager;
class SingleInstance;
struct HandOver;

class Application : public QObject {
    Q_OBJECT
public:
    // `instance` (may be null) is the socket this copy serves; it stops with the last window.
    explicit Application(SingleInstance* instance, QObject* parent = nullptr);
    ~Application() override;

    // A new main window, shown.
    MainWindow* newWindow();
    // The first window with the files named on the command line as its tabs; failures are shown in boxes.
    void start(const std::vector<std::string>& files);
    // Files handed over by another start: each opens in a window of its own (the window in front when
    // it is blank), and a new empty window when asked; the last one is brought to the front with the
    // start's activation token. Returns a message for each file that could not be opened.
    std::vector<std::string> openHandedOver(const HandOver& request);
    // Before the desktop session ends: asks for every modified tab of every window; false when one
    // of the questions was cancelled (the session is then asked to stay).
    bool askBeforeLogout();
    // Asks 復元 / 破棄 for each recovery file a cut-short save left behind.
    void offerRecoveries();

    QList<MainWindow*> windows() const;

private:
    MainWindow* frontWindow() const;
    void commitData(QSessionManager& manager);

    SingleInstance* instance_;
    // The windows in the order they were made (as objects: they leave the list while being destroyed).
    QList<QObject*> windows_;
    QObject* lastActive_ = nullptr;  // the window last in front (one of windows_)
};
