// The tabs of a main window: making one for each document, switching, closing, moving a tab into a
// window of its own, and asking for every modified tab before the window goes.
#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <algorithm>
#include <QFileSystemWatcher>
#include <QMenu>
#include <QTimer>

#include "editor/EditorWidget.h"
#include "shell/DocumentTab.h"
#include "shell/EditorSettings.h"
#include "shell/FindDialog.h"
#include "shell/MainWindow.h"
#include "shell/NewDocumentFormat.h"
#include "shell/TabStrip.h"
#include "shell/Texts.h"
#include "storage/PathName.h"
#include "storage/StateFile.h"
#include "document/FindPattern.h"

namespace {

// A static inside the function is built at the first call, so setWindowMaker and makeWindow share
// one maker whichever of them runs first. It stays empty until one is set.
std::function<MainWindow*()>& windowMaker() {
    static std::function<MainWindow*()> maker;
    return maker;
}

}  // namespace

// A window from the maker is returned as it comes: show() is called here just for the plain one,
// so a maker has to show its own.
MainWindow* MainWindow::makeWindow() {
    if (windowMaker()) return windowMaker()();
    auto* w = new MainWindow;
    w->show();
    return w;
}

void MainWindow::setWindowMaker(std::function<MainWindow*()> maker) { windowMaker() = std::move(maker); }

int MainWindow::tabCount() const { return tabs_->count(); }

int MainWindow::currentTab() const { return tabs_->currentIndex(); }

// Null for an index out of range or a page of another class. tabChanged, closeTab and detachTab
// test for that; the loops over the tabs stay inside the count and use the result directly.
DocumentTab* MainWindow::tab(int index) const { return qobject_cast<DocumentTab*>(tabs_->widget(index)); }

void MainWindow::setCurrentTab(int index) {
    if (index >= 0 && index < tabs_->count()) tabs_->setCurrentIndex(index);
}

DocumentTab* MainWindow::tabHolding(const std::string& path) const {
    for (int i = 0; i < tabs_->count(); ++i)
        if (tab(i)->holds(path)) return tab(i);
    return nullptr;
}

// The new tab is filled and given its view state before connectTab, so signals raised by that
// setup don't reach this window's handlers. The label comes last because updateTabLabel finds the
// tab by its place in tabs_.
DocumentTab* MainWindow::addTab() {
    auto* t = new DocumentTab;
    startNewDocument(t->file, readNewDocumentFormat(settingsFile()));
    applyViewState(t->editor());
    connectTab(t);
    tabs_->addTab(t, QString(texts::untitled));
    updateTabLabel(t);
    return t;
}

// The handlers name this window as receiver and carry the tab they speak for: a tab behind others
// updates its own state and label, while the title, caret display and stored view follow the front
// tab.
void MainWindow::connectTab(DocumentTab* t) {
    EditorWidget* e = t->editor();
    connect(e, &EditorWidget::caretMoved, this, [this, t] {
        answered_ = false;
        if (t == tab_) caretMoved();
    });
    connect(e, &EditorWidget::modifiedChanged, this, [this, t](bool modified) {
        // Back at the text last loaded or saved; a format chosen since still waits for a save.
        answered_ = false;
        if (modified == t->modified || (!modified && t->file.formatChanged)) return;
        t->modified = modified;
        updateTabLabel(t);
        if (t == tab_) updateTitle();
    });
    connect(e, &EditorWidget::fontHeightChanged, this, [this, t] {
        if (t == tab_) storeViewState();
    });
    connect(e, &EditorWidget::filesDropped, this, &MainWindow::takeDroppedFiles);
    connect(e, &EditorWidget::contextMenuRequested, this, [this](const QPoint& at) { contextMenu_->popup(at); });
    auto onChange = [this, t] {
        // Writes come in pieces: the file is looked at once they have settled; a tab behind others
        // asks when it comes to the front.
        QTimer::singleShot(150, t, [this, t] {
            // The timer dies with t, but a tab moved to another window lives on. Without this test
            // the old window would act on a tab that has no parent yet or already belongs
            // elsewhere.
            if (t->parentWidget() == nullptr || t->window() != this) return;
            // Set before the conditions are tried, so a check that can't run now stays wanted and
            // tabChanged takes it up later.
            t->diskCheckWanted = true;
            if (t == tab_ && isActiveWindow() && busy_ == 0) checkDiskChanges();
        });
    };
    connect(t->watcher(), &QFileSystemWatcher::fileChanged, this, onChange);
    connect(t->watcher(), &QFileSystemWatcher::directoryChanged, this, onChange);
}

// Undoes connectTab, and has to run before the tab is deleted or handed over, or two windows would
// answer its signals. The highlight is dropped because it points at this window's pattern_.
void MainWindow::releaseTab(DocumentTab* t) {
    disconnect(t->editor(), nullptr, this, nullptr);
    disconnect(t->watcher(), nullptr, this, nullptr);
    if (find_) t->editor()->setHighlight(nullptr);
}

// Moves tab_ and editor_ to the new front tab and carries the search highlight across. Title, menu
// and caret display read those two members, so they are refreshed after the switch.
void MainWindow::tabChanged(int index) {
    DocumentTab* t = tab(index);
    if (!t) return;
    if (editor_ && editor_ != t->editor()) editor_->setHighlight(nullptr);
    tab_ = t;
    editor_ = t->editor();
    if (find_ && find_->isVisible()) editor_->setHighlight(pattern_.get());
    updateTitle();
    updateViewMenu();
    caretMoved();
    if (isActiveWindow()) editor_->setFocus();
    if (tab_->diskCheckWanted && busy_ == 0)
        QTimer::singleShot(0, this, [this, t] {
            // By the time this runs another tab may be in front or a question open. The comparison
            // with tab_ comes first, so a tab closed meanwhile isn't dereferenced.
            if (t == tab_ && busy_ == 0 && t->diskCheckWanted) checkDiskChanges();
        });
}

void MainWindow::updateTabLabel(DocumentTab* t) {
    const int index = tabs_->indexOf(t);
    if (index < 0) return;
    const bool untitled = t->file.path.empty();
    const QString name =
        untitled ? QString(texts::untitled) : QString::fromStdU16String(readableFileName(t->file.path));
    // The mark goes before the name, where a narrowed tab still shows it.
    tabs_->setTabText(index, (t->modified ? QStringLiteral("* ") : QString()) + name);
    tabs_->setTabToolTip(index, untitled ? name : QString::fromStdU16String(readablePath(t->file.path)));
}

// False means the tab stays. The tab is brought to the front first, because mayDiscard asks about
// the current one.
bool MainWindow::closeTab(int index) {
    DocumentTab* t = tab(index);
    if (!t || busy_ > 0) return false;
    // The last tab goes with its window.
    if (tabs_->count() == 1) return close();
    setCurrentTab(index);
    {
        BusyScope busy(*this);
        if (!mayDiscard()) return false;
    }
    releaseTab(t);
    // The index is looked up again, since places may have changed while the question was open.
    // removeTab takes the page out without deleting it, hence the delete.
    tabs_->removeTab(tabs_->indexOf(t));
    delete t;
    return true;
}

// Closes nothing itself. The first refusal ends the loop and leaves the tab in question at the
// front.
bool MainWindow::mayDiscardAll() {
    for (int i = 0; i < tabs_->count(); ++i) {
        if (!tab(i)->modified) continue;
        setCurrentTab(i);
        if (!mayDiscard()) return false;
    }
    return true;
}

// The DocumentTab object itself changes windows, so unsaved text goes along without a question. A
// window's single tab can't be detached, and null tells the caller that nothing moved.
MainWindow* MainWindow::detachTab(int index, const QPoint& globalPos) {
    DocumentTab* t = tab(index);
    if (!t || tabs_->count() < 2 || busy_ > 0) return nullptr;
    releaseTab(t);
    tabs_->removeTab(index);
    // The removed page still has a parent inside the old window, which would delete it on closing.
    t->setParent(nullptr);
    MainWindow* w = makeWindow();
    w->adoptTab(t);
    if (!globalPos.isNull()) {
        // Under the pointer, kept on the screen.
        QPoint at = globalPos - QPoint(w->width() / 4, 10);
        if (const QScreen* screen = QGuiApplication::screenAt(globalPos)) {
            const QRect area = screen->availableGeometry();
            // The inner max keeps the upper bound from falling below the lower, which std::clamp
            // requires. With an area from 0 to 1919 and a frame of 800, x is at most 1119; a wider
            // window than the screen starts at its left edge.
            at.setX(std::clamp(at.x(), area.left(), std::max(area.left(), area.right() - w->frameGeometry().width())));
            at.setY(std::clamp(at.y(), area.top(), std::max(area.top(), area.bottom() - w->frameGeometry().height())));
        }
        w->move(at);
    }
    w->raise();
    w->activateWindow();
    return w;
}

void MainWindow::adoptTab(DocumentTab* t) {
    // Looked up before the arrival is added, while the count still tells whether the window holds
    // nothing but an untouched tab. It is deleted after the arrival is in place, so the window
    // isn't left without a tab.
    DocumentTab* blank = tabs_->count() == 1 && tab(0)->isBlank() ? tab(0) : nullptr;
    connectTab(t);
    const int index = tabs_->addTab(t, QString());
    updateTabLabel(t);
    tabs_->setCurrentIndex(index);
    if (blank) {
        releaseTab(blank);
        tabs_->removeTab(tabs_->indexOf(blank));
        delete blank;
    }
}

void MainWindow::applySettings() {
    const EditorSettings s = readEditorSettings(settingsFile());
    for (int i = 0; i < tabs_->count(); ++i) applyEditorSettings(*tab(i)->editor(), s);
    updateViewMenu();
    caretMoved();
}

void MainWindow::quitAll() {
    // Each window asks for its own modified tabs; a cancelled question keeps that window and the later ones.
    QList<QPointer<MainWindow>> windows;
    windows.append(this);
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* m = qobject_cast<MainWindow*>(w); m && m != this && m->isVisible()) windows.append(m);
    // Closing one window may delete others in the list; their QPointers then turn null and are
    // skipped.
    for (const QPointer<MainWindow>& m : windows)
        if (m && !m->close()) return;
}
