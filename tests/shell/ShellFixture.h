// A running shell for the tests: main windows of the real program on the offscreen platform, with a
// scratch folder (from TMPDIR) for files and for the state, and scripted answers in place of the
// message boxes and file dialogs.
#pragma once

#include <gtest/gtest.h>

#include <QString>
#include <QTemporaryDir>
#include <QStringList>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "document/TextPosition.h"
#include "shell/Prompts.h"

// Readable values in failure messages.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const TextPosition& p, std::ostream* os) { *os << "{" << p.line << ", " << p.index << "}"; }

class MainWindow;

// What a box asked or told, and the buttons it offered.
struct BoxSeen {
    QString text;
    QStringList buttons;
    QMessageBox::Icon icon;
};

class ScriptedPrompts : public Prompts {
public:
    int ask(QWidget* parent, const Question& question) override;
    void tell(QWidget* parent, const QString& text, QMessageBox::Icon icon) override;
    QString openFileName(QWidget* parent, const QString& start) override;
    QString saveFileName(QWidget* parent, const QString& start) override;

    // Each question takes the next answer, a button's text (its escape button when none is left);
    // each file dialog the next path (empty: cancelled).
    std::deque<QString> answers;
    std::deque<QString> files;
    std::vector<BoxSeen> boxes;
    QStringList dialogStarts;  // the file or folder each dialog showed first
};

class ShellFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A new main window, shown and active.
    MainWindow* start();
    // One with `path` opened (as the command line does).
    MainWindow* start(const std::string& path);
    // Lets queued events and timers run for a moment.
    static void drive(int ms = 20);
    // Presses a key in the window's focused widget (shortcuts included).
    void key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    void type(const QString& text);
    void trigger(const char* actionName);

    QString title() const;
    // The tabs' labels of a window, in order.
    static QStringList tabNames(MainWindow* window);
    QString caretPart() const;
    QString messagePart() const;
    std::u16string text() const;  // the document's lines joined by LF

    std::string dir;
    std::string file(const std::string& name) const { return dir + "/" + name; }
    static void writeFile(const std::string& path, const std::string& bytes);
    static std::string readFile(const std::string& path);
    static bool exists(const std::string& path);

    ScriptedPrompts prompts;
    MainWindow* window = nullptr;

private:
    std::unique_ptr<QTemporaryDir> scratch_;
};
