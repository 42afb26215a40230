// The find and replace dialog: not modal, one per main window, in a find form and a replace form (the
// replace row, 選択範囲内 and the replace buttons are shown only in the latter). It holds what the
// user typed and chose; the main window does the searching when the dialog asks.
#pragma once

#include <QDialog>
#include <QRect>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

class FindDialog : public QDialog {
    Q_OBJECT
public:
    explicit FindDialog(QWidget* parent);

    // Shows the form, seeded with `pattern` (selected, for typing over), and takes the focus.
    void open(bool replace, const QString& pattern);
    bool replaceForm() const { return replaceForm_; }

    QString pattern() const;
    QString replacement() const;
    bool matchCase() const;
    bool wholeWord() const;
    bool regex() const;
    bool inSelection() const;
    void setOptions(bool matchCase, bool wholeWord, bool regex);
    void setMessage(const QString& text);
    QString message() const;

    // Moves the dialog off `match` (screen coordinates) when it covers it: below it, or above it
    // when there is no room below.
    void keepClearOf(const QRect& match);

    // The controls, for the tests.
    QLineEdit* findField() const { return findWhat_; }
    QLineEdit* replaceField() const { return replaceWith_; }
    QPushButton* button(const char* name) const;

signals:
    void findRequested(bool backward);
    void replaceRequested();
    void replaceAllRequested();

private:
    void showForm(bool replace);

    QLineEdit* findWhat_;
    QLineEdit* replaceWith_;
    QLabel* replaceLabel_;
    QCheckBox* matchCase_;
    QCheckBox* wholeWord_;
    QCheckBox* regex_;
    QCheckBox* inSelection_;
    QPushButton* findNext_;
    QPushButton* findPrev_;
    QPushButton* replaceOne_;
    QPushButton* replaceAll_;
    QPushButton* close_;
    QLabel* message_;
    bool replaceForm_ = false;
};
