/*
 * Runs the editor inside the test process and lets a test act on it through window messages.
 * start() builds the App and its window, the input helpers post messages, and drive() runs the
 * loop to work them off, so a test then reads the settled result. Message boxes and file dialogs
 * arrive at two hooks that record what was asked and take the next scripted answer, so answers are
 * queued before the action that needs them. finish() ends one run, and another start() may follow
 * in the same test.
 */
#include "tests/app/AppFixture.h"

#include "app/StateFile.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

#include "app/MainWindow.h"
#include "app/Startup.h"
#include "textfile/Utf8.h"
#include "platform/ui/internal/message_queue.h"
#include "res/Resources.h"
#include "textfile/FailureHooks.h"
#include "res/resource.h"

void AppFixture::SetUpTestSuite() {
    // Each suite built on this fixture comes through here, but the platform is set up once per
    // process.
    static bool initialized = false;
    if (initialized) return;
    initialized = true;
    static char name[] = "pennaro_app_tests";
    static char* argv[] = {name, nullptr};
    platformInitialize(1, argv);
    registerPennaroResources();
}

void AppFixture::SetUp() {
    char pattern[] = "/tmp/pennaro-app-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    dir = pattern;
    // The program's state of every test (and of the copies it starts) goes to a folder of its own.
    char statePattern[] = "/tmp/pennaro-config-XXXXXX";
    ASSERT_NE(::mkdtemp(statePattern), nullptr);
    configDir = statePattern;
    ::setenv("XDG_CONFIG_HOME", configDir.c_str(), 1);
    // The empty path selects the default places, and that of the settings is built from
    // XDG_CONFIG_HOME, so the variable is set first.
    StateFile::resetInstanceForTesting("");
    windowGone = false;
    boxes.clear();
    dialogs.clear();
    boxAnswers.clear();
    dialogAnswers.clear();
    // The hooks are static functions, so the fixture reaches them as their context.
    setMessageBoxHook(answerBox, this);
    setFileDialogHook(answerDialog, this);
}

void AppFixture::finish() {
    if (app) {
        // A test may have closed the window already; the App still has to be freed then.
        if (IsWindow(app->hwndMain)) {
            DestroyWindow(app->hwndMain);
            drive();
        }
        if (app->hPopupMenu) DestroyMenu(app->hPopupMenu);
        app->hPopupMenu = nullptr;
        delete app;
        // Makes a second call harmless: a test may finish a run itself, and TearDown calls this
        // again.
        app = nullptr;
    }
    windowGone = false;
}

void AppFixture::TearDown() {
    // Comes before the hooks are removed, so a box shown while the window goes is still answered
    // by the script.
    finish();
    setMessageBoxHook(nullptr, nullptr);
    setFileDialogHook(nullptr, nullptr);
    setSipInfoForTesting(nullptr);
    textfile::setWriteFailure(0, 0);
    std::string cmd = "rm -rf '" + dir + "' '" + configDir + "'";
    if (std::system(cmd.c_str()) != 0) {
    }
}

void AppFixture::start(const std::u16string& cmdLine) {
    // Stored before the check, so that finish() can free it when start-up fails.
    app = new App;
    ASSERT_TRUE(initInstance(*app, GetModuleHandleW(nullptr), cmdLine.c_str(), SW_SHOWNORMAL));
    drive();
}

void AppFixture::drive() {
    // The loop ends at WM_QUIT: one of our own once the queue has been worked off, or the one the main
    // window posts when it is destroyed.
    for (int round = 0; round < 20; ++round) {
        PostQuitMessage(0);
        runMessageLoop(*app);
        if (!IsWindow(app->hwndMain)) {
            windowGone = true;
            // Whatever the window still had queued is gone with it; take the quit message of our own.
            MSG m;
            while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
            }
            return;
        }
        // Handling a message can post others, and another round takes those. The limit of 20
        // rounds stops a window that keeps posting from hanging the test.
        if (uilayer::queuedMessageCount() == 0) return;
    }
}

void AppFixture::command(UINT id) {
    PostMessageW(app->hwndMain, WM_COMMAND, MAKEWPARAM(id, 0), 0);
    drive();
}

void AppFixture::key(int vk, bool ctrl, bool shift, const QString& text) {
    unsigned state = (ctrl ? unsigned(uilayer::InputControl) : 0u) | (shift ? unsigned(uilayer::InputShift) : 0u);
    // With no focused window the key goes to the view.
    HWND target = GetFocus() ? GetFocus() : app->view.hwnd;
    uilayer::postInputMessage(target, WM_KEYDOWN, static_cast<WPARAM>(vk), 1, state, text);
    uilayer::postInputMessage(target, WM_KEYUP, static_cast<WPARAM>(vk), 1, state);
    drive();
}

void AppFixture::type(const std::u16string& text) {
    // A character outside the basic plane goes as its two surrogates, in two messages.
    for (char16_t c : text) PostMessageW(app->view.hwnd, WM_CHAR, c, 1);
    drive();
}

std::u16string AppFixture::title() {
    WCHAR buffer[512];
    int n = GetWindowTextW(app->hwndMain, buffer, 512);
    return std::u16string(buffer, n > 0 ? static_cast<size_t>(n) : 0);
}

std::u16string AppFixture::statusText() {
    WCHAR buffer[256];
    int n = GetWindowTextW(app->hwndStatus, buffer, 256);
    return std::u16string(buffer, n > 0 ? static_cast<size_t>(n) : 0);
}

std::u16string AppFixture::statusMessage() { return statusPart(3); }

std::u16string AppFixture::statusPart(int part) {
    // The low word is the length; the high word tells how the part is drawn.
    int n = LOWORD(SendMessageW(app->hwndStatus, SB_GETTEXTLENGTHW, part, 0));
    // One unit more for the terminating zero that SB_GETTEXTW writes; the resize below cuts it
    // off.
    std::u16string s(static_cast<size_t>(n) + 1, u'\0');
    SendMessageW(app->hwndStatus, SB_GETTEXTW, part, reinterpret_cast<LPARAM>(s.data()));
    s.resize(static_cast<size_t>(n));
    return s;
}

HMENU AppFixture::editMenu() {
    TBBUTTON button{};
    SendMessageW(app->hwndMenuBar, TB_GETBUTTON, 1, reinterpret_cast<LPARAM>(&button));
    return reinterpret_cast<HMENU>(button.dwData);
}

bool AppFixture::grayed(HMENU menu, UINT command) {
    UINT state = GetMenuState(menu, command, MF_BYCOMMAND);
    // A command the menu lacks gives -1, whose set bits would otherwise pass for grayed.
    EXPECT_NE(state, static_cast<UINT>(-1)) << command;
    return (state & MF_GRAYED) != 0;
}

std::u16string AppFixture::documentText() {
    std::u16string s;
    for (TextLine* line = app->view.firstLine; line; line = line->next) {
        s.append(line->text, static_cast<size_t>(line->length));
        // The line feed goes between lines only, so a document of one line has none.
        if (line->next) s += u'\n';
    }
    return s;
}

std::u16string AppFixture::wide(const std::string& s) {
    return utf8ToUtf16(s);
}

void AppFixture::writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

std::string AppFixture::readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

bool AppFixture::exists(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0;
}

int AppFixture::answerBox(HWND, LPCWSTR text, LPCWSTR caption, UINT type, void* context) {
    auto* self = static_cast<AppFixture*>(context);
    self->boxes.push_back({text ? text : u"", caption ? caption : u"", type});
    // The box is recorded even when the script has run out, so a test can still find one it did
    // not expect.
    if (self->boxAnswers.empty()) return IDCANCEL;
    int answer = self->boxAnswers.front();
    self->boxAnswers.pop_front();
    return answer;
}

LPCWSTR AppFixture::answerDialog(const OPENFILENAMEW* ofn, bool save, void* context) {
    auto* self = static_cast<AppFixture*>(context);
    std::u16string filter;
    // The filter is a run of zero-terminated strings ended by an empty one, so each step skips a
    // string and its zero: Text, *.txt becomes Text|*.txt|.
    for (LPCWSTR f = ofn->lpstrFilter; f && *f; f += std::char_traits<char16_t>::length(f) + 1) {
        filter += f;
        filter += u'|';
    }
    self->dialogs.push_back({save, ofn->lpstrFile ? ofn->lpstrFile : u"", ofn->Flags,
                             ofn->lpstrDefExt ? ofn->lpstrDefExt : u"", filter, ofn->hwndOwner, ofn->nMaxFile,
                             ofn->nFilterIndex,
                             !ofn->lpstrInitialDir && !ofn->lpstrTitle && !ofn->lpstrFileTitle});
    if (self->dialogAnswers.empty()) return nullptr;
    // Kept in the fixture because the caller gets a pointer into it, which must outlive this call;
    // the next scripted answer overwrites it.
    self->dialogReply = self->dialogAnswers.front();
    self->dialogAnswers.pop_front();
    return self->dialogReply.empty() ? nullptr : self->dialogReply.c_str();
}
