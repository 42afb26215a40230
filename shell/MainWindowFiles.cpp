// The file commands of a main window: new, open, save, save as, re-read in another encoding, the
// save formats, and the questions and boxes that go with them.
#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QShortcut>
#include <QTimer>
#include <cerrno>
#include <sys/stat.h>
#include <thread>

#include "document/Document.h"
#include "editor/EditorWidget.h"
#include "shell/DocumentTab.h"
#include "shell/EditorSettings.h"
#include "shell/FindDialog.h"
#include "shell/RecentlyUsed.h"
#include "shell/TabStrip.h"
#include "shell/FormatNames.h"
#include "shell/MainWindow.h"
#include "shell/NewDocumentFormat.h"
#include "shell/Prompts.h"
#include "shell/QuestionMarks.h"
#include "shell/StatusParts.h"
#include "shell/Texts.h"
#include "storage/DocumentSaver.h"
#include "storage/PathName.h"
#include "storage/RecentFiles.h"
#include "storage/SaveQuestions.h"
#include "storage/StateFile.h"

namespace {

QString readable(const std::string& path) { return QString::fromStdU16String(readablePath(path)); }
QString reason(const FileFailure& failure, bool writing) { return QString::fromStdU16String(reasonText(failure, writing)); }

std::string nativeOf(const QString& path) { return QFile::encodeName(path).toStdString(); }

// The save's questions as boxes over the window, the buttons saying what they do.
class BoxQuestions : public SaveQuestions {
public:
    explicit BoxQuestions(QWidget* window) : window_(window) {}
    bool saveInexact(const std::u16string& notes) override {
        Question q;
        q.text = QString::fromStdU16String(inexactQuestionText(notes));
        q.icon = QMessageBox::Warning;
        q.buttons = {QString(texts::buttonSaveAnyway), QString(texts::buttonCancel)};
        q.escape = 1;
        return Prompts::current().ask(window_, q) == 0;
    }
    Unmappable unmappable(const SaveLoss& lost, const std::u16string& encodingName) override {
        Question q;
        q.text = QString(texts::unmappable)
                     .arg(lost.count)
                     .arg(QString::fromStdU16String(encodingName))
                     .arg(lost.line)
                     .arg(lost.column);
        q.icon = QMessageBox::Warning;
        q.buttons = {QString(texts::buttonSaveUtf8), QString(texts::buttonSaveQuestionMarks), QString(texts::buttonCancel)};
        q.escape = 2;
        const int answer = Prompts::current().ask(window_, q);
        if (answer == 0) return Unmappable::saveAsUtf8;
        if (answer == 1) {
            questionMarks = true;
            return Unmappable::questionMarks;
        }
        return Unmappable::cancel;
    }
    bool questionMarks = false;

private:
    QWidget* window_;
};

}  // namespace

bool MainWindow::mayDiscard() {
    if (!tab_->modified) return true;
    Question q;
    q.text = QString(texts::savePrompt);
    q.buttons = {QString(texts::buttonSave), QString(texts::buttonDontSave), QString(texts::buttonCancel)};
    q.escape = 2;
    const int answer = Prompts::current().ask(this, q);
    if (answer == 0) return save();
    return answer == 1;
}

void MainWindow::startNew(const std::string& path) {
    editor_->document().clear();
    startNewDocument(tab_->file, readNewDocumentFormat(settingsFile()));
    tab_->file.path = path;
    tab_->modified = false;
    tab_->dismissed.clear();
    watchFile();
    updateTitle();
    caretMoved();
}

bool MainWindow::newDocument() {
    if (busy_ > 0) return false;
    tabs_->setCurrentWidget(addTab());
    return true;
}

bool MainWindow::open() {
    BusyScope busy(*this);
    // The folder by its exact name (not as shown: a shown name need not name a file).
    const QString exact = QString::fromStdU16String(pathFromNative(tab_->file.path));
    const QString start = tab_->file.path.empty() ? QString() : QFileInfo(exact).absolutePath();
    const QString chosen = Prompts::current().openFileName(this, start);
    if (chosen.isEmpty()) return false;
    return openFile(nativeOf(chosen));
}

void MainWindow::showFailure(const char* headline, const QString& why, const std::string& path) {
    QString text = QString(headline) + QLatin1Char('\n') + why;
    if (!path.empty()) text += QLatin1Char('\n') + readable(path);
    Prompts::current().tell(this, text, QMessageBox::Warning);
}

bool MainWindow::openFile(const std::string& path, Encoding encoding, QString* failure) {
    if (path.empty()) return false;
    if (MainWindow* holder = windowHolding(path)) {
        // One tab per file in all the windows: the one holding it comes to the front.
        DocumentTab* open = holder->tabHolding(path);
        holder->tabs_->setCurrentWidget(open);
        if (holder != this) {
            holder->raise();
            holder->activateWindow();
        }
        noteRecent(open->file.path);
        return true;
    }
    BusyScope busy(*this);
    DocumentTab* before = tab_;
    DocumentTab* fresh = tab_->isBlank() ? nullptr : addTab();
    if (fresh) tabs_->setCurrentWidget(fresh);
    if (openInFront(path, encoding, failure)) return true;
    // A file that could not be opened leaves no tab behind.
    if (fresh) {
        tabs_->setCurrentWidget(before);
        releaseTab(fresh);
        tabs_->removeTab(tabs_->indexOf(fresh));
        delete fresh;
    }
    return false;
}

MainWindow* MainWindow::windowHolding(const std::string& path) {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* m = qobject_cast<MainWindow*>(w); m && m->tabHolding(path)) return m;
    return nullptr;
}

bool MainWindow::openInFront(const std::string& path, Encoding encoding, QString* failure) {
    auto fail = [&](const char* headline, int error) {
        const QString why = reason(FileFailure{error, MissingRight::none}, false);
        if (failure) {
            *failure = why;
        } else {
            showFailure(headline, why, path);
        }
        return false;
    };
    struct stat st;
    if (::stat(path.c_str(), &st) != 0) {
        const int error = errno;
        if (error != ENOENT) return fail(texts::openFailed, error);
        // A file named to the program that does not exist yet is a new document under that name,
        // which its first save creates; its folder has to exist.
        const size_t cut = path.rfind('/');
        const std::string folder = cut == std::string::npos ? "." : cut == 0 ? "/" : path.substr(0, cut);
        struct stat fs;
        if (::stat(folder.c_str(), &fs) != 0 || !S_ISDIR(fs.st_mode)) return fail(texts::openFailed, ENOENT);
        if (!mayDiscard()) return false;
        startNew(path);
        return true;
    }
    if (S_ISDIR(st.st_mode)) return fail(texts::openFailed, EISDIR);
    // The file is read before the document goes: a file that cannot be read changes nothing.
    if (!mayDiscard()) return false;
    return loadInto(path, encoding, failure);
}

bool MainWindow::runLoad(DocumentLoader& loader, Document& fresh, LoadResult& result) {
    std::atomic<double> progress{0};
    loader.setProgress([&progress](double fraction) { progress = fraction; });
    cancel_ = false;
    loader.setCancelFlag(&cancel_);
    loading_ = true;
    // Nothing but Esc and closing reaches the window while its text is being read.
    QList<QAction*> disabled;
    for (QAction* a : findChildren<QAction*>())
        if (a->isEnabled()) {
            a->setEnabled(false);
            disabled.append(a);
        }
    const bool hadFocus = editor_->hasFocus();
    editor_->setEnabled(false);
    tabs_->tabBar()->setEnabled(false);
    QShortcut escape(QKeySequence(Qt::Key_Escape), this);
    connect(&escape, &QShortcut::activated, this, [this] { cancel_ = true; });

    QEventLoop loop;
    std::atomic<bool> done{false};
    std::thread worker([&] {
        result = loader.read(fresh);
        done = true;
        QMetaObject::invokeMethod(&loop, "quit", Qt::QueuedConnection);
    });
    QElapsedTimer clock;
    clock.start();
    QTimer tick;
    connect(&tick, &QTimer::timeout, this, [&] {
        if (clock.elapsed() >= progressDelayMs) showProgress(QString(texts::loading), progress);
    });
    tick.start(progressDelayMs == 0 ? 1 : 50);
    if (!done) loop.exec();
    worker.join();
    tick.stop();
    hideProgress();
    for (QAction* a : disabled) a->setEnabled(true);
    editor_->setEnabled(true);
    tabs_->tabBar()->setEnabled(true);
    if (hadFocus || isActiveWindow()) editor_->setFocus();
    loading_ = false;
    if (closeWanted_) {
        closeWanted_ = false;
        QTimer::singleShot(0, this, &QWidget::close);
    }
    return result.ok();
}

bool MainWindow::loadInto(const std::string& path, Encoding encoding, QString* failure) {
    DocumentLoader loader(path, encoding);
    Document fresh;
    LoadResult result;
    if (!runLoad(loader, fresh, result)) {
        // A cancelled load leaves everything as it was, without a word.
        if (result.failure.cancelled()) return false;
        const QString why = reason(result.failure, false);
        if (failure) {
            *failure = why;
        } else {
            showFailure(texts::readFailed, why, path);
        }
        return false;
    }
    DocumentLoader::finish(editor_->document(), fresh);
    tab_->file = result.file;
    tab_->file.path = path;
    // A file without any line end (an empty one, a single line) takes the line end of new documents.
    if (!result.lineEndFound) tab_->file.lineEnd = readNewDocumentFormat(StateFile::instance()).lineEnd;
    tab_->modified = false;
    noteFileState();
    watchFile();
    updateTitle();
    caretMoved();
    return true;
}

bool MainWindow::reopen(Encoding encoding) {
    BusyScope busy(*this);
    if (tab_->file.path.empty() || !mayDiscard()) return false;
    return loadInto(tab_->file.path, encoding, nullptr);
}

void MainWindow::setSaveFormat(int32_t index) {
    if (index < 0 || index >= saveFormatCount) return;
    tab_->file.chooseFormat(saveFormats[index].encoding, saveFormats[index].signature);
    tab_->file.formatChanged = true;
    tab_->modified = true;
    updateTitle();
}

void MainWindow::setLineEnd(LineEnd end) {
    tab_->file.lineEnd = end;
    tab_->file.formatChanged = true;
    tab_->modified = true;
    updateTitle();
    editor_->viewport()->update();
}

bool MainWindow::confirmSaveOverChanged() {
    if (tab_->file.path.empty() || tab_->file.stamp.check(tab_->file.path) != DiskStamp::Change::changed) return true;
    Question q;
    q.text = QString(texts::saveOverChanged).arg(QString::fromStdU16String(readableFileName(tab_->file.path)));
    q.icon = QMessageBox::Warning;
    q.buttons = {QString(texts::buttonOverwrite), QString(texts::buttonCancel)};
    q.escape = 1;
    return Prompts::current().ask(this, q) == 0;
}

bool MainWindow::saveTo(const std::string& path, bool sameFile) {
    BoxQuestions questions(this);
    QElapsedTimer clock;
    clock.start();
    SaveOptions options;
    options.progress = [this, &clock](double fraction) {
        if (clock.elapsed() < progressDelayMs) return;
        showProgress(QString(texts::saving), fraction);
        // The window keeps painting; nothing the user does reaches it until the save is done.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
    DocumentFile saved = tab_->file;
    SaveResult result;
    const SaveOutcome outcome =
        saveWithQuestions(editor_->document(), saved, path, sameFile, questions, options, &result);
    hideProgress();
    if (outcome == SaveOutcome::cancelled) return false;
    if (outcome == SaveOutcome::failed) {
        QString why = reason(result.failure, true);
        if (!result.recoveryFile.empty())
            why += QLatin1Char('\n') + QString("保存しようとした内容は %1 に残っています。").arg(readable(result.recoveryFile));
        showFailure(texts::saveFailed, why, path);
        return false;
    }
    saved.path = path;
    saved.formatChanged = false;
    tab_->file = saved;
    // The characters written as '?' become '?' in the text too, so the window shows what the file holds.
    if (questions.questionMarks) takeBackFromFile(editor_->document(), path, tab_->file.encoding);
    tab_->modified = false;
    editor_->document().markClean();
    noteFileState();
    watchFile();
    updateTitle();
    return true;
}

bool MainWindow::save() {
    BusyScope busy(*this);
    if (tab_->file.path.empty()) return saveAs();
    if (!confirmSaveOverChanged()) return false;
    return saveTo(tab_->file.path, true);
}

bool MainWindow::saveAs() {
    BusyScope busy(*this);
    // The dialog shows the name as the user reads it; kept as it is, that stands for the name on disk.
    const QString shown = tab_->file.path.empty() ? QString() : readable(tab_->file.path);
    const QString chosen = Prompts::current().saveFileName(this, shown);
    if (chosen.isEmpty()) return false;
    const std::string path = !tab_->file.path.empty() && chosen == shown ? tab_->file.path : nativeOf(chosen);
    return saveTo(path, path == tab_->file.path);
}

void MainWindow::noteFileState() {
    tab_->dismissed.clear();
    if (!tab_->file.path.empty()) noteRecent(tab_->file.path);
}

void MainWindow::noteRecent(const std::string& path) {
    noteRecentFile(StateFile::instance(), path);
    RecentlyUsed().add(path);
}

void MainWindow::watchFile() {
    if (!tab_->watcher()->files().isEmpty()) tab_->watcher()->removePaths(tab_->watcher()->files());
    if (!tab_->watcher()->directories().isEmpty()) tab_->watcher()->removePaths(tab_->watcher()->directories());
    if (tab_->file.path.empty()) return;
    const QString path = QFile::decodeName(QByteArray::fromStdString(tab_->file.path));
    // The folder too: a program that saves by renaming a new file over the old one replaces the
    // file watched.
    tab_->watcher()->addPath(QFileInfo(path).absolutePath());
    if (QFileInfo::exists(path)) tab_->watcher()->addPath(path);
}

void MainWindow::checkDiskChanges() {
    tab_->diskCheckWanted = false;
    if (tab_->file.path.empty()) return;
    BusyScope busy(*this);
    // A file renamed over the old one is a new file to watch.
    watchFile();
    switch (tab_->file.stamp.check(tab_->file.path)) {
        case DiskStamp::Change::none: return;
        case DiskStamp::Change::gone:
            tab_->modified = true;
            updateTitle();
            showMessage(QString(texts::fileGone));
            return;
        case DiskStamp::Change::changed: break;
    }
    // A change the user chose to keep the text over is not asked about again.
    if (!tab_->dismissed.empty() && tab_->dismissed.check(tab_->file.path) == DiskStamp::Change::none) return;
    Question q;
    q.text = QString(tab_->modified ? texts::fileChangedModified : texts::fileChanged)
                 .arg(QString::fromStdU16String(readableFileName(tab_->file.path)));
    q.icon = tab_->modified ? QMessageBox::Warning : QMessageBox::Question;
    q.buttons = {QString(texts::buttonReload), QString(texts::buttonKeep)};
    q.escape = 1;
    const bool reload = Prompts::current().ask(this, q) == 0;
    if (reload && loadInto(tab_->file.path, tab_->file.readEncoding, nullptr)) return;
    // The text stays and no longer matches the file (a reload that failed has said why).
    tab_->modified = true;
    tab_->dismissed.record(tab_->file.path);
    updateTitle();
}

void MainWindow::takeDroppedFiles(const QStringList& paths) {
    std::vector<std::string> files;
    for (const QString& p : paths) files.push_back(nativeOf(p));
    // After the drop: each opens as a tab of this window (or brings its tab to the front).
    QTimer::singleShot(0, this, [this, files] {
        for (const std::string& f : files) openFile(f);
    });
}

void MainWindow::openRecent(const std::string& path) {
    BusyScope busy(*this);
    if (!recentFileExists(path)) {
        Prompts::current().tell(this, QString(texts::recentGone).arg(readable(path)), QMessageBox::Warning);
        forgetRecentFile(StateFile::instance(), path);
        RecentlyUsed().forget(path);
        return;
    }
    openFile(path);
}

void MainWindow::showProgress(const QString& what, double fraction) { status_->setProgress(what, fraction); }

void MainWindow::hideProgress() { status_->hideProgress(); }
