// The status bar's parts: the caret position ("line,column", or "anchor - caret" with a selection),
// the count (the characters and lines selected, or the caret's character in its line),
// the encoding, the line end, and the rest for a message of the moment (a search's outcome, a file
// gone...) or else the notes on the file read; a progress bar while a long load or save runs.
#pragma once

#include <QObject>
#include <QString>

class QLabel;
class QProgressBar;
class QStatusBar;

class StatusParts : public QObject {
    Q_OBJECT
public:
    explicit StatusParts(QStatusBar* bar);

    void setCaret(const QString& text);
    // Beside the caret: the characters and lines selected, or the caret's character in its line.
    void setCount(const QString& text);
    void setFormat(const QString& encoding, const QString& lineEnd);
    void setNotes(const QString& notes);
    // Shown over the notes until clearMessage (the caret moved on).
    void setMessage(const QString& text);
    void clearMessage();
    // A long load or save: what runs and how far it is (0..1); hidden again by hideProgress.
    void setProgress(const QString& what, double fraction);
    void hideProgress();

    QString caret() const;
    QString count() const;
    QString encoding() const;
    QString lineEnd() const;
    // The widest part as it shows now: the message, else the notes.
    QString message() const;
    bool progressShown() const;
    int progressValue() const;

private:
    void showRest();

    QLabel* caret_;
    QLabel* count_;
    QLabel* encoding_;
    QLabel* lineEnd_;
    QLabel* rest_;
    QLabel* progressLabel_;
    QProgressBar* progress_;
    QString message_;
    QString notes_;
};
