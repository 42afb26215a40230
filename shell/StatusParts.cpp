/*
 * Builds the labels and the progress bar of a status bar and fills them on request. Caret, count,
 * encoding and line end each have a label of their own, while notes and messages share the
 * stretching one: both are kept, and showRest() picks the message if there is one. The getters
 * read back from the widgets, so they tell what is shown.
 */
#include "shell/StatusParts.h"

#include <QLabel>
#include <QProgressBar>
#include <QStatusBar>

namespace {

QLabel* part(QStatusBar* bar, const char* name, const QString& widest) {
    auto* label = new QLabel(bar);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    // Wide enough for the longest text the part shows, so the bar does not jump as it changes.
    label->setMinimumWidth(label->fontMetrics().horizontalAdvance(widest) + 8);
    return label;
}

}  // namespace

StatusParts::StatusParts(QStatusBar* bar) : QObject(bar) {
    caret_ = part(bar, "caretPart", QStringLiteral("12345,678 - 12345,678"));
    count_ = part(bar, "countPart", QStringLiteral("1234567 文字, 12345 行"));
    encoding_ = part(bar, "encodingPart", QStringLiteral("ISO-2022-JP"));
    lineEnd_ = part(bar, "lineEndPart", QStringLiteral("CRLF"));
    rest_ = new QLabel(bar);
    rest_->setObjectName("messagePart");
    rest_->setTextFormat(Qt::PlainText);
    // Otherwise the label's minimum would follow its text, and a long message could force the
    // window wider.
    rest_->setMinimumWidth(1);
    progressLabel_ = new QLabel(bar);
    progressLabel_->setObjectName("progressLabel");
    progressLabel_->setTextFormat(Qt::PlainText);
    progressLabel_->hide();
    progress_ = new QProgressBar(bar);
    progress_->setObjectName("progress");
    progress_->setRange(0, 100);
    progress_->setFormat(QStringLiteral("%p%"));
    progress_->setFixedWidth(progress_->fontMetrics().horizontalAdvance(QStringLiteral("0000000000000000")));
    progress_->hide();
    bar->addWidget(caret_);
    bar->addWidget(count_);
    bar->addWidget(encoding_);
    bar->addWidget(lineEnd_);
    bar->addWidget(rest_, 1);
    bar->addPermanentWidget(progressLabel_);
    bar->addPermanentWidget(progress_);
    setCaret(QStringLiteral("1,1"));
}

void StatusParts::setCaret(const QString& text) {
    // Unchanged text is skipped, sparing the label a new layout and repaint.
    if (caret_->text() != text) caret_->setText(text);
}

void StatusParts::setCount(const QString& text) {
    if (count_->text() != text) count_->setText(text);
}

void StatusParts::setFormat(const QString& encoding, const QString& lineEnd) {
    encoding_->setText(encoding);
    lineEnd_->setText(lineEnd);
}

void StatusParts::setNotes(const QString& notes) {
    // Notes set while a message shows stay out of sight until the message is cleared.
    notes_ = notes;
    showRest();
}

void StatusParts::setMessage(const QString& text) {
    message_ = text;
    showRest();
}

void StatusParts::clearMessage() {
    if (message_.isEmpty()) return;
    message_.clear();
    showRest();
}

void StatusParts::showRest() { rest_->setText(message_.isEmpty() ? notes_ : message_); }

void StatusParts::setProgress(const QString& what, double fraction) {
    progressLabel_->setText(what);
    // Adding 0.5 rounds to the nearest percent: 0.256 gives 26.1, cut to 26. The fraction should
    // be 0 to 1, as QProgressBar ignores values outside its range.
    progress_->setValue(static_cast<int>(fraction * 100 + 0.5));
    progressLabel_->show();
    progress_->show();
}

void StatusParts::hideProgress() {
    progressLabel_->hide();
    progress_->hide();
}

QString StatusParts::caret() const { return caret_->text(); }
QString StatusParts::count() const { return count_->text(); }
QString StatusParts::encoding() const { return encoding_->text(); }
QString StatusParts::lineEnd() const { return lineEnd_->text(); }
// Gives the notes when no message is set.
QString StatusParts::message() const { return rest_->text(); }
// isHidden() rather than isVisible(), which is false as well while the window itself is not shown.
bool StatusParts::progressShown() const { return !progress_->isHidden(); }
int StatusParts::progressValue() const { return progress_->value(); }
