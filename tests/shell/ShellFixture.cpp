/*
 * Runs the shell's real main windows inside a test, with their state in a scratch folder and their
 * questions answered from queues. `SetUp` prepares the folder, the environment and the prompts,
 * and must come before a window is made; `start` then creates the window that the input and
 * reading helpers work on. Helpers that send input finish with `drive`, so a test can check the
 * result at once. Boxes and file dialogs land in `ScriptedPrompts`, which logs each one and takes
 * the next scripted reply. `TearDown` closes the remaining windows before it takes those supports
 * away.
 */
#include "tests/shell/ShellFixture.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QTemporaryDir>
#include <QTemporaryDir>
#include <QTest>
#include <fstream>
#include <sstream>
#include <sys/stat.h>

#include "document/Document.h"
#include "editor/EditorWidget.h"
#include "shell/MainWindow.h"
#include "shell/TabStrip.h"
#include "shell/StatusParts.h"
#include "storage/StateFile.h"

namespace {

// Returns the index of the button whose text equals the next answer, mnemonic included: "破棄(&D)"
// among "復元(&R)" and "破棄(&D)" gives 1. An answer that fits no button is used up, fails the test
// and counts as escape, so the run goes on.
int answerFor(const Question& q, std::deque<QString>& answers) {
    if (answers.empty()) return q.escape;
    const QString answer = answers.front();
    answers.pop_front();
    const int i = static_cast<int>(q.buttons.indexOf(answer));
    EXPECT_GE(i, 0) << "no button " << answer.toStdString() << " in " << q.buttons.join('|').toStdString();
    return i < 0 ? q.escape : i;
}

}  // namespace

int ScriptedPrompts::ask(QWidget*, const Question& question) {
    boxes.push_back({question.text, question.buttons, question.icon});
    return answerFor(question, answers);
}

// Logged with no buttons, and takes no answer from the queue.
void ScriptedPrompts::tell(QWidget*, const QString& text, QMessageBox::Icon icon) {
    boxes.push_back({text, {}, icon});
}

QString ScriptedPrompts::openFileName(QWidget*, const QString& start) {
    dialogStarts.append(start);
    if (files.empty()) return QString();
    QString f = files.front();
    files.pop_front();
    return f;
}

// Open and save dialogs draw on the same queue, so a test lists the paths in the order the dialogs
// appear.
QString ScriptedPrompts::saveFileName(QWidget* parent, const QString& start) { return openFileName(parent, start); }

void ShellFixture::SetUp() {
    scratch_ = std::make_unique<QTemporaryDir>(QDir::tempPath() + "/pennaro-shell-XXXXXX");
    // On failure the test body is skipped, but `TearDown` still runs.
    ASSERT_TRUE(scratch_->isValid());
    dir = scratch_->path().toStdString();
    ::mkdir((dir + "/config").c_str(), 0700);
    ::mkdir((dir + "/state").c_str(), 0700);
    ::setenv("XDG_CONFIG_HOME", (dir + "/config").c_str(), 1);
    ::setenv("XDG_STATE_HOME", (dir + "/state").c_str(), 1);
    ::mkdir((dir + "/data").c_str(), 0700);
    ::setenv("XDG_DATA_HOME", (dir + "/data").c_str(), 1);
    StateFile::resetInstanceForTesting(dir + "/state/pennaro/state", dir + "/config/pennaro/settings");
    Prompts::setCurrent(&prompts);
    // A static shared by all windows, so a value set by an earlier test is put back here.
    MainWindow::progressDelayMs = 500;
}

void ShellFixture::TearDown() {
    Prompts::setCurrent(&prompts);
    // Closing or deleting one window may destroy another. The guarded pointers then turn null and
    // the loop skips them.
    QList<QPointer<MainWindow>> windows;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* m = qobject_cast<MainWindow*>(w)) windows.append(m);
    for (const QPointer<MainWindow>& m : windows) {
        if (!m) continue;
        // Closed without questions: whatever the test left is given up.
        prompts.answers.assign(8, QString("保存しない(&N)"));
        m->close();
        delete m.data();
    }
    // Events still pending run while the prompts and state files exist. Only then are the prompts
    // detached, the state reset and the folder removed.
    drive();
    Prompts::setCurrent(nullptr);
    StateFile::resetInstanceForTesting(std::string());
    scratch_.reset();
}

MainWindow* ShellFixture::start() {
    window = new MainWindow;
    // Keeps the object alive after `close()`, so a test can still ask a closed window whether it
    // is visible. The test or `TearDown` deletes it.
    window->setAttribute(Qt::WA_DeleteOnClose, false);
    window->show();
    window->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(window));
    drive();
    return window;
}

MainWindow* ShellFixture::start(const std::string& path) {
    start();
    window->openFile(path);
    drive();
    return window;
}

void ShellFixture::drive(int ms) {
    QCoreApplication::processEvents();
    QTest::qWait(ms);
    QCoreApplication::processEvents();
}

void ShellFixture::key(int k, Qt::KeyboardModifiers modifiers) {
    QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : window->editor();
    QTest::keyClick(target, static_cast<Qt::Key>(k), modifiers);
    drive();
}

void ShellFixture::type(const QString& text) {
    QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : window->editor();
    // One key event a character, as a keyboard (or a keyboard layout) types it.
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A surrogate pair goes out as one event with both units, and `i` then skips the second.
        const qsizetype n = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QString c = text.mid(i, n);
        i += n - 1;
        // Qt's key codes for ASCII letters are the capitals' values, so "y" (0x79) is sent as
        // 0x59. Other characters carry code 0 and only their text.
        const int code = c.size() == 1 && c[0].unicode() < 0x80 ? QChar(c[0]).toUpper().unicode() : 0;
        QKeyEvent press(QEvent::KeyPress, code, Qt::NoModifier, c);
        QKeyEvent release(QEvent::KeyRelease, code, Qt::NoModifier, c);
        QApplication::sendEvent(target, &press);
        QApplication::sendEvent(target, &release);
    }
    drive();
}

void ShellFixture::trigger(const char* actionName) {
    QAction* a = window->action(actionName);
    // Ends only this helper; the calling test goes on.
    ASSERT_NE(a, nullptr) << actionName;
    a->trigger();
    drive();
}

QString ShellFixture::title() const { return window->windowTitle(); }

QStringList ShellFixture::tabNames(MainWindow* w) {
    QStringList names;
    for (int i = 0; i < w->tabCount(); ++i) names << w->tabWidget()->tabText(i);
    return names;
}
QString ShellFixture::caretPart() const { return window->statusParts()->caret(); }
QString ShellFixture::messagePart() const { return window->statusParts()->message(); }

std::u16string ShellFixture::text() const {
    const Document& d = window->editor()->document();
    return d.text({0, 0}, d.end());
}

void ShellFixture::writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// A file that can't be opened reads as an empty string, so use `exists` to tell the two apart.
std::string ShellFixture::readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

bool ShellFixture::exists(const std::string& path) {
    // `stat` follows links, so a link whose target is gone counts as not existing.
    struct stat st;
    return ::stat(path.c_str(), &st) == 0;
}
