/*
 * Asks for a line number or a wrap column in small modal dialogs, and shows the about box. Both
 * input dialogs override accept(), which the OK button reaches through the button box: it checks
 * the text, stores the result and only then calls QDialog::accept(). Input it refuses therefore
 * leaves the dialog open and the stored result unchanged. Callers read number() or column() after
 * the dialog was accepted.
 */
#include "shell/LineDialogs.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include "shell/Texts.h"

// Trims ASCII and ideographic spaces at both ends, then reads digit by digit, so " １2 " gives 12.
// The number counts only when the result is true: blank text leaves it untouched, while "12a"
// fails with 12 already in it.
bool parseLineNumber(const QString& text, int64_t& number) {
    qsizetype i = 0, end = text.size();
    auto blank = [](QChar c) { return c == u' ' || c == QChar(0x3000); };
    while (i < end && blank(text[i])) ++i;
    while (end > i && blank(text[end - 1])) --end;
    if (i == end) return false;
    number = 0;
    for (; i < end; ++i) {
        char16_t c = text[i].unicode();
        // The full-width digits are consecutive in Unicode, so the distance from '０' is the
        // digit's value: '７' becomes '7'.
        if (c >= u'０' && c <= u'９') c = static_cast<char16_t>(u'0' + (c - u'０'));
        if (c < u'0' || c > u'9') return false;
        // The test comes before the multiplication, so the largest result is 999999999999 * 10 +
        // 9, far inside int64_t. Later digits are still checked, only not added.
        if (number < 1000000000000LL) number = number * 10 + (c - u'0');
    }
    return true;
}

GoToLineDialog::GoToLineDialog(QWidget* parent, int64_t current) : QDialog(parent) {
    setObjectName("goToLineDialog");
    setWindowTitle(QString("指定行へ移動"));
    auto* label = new QLabel(QString("行番号(&L):"), this);
    field_ = new QLineEdit(QString::number(current), this);
    field_->setObjectName("lineNumber");
    // The current line is selected, so typing replaces it.
    field_->selectAll();
    label->setBuddy(field_);
    message_ = new QLabel(this);
    message_->setObjectName("message");
    message_->setTextFormat(Qt::PlainText);
    auto* buttons = new QDialogButtonBox(Qt::Vertical, this);
    QPushButton* go = buttons->addButton(QString("移動"), QDialogButtonBox::AcceptRole);
    go->setDefault(true);
    buttons->addButton(QString(texts::buttonCancel), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* grid = new QGridLayout(this);
    grid->addWidget(label, 0, 0);
    grid->addWidget(field_, 0, 1);
    grid->addWidget(message_, 1, 0, 1, 2);
    grid->addWidget(buttons, 0, 2, 2, 1);
    grid->setSizeConstraint(QLayout::SetFixedSize);
}

QString GoToLineDialog::message() const { return message_->text(); }

// On bad input the text is selected and focused again, ready to be overtyped. number_ stays 0
// unless a number was accepted.
void GoToLineDialog::accept() {
    int64_t n = 0;
    if (!parseLineNumber(field_->text(), n)) {
        message_->setText(QString(texts::goToBadNumber));
        field_->selectAll();
        field_->setFocus();
        return;
    }
    number_ = n;
    QDialog::accept();
}

// column_ starts as the given column, so column() still returns that after a cancel.
WrapColumnDialog::WrapColumnDialog(QWidget* parent, int32_t column, int32_t min, int32_t max)
    : QDialog(parent), column_(column), min_(min), max_(max) {
    setObjectName("wrapColumnDialog");
    setWindowTitle(QString("指定桁で折り返す"));
    auto* label = new QLabel(QString("折り返す桁数(&W):"), this);
    field_ = new QLineEdit(QString::number(column), this);
    field_->setObjectName("wrapColumn");
    // The field owns the validator. The pattern also matches an empty field, as it must for the
    // user to clear it while typing, so accept() has to check again.
    field_->setValidator(new QRegularExpressionValidator(QRegularExpression(" *[0-9]{0,4} *"), field_));
    field_->setMaxLength(8);
    field_->selectAll();
    label->setBuddy(field_);
    auto* range = new QLabel(QString("(%1～%2)").arg(min).arg(max), this);
    auto* row = new QHBoxLayout;
    row->addWidget(label);
    row->addWidget(field_);
    row->addWidget(range);
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(QDialogButtonBox::Ok)->setDefault(true);
    buttons->addButton(QString(texts::buttonCancel), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* all = new QVBoxLayout(this);
    all->addLayout(row);
    all->addWidget(buttons);
    all->setSizeConstraint(QLayout::SetFixedSize);
}

// The validator lets through an empty field, blanks alone and 0; these are refused here. Other
// values are clamped, not refused: with a range of 20 to 200, 5 gives 20 and 999 gives 200.
void WrapColumnDialog::accept() {
    const QString text = field_->text().trimmed();
    bool ok = false;
    const int value = text.toInt(&ok);
    // A field without a number is not an answer: the dialog stays.
    if (!ok || value <= 0 || text.size() > 4) return;
    column_ = std::clamp<int32_t>(value, min_, max_);
    QDialog::accept();
}

// The box lives on the stack and exec() returns once it is closed. The labels and buttons are its
// children and go with it.
void showAboutBox(QWidget* parent) {
    QDialog box(parent);
    box.setObjectName("aboutBox");
    box.setWindowTitle(QString("バージョン情報"));
    auto* icon = new QLabel(&box);
    icon->setPixmap(QApplication::windowIcon().pixmap(32, 32));
    auto* name = new QLabel(QString("Pennaro Ver. " PENNARO_VERSION), &box);
    auto* who = new QLabel(QString("Pennaro プロジェクト"), &box);
    auto* words = new QVBoxLayout;
    words->addWidget(name);
    words->addWidget(who);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, &box);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &box, &QDialog::accept);
    auto* row = new QHBoxLayout;
    row->addWidget(icon, 0, Qt::AlignTop);
    row->addLayout(words);
    row->addWidget(buttons, 0, Qt::AlignTop);
    auto* all = new QVBoxLayout(&box);
    all->addLayout(row);
    all->setSizeConstraint(QLayout::SetFixedSize);
    box.exec();
}
