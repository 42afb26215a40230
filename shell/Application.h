// The windows of the running copy: the first one at start, one for each file handed over, dropped or
// named beyond the first, and the recovery files offered back at start.
#pragma once

#include <QList>
#include <QObject>
#include <string>
#include <vector>

class MainWindow;
class SingleInstance;
struct HandOver;

class Application : public QObject {
    Q_OBJECT
public:
    // `instance` (may be null) is the socket this copy serves; it stops with the last window.
    explicit Application(SingleInstance* instance, QObject* parent = nullptr);

    // A new main window, shown.
    MainWindow* newWindow();
    // The first window with the files named on the command line: the first becomes its document,
    // each later one opens in a window of its own; failures are shown in boxes.
    void start(const std::vector<std::string>& files);
    // Files handed over by another start: each opens in a window of its own (the window in front when
    // it is blank), and a new empty window when asked; the last one is brought to the front with the
    // start's activation token. Returns a message for each file that could not be opened.
    std::vector<std::string> openHandedOver(const HandOver& request);
    // Asks 復元 / 破棄 for each recovery file a cut-short save left behind.
    void offerRecoveries();

    QList<MainWindow*> windows() const;

private:
    MainWindow* frontWindow() const;

    SingleInstance* instance_;
    // The windows in the order they were made (as objects: they leave the list while being destroyed).
    QList<QObject*> windows_;
};
