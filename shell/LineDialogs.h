// The small modal dialogs of the 検索 and 表示 menus: go to a line, and the wrap column.
#pragma once

#include <QDialog>
#include <QString>
#include <cstdint>

class QLabel;
class QLineEdit;

// A line number as typed: digits (full-width ones too) with blanks around them; false for anything
// else. Numbers beyond 10^12 stop growing (any such line is past the end).
bool parseLineNumber(const QString& text, int64_t& number);

// 指定行へ移動: the number typed, or a message under the field until it is one.
class GoToLineDialog : public QDialog {
    Q_OBJECT
public:
    GoToLineDialog(QWidget* parent, int64_t current);
    int64_t number() const { return number_; }
    QLineEdit* field() const { return field_; }
    QString message() const;
    void accept() override;

private:
    QLineEdit* field_;
    QLabel* message_;
    int64_t number_ = 0;
};

// 指定桁で折り返す: a column of one to four digits, taken within [min, max]; a field without a
// number keeps the dialog open.
class WrapColumnDialog : public QDialog {
    Q_OBJECT
public:
    WrapColumnDialog(QWidget* parent, int32_t column, int32_t min, int32_t max);
    int32_t column() const { return column_; }
    QLineEdit* field() const { return field_; }
    void accept() override;

private:
    QLineEdit* field_;
    int32_t column_;
    int32_t min_, max_;
};

// バージョン情報: the icon, the name and version, OK.
void showAboutBox(QWidget* parent);
