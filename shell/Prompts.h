// The questions, notices and file dialogs of the shell, behind one seam: the program shows them as
// QMessageBox and QFileDialog; tests put scripted answers in their place.
#pragma once

#include <QMessageBox>
#include <QString>
#include <QStringList>

class QWidget;

// A question in a box: its text, icon, and buttons named for what they do. The answer is the index of
// the button chosen; `escape` is the one Esc and the window's close button stand for.
struct Question {
    QString text;
    QMessageBox::Icon icon = QMessageBox::Question;
    QStringList buttons;
    int defaultButton = 0;
    int escape = -1;
};

class Prompts {
public:
    virtual ~Prompts() = default;
    virtual int ask(QWidget* parent, const Question& question);
    // A notice with one OK button (a failed open or save...).
    virtual void tell(QWidget* parent, const QString& text, QMessageBox::Icon icon);
    // The file dialogs; an empty result is a cancelled dialog. `start` is the file or folder shown first.
    virtual QString openFileName(QWidget* parent, const QString& start);
    virtual QString saveFileName(QWidget* parent, const QString& start);

    // The prompts in use (the program's own unless a test set others).
    static Prompts& current();
    static void setCurrent(Prompts* prompts);  // null: the program's own again
};

// The file dialogs' choice of files.
extern const char* const fileDialogFilter;
