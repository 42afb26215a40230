/*
 * Shows modal questions, notices and file dialogs and hands the choice back as a plain value, a
 * button's index or a path. Callers reach these methods through current(), which gives the
 * installed object or, when none is set, the static default. setCurrent keeps only the pointer, so
 * an installed object must stay alive until it is replaced.
 */
#include "shell/Prompts.h"

#include <QAbstractButton>
#include <QFileDialog>
#include <QPushButton>
#include <vector>

#include "shell/Texts.h"

namespace {

Prompts programPrompts;
Prompts* installed = nullptr;

}  // namespace

const char* const fileDialogFilter = "テキスト文書 (*.txt);;すべてのファイル (*)";

int Prompts::ask(QWidget* parent, const Question& question) {
    QMessageBox box(question.icon, texts::appTitle, question.text, QMessageBox::NoButton, parent);
    std::vector<QPushButton*> buttons;
    // Three buttons with escape 2 get the roles accept, destructive and reject, in that order.
    for (int i = 0; i < question.buttons.size(); ++i) {
        // The roles only place the buttons the desktop's way; the answer is the button's index.
        QMessageBox::ButtonRole role = i == question.escape ? QMessageBox::RejectRole
                                       : i == 0             ? QMessageBox::AcceptRole
                                                            : QMessageBox::DestructiveRole;
        buttons.push_back(box.addButton(question.buttons[i], role));
    }
    if (question.defaultButton >= 0 && question.defaultButton < static_cast<int>(buttons.size()))
        box.setDefaultButton(buttons[static_cast<size_t>(question.defaultButton)]);
    if (question.escape >= 0 && question.escape < static_cast<int>(buttons.size()))
        box.setEscapeButton(buttons[static_cast<size_t>(question.escape)]);
    box.exec();
    // Buttons are told apart by pointer. When none matches, the answer is `escape`, which is -1
    // unless the question sets it.
    for (size_t i = 0; i < buttons.size(); ++i)
        if (box.clickedButton() == buttons[i]) return static_cast<int>(i);
    return question.escape;
}

void Prompts::tell(QWidget* parent, const QString& text, QMessageBox::Icon icon) {
    QMessageBox box(icon, texts::appTitle, text, QMessageBox::Ok, parent);
    box.exec();
}

QString Prompts::openFileName(QWidget* parent, const QString& start) {
    return QFileDialog::getOpenFileName(parent, QString(), start, fileDialogFilter);
}

QString Prompts::saveFileName(QWidget* parent, const QString& start) {
    QFileDialog dialog(parent, QString(), start, fileDialogFilter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // A name typed without an extension gets one: "memo" becomes "memo.txt".
    dialog.setDefaultSuffix("txt");
    // A folder only sets where the dialog opens; a file's name, existing or not, is also filled
    // in.
    if (!start.isEmpty() && !QFileInfo(start).isDir()) dialog.selectFile(start);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return QString();
    return dialog.selectedFiles().first();
}

Prompts& Prompts::current() { return installed ? *installed : programPrompts; }

void Prompts::setCurrent(Prompts* prompts) { installed = prompts; }
