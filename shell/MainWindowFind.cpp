// Finding and replacing through the find dialog and the F3 keys, and going to a line.
#include <QAction>
#include <QLineEdit>

#include "document/FindPattern.h"
#include "editor/EditorWidget.h"
#include "shell/FindDialog.h"
#include "shell/LineDialogs.h"
#include "shell/MainWindow.h"
#include "shell/StatusParts.h"
#include "shell/Texts.h"

namespace {

// The selection's text when it lies on one line and is not too long, else empty.
QString selectionSeed(const EditorWidget& editor) {
    // The caret and the anchor are the two ends of the selection and may come in either order, so
    // only their line numbers are compared.
    if (!editor.hasSelection() || editor.caret().line != editor.anchor().line) return QString();
    const std::u16string text = editor.selectedText();
    // The size counts UTF-16 units: 1000 of them still seed the dialog, 1001 give an empty seed. A
    // character outside the basic plane counts as two.
    if (text.empty() || text.size() > 1000) return QString();
    return QString::fromStdU16String(text);
}

}  // namespace

// The dialog is made once and kept in find_, so its signals are connected a single time; a later
// call only seeds it again and shows it.
void MainWindow::openFind(bool replace) {
    if (!find_) {
        find_ = new FindDialog(this);
        // The options go from pattern_ to the dialog only here. From then on the dialog leads and
        // takeFindOptions copies its fields back.
        find_->setOptions(pattern_->matchCase, pattern_->wholeWord, pattern_->regex);
        // F3 and Shift+F3 search from the dialog too.
        find_->addAction(action("findNext"));
        find_->addAction(action("findPrevious"));
        connect(find_, &FindDialog::findRequested, this, &MainWindow::runFind);
        connect(find_, &FindDialog::replaceRequested, this, &MainWindow::runReplace);
        connect(find_, &FindDialog::replaceAllRequested, this, &MainWindow::runReplaceAll);
        connect(find_, &QDialog::finished, this, [this] {
            // The matches stop being highlighted with the dialog gone.
            editor_->setHighlight(nullptr);
            activateWindow();
            editor_->setFocus();
        });
    }
    QString seed = selectionSeed(*editor_);
    // A selection goes before the last pattern, which is offered again only when the selection
    // gives no seed.
    if (seed.isEmpty() && pattern_->getPattern()) seed = QString::fromUtf16(pattern_->getPattern());
    find_->open(replace, seed);
    // The dialog is a window of its own, so the corner of the selection is turned from editor to
    // screen coordinates; the size needs no change.
    find_->keepClearOf(QRect(editor_->mapToGlobal(editor_->selectionRect().topLeft()), editor_->selectionRect().size()));
}

// Brings pattern_ up to date with the dialog before a search. Without a dialog the pattern keeps
// what it had. The highlight is set only while the dialog is visible, since closing it has just
// removed the highlight.
void MainWindow::takeFindOptions() {
    if (!find_) return;
    pattern_->setPattern(find_->pattern().toStdU16String());
    pattern_->matchCase = find_->matchCase();
    pattern_->wholeWord = find_->wholeWord();
    pattern_->regex = find_->regex();
    if (find_->isVisible()) editor_->setHighlight(pattern_.get());
}

void MainWindow::tellFind(const QString& text) {
    showMessage(text);
    if (find_) find_->setMessage(text);
}

QString MainWindow::findFailureText() const {
    switch (pattern_->status()) {
        // The offset counts from 0 and the message from 1: an error at offset 4 is told as 5.
        case FindPattern::BadPattern: return QString(texts::badRegex).arg(pattern_->errorOffset() + 1);
        case FindPattern::BadReplacement: return QString(texts::badReplacement);
        case FindPattern::TooComplex: return QString(texts::regexTooComplex);
        case FindPattern::NoPattern: return QString(texts::noPattern);
        default: return QString(texts::notFound);
    }
}

// The result is an EditorWidget::FindResult passed as an int, and the callers cast it that way.
void MainWindow::reportFind(int result, bool backward) {
    switch (static_cast<EditorWidget::FindResult>(result)) {
        case EditorWidget::FindResult::Found:
            // The status bar keeps the position of the match.
            if (find_) find_->setMessage(QString());
            break;
        case EditorWidget::FindResult::Wrapped:
            tellFind(QString(backward ? texts::wrappedBottom : texts::wrappedTop));
            break;
        case EditorWidget::FindResult::None:
            // None stands both for an empty pattern and for a text without a match; the pattern's
            // status tells them apart.
            tellFind(QString(pattern_->status() == FindPattern::NoPattern ? texts::noPattern : texts::notFound));
            break;
        case EditorWidget::FindResult::Failed: tellFind(findFailureText()); break;
    }
    if (find_ && find_->isVisible()) {
        const QRect r = editor_->selectionRect();
        find_->keepClearOf(QRect(editor_->mapToGlobal(r.topLeft()), r.size()));
    }
}

void MainWindow::runFind(bool backward) {
    takeFindOptions();
    reportFind(static_cast<int>(editor_->find(*pattern_, backward, true)), backward);
}

// Runs on the dialog's own signal, so find_ is set and is used without a test.
void MainWindow::runReplace() {
    takeFindOptions();
    const std::u16string with = find_->replacement().toStdU16String();
    reportFind(static_cast<int>(editor_->replaceAndFind(*pattern_, with, true)), false);
}

void MainWindow::runReplaceAll() {
    takeFindOptions();
    const std::u16string with = find_->replacement().toStdU16String();
    const int64_t count = editor_->replaceAll(*pattern_, with, find_->inSelection());
    // A negative count is a failure. Zero is one too when the status is not Ok, as with an empty
    // pattern; zero with Ok means the text was searched and held no match.
    if (count < 0 || (count == 0 && pattern_->status() != FindPattern::Ok)) {
        tellFind(findFailureText());
    } else if (count == 0) {
        tellFind(QString(texts::notFound));
    } else {
        tellFind(QString(texts::replacedCount).arg(count));
    }
}

// A visible dialog gives the pattern as it stands in its fields; a hidden one is not read, so the
// keys repeat the last search. With no pattern yet, the dialog opens instead.
void MainWindow::findAgain(bool backward) {
    if (find_ && find_->isVisible()) takeFindOptions();
    if (pattern_->patternLength() == 0) {
        openFind(false);
        return;
    }
    reportFind(static_cast<int>(editor_->find(*pattern_, backward, true)), backward);
}

void MainWindow::goToLine() {
    BusyScope busy(*this);
    GoToLineDialog dialog(this, editor_->caret().line + 1);
    if (dialog.exec() == QDialog::Accepted) editor_->goToLine(dialog.number());
    editor_->setFocus();
}
