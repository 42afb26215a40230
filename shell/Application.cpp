#include "shell/Application.h"

#include <QApplication>
#include <QSessionManager>
#include <QTimer>

#include "shell/FindDialog.h"
#include "shell/MainWindow.h"
#include "shell/Prompts.h"
#include "shell/SingleInstance.h"
#include "shell/StartupActivation.h"
#include "shell/Texts.h"
#include "storage/PathName.h"
#include "storage/Recovery.h"

Application::Application(SingleInstance* instance, QObject* parent) : QObject(parent), instance_(instance) {
    if (instance_) {
        instance_->setOpener([this](const HandOver& request) { return openHandedOver(request); });
        // A copy on its way out takes no more files: a later start then becomes the running copy.
        connect(qApp, &QGuiApplication::lastWindowClosed, instance_, &SingleInstance::stop);
    }
    MainWindow::setWindowMaker([this] { return newWindow(); });
    connect(qApp, &QGuiApplication::commitDataRequest, this, &Application::commitData, Qt::DirectConnection);
}

Application::~Application() { MainWindow::setWindowMaker(nullptr); }

bool Application::askBeforeLogout() {
    for (MainWindow* w : windows())
        if (!w->mayDiscardAll()) return false;
    return true;
}

void Application::commitData(QSessionManager& manager) {
    // Without leave to interact (a shutdown in a hurry) nothing can be asked; the recovery of a
    // cut-short save is all there is then.
    if (!manager.allowsInteraction()) return;
    const bool mayGo = askBeforeLogout();
    manager.release();
    if (!mayGo) {
        manager.cancel();
        return;
    }
    // The session ends by closing the windows: what was answered is not asked again.
    for (MainWindow* w : windows()) w->markAnswered();
}

MainWindow* Application::newWindow() {
    auto* w = new MainWindow;
    windows_.append(w);
    connect(w, &MainWindow::activated, this, [this, w] { lastActive_ = w; });
    connect(w, &QObject::destroyed, this, [this](QObject* gone) {
        windows_.removeAll(gone);
        if (lastActive_ == gone) lastActive_ = nullptr;
    });
    lastActive_ = w;
    w->show();
    return w;
}

QList<MainWindow*> Application::windows() const {
    QList<MainWindow*> list;
    for (QObject* w : windows_)
        if (auto* m = qobject_cast<MainWindow*>(w)) list.append(m);
    return list;
}

MainWindow* Application::frontWindow() const {
    if (auto* active = qobject_cast<MainWindow*>(QApplication::activeWindow())) return active;
    if (auto* last = qobject_cast<MainWindow*>(lastActive_)) return last;
    const QList<MainWindow*> list = windows();
    return list.isEmpty() ? nullptr : list.last();
}

void Application::start(const std::vector<std::string>& files) {
    MainWindow* first = newWindow();
    for (const std::string& f : files) first->openFile(f);
    QTimer::singleShot(0, this, &Application::offerRecoveries);
}

std::vector<std::string> Application::openHandedOver(const HandOver& request) {
    std::vector<std::string> failures;
    // The files go to the window last active, or to a new one with --new-window; a start without
    // files brings the running copy to the front.
    QString notice;
    MainWindow* target = request.newWindow ? newWindow() : frontWindow();
    for (const std::string& path : request.files) {
        if (!target) target = newWindow();
        QString why;
        if (!target->openFile(path, ENC_DETECT, &why)) {
            const QString name = QString::fromStdU16String(readablePath(path));
            failures.push_back(QString(texts::handOverFailed).arg(name, why).toStdString());
            notice +=
                QString(texts::openFailed) + QLatin1Char('\n') + why + QLatin1Char('\n') + name + QLatin1Char('\n');
        }
    }
    activateForStart(target, request.activationToken);
    // The later start has its answer first; the user at the desktop sees the box.
    if (!notice.isEmpty())
        QTimer::singleShot(0, this, [this, notice] {
            Prompts::current().tell(frontWindow(), notice.trimmed(), QMessageBox::Warning);
        });
    return failures;
}

void Application::offerRecoveries() {
    for (const RecoveryEntry& entry : listRecoveries()) {
        MainWindow* parent = frontWindow();
        Question q;
        q.text = QString(texts::recoveryFound)
                     .arg(QString::fromStdU16String(readablePath(entry.target)))
                     .arg(entry.size);
        q.icon = QMessageBox::Warning;
        q.buttons = {QString(texts::buttonRestore), QString(texts::buttonDiscard)};
        q.escape = -1;
        const int answer = Prompts::current().ask(parent, q);
        if (answer == 0) {
            FileFailure failure;
            if (!restoreRecovery(entry, &failure)) {
                Prompts::current().tell(parent,
                                        QString(texts::saveFailed) + QLatin1Char('\n') +
                                            QString::fromStdU16String(reasonText(failure, true)) + QLatin1Char('\n') +
                                            QString::fromStdU16String(readablePath(entry.target)),
                                        QMessageBox::Warning);
                continue;
            }
            (parent ? parent : newWindow())->openFile(entry.target);
        } else if (answer == 1) {
            discardRecovery(entry);
        }
        // Closed without an answer: asked again at the next start.
    }
}
