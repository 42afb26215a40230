/*
 * Builds one dialog that serves as both the find and the replace form, and reports the user's
 * choices without searching itself. The buttons only emit signals; the receiver then reads the
 * pattern and options through the getters and may answer with setMessage(). open() picks the form
 * through showForm(), whose replaceForm_ flag also decides whether the selection option counts.
 * Field texts and check marks live in the widgets, so they outlast a change of form.
 */
#include "shell/FindDialog.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include "shell/Texts.h"

namespace {

QPushButton* makeButton(const char* name, const char* text, QWidget* parent) {
    auto* b = new QPushButton(QString(text), parent);
    b->setObjectName(name);
    // Buttons in a QDialog are auto-default, so Enter would press whichever has the focus. With
    // this off, Enter in a field goes to the one default button, findNext_.
    b->setAutoDefault(false);
    return b;
}

}  // namespace

FindDialog::FindDialog(QWidget* parent) : QDialog(parent) {
    setObjectName("findDialog");
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    auto* fields = new QGridLayout;
    auto* findLabel = new QLabel(QString("検索する文字列(&N):"), this);
    findWhat_ = new QLineEdit(this);
    findWhat_->setObjectName("findWhat");
    findLabel->setBuddy(findWhat_);
    replaceLabel_ = new QLabel(QString("置換後の文字列(&P):"), this);
    replaceWith_ = new QLineEdit(this);
    replaceWith_->setObjectName("replaceWith");
    replaceLabel_->setBuddy(replaceWith_);
    findWhat_->setMinimumWidth(fontMetrics().averageCharWidth() * 32);
    fields->addWidget(findLabel, 0, 0);
    fields->addWidget(findWhat_, 0, 1);
    fields->addWidget(replaceLabel_, 1, 0);
    fields->addWidget(replaceWith_, 1, 1);

    matchCase_ = new QCheckBox(QString("大文字と小文字を区別する(&C)"), this);
    wholeWord_ = new QCheckBox(QString("単語単位(&W)"), this);
    regex_ = new QCheckBox(QString("正規表現(&E)"), this);
    inSelection_ = new QCheckBox(QString("選択範囲内(&L)"), this);
    matchCase_->setObjectName("matchCase");
    wholeWord_->setObjectName("wholeWord");
    regex_->setObjectName("regex");
    inSelection_->setObjectName("inSelection");
    matchCase_->setChecked(true);
    auto* options = new QVBoxLayout;
    for (QCheckBox* box : {matchCase_, wholeWord_, regex_, inSelection_}) options->addWidget(box);
    options->addStretch();

    auto* left = new QVBoxLayout;
    left->addLayout(fields);
    left->addLayout(options);

    findNext_ = makeButton("findNext", "次を検索(&F)", this);
    findNext_->setDefault(true);
    findPrev_ = makeButton("findPrevious", "前を検索(&B)", this);
    replaceOne_ = makeButton("replace", "置換(&R)", this);
    replaceAll_ = makeButton("replaceAll", "すべて置換(&A)", this);
    close_ = makeButton("close", "閉じる", this);
    auto* buttons = new QVBoxLayout;
    for (QPushButton* b : {findNext_, findPrev_, replaceOne_, replaceAll_, close_}) buttons->addWidget(b);
    buttons->addStretch();

    auto* top = new QHBoxLayout;
    top->addLayout(left, 1);
    top->addLayout(buttons);
    message_ = new QLabel(this);
    message_->setObjectName("message");
    // Keeps Qt from taking text with angle brackets for rich text.
    message_->setTextFormat(Qt::PlainText);
    auto* all = new QVBoxLayout(this);
    all->addLayout(top);
    all->addWidget(message_);
    // The window follows the layout's size hint: it shrinks when showForm() hides the replace row,
    // and the user cannot resize it.
    all->setSizeConstraint(QLayout::SetFixedSize);

    connect(findNext_, &QPushButton::clicked, this, [this] { emit findRequested(false); });
    connect(findPrev_, &QPushButton::clicked, this, [this] { emit findRequested(true); });
    connect(replaceOne_, &QPushButton::clicked, this, [this] { emit replaceRequested(); });
    connect(replaceAll_, &QPushButton::clicked, this, [this] { emit replaceAllRequested(); });
    // reject() hides the dialog, so the texts and options are still there at the next open().
    connect(close_, &QPushButton::clicked, this, &QDialog::reject);
}

// Hiding the widgets leaves their contents alone, so a replacement text typed earlier returns with
// the replace form. The flag is set along with the visibility because inSelection() relies on it.
void FindDialog::showForm(bool replace) {
    replaceForm_ = replace;
    for (QWidget* w : std::initializer_list<QWidget*>{replaceLabel_, replaceWith_, inSelection_, replaceOne_, replaceAll_})
        w->setVisible(replace);
    setWindowTitle(QString(replace ? texts::replaceTitle : texts::findTitle));
}

// An empty pattern keeps the previous search text, which is selected all the same, so typing
// replaces it. The old message goes, as it belonged to an earlier search. Using show() leaves the
// dialog non-modal, unlike QDialog::open(), which this overload hides.
void FindDialog::open(bool replace, const QString& pattern) {
    showForm(replace);
    if (!pattern.isEmpty()) findWhat_->setText(pattern);
    findWhat_->selectAll();
    message_->clear();
    show();
    raise();
    activateWindow();
    findWhat_->setFocus();
}

QString FindDialog::pattern() const { return findWhat_->text(); }
QString FindDialog::replacement() const { return replaceWith_->text(); }
bool FindDialog::matchCase() const { return matchCase_->isChecked(); }
bool FindDialog::wholeWord() const { return wholeWord_->isChecked(); }
bool FindDialog::regex() const { return regex_->isChecked(); }
// The box may still be checked while the find form hides it, so the form is tested too.
bool FindDialog::inSelection() const { return replaceForm_ && inSelection_->isChecked(); }

// The selection option is not among these and keeps its state.
void FindDialog::setOptions(bool matchCase, bool wholeWord, bool regex) {
    matchCase_->setChecked(matchCase);
    wholeWord_->setChecked(wholeWord);
    regex_->setChecked(regex);
}

void FindDialog::setMessage(const QString& text) { message_->setText(text); }
QString FindDialog::message() const { return message_->text(); }

// Looks the button up by the object name makeButton() gave it, such as "findPrevious"; an unknown
// name gives null.
QPushButton* FindDialog::button(const char* name) const { return findChild<QPushButton*>(name); }

// Works on the outer frame, title bar included, and moves only if that overlaps the match. Take a
// frame 200 high, a gap of 8 and a screen area of 0 to 1079: a match from 500 to 519 puts the
// dialog at 519 + 1 + 8 = 528. For a match from 1000 to 1019, 1028 + 200 passes 1080, so it goes
// above, at 1000 - 8 - 200 = 792.
void FindDialog::keepClearOf(const QRect& match) {
    if (!isVisible() || match.isEmpty()) return;
    QRect frame = frameGeometry();
    if (!frame.intersects(match)) return;
    const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->availableGeometry() : QRect();
    const int gap = fontMetrics().height() / 2;
    QPoint to(frame.left(), match.bottom() + 1 + gap);
    // QRect::bottom() is the last row inside the rectangle, one less than top plus height, hence
    // the + 1 here and for right() below.
    if (area.isValid() && to.y() + frame.height() > area.bottom() + 1) to.setY(match.top() - gap - frame.height());
    if (area.isValid() && to.y() < area.top()) {
        // No room above or below: beside the match instead.
        to.setY(frame.top());
        to.setX(match.right() + 1 + gap);
        // The right side is tried first; the left is taken when the frame would pass the screen's
        // right edge.
        if (to.x() + frame.width() > area.right() + 1) to.setX(match.left() - gap - frame.width());
    }
    move(to);
}
