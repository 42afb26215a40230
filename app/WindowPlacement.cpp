/*
 * Chooses the main window's frame from the state file, the screen and the view's cell size, and
 * records it for the next copy. placeMainWindow claims the place by writing its process id, and
 * rememberMainWindow later checks that id before it overwrites the position. The size has no such
 * owner: the window that closes last sets it.
 */
#include "app/WindowPlacement.h"

#include <algorithm>
#include <csignal>
#include <unistd.h>

#include "app/App.h"
#include "app/MainWindow.h"
#include "app/StateFile.h"

namespace {

constexpr int64_t minSide = 120;
constexpr int64_t maxSide = 32767;

// Signal 0 delivers nothing and only tests for the process. The pid > 0 test comes first because
// kill treats zero and negative numbers as process groups.
bool running(int64_t pid) { return pid > 0 && (pid == ::getpid() || ::kill(static_cast<pid_t>(pid), 0) == 0); }

}  // namespace

void placeMainWindow(App& app) {
    int sx, sy, sw, sh;
    if (!app.hwndMain || getSipWorkArea(sx, sy, sw, sh)) return;
    RECT frame, client{};
    if (!GetWindowRect(app.hwndMain, &frame)) return;
    // Without a view window the client rectangle stays zero, and nothing is subtracted from the
    // frame.
    if (app.view.hwnd) GetClientRect(app.view.hwnd, &client);
    // The frame around the view (menu bar, status bar, scroll bars) plus the cells.
    int64_t width = (frame.right - frame.left) - (client.right - client.left) + defaultColumns * app.view.cellWidth();
    int64_t height = (frame.bottom - frame.top) - (client.bottom - client.top) + defaultRows * app.view.lineHeight();
    StateFile& state = StateFile::instance();
    // Another copy may have placed its window since this process read the file.
    state.reload();
    width = state.getInt("window.width", width, minSide, maxSide);
    height = state.getInt("window.height", height, minSide, maxSide);
    int64_t screenWidth = GetSystemMetrics(SM_CXSCREEN), screenHeight = GetSystemMetrics(SM_CYSCREEN);
    if (screenWidth > 0) width = std::min(width, screenWidth);
    if (screenHeight > 0) height = std::min(height, screenHeight);

    int64_t x = frame.left, y = frame.top;
    if (state.has("window.x") && state.has("window.y")) {
        x = state.getInt("window.x", x, -maxSide, maxSide);
        y = state.getInt("window.y", y, -maxSide, maxSide);
        // A missing pid reads as 0, which counts as not running. With a stored place of 900,80 and
        // a live process the window goes to 932,112; if it is 1000 wide on a 1920 screen, 1932
        // passes the edge and both coordinates become 0.
        if (running(state.getInt("window.pid", 0, 1, INT32_MAX))) {
            x += cascadeStep;
            y += cascadeStep;
        }
        // Back to the top left when the window would leave the screen.
        if (screenWidth > 0 && screenHeight > 0 &&
            (x < 0 || y < 0 || x + width > screenWidth || y + height > screenHeight))
            x = y = 0;
    }
    MoveWindow(app.hwndMain, static_cast<int>(x), static_cast<int>(y), static_cast<int>(width),
               static_cast<int>(height), TRUE);
    // Written at placement, not at closing, so a copy started meanwhile can cascade from this
    // window.
    state.update([&](std::map<std::string, std::string>& entries) {
        entries["window.x"] = std::to_string(x);
        entries["window.y"] = std::to_string(y);
        entries["window.pid"] = std::to_string(::getpid());
    });
}

void rememberMainWindow(App& app) {
    RECT frame;
    int sx, sy, sw, sh;
    if (!app.hwndMain || !GetWindowRect(app.hwndMain, &frame) || getSipWorkArea(sx, sy, sw, sh)) return;
    StateFile::instance().update([&](std::map<std::string, std::string>& entries) {
        entries["window.width"] = std::to_string(frame.right - frame.left);
        entries["window.height"] = std::to_string(frame.bottom - frame.top);
        if (entries["window.pid"] == std::to_string(::getpid())) {
            entries["window.x"] = std::to_string(frame.left);
            entries["window.y"] = std::to_string(frame.top);
        }
    });
}
