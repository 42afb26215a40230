// A window holding one EditorWidget, to try the widget by hand or under a script: it shows the
// UTF-8 file named on the command line, and Ctrl+S writes the text back to it as UTF-8 with LF.
// EDITOR_TRY_DARK=1 gives it a dark palette, EDITOR_TRY_WRAP=window or a column wraps,
// EDITOR_TRY_NUMBERS=1 shows line numbers, EDITOR_TRY_NEWLINE=0, 1 or 2 the CR LF, LF or CR marker, EDITOR_TRY_SHOT=PNG saves a picture of the window and
// quits once it is shown.
#include <QApplication>
#include <QFile>
#include <QMainWindow>
#include <QPalette>
#include <QShortcut>
#include <QTimer>

#include "editor/EditorWidget.h"

namespace {

void load(EditorWidget& editor, const QString& path) {
    QFile f(path);
    QString text;
    if (f.open(QIODevice::ReadOnly)) text = QString::fromUtf8(f.readAll());
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    Document& doc = editor.document();
    doc.beginLoad();
    doc.appendLoaded(reinterpret_cast<const char16_t*>(text.utf16()), static_cast<size_t>(text.size()));
    doc.finishLoad();
}

void save(EditorWidget& editor, const QString& path) {
    const Document& doc = editor.document();
    const std::u16string all = doc.text(TextPosition{}, doc.end());
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(QString::fromUtf16(all.data(), static_cast<qsizetype>(all.size())).toUtf8());
    editor.document().markClean();
}

QPalette darkPalette() {
    QPalette p;
    p.setColor(QPalette::Window, QColor(45, 45, 48));
    p.setColor(QPalette::WindowText, QColor(230, 230, 230));
    p.setColor(QPalette::Base, QColor(30, 30, 30));
    p.setColor(QPalette::AlternateBase, QColor(40, 40, 44));
    p.setColor(QPalette::Text, QColor(220, 220, 220));
    p.setColor(QPalette::Button, QColor(45, 45, 48));
    p.setColor(QPalette::ButtonText, QColor(230, 230, 230));
    p.setColor(QPalette::Highlight, QColor(38, 79, 120));
    p.setColor(QPalette::HighlightedText, QColor(255, 255, 255));
    p.setColor(QPalette::PlaceholderText, QColor(130, 130, 130));
    return p;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (qEnvironmentVariableIntValue("EDITOR_TRY_DARK")) app.setPalette(darkPalette());
    const QString path = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    QMainWindow window;
    auto* editor = new EditorWidget(&window);
    window.setCentralWidget(editor);
    window.setWindowTitle(path.isEmpty() ? QStringLiteral("editor") : path.section(QLatin1Char('/'), -1));
    if (!path.isEmpty()) load(*editor, path);
    const QByteArray wrap = qgetenv("EDITOR_TRY_WRAP");
    if (wrap == "window") editor->setWrap(EditorWidget::Wrap::Window, 80);
    else if (!wrap.isEmpty()) editor->setWrap(EditorWidget::Wrap::Column, wrap.toInt());
    editor->setLineNumbers(qEnvironmentVariableIntValue("EDITOR_TRY_NUMBERS") != 0);
    if (qEnvironmentVariableIsSet("EDITOR_TRY_NEWLINE")) editor->setNewlineKind(qEnvironmentVariableIntValue("EDITOR_TRY_NEWLINE"));
    if (qEnvironmentVariableIsSet("EDITOR_TRY_FONT")) editor->setFontHeight(qEnvironmentVariableIntValue("EDITOR_TRY_FONT"));
    auto* saveKey = new QShortcut(QKeySequence::Save, &window);
    QObject::connect(saveKey, &QShortcut::activated, &window, [&] { save(*editor, path); });
    window.resize(640, 400);
    window.show();
    editor->setFocus();
    const QString shot = qEnvironmentVariable("EDITOR_TRY_SHOT");
    if (!shot.isEmpty()) {
        if (qEnvironmentVariableIsSet("EDITOR_TRY_SELECT"))
            editor->setSelection(TextPosition{1, 2}, TextPosition{2, 3});
        QTimer::singleShot(500, &window, [&] {
            window.grab().save(shot);
            app.quit();
        });
    }
    return app.exec();
}
