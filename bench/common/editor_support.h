// What the benchmarks of the editor widget and the program share: a shown EditorWidget, documents of
// the sample lines loaded in large pieces, keys sent as a person types them, waiting for a paint,
// shell commands timed, the peak resident memory, and the text as UTF-8 for the programs compared.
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

// The best wall-clock time of a shell command over `runs` runs; -1 when it failed.
inline double timeCommand(const std::string& command, int runs) {
    double best = 1e9;
    for (int r = 0; r < runs; ++r) {
        const auto start = Clock::now();
        if (std::system(command.c_str()) != 0) return -1;
        best = std::min(best, since(start));
    }
    return best;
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

// UTF-16 to UTF-8 (pairs joined), for the files the compared programs read.
inline std::string utf8(const std::u16string& s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        char32_t c = s[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < s.size()) c = 0x10000 + ((c - 0xD800) << 10) + (s[++i] - 0xDC00);
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

}  // namespace bench
