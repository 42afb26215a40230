// What the benchmarks of the editor widget and the program share: a shown EditorWidget, documents of
// the sample lines loaded in large pieces, keys sent as a person types them (at the end, into a row
// of the page), waiting for a paint, a full repaint against one drawText per row, shell commands
// timed, the peak resident memory, and the text as UTF-8 for the programs compared.
#pragma once

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QFontMetricsF>
#include <QObject>
#include <QPainter>
#include <QWidget>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "bench/common/sample_text.h"
#include "bench/common/time_command.h"
#include "bench/common/utf8.h"
#include "editor/EditorWidget.h"

namespace bench {

// Hands `text` to the document as a load does: in pieces of 1 Mi units.
inline void loadText(Document& doc, const std::u16string& text) {
    doc.beginLoad();
    constexpr size_t piece = 1 << 20;
    for (size_t at = 0; at < text.size(); at += piece)
        doc.appendLoaded(text.data() + at, std::min(piece, text.size() - at));
    doc.finishLoad();
}

// `lines` of the sample lines, LF between them; `extra` is appended to the last one.
inline std::u16string sampleText(long long lines, const std::u16string& extra = {}) {
    std::u16string text;
    for (long long i = 0; i < lines; ++i) {
        text += sampleLines[i % 8];
        if (i + 1 < lines) text += u'\n';
    }
    return text + extra;
}

// A key press and its release, delivered at once.
inline void key(QWidget& target, int k, const QString& text = QString(), Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QKeyEvent press(QEvent::KeyPress, k, mods, text);
    QApplication::sendEvent(&target, &press);
    QKeyEvent release(QEvent::KeyRelease, k, mods, text);
    QApplication::sendEvent(&target, &release);
}

// The letter key for the i-th typed character (a..z).
inline void typeLetter(QWidget& target, int i) { key(target, Qt::Key_A + i % 26, QString(QChar(u'a' + i % 26))); }

// An editor of `columns` x `rows` cells at the default font, shown, focused, its first paint done.
inline std::unique_ptr<EditorWidget> makeEditor(int columns = 80, int rows = 50) {
    auto editor = std::make_unique<EditorWidget>();
    editor->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    editor->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    editor->resize(columns * 7, rows * 14);
    editor->show();
    editor->setFocus();
    QApplication::processEvents();
    return editor;
}

// Counts the paint events a widget has had (they are painted once the filter lets them through).
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget* widget) { widget->installEventFilter(this); }
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++paints;
        return false;
    }
};

// Processes events until `counter` has seen a paint after `before` (or 10 s went by).
inline void waitForPaint(const PaintCounter& counter, int before) {
    const auto start = Clock::now();
    while (counter.paints <= before && since(start) < 10) QApplication::processEvents();
}

// The reference for a full repaint: the same rows, each drawn with one drawText call in the editor's
// font and row height.
class RowReference : public QWidget {
public:
    std::vector<QString> lines;
    QFont font;
    qreal rowHeight = 14;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), palette().color(QPalette::Base));
        p.setFont(font);
        p.setPen(palette().color(QPalette::Text));
        const qreal ascent = QFontMetricsF(font).ascent();
        qreal y = 0;
        for (const QString& line : lines) {
            p.drawText(QPointF(0, y + ascent), line);
            y += rowHeight;
            if (y >= height()) break;
        }
    }
};

// Typed characters at the end of the text, Enter after every 60; with `painted`, what each one
// changed painted before the next (the rows it touched), else without waiting for the paint.
inline double typeAtEnd(EditorWidget& editor, int count, bool painted = false) {
    editor.setSelection(editor.document().end(), editor.document().end());
    QApplication::processEvents();
    const auto start = Clock::now();
    for (int i = 0; i < count; ++i) {
        if (i % 60 == 59) {
            key(editor, Qt::Key_Return);
        } else {
            typeLetter(editor, i);
        }
        if (painted) QApplication::processEvents();  // paints what the key changed
    }
    QApplication::processEvents();
    return since(start);
}

// As a person types into a page: `rounds` rounds of 20 characters from column 4 of `line`, what each
// changed painted before the next; each round undone untimed.
inline double typeInRow(EditorWidget& editor, int64_t line, int rounds = 100) {
    double seconds = 0;
    for (int round = 0; round < rounds; ++round) {
        editor.setSelection(TextPosition{line, 4}, TextPosition{line, 4});
        QApplication::processEvents();
        const auto start = Clock::now();
        for (int i = 0; i < 20; ++i) {
            typeLetter(editor, i);
            QApplication::processEvents();
        }
        seconds += since(start);
        while (editor.document().canUndo()) editor.undo();
    }
    return seconds;
}

// The caret's line in row 25 of the viewport.
inline void showInMiddle(EditorWidget& editor, int64_t line) {
    editor.goToLine(line - 24);
    editor.goToLine(line + 1);
    QApplication::processEvents();
}

// The seconds of `pages` Page Down keys, each page painted before the next.
inline double pageDownPainted(EditorWidget& editor, int pages) {
    const auto start = Clock::now();
    for (int i = 0; i < pages; ++i) {
        key(editor, Qt::Key_PageDown);
        QApplication::processEvents();
    }
    return since(start);
}

// The seconds of `paints` full repaints of the editor and of a RowReference on the same rows.
struct RepaintTimes {
    double editor = 0, reference = 0;
};

// Loads a full viewport of kanji into `editor` (`rows` rows of 40 double-width characters) and
// repaints it against a RowReference drawing the same rows, both warmed up (glyph caches), then
// taking turns.
inline RepaintTimes repaintAgainstReference(EditorWidget& editor, int rows, int paints) {
    const std::u16string kanji = u"吾輩は猫である名前はまだ無い何処で生れたか頓と見当が付かぬ何でも薄暗い"
                                 u"じめじめした所でニャーニャー泣いて居た事丈は記憶して居る吾輩は此処で始めて人間";
    std::u16string page;
    RowReference reference;
    for (int r = 0; r < rows; ++r) {
        std::u16string row;
        for (int c = 0; c < 40; ++c) row += kanji[(r * 7 + c) % kanji.size()];
        page += row;
        if (r + 1 < rows) page += u'\n';
        reference.lines.push_back(QString::fromStdU16String(row));
    }
    loadText(editor.document(), page);
    editor.setMarkers(false, false, false);
    editor.clearFocus();
    QApplication::processEvents();
    reference.font = QFont(QStringLiteral("IPAGothic"));
    reference.font.setPixelSize(editor.fontHeight());
    reference.rowHeight = editor.rowHeight();
    reference.resize(editor.viewport()->size());
    reference.show();
    QApplication::processEvents();
    editor.viewport()->repaint();
    reference.repaint();
    RepaintTimes times;
    for (int round = 0; round < 3; ++round) {
        auto start = Clock::now();
        for (int i = 0; i < paints / 3; ++i) editor.viewport()->repaint();
        times.editor += since(start);
        start = Clock::now();
        for (int i = 0; i < paints / 3; ++i) reference.repaint();
        times.reference += since(start);
    }
    return times;
}

// A field of /proc/self/status in bytes ("VmHWM:", "VmRSS:"); 0 when it cannot be read.
inline long long statusBytes(const char* field) {
    long long kb = 0;
    if (FILE* f = std::fopen("/proc/self/status", "r")) {
        char row[256];
        while (std::fgets(row, sizeof row, f))
            if (std::strncmp(row, field, std::strlen(field)) == 0) kb = std::atoll(row + std::strlen(field));
        std::fclose(f);
    }
    return kb * 1024;
}

}  // namespace bench
