/*
 * Takes the process from its command line to an exit code, or to an abrupt end. pennaroMain
 * settles whether this process runs at all; if it does, the resources are registered before
 * initInstance loads the accelerators and the icon, and one App on pennaroMain's stack is shared
 * by reference with what follows. initInstance opens the files before runMessageLoop starts.
 * fatalError stands apart: it needs no App and does not return.
 */
#include "app/Startup.h"

#include <cstdlib>
#include <cstring>
#include <unistd.h>

#include "app/App.h"
#include "app/FindDialog.h"
#include "app/CommandLine.h"
#include "app/FileCommands.h"
#include "app/MainWindow.h"
#include "app/MessageText.h"
#include "app/RecentFiles.h"
#include "app/ViewState.h"
#include "app/WindowPlacement.h"
#include "platform/core/heap.h"
#include "textfile/Utf8.h"
#include "res/Resources.h"
#include "res/resource.h"

namespace {

const uintptr_t SYSTEM_COLOR_FLAG = 0x40000000;

// Returns the position of the null it writes, so the next call overwrites that null and the pieces
// join up. A null `s` adds nothing. The caller provides the room, the final null included.
WCHAR* appendText(WCHAR* to, LPCWSTR s) {
    while (s && *s) *to++ = *s++;
    *to = 0;
    return to;
}

}  // namespace

// Each name is followed by a null: names of 5 and 7 units make 14 units, 28 bytes. SendMessageW
// waits for the answer, so `data` lives long enough, and an answer of 0 counts as refused. Without
// files there is nothing to refuse, so the result is true.
static bool handOver(HWND running, LPCWSTR cmdLine) {
    std::u16string data;
    for (const std::u16string& f : absoluteCommandLineFiles(cmdLine)) {
        data += f;
        data += u'\0';
    }
    bool delivered = true;
    if (!data.empty()) {
        COPYDATASTRUCT cds = {PENNARO_COPYDATA_FILES, static_cast<DWORD>(data.size() * sizeof(WCHAR)), data.data()};
        delivered = SendMessageW(running, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&cds)) != 0;
    }
    SetForegroundWindow(running);
    return delivered;
}

int pennaroMain() {
    LPCWSTR cmdLine = GetCommandLineW();
    if (!cmdLine) cmdLine = u"";
    while (*cmdLine == u' ') ++cmdLine;
    // A copy started to open a handed-on file opens it itself. Any other start takes the program's socket,
    // or, when a running copy holds it, gives that copy its files and brings it to the front.
    // A copy that is just closing may refuse the files; then this start tries again, and takes the
    // socket itself once that copy is gone.
    if (!takeHandedOnMark()) {
        // Eleven tries with ten waits of 0.1 s between them: a start gives up after about a
        // second, plus the time the calls take.
        for (int attempt = 0;; ++attempt) {
            HWND running = nullptr;
            if (claimInstance(PENNARO_MAIN_CLASS, &running)) break;
            if (running && handOver(running, cmdLine)) return 0;
            if (attempt == 10) return 1;
            ::usleep(100000);
        }
    }
    registerPennaroResources();
    App app;
    HINSTANCE instance = GetModuleHandleW(nullptr);
    // Stays 1 when initInstance fails, as there is then no message loop to supply a code.
    int exitCode = 1;
    if (initInstance(app, instance, cmdLine, SW_SHOWNORMAL)) {
        exitCode = runMessageLoop(app);
        if (app.hPopupMenu) DestroyMenu(app.hPopupMenu);
        app.hPopupMenu = nullptr;
    }
    return exitCode;
}

bool initInstance(App& app, HINSTANCE instance, LPCWSTR cmdLine, int showCommand) {
    // These are set before the window exists, because CreateWindowExW hands `&app` to mainWndProc,
    // which already runs during that call.
    app.newline[0] = u'\r';
    app.newline[1] = u'\n';
    app.newline[2] = 0;
    app.hInstance = instance;
    app.encoding = ENC_SJIS;
    app.modified = 0;
    app.path[0] = 0;
    app.hAccel = LoadAcceleratorsW(instance, MAKEINTRESOURCEW(IDR_ACCEL));
    InitCommonControls();

    WNDCLASSW wc;
    std::memset(&wc, 0, sizeof wc);
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = mainWndProc;
    wc.hInstance = instance;
    wc.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(IDI_APP));
    wc.hCursor = nullptr;
    // A system colour index plus one, with the system-colour flag.
    wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<uintptr_t>(SYSTEM_COLOR_FLAG | (COLOR_WINDOW + 1)));
    wc.lpszClassName = PENNARO_MAIN_CLASS;
    RegisterClassW(&wc);

    app.hwndMain = CreateWindowExW(0, PENNARO_MAIN_CLASS, u"Pennaro", WS_CLIPCHILDREN, CW_USEDEFAULT, CW_USEDEFAULT,
                                   CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, instance, &app);
    if (!app.hwndMain) return false;
    // The font height must be restored before placeMainWindow, whose first size is reckoned in
    // columns and rows of the view. The window is created without WS_VISIBLE, so these steps stay
    // unseen until ShowWindow.
    restoreViewState(app);
    placeMainWindow(app);
    refreshRecentMenu(app);
    DragAcceptFiles(app.hwndMain, TRUE);
    ShowWindow(app.hwndMain, showCommand);
    UpdateWindow(app.hwndMain);
    {
        // The inner scope ends `busy` once the files are dealt with, before the title is set and
        // the message loop begins.
        MainWindowBusy busy(app);
        openCommandLineFiles(app, cmdLine ? cmdLine : u"");
    }
    app.updateTitle();
    return true;
}

int runMessageLoop(App& app) {
    MSG msg;
    std::memset(&msg, 0, sizeof msg);
    while (GetMessageW(&msg, nullptr, 0, 0)) {
        // A message the find dialog takes goes neither to the accelerators nor to the dispatch
        // below.
        if (findDialogMessage(app, msg)) continue;
        if (!TranslateAcceleratorW(app.hwndMain, app.hAccel, &msg)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
    }
    return static_cast<int>(msg.wParam);
}

void fatalError(LPCWSTR sourceFile, int32_t line, int32_t errorNumber) {
    static const WCHAR format[] = u"ファイル:[%s], 行:[%s], 番号:[%s]";
    WCHAR lineText[kDecimalUnits], numberText[kDecimalUnits];
    size_t lineLength = formatDecimal(line, lineText);
    size_t numberLength = formatDecimal(errorNumber, numberText);
    // `format` is only measured, not filled in: its three %s leave six units unused, and the 1 is
    // for the final null.
    size_t units = wideLength(format) + (sourceFile ? wideLength(sourceFile) : 0) + lineLength + numberLength + 1;
    auto* text = static_cast<WCHAR*>(LocalAlloc(LMEM_ZEROINIT, units * sizeof(WCHAR)));
    if (text) {
        WCHAR* end = appendText(text, u"ファイル:[");
        end = appendText(end, sourceFile);
        end = appendText(end, u"], 行:[");
        end = appendText(end, lineText);
        end = appendText(end, u"], 番号:[");
        end = appendText(end, numberText);
        appendText(end, u"]");
    }
    MessageBoxW(nullptr, text ? text : u"", u"異常が発生しました", MB_TOPMOST | MB_ICONERROR);
    freeIfNotNull(text);
    TerminateProcess(GetCurrentProcess(), 1);
    // Keeps the [[noreturn]] promise should TerminateProcess return; no destructors or atexit
    // handlers run.
    std::_Exit(1);
}
