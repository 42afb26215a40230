// A running editor for the tests: the App with its main window, driven through the real message loop,
// with scripted answers for message boxes and file dialogs and a scratch folder for files.
#pragma once

#include <gtest/gtest.h>

#include <QString>
#include <deque>
#include <string>
#include <vector>

#include "app/App.h"
#include "platform/ui/ui.h"

struct BoxSeen {
    std::u16string text;
    std::u16string caption;
    UINT type;
};

struct DialogSeen {
    bool save;
    std::u16string initialFile;
    DWORD flags;
    std::u16string defExt;
    std::u16string filter;  // the pairs with their terminators, up to the empty string that ends them
    HWND owner;
    DWORD maxFile;
    DWORD filterIndex;
    bool nothingElse;  // no initial folder, title or file-title buffer
};

class AppFixture : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    void SetUp() override;
    void TearDown() override;

    // Creates the main window as start-up does, with `cmdLine` as the command line.
    void start(const std::u16string& cmdLine = u"");
    // Closes the main window and destroys the App.
    void finish();
    // Runs the message loop until nothing is left to do.
    void drive();
    // Posts a command as the menus do, then drives the loop.
    void command(UINT id);
    // A key press as the keyboard gives it to the focused view: virtual key, modifiers, produced text.
    void key(int vk, bool ctrl = false, bool shift = false, const QString& text = QString());
    // Types `text` into the view, one character message per unit.
    void type(const std::u16string& text);

    std::u16string title();
    std::u16string statusText();     // the caret position
    std::u16string statusMessage();  // the widest part: a message, or the notes on the file read
    // The text of one part of the status bar.
    std::u16string statusPart(int part);
    // The Edit popup of the menu bar.
    HMENU editMenu();
    bool grayed(HMENU menu, UINT command);
    std::u16string documentText();  // the view's lines joined by "\n"

    // Files in the scratch folder.
    std::string dir;
    std::string configDir;  // XDG_CONFIG_HOME of the test
    std::string file(const std::string& name) const { return dir + "/" + name; }
    static std::u16string wide(const std::string& s);
    static void writeFile(const std::string& path, const std::string& bytes);
    static std::string readFile(const std::string& path);
    static bool exists(const std::string& path);

    // Scripted answers: each box takes the next answer (IDCANCEL when none is left), each dialog the next
    // path (empty: cancelled).
    std::deque<int> boxAnswers;
    std::deque<std::u16string> dialogAnswers;
    std::vector<BoxSeen> boxes;
    std::vector<DialogSeen> dialogs;

    App* app = nullptr;
    bool windowGone = false;

private:
    static int answerBox(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type, void* context);
    static LPCWSTR answerDialog(const OPENFILENAMEW* ofn, bool save, void* context);
    std::u16string dialogReply;
};
