// A program the shell tests start as another process. What it does is chosen by PENNARO_HELPER_MODE:
//   report  writes its command line (GetCommandLineW, as UTF-8) and the number of descriptors it holds
//           above the standard three to the file $PENNARO_HELPER_OUT, then exits with 5
//   sleep   waits until it is killed
//   window  looks for a window of class $PENNARO_HELPER_CLASS like a starting copy of the editor (and
//           writes "found" and ends when there is one); otherwise creates and shows one, writes "ready"
//           to $PENNARO_HELPER_OUT, appends "raised <command>" whenever another copy raises or shows it,
//           and runs its message loop until the window is destroyed
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <string>
#include <unistd.h>

#include "platform/core/process.h"
#include "textfile/Utf8.h"
#include "platform/ui/instance.h"
#include "platform/ui/ui.h"

namespace {

const char* env(const char* name) {
    const char* v = std::getenv(name);
    return v ? v : "";
}

void writeOut(const std::string& text, const char* mode) {
    FILE* f = std::fopen(env("PENNARO_HELPER_OUT"), mode);
    if (!f) return;
    std::fputs(text.c_str(), f);
    std::fclose(f);
}

int extraDescriptors() {
    int count = 0;
    DIR* d = ::opendir("/proc/self/fd");
    if (!d) return -1;
    int own = ::dirfd(d);
    while (dirent* e = ::readdir(d)) {
        if (e->d_name[0] == '.') continue;
        int fd = std::atoi(e->d_name);
        if (fd > 2 && fd != own) ++count;
    }
    ::closedir(d);
    return count;
}

void raised(HWND, int command) { writeOut("raised " + std::to_string(command) + "\n", "a"); }

LRESULT CALLBACK helperWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(hwnd, msg, wParam, lParam);
}

int runWindow(int argc, char** argv) {
    platformInitialize(argc, argv);
    std::u16string className = utf8ToUtf16(std::string(env("PENNARO_HELPER_CLASS")));
    if (HWND running = FindWindowW(className.c_str(), nullptr)) {
        SetForegroundWindow(running);
        writeOut("found\n", "w");
        return 3;
    }
    setRemoteActivationHook(raised);
    WNDCLASSW wc = {};
    wc.lpfnWndProc = helperWndProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = className.c_str();
    RegisterClassW(&wc);
    HWND hwnd = CreateWindowExW(0, className.c_str(), u"helper", WS_OVERLAPPED, CW_USEDEFAULT, CW_USEDEFAULT,
                                CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, wc.hInstance, nullptr);
    if (!hwnd) return 2;
    ShowWindow(hwnd, SW_SHOWNORMAL);
    writeOut("ready\n", "w");
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    initCommandLine(argc, argv);
    std::string mode = env("PENNARO_HELPER_MODE");
    if (mode == "report") {
        std::string line = utf16ToUtf8(GetCommandLineW());
        writeOut(line + "\n" + std::to_string(extraDescriptors()) + "\n", "w");
        return 5;
    }
    if (mode == "sleep") {
        for (;;) ::pause();
    }
    if (mode == "window") return runWindow(argc, argv);
    return 1;
}
