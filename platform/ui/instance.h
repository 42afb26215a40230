// Finding a top-level window by its class: one of this process, or the main window of another running
// copy of the program (same user, same display), so that a second start can bring the first to the front.
//
// A copy that looked for its own class with FindWindowW and found nothing answers the FindWindowW calls
// of later copies once a top-level window of that class is shown. They talk over a local socket that only
// the user can reach: $XDG_RUNTIME_DIR/pennaro/<class hash>-<display>.sock, or, when XDG_RUNTIME_DIR is
// unset or not the user's own closed folder, the same name in /tmp/pennaro-<uid>, a folder of the user's
// own (mode 0700, not a link; anything else there turns the search across processes off). Both ends check that the other runs as the same user. A
// socket left behind by a copy that ended without cleaning up is removed and taken over.
#pragma once

#include <string>

#include "platform/core/wintypes.h"
#include "platform/ui/window.h"

// A top-level window of class `className` (and, when `windowName` is not null, with that exact title):
// first of this process, else of another copy, as a stand-in handle that SetForegroundWindow and
// ShowWindow act on (they raise, activate or show the other copy's window). Null when there is none.
HWND FindWindowW(LPCWSTR className, LPCWSTR windowName);

// For SetForegroundWindow (showCommand -1) and ShowWindow on a stand-in handle from FindWindowW: asks
// the other copy to do it. False when `window` is no stand-in or the other copy did not answer.
bool remoteWindowCommand(HWND window, int showCommand);
bool isRemoteWindow(HWND window);

// One running copy. Taking the class's socket is the test, so of copies started at the same moment
// exactly one wins: true when this process took it (it now answers later copies, with FindWindowW and
// the messages below, once its window of that class exists), or when no socket can be had at all (the
// search across processes is then off); false when another copy holds it, and then `running` (when not
// null) receives a stand-in handle for that copy's window.
bool claimInstance(LPCWSTR className, HWND* running);

// Data for another window, as WM_COPYDATA carries it (lParam points to the record; the receiver
// returns TRUE when it took the data). Sent to a stand-in handle, the bytes go to the other copy, whose
// window gets the message there; the result is its answer (FALSE when it could not be reached).
#define WM_COPYDATA 0x004A
struct COPYDATASTRUCT {
    uintptr_t dwData;
    DWORD cbData;
    LPVOID lpData;
};
typedef COPYDATASTRUCT* PCOPYDATASTRUCT;
// The most bytes one WM_COPYDATA carries to another copy.
constexpr DWORD maxRemoteCopyData = 4u << 20;
// SendMessageW for a stand-in handle: WM_COPYDATA only (0 for anything else).
LRESULT remoteSendMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Test hooks.
// The socket path for a class (its folder is made if need be); false when no safe folder can be had.
bool instanceSocketPath(LPCWSTR className, std::string* path);
// The folder that stands in for /tmp when XDG_RUNTIME_DIR is unset (null: /tmp again).
void setInstanceTempFolderForTesting(const char* folder);
// Called after another copy's request has raised or shown one of this process's windows.
void setRemoteActivationHook(void (*hook)(HWND window, int showCommand));
