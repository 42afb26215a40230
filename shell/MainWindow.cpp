/*
 * Sets up a main window and keeps its title, status bar and menus in step with the tab in front,
 * which tab_ and editor_ point to. Caret moves refresh the position and the cut, copy and delete
 * actions; updateTitle() refreshes the title, tab label and format display together. View options
 * travel through the settings file, read whole and written whole. The counter busy_, raised by
 * BusyScope, ties the rest together: while it is above zero the window refuses to close and checks
 * of the file on disk are put off.
 */
#include "shell/MainWindow.h"

#include <QAction>
#include <QCloseEvent>
#include <QFileSystemWatcher>
#include <QGuiApplication>
#include <QMenuBar>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>

#include "document/Columns.h"
#include "editor/EditorWidget.h"
#include "shell/FindDialog.h"
#include "shell/DocumentTab.h"
#include "shell/FormatNames.h"
#include "shell/NewDocumentFormat.h"
#include "shell/StatusParts.h"
#include "shell/TabStrip.h"
#include "shell/Texts.h"
#include "storage/PathName.h"
#include "storage/StateFile.h"
#include "storage/ViewState.h"
#include "shell/EditorSettings.h"
#include "storage/WindowPlacement.h"
#include "document/FindPattern.h"

namespace {

constexpr int defaultColumns = 80;
constexpr int defaultRows = 30;

// The cell column of `at` in its line.
int32_t columnAt(const EditorWidget& editor, TextPosition at) {
    // The result counts from 0; caretMoved() adds 1 for display.
    return columnOf(editor.document().lineText(at.line), at.index, editor.tabWidth());
}

}  // namespace

int MainWindow::progressDelayMs = 500;

BusyScope::BusyScope(MainWindow& window) : window_(window) { ++window_.busy_; }

// Scopes nest, so an inner one taking busy_ from 2 to 1 does nothing more. The outermost one
// starts a disk check if one was asked for meanwhile. The scope holds a reference, so the window
// must outlive it.
BusyScope::~BusyScope() {
    if (--window_.busy_ > 0 || !window_.tab_->diskCheckWanted) return;
    QPointer<MainWindow> w(&window_);
    // The check runs from the event loop, after the ending command has returned. By then the
    // window may be gone, another command may have begun or the check may no longer be wanted, so
    // all three are tested again.
    QTimer::singleShot(0, &window_, [w] {
        if (w && w->busy_ == 0 && w->tab_->diskCheckWanted) w->checkDiskChanges();
    });
}

MainWindow::MainWindow(QWidget* parent)
    : QMainWindow(parent),
      tabs_(new DocumentTabs(this)),
      pattern_(std::make_unique<FindPattern>()) {
    // The window deletes itself once a close is accepted, so it has to be created with new, and a
    // pointer kept to it can dangle.
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName("mainWindow");
    setCentralWidget(tabs_);
    status_ = new StatusParts(statusBar());
    tab_ = addTab();
    editor_ = tab_->editor();
    buildMenus();
    // Connected after the first tab and the menus are made, so this signal cannot call
    // tabChanged() before they exist. The constructor makes the first call itself at its end.
    connect(tabs_, &QTabWidget::currentChanged, this, &MainWindow::tabChanged);
    connect(tabs_, &QTabWidget::tabCloseRequested, this,
            [this](int index) { QTimer::singleShot(0, this, [this, index] { closeTab(index); }); });
    connect(tabs_->strip(), &TabStrip::draggedOut, this, [this](int index, const QPoint& at) {
        QTimer::singleShot(0, this, [this, index, at] { detachTab(index, at); });
    });

    // The size for 80 columns and 30 rows of the view, unless the state remembers another.
    const QFontMetrics metrics(editor_->font());
    WindowFrame proposed;
    proposed.x = x();
    proposed.y = y();
    proposed.width = metrics.horizontalAdvance(QLatin1Char('0')) * defaultColumns + 40;
    // With a font height of 16 the rows take 16 * 30 * 5 / 4 = 600 pixels. Multiplying before
    // dividing keeps the rounding loss under one pixel.
    proposed.height = editor_->fontHeight() * defaultRows * 5 / 4 + menuBar()->sizeHint().height() +
                      statusBar()->sizeHint().height();
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Without a screen the area is empty, and placeWindow() gets a width and height of 0.
    const QRect area = screen ? screen->availableGeometry() : QRect();
    const WindowFrame frame = placeWindow(StateFile::instance(), proposed, area.width(), area.height());
    resize(static_cast<int>(frame.width), static_cast<int>(frame.height));
    move(static_cast<int>(frame.x), static_cast<int>(frame.y));
    tabChanged(0);
}

// Defined here because destroying the unique_ptr needs the complete FindPattern, which the header
// only declares.
MainWindow::~MainWindow() = default;

const DocumentFile& MainWindow::file() const { return tab_->file; }

bool MainWindow::isModified() const { return tab_->modified; }

// A window with a command under way does not count as blank, as that command may be working on the
// very tab that would be replaced.
bool MainWindow::isBlank() const { return tabs_->count() == 1 && tab_->isBlank() && busy_ == 0; }

QAction* MainWindow::action(const QString& name) const { return findChild<QAction*>(name); }

// Shows line and column counted from 1: "3,5" for a caret alone, "3,5 - 4,1" when the anchor
// stands elsewhere. The anchor comes first even when the selection runs backwards.
void MainWindow::caretMoved() {
    const TextPosition anchor = editor_->anchor(), caret = editor_->caret();
    QString text = QString("%1,%2").arg(anchor.line + 1).arg(columnAt(*editor_, anchor) + 1);
    const bool selection = editor_->hasSelection();
    if (anchor != caret) text += QString(" - %1,%2").arg(caret.line + 1).arg(editor_->caretColumn() + 1);
    status_->setCaret(text);
    showCount();
    for (const char* name : {"cut", "copy", "delete", "context.cut", "context.copy", "context.delete"})
        if (QAction* a = action(name)) a->setEnabled(selection);
    // A message lasts until the caret moves on.
    status_->clearMessage();
}

void MainWindow::showMessage(const QString& text) { status_->setMessage(text); }

void MainWindow::showFormat() {
    status_->setFormat(formatName(tab_->file.encoding, tab_->file.signature), lineEndText(tab_->file.lineEnd));
    // A file taken for binary says so first: it is read as UTF-8 only to keep its bytes.
    QString notes = QString::fromStdU16String(fileNotes(tab_->file));
    if (tab_->file.binary) notes = notes.isEmpty() ? QString(texts::binary) : QString(texts::binary) + u'、' + notes;
    status_->setNotes(notes);
    const int32_t chosen = saveFormatIndex(tab_->file.encoding, tab_->file.signature);
    // When no menu item has this index, the lookup gives null and the check marks stay as they
    // are.
    if (QAction* a = action(QString("saveFormat.%1").arg(chosen))) a->setChecked(true);
    if (QAction* a = action(QString("lineEnd.%1").arg(static_cast<int>(tab_->file.lineEnd)))) a->setChecked(true);
    // Only a document read from a file can be read again.
    for (int32_t i = 0; i < reopenEncodingCount; ++i)
        action(QString("reopen.%1").arg(i))->setEnabled(!tab_->file.path.empty());
    editor_->setNewlineKind(static_cast<int>(tab_->file.lineEnd));
}

void MainWindow::updateTitle() {
    const QString name = tab_->file.path.empty() ? QString(texts::untitled)
                                                 : QString::fromStdU16String(readableFileName(tab_->file.path));
    // Passing both values to one arg() call fills them in a single pass, so a file name containing
    // "%2" is not itself expanded.
    setWindowTitle(QString("[%1%2] - Pennaro").arg(name, tab_->modified ? QStringLiteral(" *") : QString()));
    updateTabLabel(tab_);
    // The status bar tells how the document will be saved: it changes with the same commands.
    showFormat();
}

void MainWindow::applyViewState(EditorWidget* editor) {
    const EditorSettings v = readEditorSettings(settingsFile());
    applyEditorSettings(*editor, v);
}

// Starts from the stored settings because the window supplies only some of the fields; the font
// family, tab width, new document format and colour scheme are written back as read.
void MainWindow::storeViewState() {
    EditorSettings v = readEditorSettings(settingsFile());
    v.view.fontHeight = editor_->fontHeight();
    v.view.tabMarks = action("tabMarks")->isChecked();
    v.view.lineEndMarks = action("lineEndMarks")->isChecked();
    v.view.eofMark = action("eofMark")->isChecked();
    v.view.wrap = static_cast<int32_t>(editor_->wrapMode());
    v.view.wrapColumn = editor_->wrapColumn();
    v.view.lineNumbers = editor_->lineNumbers();
    v.view.fullwidthSpaceMark = editor_->fullwidthSpaceMarker();
    v.view.autoIndent = editor_->autoIndent();
    v.view.caretLine = editor_->caretLineHighlight();
    writeEditorSettings(settingsFile(), v);
}

void MainWindow::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    if (event->type() != QEvent::ActivationChange || !isActiveWindow()) return;
    emit activated();
    editor_->setFocus();
    // Another program may have changed the file meanwhile.
    tab_->diskCheckWanted = true;
    if (busy_ == 0)
        QTimer::singleShot(0, this, [this] {
            // Tested again because a command may have started, or the check been made, before the
            // event loop got here.
            if (busy_ == 0 && tab_->diskCheckWanted) checkDiskChanges();
        });
}

void MainWindow::closeEvent(QCloseEvent* event) {
    if (busy_ > 0) {
        // A load under way is cancelled, and the window closes once it has stopped; any other
        // command (a box is open) keeps the window.
        if (cancel_.load() || loading_) {
            cancel_ = true;
            closeWanted_ = true;
        }
        event->ignore();
        return;
    }
    // The questions for modified tabs run inside this scope, so a second close request arriving
    // while one is open meets busy_ above zero and is ignored.
    BusyScope busy(*this);
    // After markAnswered() the questions are skipped; otherwise one cancelled answer keeps the
    // window open.
    if (!answered_ && !mayDiscardAll()) {
        event->ignore();
        return;
    }
    const QRect frame = frameGeometry();
    // The placement is stored only once the close is certain, so a cancelled close leaves the
    // remembered one alone.
    rememberWindow(StateFile::instance(), WindowFrame{frame.x(), frame.y(), frame.width(), frame.height()});
    if (find_) find_->close();
    event->accept();
}

// Null while no dialog exists, so callers must test the result.
FindDialog* MainWindow::findDialog() const { return find_.data(); }
