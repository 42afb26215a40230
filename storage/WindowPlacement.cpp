/*
 * Places a new window from the entries the last one left and notes its own place for the next. The
 * process id stored with the place decides whether to cascade, and on closing also whether this
 * process may still change that place. The size has no such owner: the window closed last sets it.
 */
#include "storage/WindowPlacement.h"

#include <algorithm>
#include <unistd.h>

#include "storage/FileSteps.h"
#include "storage/StateFile.h"

namespace {

constexpr int64_t minSide = 120;
constexpr int64_t maxSide = 32767;

bool running(int64_t pid) { return pid > 0 && (pid == ::getpid() || processRuns(static_cast<long>(pid))); }

}  // namespace

WindowFrame placeWindow(StateFile& state, WindowFrame proposed, int64_t screenWidth, int64_t screenHeight) {
    // Another copy may have placed a window since the last read.
    state.reload();
    WindowFrame f = proposed;
    f.width = state.getInt("window.width", proposed.width, minSide, maxSide);
    f.height = state.getInt("window.height", proposed.height, minSide, maxSide);
    if (screenWidth > 0) f.width = std::min(f.width, screenWidth);
    if (screenHeight > 0) f.height = std::min(f.height, screenHeight);
    if (state.has("window.x") && state.has("window.y")) {
        f.x = state.getInt("window.x", proposed.x, -maxSide, maxSide);
        f.y = state.getInt("window.y", proposed.y, -maxSide, maxSide);
        if (running(state.getInt("window.pid", 0, 1, INT32_MAX))) {
            // From x=200 this gives 232; at width 812 on a screen 1024 wide the right edge is
            // 1044, so the window goes to 0,0.
            f.x += cascadeStep;
            f.y += cascadeStep;
        }
        // Back to the top left when the window would leave the screen.
        if (screenWidth > 0 && screenHeight > 0 &&
            (f.x < 0 || f.y < 0 || f.x + f.width > screenWidth || f.y + f.height > screenHeight))
            f.x = f.y = 0;
    }
    state.update([&](std::map<std::string, std::string>& entries) {
        entries["window.x"] = std::to_string(f.x);
        entries["window.y"] = std::to_string(f.y);
        entries["window.pid"] = std::to_string(::getpid());
    });
    return f;
}

void rememberWindow(StateFile& state, const WindowFrame& frame) {
    state.update([&](std::map<std::string, std::string>& entries) {
        entries["window.width"] = std::to_string(frame.width);
        entries["window.height"] = std::to_string(frame.height);
        // When another process has placed a window since, its place stays the one to cascade from.
        if (entries["window.pid"] == std::to_string(::getpid())) {
            entries["window.x"] = std::to_string(frame.x);
            entries["window.y"] = std::to_string(frame.y);
        }
    });
}
