// The program's own module and process, its command line, and the start and end of processes.
#pragma once

#include "platform/core/files.h"
#include "platform/core/wintypes.h"

#define INFINITE 0xFFFFFFFFu
#define WAIT_OBJECT_0 0x00000000u
#define WAIT_TIMEOUT 0x00000102u
#define WAIT_FAILED 0xFFFFFFFFu
#define STILL_ACTIVE 259u

struct STARTUPINFOW {
    DWORD cb;
    LPWSTR lpReserved;
    LPWSTR lpDesktop;
    LPWSTR lpTitle;
    DWORD dwX;
    DWORD dwY;
    DWORD dwXSize;
    DWORD dwYSize;
    DWORD dwXCountChars;
    DWORD dwYCountChars;
    DWORD dwFillAttribute;
    DWORD dwFlags;
    WORD wShowWindow;
    WORD cbReserved2;
    LPBYTE lpReserved2;
    HANDLE hStdInput;
    HANDLE hStdOutput;
    HANDLE hStdError;
};
typedef STARTUPINFOW* LPSTARTUPINFOW;

struct PROCESS_INFORMATION {
    HANDLE hProcess;
    HANDLE hThread;
    DWORD dwProcessId;
    DWORD dwThreadId;
};
typedef PROCESS_INFORMATION* LPPROCESS_INFORMATION;

// Keeps the program's arguments for GetCommandLineW (argv[0] is the program itself and is left out; a null
// entry ends the list early, as after the toolkit took its own options out).
// Without this call the arguments are read from /proc/self/cmdline on first use.
void initCommandLine(int argc, char** argv);

// The program's instance handle for a null name; null (ERROR_MOD_NOT_FOUND) for any other name.
HMODULE GetModuleHandleW(LPCWSTR moduleName);
// The path of the program's executable (from /proc/self/exe) as UTF-16 in `fileName`. Returns its length;
// when it does not fit, the path is cut to size - 1 units and a terminator, the result is `size` and the
// error ERROR_INSUFFICIENT_BUFFER. 0 on failure or for a size of 0.
DWORD GetModuleFileNameW(HMODULE module, LPWSTR fileName, DWORD size);

// The program's arguments after the program itself, joined by blanks. With more than one argument an
// argument holding a blank (or an empty one) is put in double quotes; a single argument stands as it is.
// The string belongs to the process and stays valid.
LPWSTR GetCommandLineW();

// Starts `applicationName` (a path of an executable; no search) with `commandLine`, when not empty, as its
// one argument, so that the new process's GetCommandLineW is exactly `commandLine`. Without an application
// name the first blank-separated (or quoted) word of the command line is the executable and the rest the
// argument. No shell, no inherited descriptors; environment and current directory are this process's.
// `processInformation` may be null. Security, inheritance, flags, environment, directory and startup
// information are accepted and not used.
BOOL CreateProcessW(LPCWSTR applicationName, LPWSTR commandLine, SECURITY_ATTRIBUTES* processAttributes,
                    SECURITY_ATTRIBUTES* threadAttributes, BOOL inheritHandles, DWORD creationFlags,
                    LPVOID environment, LPCWSTR currentDirectory, LPSTARTUPINFOW startupInfo,
                    LPPROCESS_INFORMATION processInformation);

// The current process, as a pseudo-handle.
HANDLE GetCurrentProcess();
DWORD GetCurrentProcessId();
// Ends the current process at once with `exitCode` (no destructors, no exit handlers), or kills another
// process started by CreateProcessW, whose exit code then reads `exitCode`.
BOOL TerminateProcess(HANDLE process, UINT exitCode);
// A process started by CreateProcessW is collected the moment it ends, whether or not its handles are
// still open (no zombie is left behind); its handles go on telling that it ended, and how.
// Waits for a process started by CreateProcessW to end (INFINITE, or a number of milliseconds).
DWORD WaitForSingleObject(HANDLE handle, DWORD milliseconds);
// STILL_ACTIVE while it runs, then its exit code (128 + the signal number when a signal ended it).
BOOL GetExitCodeProcess(HANDLE process, LPDWORD exitCode);

// CloseHandle for a process handle. The process and its thread share one handle value, which is closed
// once for each; after that the handle names nothing.
BOOL closeProcessHandle(HANDLE process);
