// The main window's menus: the items, their mnemonics and shortcuts, and what each one does.
#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QMenuBar>

#include "editor/EditorWidget.h"
#include "shell/FindDialog.h"
#include "shell/FormatNames.h"
#include "shell/LineDialogs.h"
#include "shell/MainWindow.h"
#include "shell/NewDocumentFormat.h"
#include "shell/Texts.h"
#include "shell/EditorSettings.h"
#include "shell/RecentlyUsed.h"
#include "storage/RecentFiles.h"
#include "storage/StateFile.h"
#include "storage/ViewState.h"

namespace {

QKeySequence keys(QKeyCombination combination) { return QKeySequence(combination); }

}  // namespace

// The window is the parent of every action made here, whichever menu shows it. That is how
// runLoad, which disables the window's QAction children while a file is read, reaches them. The
// object name is what action() is asked for elsewhere, so a name must stay unique, and renaming
// one means changing those calls too.
QAction* MainWindow::addAction(QMenu* menu, const QString& name, const QString& text,
                               const QList<QKeySequence>& shortcuts) {
    auto* a = new QAction(text, this);
    a->setObjectName(name);
    if (!shortcuts.isEmpty()) a->setShortcuts(shortcuts);
    if (menu) {
        menu->addAction(a);
    } else {
        // An action has to sit on a widget for its shortcut to work. The class name is needed
        // because this class's own addAction hides the one it inherits.
        QMainWindow::addAction(a);  // a key without a menu item
    }
    return a;
}

// The order of the calls is the order of the menus in the menu bar. The context menu has to come
// after the edit menu, because its items are connected to actions that buildEditMenu makes.
void MainWindow::buildMenus() {
    buildFileMenu();
    buildEditMenu();
    buildSearchMenu();
    buildViewMenu();
    buildEncodingMenu();
    buildHelpMenu();
    buildContextMenu();
    buildTabKeys();
    // Keys of the old program that do nothing, kept from reaching the text.
    QAction* none = addAction(nullptr, "noAction", QString(), {keys(Qt::CTRL | Qt::Key_J)});
    none->setShortcutContext(Qt::WindowShortcut);
    QAction* minimize = addAction(nullptr, "minimize", QString(), {keys(Qt::CTRL | Qt::Key_M)});
    connect(minimize, &QAction::triggered, this, &QWidget::showMinimized);
}

void MainWindow::buildFileMenu() {
    QMenu* m = menuBar()->addMenu(QString("ファイル(&F)"));
    m->setObjectName("fileMenu");
    connect(addAction(m, "new", "新規作成(&N)", {QKeySequence::New}), &QAction::triggered, this,
            [this] { newDocument(); });
    connect(addAction(m, "newWindow", "新しいウィンドウ(&W)", {keys(Qt::CTRL | Qt::SHIFT | Qt::Key_N)}),
            &QAction::triggered, this, [] { makeWindow()->activateWindow(); });
    connect(addAction(m, "open", "開く(&O)...", {QKeySequence::Open}), &QAction::triggered, this, [this] { open(); });
    connect(addAction(m, "save", "上書保存(&S)", {keys(Qt::CTRL | Qt::Key_S), keys(Qt::Key_F7)}), &QAction::triggered,
            this, [this] { save(); });
    connect(addAction(m, "saveAs", "名前を付けて保存(&A)..."), &QAction::triggered, this, [this] { saveAs(); });
    // The current tab is looked up when the item is triggered, not when the menu is built.
    connect(addAction(m, "closeTab", "閉じる(&C)", {keys(Qt::CTRL | Qt::Key_W), keys(Qt::CTRL | Qt::Key_F4)}),
            &QAction::triggered, this, [this] { closeTab(currentTab()); });
    m->addSeparator();
    recentMenu_ = m->addMenu(QString("最近使ったファイル(&F)"));
    recentMenu_->setObjectName("recentMenu");
    // The list is built again each time the menu opens, so files noted since then, by this window
    // or another, show up.
    connect(recentMenu_, &QMenu::aboutToShow, this, &MainWindow::refreshRecentMenu);
    m->addSeparator();
    connect(addAction(m, "print", "印刷(&P)...", {keys(Qt::CTRL | Qt::Key_P)}), &QAction::triggered, this,
            [this] { printCurrent(false); });
    connect(addAction(m, "printPreview", "印刷プレビュー(&V)..."), &QAction::triggered, this,
            [this] { printCurrent(true); });
    m->addSeparator();
    connect(addAction(m, "settings", "設定(&T)...", {keys(Qt::CTRL | Qt::Key_Comma)}), &QAction::triggered, this,
            &MainWindow::openSettings);
    m->addSeparator();
    // Every window closes, each asking for its modified tabs.
    connect(addAction(m, "exit", "終了(&X)", {keys(Qt::CTRL | Qt::Key_Q)}), &QAction::triggered, this,
            &MainWindow::quitAll);
    // A first filling, so that the menu has its items before it is opened for the first time.
    refreshRecentMenu();
}

void MainWindow::buildEditMenu() {
    QMenu* m = menuBar()->addMenu(QString("編集(&E)"));
    m->setObjectName("editMenu");
    // The lambdas here read editor_ when they run, so a command goes to the editor it points to at
    // that moment and not to the one there when the menu was built.
    connect(addAction(m, "undo", "元に戻す(&U)", {keys(Qt::CTRL | Qt::Key_Z)}), &QAction::triggered, this,
            [this] { editor_->undo(); });
    connect(addAction(m, "redo", "やり直す(&R)", {keys(Qt::CTRL | Qt::Key_Y), keys(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)}),
            &QAction::triggered, this, [this] { editor_->redo(); });
    m->addSeparator();
    connect(addAction(m, "cut", "切り取り(&T)", {keys(Qt::CTRL | Qt::Key_X)}), &QAction::triggered, this,
            [this] { editor_->cut(); });
    connect(addAction(m, "copy", "コピー(&C)", {keys(Qt::CTRL | Qt::Key_C)}), &QAction::triggered, this,
            [this] { editor_->copy(); });
    connect(addAction(m, "paste", "貼り付け(&P)", {keys(Qt::CTRL | Qt::Key_V)}), &QAction::triggered, this,
            [this] { editor_->paste(); });
    connect(addAction(m, "delete", "削除(&D)"), &QAction::triggered, this, [this] { editor_->deleteSelection(); });
    connect(addAction(m, "selectAll", "すべて選択(&A)", {keys(Qt::CTRL | Qt::Key_A)}), &QAction::triggered, this,
            [this] { editor_->selectAll(); });
    buildTextMenus(m);
}

void MainWindow::buildSearchMenu() {
    QMenu* m = menuBar()->addMenu(QString("検索(&S)"));
    m->setObjectName("searchMenu");
    connect(addAction(m, "find", "検索(&F)...", {keys(Qt::CTRL | Qt::Key_F)}), &QAction::triggered, this,
            [this] { openFind(false); });
    // The names findNext and findPrevious are also used by openFind, which puts the same two
    // actions on the find dialog so that their keys work there.
    connect(addAction(m, "findNext", "次を検索(&N)", {keys(Qt::Key_F3)}), &QAction::triggered, this,
            [this] { findAgain(false); });
    connect(addAction(m, "findPrevious", "前を検索(&P)", {keys(Qt::SHIFT | Qt::Key_F3)}), &QAction::triggered, this,
            [this] { findAgain(true); });
    connect(addAction(m, "replace", "置換(&R)...", {keys(Qt::CTRL | Qt::Key_H)}), &QAction::triggered, this,
            [this] { openFind(true); });
    m->addSeparator();
    connect(addAction(m, "goToLine", "指定行へ移動(&G)...", {keys(Qt::CTRL | Qt::Key_G)}), &QAction::triggered, this,
            &MainWindow::goToLine);
}

void MainWindow::buildViewMenu() {
    QMenu* m = menuBar()->addMenu(QString("表示(&V)"));
    m->setObjectName("viewMenu");
    // A QActionGroup is exclusive unless told otherwise: ticking one wrap mode unticks the other
    // two.
    wrapGroup_ = new QActionGroup(this);
    const struct {
        const char* name;
        const char* text;
        EditorWidget::Wrap mode;
    } wraps[] = {
        {"wrapNone", "折り返しなし(&N)", EditorWidget::Wrap::None},
        {"wrapWindow", "ウィンドウ幅で折り返す(&W)", EditorWidget::Wrap::Window},
        {"wrapColumn", "指定桁で折り返す(&C)...", EditorWidget::Wrap::Column},
    };
    for (const auto& w : wraps) {
        QAction* a = addAction(m, w.name, w.text);
        a->setCheckable(true);
        wrapGroup_->addAction(a);
        // The lambda outlives the table of this function, so it holds its own copy of the mode.
        const EditorWidget::Wrap mode = w.mode;
        connect(a, &QAction::triggered, this, [this, mode] {
            if (mode == EditorWidget::Wrap::Column) {
                // This item asks for the column each time, even when column wrapping is already
                // on, which makes it the way to change the column.
                chooseWrapColumn();
            } else {
                // The wrap column is handed back unchanged, so it is still there as the dialog's
                // starting value when column wrapping is chosen later.
                editor_->setWrap(mode, editor_->wrapColumn());
                storeViewState();
            }
            // Qt has already moved the tick when this runs. If the column dialog was cancelled,
            // the editor still wraps as before and the tick has to go back: from window wrapping,
            // choosing the column item and cancelling puts the tick on wrapWindow again.
            updateViewMenu();
        });
    }
    m->addSeparator();
    QAction* numbers = addAction(m, "lineNumbers", "行番号(&L)");
    numbers->setCheckable(true);
    connect(numbers, &QAction::triggered, this, [this](bool on) {
        editor_->setLineNumbers(on);
        storeViewState();
    });
    m->addSeparator();
    for (const char* name : {"tabMarks", "lineEndMarks", "eofMark"}) {
        // The names are compared as QString, by their characters; comparing the bare char pointers
        // would compare addresses.
        const QString text = QString(name) == "tabMarks"       ? "タブ記号(&T)"
                             : QString(name) == "lineEndMarks" ? "改行記号(&R)"
                                                               : "EOF記号(&E)";
        QAction* a = addAction(m, name, text);
        a->setCheckable(true);
        // Only a starting state: setChecked does not emit triggered, so the editor is not touched
        // and nothing is stored. updateViewMenu later sets the ticks from the editor.
        a->setChecked(true);
        // setMarkers takes all three states at once, so each item sends the ticks of all three.
        // The lookups wait until an item is triggered; while this loop runs, the later actions do
        // not exist yet.
        connect(a, &QAction::triggered, this, [this] {
            editor_->setMarkers(action("tabMarks")->isChecked(), action("lineEndMarks")->isChecked(),
                                action("eofMark")->isChecked());
            storeViewState();
        });
    }
    buildTextViewItems(m);
    m->addSeparator();
    // The plus sign reaches the program in several ways. Where it shares a key with the equals
    // sign, it may come as Equal or as Plus, with or without Shift, and the numeric pad adds a
    // modifier of its own. Each form is listed so that all of them zoom in.
    connect(addAction(m, "zoomIn", "拡大(&I)",
                      {keys(Qt::CTRL | Qt::Key_Plus), keys(Qt::CTRL | Qt::Key_Equal),
                       keys(Qt::CTRL | Qt::SHIFT | Qt::Key_Equal), keys(Qt::CTRL | Qt::SHIFT | Qt::Key_Plus),
                       keys(Qt::ControlModifier | Qt::KeypadModifier | Qt::Key_Plus)}),
            &QAction::triggered, this, [this] { editor_->zoom(1); });
    connect(addAction(m, "zoomOut", "縮小(&O)",
                      {keys(Qt::CTRL | Qt::Key_Minus), keys(Qt::ControlModifier | Qt::KeypadModifier | Qt::Key_Minus)}),
            &QAction::triggered, this, [this] { editor_->zoom(-1); });
    connect(addAction(m, "zoomReset", "標準の大きさ(&Z)",
                      {keys(Qt::CTRL | Qt::Key_0), keys(Qt::ControlModifier | Qt::KeypadModifier | Qt::Key_0)}),
            &QAction::triggered, this, [this] { editor_->setFontHeight(EditorWidget::defaultFontHeight); });
}

void MainWindow::buildEncodingMenu() {
    QMenu* m = menuBar()->addMenu(QString("文字コード(&C)"));
    m->setObjectName("encodingMenu");
    QMenu* reopenMenu = m->addMenu(QString("開き直す(&R)"));
    reopenMenu->setObjectName("reopenMenu");
    // The index becomes part of the name, so the first encoding is reopen.0. The encoding itself
    // is copied into the lambda, and reopen asks about unsaved changes before it reads the file
    // again.
    for (int32_t i = 0; i < reopenEncodingCount; ++i) {
        const Encoding e = reopenEncodings[i].encoding;
        connect(addAction(reopenMenu, QString("reopen.%1").arg(i), reopenEncodings[i].name), &QAction::triggered, this,
                [this, e] { reopen(e); });
    }
    m->addSeparator();
    QMenu* formats = m->addMenu(QString("保存時の文字コード(&S)"));
    formats->setObjectName("saveFormatMenu");
    auto* formatGroup = new QActionGroup(this);
    for (int32_t i = 0; i < saveFormatCount; ++i) {
        QAction* a = addAction(formats, QString("saveFormat.%1").arg(i), QString::fromUtf16(saveFormats[i].name));
        a->setCheckable(true);
        formatGroup->addAction(a);
        // The item's index is the index into saveFormats that setSaveFormat expects. It changes
        // the current tab's file only, unlike the items for new documents below.
        connect(a, &QAction::triggered, this, [this, i] { setSaveFormat(i); });
    }
    QMenu* ends = m->addMenu(QString("改行コード(&L)"));
    ends->setObjectName("lineEndMenu");
    auto* endGroup = new QActionGroup(this);
    // The line ends are taken as the LineEnd values 0, 1 and 2. The same number ends the object
    // name, so value 1 is lineEnd.1; a change to the enum's values has to be followed here and in
    // the loop for new documents.
    for (int i = 0; i < 3; ++i) {
        const LineEnd end = static_cast<LineEnd>(i);
        QAction* a = addAction(ends, QString("lineEnd.%1").arg(i), lineEndText(end));
        a->setCheckable(true);
        endGroup->addAction(a);
        connect(a, &QAction::triggered, this, [this, end] { setLineEnd(end); });
    }
    m->addSeparator();
    // The format of new documents, kept for the next start.
    QMenu* fresh = m->addMenu(QString("新規文書の文字コード(&N)"));
    fresh->setObjectName("newFormatMenu");
    // Two groups in one menu, so that a format and a line end are ticked side by side. With a
    // single group, choosing a line end would take the tick off the format.
    auto* freshFormats = new QActionGroup(this);
    auto* freshEnds = new QActionGroup(this);
    for (int32_t i = 0; i < saveFormatCount; ++i) {
        QAction* a = addAction(fresh, QString("newFormat.%1").arg(i), QString::fromUtf16(saveFormats[i].name));
        a->setCheckable(true);
        freshFormats->addAction(a);
        connect(a, &QAction::triggered, this, [i] {
            // Both values are stored together, so the stored pair is read first and only the
            // format is replaced; the line end stays. It is read at each choice because another
            // window may have written it meanwhile. Documents already open do not change: startNew
            // reads the setting when a new one begins.
            NewDocumentFormat f = readNewDocumentFormat(settingsFile());
            f.format = i;
            writeNewDocumentFormat(settingsFile(), f);
        });
    }
    fresh->addSeparator();
    for (int i = 0; i < 3; ++i) {
        QAction* a = addAction(fresh, QString("newLineEnd.%1").arg(i),
                               lineEndText(static_cast<LineEnd>(i)));
        a->setCheckable(true);
        freshEnds->addAction(a);
        connect(a, &QAction::triggered, this, [i] {
            // The counterpart of the format items: the stored format is kept and only the line end
            // is replaced.
            NewDocumentFormat f = readNewDocumentFormat(settingsFile());
            f.lineEnd = static_cast<LineEnd>(i);
            writeNewDocumentFormat(settingsFile(), f);
        });
    }
    // Another window may have changed the choice: the menu shows the state file's.
    connect(fresh, &QMenu::aboutToShow, this, [this] {
        const NewDocumentFormat f = readNewDocumentFormat(settingsFile());
        // A stored format of 2 ticks newFormat.2, and the group unticks the one before. setChecked
        // does not emit triggered, so showing the menu writes nothing back.
        action(QString("newFormat.%1").arg(f.format))->setChecked(true);
        action(QString("newLineEnd.%1").arg(static_cast<int>(f.lineEnd)))->setChecked(true);
    });
}

void MainWindow::buildHelpMenu() {
    QMenu* m = menuBar()->addMenu(QString("ヘルプ(&H)"));
    m->setObjectName("helpMenu");
    connect(addAction(m, "about", "バージョン情報(&A) ..."), &QAction::triggered, this, [this] {
        BusyScope busy(*this);
        showAboutBox(this);
    });
}

void MainWindow::buildContextMenu() {
    contextMenu_ = new QMenu(this);
    contextMenu_->setObjectName("contextMenu");
    // Each row names the edit menu action that its item repeats; a row of null pointers is a
    // separator.
    const struct {
        const char* name;
        const char* text;
        const char* same;
    } items[] = {
        {"context.undo", "元に戻す(&U)", "undo"},     {"context.redo", "やり直す(&R)", "redo"},   {nullptr, nullptr, nullptr},
        {"context.cut", "切り取り(&T)", "cut"},       {"context.copy", "コピー(&C)", "copy"},     {"context.paste", "貼り付け(&P)", "paste"},
        {nullptr, nullptr, nullptr},                  {"context.delete", "削除(&D)", "delete"},   {"context.selectAll", "全て選択(&A)", "selectAll"},
    };
    for (const auto& item : items) {
        if (!item.name) {
            contextMenu_->addSeparator();
            continue;
        }
        // No shortcut is given here. The keys belong to the edit menu's action, and Qt takes a key
        // found on two active actions as ambiguous and triggers neither.
        QAction* a = addAction(contextMenu_, item.name, item.text);
        QAction* same = action(item.same);
        // The item does no work of its own but triggers the edit menu's action, so a change to
        // that command holds for both menus.
        connect(a, &QAction::triggered, same, &QAction::trigger);
    }
}

void MainWindow::buildTabKeys() {
    // Qt usually reports Tab with Shift held as Backtab, so the key for the previous tab is listed
    // in both forms.
    const struct {
        const char* name;
        int step;
        QList<QKeySequence> keys;
    } steps[] = {
        {"nextTab", 1, {keys(Qt::CTRL | Qt::Key_Tab), keys(Qt::CTRL | Qt::Key_PageDown)}},
        {"previousTab",
         -1,
         {keys(Qt::CTRL | Qt::SHIFT | Qt::Key_Tab), keys(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab),
          keys(Qt::CTRL | Qt::Key_PageUp)}},
    };
    for (const auto& s : steps) {
        QAction* a = addAction(nullptr, s.name, QString(), s.keys);
        a->setShortcutContext(Qt::WindowShortcut);
        const int step = s.step;
        connect(a, &QAction::triggered, this, [this, step] {
            const int n = tabCount();
            // The step wraps round at both ends. The tab count is added before the remainder
            // because % keeps the sign in C++: with 3 tabs, going back from tab 0 gives (0 - 1 +
            // 3) % 3 = 2, and going on from tab 2 gives (2 + 1 + 3) % 3 = 0. While busy_ is above
            // 0 the keys do nothing, since a command under way still works on the tab in front.
            if (n > 1 && busy_ == 0) setCurrentTab((currentTab() + step + n) % n);
        });
    }
}

namespace {

// The files of the desktop's shared list this program used, or (when that list has none) the state's own.
std::vector<std::string> recentList() {
    // The two lists are not merged: one entry in the shared list is enough to leave the state's
    // own unused. noteRecent writes to both, so the fallback knows the files opened here too.
    std::vector<std::string> files = RecentlyUsed().files(recentFileCount);
    return files.empty() ? recentFiles(StateFile::instance()) : files;
}

}  // namespace

void MainWindow::refreshRecentMenu() {
    // clear() deletes the actions that belong to the menu. That is why the entries are made with
    // the menu's own addAction: made with the window's, they would belong to the window and pile
    // up with every refresh.
    recentMenu_->clear();
    const std::vector<std::string> files = recentList();
    if (files.empty()) {
        QAction* none = recentMenu_->addAction(QString(texts::recentNone));
        none->setObjectName("recent.none");
        // The entry only says that there are no files, so it cannot be chosen.
        none->setEnabled(false);
        return;
    }
    for (size_t i = 0; i < files.size(); ++i) {
        QAction* a = recentMenu_->addAction(QString::fromStdU16String(recentMenuText(static_cast<int>(i), files[i])));
        a->setObjectName(QString("recent.%1").arg(i));
        // The list is gone when this function returns, so the lambda keeps a copy of the path.
        // openRecent checks that the file still exists and drops it from both lists if not.
        const std::string path = files[i];
        connect(a, &QAction::triggered, this, [this, path] { openRecent(path); });
    }
}

// Sets the ticks from the editor, which holds the real state. None of the setChecked calls emits
// triggered, so the items' handlers do not run and the view state is not stored again.
void MainWindow::updateViewMenu() {
    const char* wrap = editor_->wrapMode() == EditorWidget::Wrap::Window   ? "wrapWindow"
                       : editor_->wrapMode() == EditorWidget::Wrap::Column ? "wrapColumn"
                                                                            : "wrapNone";
    // Only the mode in use has to be ticked; the group unticks the other two.
    action(wrap)->setChecked(true);
    action("lineNumbers")->setChecked(editor_->lineNumbers());
    action("tabMarks")->setChecked(editor_->tabMarkers());
    action("lineEndMarks")->setChecked(editor_->lineEndMarkers());
    action("eofMark")->setChecked(editor_->endOfFileMarker());
    updateTextViewItems();
}

// The dialog starts from the editor's present column and is given the limits of ViewState. When it
// is cancelled, neither the wrapping nor the stored state changes, and the menu handler that
// called this puts the tick right.
void MainWindow::chooseWrapColumn() {
    BusyScope busy(*this);
    WrapColumnDialog dialog(this, editor_->wrapColumn(), ViewState::minWrapColumn, ViewState::maxWrapColumn);
    if (dialog.exec() == QDialog::Accepted) {
        editor_->setWrap(EditorWidget::Wrap::Column, dialog.column());
        storeViewState();
    }
}
