// Times the editor widget on a document of a million lines of mixed Japanese and ASCII text:
// loading it, typing at its end (without waiting for the paint, and painted key by key), typing
// into a row in the middle of the page painted key by key (on a million lines and on a tenth of
// them), paging through it, and a full repaint of
// an 80 x 50 cell viewport of kanji against a widget drawing the same rows with one drawText call
// per row.
#include <QApplication>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWidget>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "bench/common/sample_text.h"
#include "editor/EditorWidget.h"

namespace {

using bench::Clock;
using bench::since;

constexpr int columns = 80, rows = 50;

void report(const char* name, double seconds, const char* unit, long long work) {
    std::printf("%-22s %9.3f s  %s=%lld  %.1f ns/%s\n", name, seconds, unit, work,
                work ? seconds * 1e9 / static_cast<double>(work) : 0.0, unit);
    std::fflush(stdout);
}

// The reference: the same rows, each drawn with one drawText call in the editor's font.
class Reference : public QWidget {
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

void load(EditorWidget& editor, const std::u16string& text) {
    Document& doc = editor.document();
    doc.beginLoad();
    constexpr size_t piece = 1 << 20;
    for (size_t at = 0; at < text.size(); at += piece)
        doc.appendLoaded(text.data() + at, std::min(piece, text.size() - at));
    doc.finishLoad();
}

std::u16string sampleText(long long lines) {
    std::u16string text;
    for (long long i = 0; i < lines; ++i) {
        text += bench::sampleLines[i % 8];
        if (i + 1 < lines) text += u'\n';
    }
    return text;
}

void key(EditorWidget& editor, int k, const QString& text = QString()) {
    QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier, text);
    QApplication::sendEvent(&editor, &press);
    QKeyEvent release(QEvent::KeyRelease, k, Qt::NoModifier, text);
    QApplication::sendEvent(&editor, &release);
}

std::unique_ptr<EditorWidget> makeEditor() {
    auto editor = std::make_unique<EditorWidget>();
    editor->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    editor->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    editor->resize(columns * 7, rows * 14);
    editor->show();
    editor->setFocus();
    QApplication::processEvents();
    return editor;
}

// Typed characters at the end of the text, Enter after every 60; with `painted`, what each one
// changed painted before the next (the rows it touched).
double typeAtEnd(EditorWidget& editor, int count, bool painted) {
    editor.setSelection(editor.document().end(), editor.document().end());
    QApplication::processEvents();
    const auto start = Clock::now();
    for (int i = 0; i < count; ++i) {
        if (i % 60 == 59) {
            key(editor, Qt::Key_Return);
        } else {
            key(editor, Qt::Key_A + i % 26, QString(QChar(u'a' + i % 26)));
        }
        if (painted) QApplication::processEvents();  // paints what the key changed
    }
    QApplication::processEvents();
    return since(start);
}

// As a person types into a page: 100 rounds of 20 characters from column 4 of row 25 of the
// viewport, what each changed painted before the next; each round undone untimed.
double typeInRow(EditorWidget& editor, int64_t line) {
    double seconds = 0;
    for (int round = 0; round < 100; ++round) {
        editor.setSelection(TextPosition{line, 4}, TextPosition{line, 4});
        QApplication::processEvents();
        const auto start = Clock::now();
        for (int i = 0; i < 20; ++i) {
            key(editor, Qt::Key_A + i % 26, QString(QChar(u'a' + i % 26)));
            QApplication::processEvents();
        }
        seconds += since(start);
        while (editor.document().canUndo()) editor.undo();
    }
    return seconds;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setCursorFlashTime(0);
    const long long lines = argc > 1 ? std::atoll(argv[1]) : 1000000;

    auto editor = makeEditor();
    const std::u16string text = sampleText(lines);
    auto start = Clock::now();
    load(*editor, text);
    QApplication::processEvents();
    report("load", since(start), "line", lines);

    // BENCH_ONLY=type_10000 or type_painted, BENCH_REPEAT=N: that line alone, N times over (for a
    // profiler).
    const QByteArray only = qgetenv("BENCH_ONLY");
    if (!only.isEmpty()) {
        const int repeat = std::max(1, qEnvironmentVariableIntValue("BENCH_REPEAT"));
        double seconds = 0;
        for (int i = 0; i < repeat; ++i)
            seconds += only == "type_10000" ? typeAtEnd(*editor, 10000, false) : typeInRow(*editor, lines / 2);
        report(only.constData(), seconds, "char", (only == "type_10000" ? 10000LL : 2000LL) * repeat);
        return 0;
    }
    constexpr int typed = 10000, paintedTyped = 2000;
    report("type_10000", typeAtEnd(*editor, typed, false), "char", typed);
    report("type_end_painted", typeAtEnd(*editor, paintedTyped, true), "char", paintedTyped);
    load(*editor, text);
    const int64_t middle = lines / 2;
    editor->goToLine(middle - 24);
    editor->goToLine(middle + 1);
    report("type_painted", typeInRow(*editor, middle), "char", 2000);
    {
        auto small = makeEditor();
        load(*small, sampleText(lines / 10));
        small->goToLine(lines / 20 - 24);
        small->goToLine(lines / 20 + 1);
        report("type_painted_tenth", typeInRow(*small, lines / 20), "char", 2000);
    }

    editor->setSelection(TextPosition{}, TextPosition{});
    constexpr int pages = 2000;
    start = Clock::now();
    for (int i = 0; i < pages; ++i) {
        key(*editor, Qt::Key_PageDown);
        QApplication::processEvents();
    }
    report("page_down_painted", since(start), "page", pages);

    // A full viewport of kanji: 50 rows of 40 double-width characters.
    const std::u16string kanji = u"吾輩は猫である名前はまだ無い何処で生れたか頓と見当が付かぬ何でも薄暗い"
                                 u"じめじめした所でニャーニャー泣いて居た事丈は記憶して居る吾輩は此処で始めて人間";
    std::u16string page;
    Reference reference;
    for (int r = 0; r < rows; ++r) {
        std::u16string row;
        for (int c = 0; c < 40; ++c) row += kanji[(r * 7 + c) % kanji.size()];
        page += row;
        if (r + 1 < rows) page += u'\n';
        reference.lines.push_back(QString::fromStdU16String(row));
    }
    load(*editor, page);
    editor->setMarkers(false, false, false);
    editor->clearFocus();
    QApplication::processEvents();
    reference.font = QFont(QStringLiteral("IPAGothic"));
    reference.font.setPixelSize(editor->fontHeight());
    reference.rowHeight = editor->rowHeight();
    reference.resize(editor->viewport()->size());
    reference.show();
    QApplication::processEvents();
    constexpr int paints = 300;
    // Warm both up (glyph caches), then take turns.
    editor->viewport()->repaint();
    reference.repaint();
    double editorTime = 0, referenceTime = 0;
    for (int round = 0; round < 3; ++round) {
        start = Clock::now();
        for (int i = 0; i < paints / 3; ++i) editor->viewport()->repaint();
        editorTime += since(start);
        start = Clock::now();
        for (int i = 0; i < paints / 3; ++i) reference.repaint();
        referenceTime += since(start);
    }
    report("repaint_editor", editorTime, "paint", paints);
    report("repaint_reference", referenceTime, "paint", paints);
    std::printf("repaint_ratio=%.2f\n", editorTime / referenceTime);
    return 0;
}
