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
#include "shell/FormatNames.h"
#include "shell/NewDocumentFormat.h"
#include "shell/StatusParts.h"
#include "shell/Texts.h"
#include "storage/PathName.h"
#include "storage/StateFile.h"
#include "storage/ViewState.h"
#include "storage/WindowPlacement.h"
#include "document/FindPattern.h"

namespace {

constexpr int32_t tabWidth = 4;
constexpr int defaultColumns = 80;
constexpr int defaultRows = 30;

// The cell column of `at` in its line.
int32_t columnAt(const Document& document, TextPosition at) {
    return columnOf(document.lineText(at.line), at.index, tabWidth);
}

}  // namespace

int MainWindow::progressDelayMs = 500;

BusyScope::BusyScope(MainWindow& window) : window_(window) { ++window_.busy_; }

BusyScope::~BusyScope() {
    if (--window_.busy_ > 0 || !window_.diskCheckWanted_) return;
    QPointer<MainWindow> w(&window_);
    QTimer::singleShot(0, &window_, [w] {
        if (w && w->busy_ == 0 && w->diskCheckWanted_) w->checkDiskChanges();
    });
}

MainWindow::MainWindow(QWidget* parent)
    : QMainWindow(parent), editor_(new EditorWidget(this)), pattern_(std::make_unique<FindPattern>()) {
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName("mainWindow");
    setCentralWidget(editor_);
    editor_->setTabWidth(tabWidth);
    status_ = new StatusParts(statusBar());
    watcher_ = new QFileSystemWatcher(this);
    buildMenus();
    startNewDocument(file_, readNewDocumentFormat(StateFile::instance()));

    connect(editor_, &EditorWidget::caretMoved, this, &MainWindow::caretMoved);
    connect(editor_, &EditorWidget::modifiedChanged, this, [this](bool modified) {
        // Back at the text last loaded or saved; a format chosen since still waits for a save.
        if (modified == modified_ || (!modified && file_.formatChanged)) return;
        modified_ = modified;
        updateTitle();
    });
    connect(editor_, &EditorWidget::fontHeightChanged, this, [this] { storeViewState(); });
    connect(editor_, &EditorWidget::filesDropped, this, &MainWindow::takeDroppedFiles);
    auto onChange = [this] {
        // Writes come in pieces: the file is looked at once they have settled.
        QTimer::singleShot(150, this, [this] {
            diskCheckWanted_ = true;
            if (isActiveWindow() && busy_ == 0) checkDiskChanges();
        });
    };
    connect(watcher_, &QFileSystemWatcher::fileChanged, this, onChange);
    connect(watcher_, &QFileSystemWatcher::directoryChanged, this, onChange);

    applyViewState();
    // The size for 80 columns and 30 rows of the view, unless the state remembers another.
    const QFontMetrics metrics(editor_->font());
    WindowFrame proposed;
    proposed.x = x();
    proposed.y = y();
    proposed.width = metrics.horizontalAdvance(QLatin1Char('0')) * defaultColumns + 40;
    proposed.height = editor_->fontHeight() * defaultRows * 5 / 4 + menuBar()->sizeHint().height() +
                      statusBar()->sizeHint().height();
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->availableGeometry() : QRect();
    const WindowFrame frame = placeWindow(StateFile::instance(), proposed, area.width(), area.height());
    resize(static_cast<int>(frame.width), static_cast<int>(frame.height));
    move(static_cast<int>(frame.x), static_cast<int>(frame.y));
    updateTitle();
    caretMoved();
}

MainWindow::~MainWindow() = default;

bool MainWindow::isBlank() const { return file_.path.empty() && !modified_ && busy_ == 0; }

QAction* MainWindow::action(const QString& name) const { return findChild<QAction*>(name); }

void MainWindow::caretMoved() {
    const Document& document = editor_->document();
    const TextPosition anchor = editor_->anchor(), caret = editor_->caret();
    QString text = QString("%1,%2").arg(anchor.line + 1).arg(columnAt(document, anchor) + 1);
    const bool selection = anchor != caret;
    if (selection) text += QString(" - %1,%2").arg(caret.line + 1).arg(editor_->caretColumn() + 1);
    status_->setCaret(text);
    for (const char* name : {"cut", "copy", "delete", "context.cut", "context.copy", "context.delete"})
        if (QAction* a = action(name)) a->setEnabled(selection);
    // A message lasts until the caret moves on.
    status_->clearMessage();
}

void MainWindow::showMessage(const QString& text) { status_->setMessage(text); }

void MainWindow::showFormat() {
    status_->setFormat(formatName(file_.encoding, file_.signature), lineEndText(file_.lineEnd));
    // A file taken for binary says so first: it is read as UTF-8 only to keep its bytes.
    QString notes = QString::fromStdU16String(fileNotes(file_));
    if (file_.binary) notes = notes.isEmpty() ? QString(texts::binary) : QString(texts::binary) + u'、' + notes;
    status_->setNotes(notes);
    const int32_t chosen = saveFormatIndex(file_.encoding, file_.signature);
    if (QAction* a = action(QString("saveFormat.%1").arg(chosen))) a->setChecked(true);
    if (QAction* a = action(QString("lineEnd.%1").arg(static_cast<int>(file_.lineEnd)))) a->setChecked(true);
    // Only a document read from a file can be read again.
    for (int32_t i = 0; i < reopenEncodingCount; ++i) action(QString("reopen.%1").arg(i))->setEnabled(!file_.path.empty());
    editor_->setNewlineKind(static_cast<int>(file_.lineEnd));
}

void MainWindow::updateTitle() {
    const QString name = file_.path.empty() ? QString(texts::untitled)
                                            : QString::fromStdU16String(readableFileName(file_.path));
    setWindowTitle(QString("[%1%2] - Pennaro").arg(name, modified_ ? QStringLiteral(" *") : QString()));
    // The status bar tells how the document will be saved: it changes with the same commands.
    showFormat();
}

void MainWindow::applyViewState() {
    const ViewState v = readViewState(StateFile::instance());
    editor_->setFontHeight(v.fontHeight);
    editor_->setMarkers(v.tabMarks, v.lineEndMarks, v.eofMark);
    editor_->setWrap(static_cast<EditorWidget::Wrap>(v.wrap), v.wrapColumn);
    editor_->setLineNumbers(v.lineNumbers);
    action("tabMarks")->setChecked(v.tabMarks);
    action("lineEndMarks")->setChecked(v.lineEndMarks);
    action("eofMark")->setChecked(v.eofMark);
    updateViewMenu();
}

void MainWindow::storeViewState() {
    ViewState v;
    v.fontHeight = editor_->fontHeight();
    v.tabMarks = action("tabMarks")->isChecked();
    v.lineEndMarks = action("lineEndMarks")->isChecked();
    v.eofMark = action("eofMark")->isChecked();
    v.wrap = static_cast<int32_t>(editor_->wrapMode());
    v.wrapColumn = editor_->wrapColumn();
    v.lineNumbers = editor_->lineNumbers();
    writeViewState(StateFile::instance(), v);
}

void MainWindow::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    if (event->type() != QEvent::ActivationChange || !isActiveWindow()) return;
    editor_->setFocus();
    // Another program may have changed the file meanwhile.
    diskCheckWanted_ = true;
    if (busy_ == 0)
        QTimer::singleShot(0, this, [this] {
            if (busy_ == 0 && diskCheckWanted_) checkDiskChanges();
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
    BusyScope busy(*this);
    if (!mayDiscard()) {
        event->ignore();
        return;
    }
    const QRect frame = frameGeometry();
    rememberWindow(StateFile::instance(), WindowFrame{frame.x(), frame.y(), frame.width(), frame.height()});
    if (find_) find_->close();
    event->accept();
}

FindDialog* MainWindow::findDialog() const { return find_.data(); }
