// The main window's commands for writing: the conversions and the line operations of the 編集 menu,
// the full-width space marker, auto-indent and the caret line's highlight of the 表示 menu, the
// count beside the caret in the status bar, and the document's information.
#include <QAction>
#include <QLocale>
#include <QMenu>
#include <QTimer>
#include <cstdlib>

#include "document/BoxSelection.h"
#include "document/TextCounts.h"
#include "editor/EditorWidget.h"
#include "shell/DocumentTab.h"
#include "shell/MainWindow.h"
#include "shell/FormatNames.h"
#include "shell/Prompts.h"
#include "shell/StatusParts.h"
#include "storage/ByteUnitSettling.h"
#include "storage/DocumentFormat.h"

// The actions look up editor_ when triggered, not when the menu is built, so they work on
// whichever tab is in front and need no reconnecting when it changes.
void MainWindow::buildTextMenus(QMenu* edit) {
    edit->addSeparator();
    QMenu* convert = edit->addMenu(QString("変換(&V)"));
    convert->setObjectName("convertMenu");
    const struct {
        const char* name;
        const char* text;
        TextConversion conversion;
    } conversions[] = {
        {"toFullwidth", "全角英数に(&A)", TextConversion::FullwidthAlphanumeric},
        {"toHalfwidth", "半角英数に(&S)", TextConversion::HalfwidthAlphanumeric},
        {"toFullwidthKana", "全角カナに(&K)", TextConversion::FullwidthKatakana},
        {"toHalfwidthKana", "半角カナに(&N)", TextConversion::HalfwidthKatakana},
        {"toHiragana", "ひらがなに(&H)", TextConversion::Hiragana},
        {"toKatakana", "カタカナに(&T)", TextConversion::Katakana},
        {"toUppercase", "大文字に(&U)", TextConversion::Uppercase},
        {"toLowercase", "小文字に(&L)", TextConversion::Lowercase},
    };
    for (const auto& c : conversions) {
        // Copied out for the lambda to hold by value: the table is a local that is gone by the
        // time an action is triggered.
        const TextConversion conversion = c.conversion;
        connect(addAction(convert, c.name, c.text), &QAction::triggered, this,
                [this, conversion] { editor_->convertSelection(conversion); });
    }
    QMenu* lines = edit->addMenu(QString("行の操作(&O)"));
    lines->setObjectName("linesMenu");
    connect(addAction(lines, "sortAscending", "昇順に並べ替え(&A)"), &QAction::triggered, this,
            [this] { editor_->sortLines(SortOrder::Ascending); });
    connect(addAction(lines, "sortDescending", "降順に並べ替え(&D)"), &QAction::triggered, this,
            [this] { editor_->sortLines(SortOrder::Descending); });
    connect(addAction(lines, "removeRepeated", "重複行の削除(&U)"), &QAction::triggered, this,
            [this] { editor_->removeRepeatedLines(); });
}

// Builds checkable items whose names updateTextViewItems looks up again, so the two must agree.
// The initial check mark is a placeholder until that method reads the editor.
void MainWindow::buildTextViewItems(QMenu* view) {
    auto toggle = [this, view](const char* name, const char* text, auto set) {
        QAction* a = addAction(view, name, text);
        a->setCheckable(true);
        a->setChecked(true);
        // Connected to triggered, not toggled: setChecked in updateTextViewItems emits toggled,
        // which would write the view state back at each refresh of the menu.
        connect(a, &QAction::triggered, this, [this, set](bool on) {
            set(*editor_, on);
            storeViewState();
        });
    };
    // 全角スペース goes with the other markers, the rest after them.
    toggle("fullwidthSpaceMark", "全角スペース(&S)", [](EditorWidget& e, bool on) { e.setFullwidthSpaceMarker(on); });
    view->addSeparator();
    toggle("autoIndent", "自動インデント(&A)", [](EditorWidget& e, bool on) { e.setAutoIndent(on); });
    toggle("caretLine", "カーソル行の強調(&H)", [](EditorWidget& e, bool on) { e.setCaretLineHighlight(on); });
    view->addSeparator();
    connect(addAction(view, "documentInfo", "文書の情報(&D)..."), &QAction::triggered, this,
            &MainWindow::showDocumentInfo);
}

namespace {

constexpr int64_t largeSelectionUnits = 1000000;

}  // namespace

void MainWindow::updateTextViewItems() {
    action("fullwidthSpaceMark")->setChecked(editor_->fullwidthSpaceMarker());
    action("autoIndent")->setChecked(editor_->autoIndent());
    action("caretLine")->setChecked(editor_->caretLineHighlight());
}

// Three cases in order: a box selection, an ordinary selection, and a bare caret. The box is tried
// first because its text is not the span between anchor and caret.
void MainWindow::showCount() {
    const Document& document = editor_->document();
    if (editor_->hasBoxSelection()) {
        const Box box = editor_->boxSelection();
        const int64_t characters = countCharacters(copyBox(document, box, editor_->tabWidth()));
        status_->setCount(QString("%1 文字, %2 行").arg(characters).arg(box.lastLine - box.firstLine + 1));
        return;
    }
    const TextPosition anchor = editor_->anchor(), caret = editor_->caret();
    if (anchor != caret) {
        // A selection of more than a million units is counted once the caret has rested a moment,
        // not at every step of a key held down.
        const int64_t units = std::abs(document.offsetOf(caret) - document.offsetOf(anchor));
        // countDue_ is true just during the timer's own call below. That lets the call pass this
        // test and count, where it would otherwise start the timer again and show the ellipsis for
        // good.
        if (units > largeSelectionUnits && !countDue_) {
            if (!countTimer_) {
                countTimer_ = new QTimer(this);
                countTimer_->setSingleShot(true);
                connect(countTimer_, &QTimer::timeout, this, [this] {
                    countDue_ = true;
                    showCount();
                    countDue_ = false;
                });
            }
            status_->setCount(QString("… 文字"));
            // Starting a running timer begins its 150 ms anew, so a held key keeps putting the
            // count off. If the selection has shrunk or gone when it fires, showCount goes by what
            // is there then.
            countTimer_->start(150);
            return;
        }
        const TextCount count = countSpan(document, anchor, caret);
        status_->setCount(QString("%1 文字, %2 行").arg(count.characters).arg(count.lines));
        return;
    }
    // The characters before the caret, counted on from the last count when the caret stays in its
    // line (a long line is not counted again from its start at every step).
    CharacterCount& c = characterCount_;
    // Declared outside the call because the view returned by lineView may point into it.
    std::u16string scratch;
    const std::u16string_view line = document.lineView(caret.line, scratch);
    if (c.document != &document || c.line != caret.line || c.revision != document.revision()) {
        c = CharacterCount{&document, caret.line, document.revision(), 0, 0};
    }
    // Going from index 10 to 12 adds the characters in units 10 and 11; going back from 12 to 5
    // takes off those in units 5 to 11. This relies on the counts of neighbouring pieces adding up
    // to the count of the whole.
    if (caret.index >= c.index) {
        c.characters += countCharacters(line.substr(static_cast<size_t>(c.index),
                                                    static_cast<size_t>(caret.index - c.index)));
    } else {
        c.characters -= countCharacters(line.substr(static_cast<size_t>(caret.index),
                                                    static_cast<size_t>(c.index - caret.index)));
    }
    c.index = caret.index;
    // The count is of characters before the caret, so at the start of a line, with 0 before it,
    // the display reads 1.
    status_->setCount(QString("%1 文字目").arg(c.characters + 1));
}

// Counts the whole document whatever is selected, and works out its size in bytes for the
// encoding, signature and line end of the current file, without writing it. The BusyScope lasts
// until the message is closed, which keeps disk checks and the closing of tabs waiting.
void MainWindow::showDocumentInfo() {
    BusyScope busy(*this);
    const Document& document = editor_->document();
    const TextCount count = countDocument(document);
    FileForm form;
    form.encoding = tab_->file.encoding;
    form.signature = tab_->file.signature;
    form.lineEnd = lineEndUnits(tab_->file.lineEnd);
    // Has to be settled before encodedSize reads the form. It compares the encoding the text's
    // byte units belong to with the one the file is saved in.
    if (byteUnitsSettled(tab_->file.textEncoding, tab_->file.encoding)) form.byteUnitsAs = u'?';
    const int64_t bytes = encodedSize(document, form);
    const QLocale locale(QLocale::Japanese);
    QString text = QString("文字数: %1\n行数: %2\n").arg(locale.toString(count.characters), locale.toString(count.lines));
    // A negative size means it couldn't be worked out, and the message says so in place of a
    // number. The three values go into one arg() call, so a percent sign in a format name isn't
    // taken for a place to fill.
    text += bytes < 0 ? QString("バイト数: 数えられません")
                      : QString("バイト数 (%1, %2): %3")
                            .arg(formatName(tab_->file.encoding, tab_->file.signature), lineEndText(tab_->file.lineEnd),
                                 locale.toString(bytes));
    Prompts::current().tell(this, text, QMessageBox::Information);
}
