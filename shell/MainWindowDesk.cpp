// The main window's commands that reach beyond its documents: 設定, printing and its preview.
#include "editor/EditorWidget.h"
#include "shell/DocumentPrinter.h"
#include "shell/DocumentTab.h"
#include "shell/EditorSettings.h"
#include "shell/MainWindow.h"
#include "shell/SettingsDialog.h"
#include "shell/Texts.h"
#include "storage/PathName.h"

void MainWindow::openSettings() {
    // One dialog for the program: a second 設定 brings it back to the front.
    static QPointer<SettingsDialog> open;
    if (!open) {
        open = new SettingsDialog(this);
        open->setAttribute(Qt::WA_DeleteOnClose);
    }
    open->show();
    open->raise();
    open->activateWindow();
}

void MainWindow::printCurrent(bool preview) {
    BusyScope busy(*this);
    PrintOptions options;
    options.title = tab_->file.path.empty() ? QString(texts::untitled)
                                            : QString::fromStdU16String(readableFileName(tab_->file.path));
    options.fontFamily = editor_->fontFamily();
    options.tabWidth = editor_->tabWidth();
    options.lineNumbers = editor_->lineNumbers();
    if (preview) {
        previewDocument(this, editor_->document(), options);
    } else {
        printDocument(this, editor_->document(), options);
    }
}
