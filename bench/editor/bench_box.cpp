// Times box selection through the editor widget on 1,000 rows of mixed Japanese and ASCII text in
// an 80 x 50 cell viewport, each step painted as a person would see it: growing the box row by row
// with Shift+Alt+Down, typing into a box of no width over all the rows, deleting a 10-cell box from
// every row, copying it, and pasting it back as a block.
#include <QApplication>
#include <QKeyEvent>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench/common/sample_text.h"
#include "editor/EditorWidget.h"

namespace {

using bench::Clock;
using bench::since;

void report(const char* name, double seconds, const char* unit, long long work) {
    std::printf("%-22s %9.3f s  %s=%lld  %.1f us/%s\n", name, seconds, unit, work,
                work ? seconds * 1e6 / static_cast<double>(work) : 0.0, unit);
    std::fflush(stdout);
}

void key(EditorWidget& editor, int k, Qt::KeyboardModifiers mods, const QString& text = QString()) {
    QKeyEvent press(QEvent::KeyPress, k, mods, text);
    QApplication::sendEvent(&editor, &press);
    QKeyEvent release(QEvent::KeyRelease, k, mods, text);
    QApplication::sendEvent(&editor, &release);
    QApplication::processEvents();  // paints what the key changed
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const int lines = argc > 1 ? std::atoi(argv[1]) : 1000;
    EditorWidget editor;
    editor.resize(80 * 7, 50 * 14);
    editor.show();
    std::u16string text;
    for (int i = 0; i < lines; ++i) {
        text += bench::sampleLines[i % 8];
        if (i + 1 < lines) text += u'\n';
    }
    Document& doc = editor.document();
    doc.beginLoad();
    doc.appendLoaded(text.data(), text.size());
    doc.finishLoad();
    QApplication::processEvents();

    editor.setSelection(TextPosition{0, 4}, TextPosition{0, 4});
    auto t = Clock::now();
    for (int i = 1; i < lines; ++i) key(editor, Qt::Key_Down, Qt::ShiftModifier | Qt::AltModifier);
    report("box_grow_by_rows", since(t), "key", lines - 1);

    constexpr int typed = 100;
    t = Clock::now();
    for (int i = 0; i < typed; ++i) key(editor, Qt::Key_X, Qt::NoModifier, QStringLiteral("字"));
    report("box_type_1000_rows", since(t), "key", typed);

    editor.setBoxSelection(BoxCorner{0, 4}, BoxCorner{lines - 1, 14});
    QApplication::processEvents();
    t = Clock::now();
    editor.copy();
    report("box_copy", since(t), "box", 1);
    t = Clock::now();
    key(editor, Qt::Key_Delete, Qt::NoModifier);
    report("box_delete", since(t), "box", 1);
    editor.setSelection(TextPosition{0, 4}, TextPosition{0, 4});
    t = Clock::now();
    editor.paste();
    QApplication::processEvents();
    report("box_paste_block", since(t), "box", 1);
    t = Clock::now();
    editor.undo();
    QApplication::processEvents();
    report("box_undo_paste", since(t), "box", 1);
    return 0;
}
