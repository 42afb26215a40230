#include "platform/core/process.h"

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <pthread.h>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/core/handle_table.h"
#include "platform/core/heap.h"
#include "textfile/NativePath.h"
#include "textfile/Utf8.h"

extern char** environ;

namespace {

// The program's instance handle: any stable non-null address.
char programInstance;

LPWSTR commandLine = nullptr;

// The processes this one started. Each is watched by a thread of its own, which collects it the moment
// it ends and records how it ended, so none stays a zombie; its handles read the record afterwards. A
// slot stays in use until its process has been collected and both of its handles are closed. The slots
// are shared with the watchers under processLock.
struct ProcessSlot {
    bool used;
    pid_t pid;
    bool reaped;
    DWORD exitCode;
    int handles;  // open handles (the process and its thread, one value); at 0 the slot is only kept to reap it
    HANDLE handle;
};
constexpr int maxProcesses = 64;
ProcessSlot processes[maxProcesses];
int nextSlot = 0;

// Never destroyed: watchers may still wait while the program exits.
std::mutex& processLock() {
    static auto* lock = new std::mutex;
    return *lock;
}
std::condition_variable& processEnded() {
    static auto* ended = new std::condition_variable;
    return *ended;
}

HandleTable<ProcessSlot>& processHandles() {
    static auto* table = new HandleTable<ProcessSlot>(HandleKind::process);
    return *table;
}

ProcessSlot* asProcess(HANDLE h) { return processHandles().find(h); }

void recordStatus(ProcessSlot* p, int status) {
    p->reaped = true;
    if (p->exitCode != STILL_ACTIVE) return;  // set by TerminateProcess
    if (WIFEXITED(status))
        p->exitCode = static_cast<DWORD>(WEXITSTATUS(status));
    else if (WIFSIGNALED(status))
        p->exitCode = 128u + static_cast<DWORD>(WTERMSIG(status));
    else
        p->exitCode = 1;
}

// The watcher of one process: waits for its end without collecting it, then collects it under the
// lock, so that TerminateProcess (which kills under the lock) never meets its pid reused.
void* watchProcess(void* arg) {
    auto* p = static_cast<ProcessSlot*>(arg);
    pid_t pid;
    {
        std::lock_guard<std::mutex> lock(processLock());
        pid = p->pid;
    }
    siginfo_t info;
    while (::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOWAIT) != 0 && errno == EINTR) {
    }
    std::lock_guard<std::mutex> lock(processLock());
    int status = 0;
    pid_t r;
    do r = ::waitpid(pid, &status, 0);
    while (r < 0 && errno == EINTR);
    if (r == pid) {
        recordStatus(p, status);
    } else {
        // Collected by someone else: how it ended is unknown.
        p->reaped = true;
        if (p->exitCode == STILL_ACTIVE) p->exitCode = 1;
    }
    processEnded().notify_all();
    return nullptr;
}

// A slot that is free or whose process is collected and has no handle left; call with the lock held.
ProcessSlot* freeSlot() {
    for (int n = 0; n < maxProcesses; ++n) {
        ProcessSlot& p = processes[(nextSlot + n) % maxProcesses];
        if (!p.used || (p.reaped && p.handles == 0)) {
            nextSlot = (nextSlot + n + 1) % maxProcesses;
            return &p;
        }
    }
    return nullptr;
}

bool needsQuotes(const std::u16string& a) { return a.empty() || a.find(u' ') != std::u16string::npos; }

void buildCommandLine(int count, const std::u16string* args) {
    std::u16string line;
    for (int i = 0; i < count; ++i) {
        if (i) line += u' ';
        if (count > 1 && needsQuotes(args[i])) {
            line += u'"';
            line += args[i];
            line += u'"';
        } else {
            line += args[i];
        }
    }
    auto* buffer = static_cast<LPWSTR>(allocFixed((line.size() + 1) * sizeof(WCHAR)));
    if (!buffer) return;
    std::memcpy(buffer, line.c_str(), (line.size() + 1) * sizeof(WCHAR));
    freeIfNotNull(commandLine);
    commandLine = buffer;
}

// The arguments as the kernel holds them, for a program that never called initCommandLine.
void commandLineFromProc() {
    std::string all;
    int fd = ::open("/proc/self/cmdline", O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
        char chunk[4096];
        ssize_t n;
        while ((n = ::read(fd, chunk, sizeof chunk)) > 0) all.append(chunk, static_cast<size_t>(n));
        ::close(fd);
    }
    std::u16string args[1] = {};
    std::u16string* list = nullptr;
    int count = 0;
    // Split at the NULs; the first string is the program.
    size_t start = all.find('\0');
    std::string rest = start == std::string::npos ? std::string() : all.substr(start + 1);
    for (size_t i = 0; i < rest.size(); ++i)
        if (rest[i] == '\0') ++count;
    if (count == 0) {
        buildCommandLine(0, args);
        return;
    }
    list = new (std::nothrow) std::u16string[static_cast<size_t>(count)];
    if (!list) return;
    size_t pos = 0;
    for (int i = 0; i < count; ++i) {
        size_t end = rest.find('\0', pos);
        list[i] = pathFromNative(rest.substr(pos, end - pos));
        pos = end + 1;
    }
    buildCommandLine(count, list);
    delete[] list;
}

bool executablePath(std::string& out) {
    char buffer[4096];
    ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer);
    if (n <= 0 || static_cast<size_t>(n) >= sizeof buffer) return false;
    out.assign(buffer, static_cast<size_t>(n));
    return true;
}

}  // namespace

void initCommandLine(int argc, char** argv) {
    if (argc < 1 || !argv) {
        buildCommandLine(0, nullptr);
        return;
    }
    // The toolkit takes its own options out of argv and ends the shortened list with a null.
    int count = 0;
    while (count < argc - 1 && argv[count + 1]) ++count;
    auto* list = new (std::nothrow) std::u16string[static_cast<size_t>(count > 0 ? count : 1)];
    if (!list) return;
    // Arguments keep their bytes: a file name that is not UTF-8 still names its file.
    for (int i = 0; i < count; ++i) list[i] = pathFromNative(std::string(argv[i + 1]));
    buildCommandLine(count, list);
    delete[] list;
}

LPWSTR GetCommandLineW() {
    if (!commandLine) commandLineFromProc();
    static WCHAR empty[1] = {0};
    return commandLine ? commandLine : empty;
}

HMODULE GetModuleHandleW(LPCWSTR moduleName) {
    if (!moduleName) return reinterpret_cast<HMODULE>(&programInstance);
    SetLastError(ERROR_MOD_NOT_FOUND);
    return nullptr;
}

DWORD GetModuleFileNameW(HMODULE module, LPWSTR fileName, DWORD size) {
    if (module && module != reinterpret_cast<HMODULE>(&programInstance)) {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return 0;
    }
    if (!fileName || size == 0) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    std::string path;
    if (!executablePath(path)) {
        fileName[0] = 0;
        SetLastError(ERROR_FILE_NOT_FOUND);
        return 0;
    }
    std::u16string wide = pathFromNative(path);
    if (wide.size() >= size) {
        std::memcpy(fileName, wide.data(), (size - 1) * sizeof(WCHAR));
        fileName[size - 1] = 0;
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return size;
    }
    std::memcpy(fileName, wide.c_str(), (wide.size() + 1) * sizeof(WCHAR));
    return static_cast<DWORD>(wide.size());
}

BOOL CreateProcessW(LPCWSTR applicationName, LPWSTR commandLineText, SECURITY_ATTRIBUTES*, SECURITY_ATTRIBUTES*,
                    BOOL, DWORD, LPVOID, LPCWSTR, LPSTARTUPINFOW, LPPROCESS_INFORMATION info) {
    std::u16string line = commandLineText ? std::u16string(commandLineText) : std::u16string();
    std::u16string program;
    if (applicationName && applicationName[0]) {
        program = applicationName;
    } else {
        // The program is the first word of the command line, in quotes or up to a blank.
        size_t i = 0;
        while (i < line.size() && line[i] == u' ') ++i;
        size_t end;
        if (i < line.size() && line[i] == u'"') {
            end = line.find(u'"', i + 1);
            program = line.substr(i + 1, end == std::u16string::npos ? std::u16string::npos : end - i - 1);
            end = end == std::u16string::npos ? line.size() : end + 1;
        } else {
            end = line.find(u' ', i);
            if (end == std::u16string::npos) end = line.size();
            program = line.substr(i, end - i);
        }
        while (end < line.size() && line[end] == u' ') ++end;
        line.erase(0, end);
    }
    if (program.empty()) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::string path, argument;
    if (!nativeFromPath(program.data(), program.size(), path) || !nativeFromPath(line.data(), line.size(), argument)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::unique_lock<std::mutex> lock(processLock());
    ProcessSlot* slot = freeSlot();
    HANDLE handle = slot && info ? processHandles().add(slot) : nullptr;
    if (!slot || (info && !handle)) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return FALSE;
    }

    char* argv[3] = {path.data(), line.empty() ? nullptr : argument.data(), nullptr};
    posix_spawn_file_actions_t actions;
    if (posix_spawn_file_actions_init(&actions) != 0) {
        processHandles().remove(handle);
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return FALSE;
    }
    // Only the standard streams go to the new process.
    posix_spawn_file_actions_addclosefrom_np(&actions, 3);
    pid_t pid = 0;
    int rc = posix_spawn(&pid, path.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        processHandles().remove(handle);
        SetLastError(rc == ENOENT ? ERROR_FILE_NOT_FOUND : rc == EACCES ? ERROR_ACCESS_DENIED : ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    *slot = ProcessSlot{true, pid, false, STILL_ACTIVE, info ? 2 : 0, handle};
    pthread_attr_t attributes;
    pthread_t watcher;
    bool watched = pthread_attr_init(&attributes) == 0;
    if (watched) {
        pthread_attr_setdetachstate(&attributes, PTHREAD_CREATE_DETACHED);
        pthread_attr_setstacksize(&attributes, 256 * 1024);
        watched = pthread_create(&watcher, &attributes, watchProcess, slot) == 0;
        pthread_attr_destroy(&attributes);
    }
    if (!watched) {
        // A process nobody would collect is not left running.
        ::kill(pid, SIGKILL);
        int status;
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        slot->used = false;
        processHandles().remove(handle);
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return FALSE;
    }
    if (info) {
        info->hProcess = handle;
        info->hThread = handle;
        info->dwProcessId = static_cast<DWORD>(pid);
        info->dwThreadId = static_cast<DWORD>(pid);
    }
    return TRUE;
}

HANDLE GetCurrentProcess() { return reinterpret_cast<HANDLE>(static_cast<intptr_t>(-1)); }

DWORD GetCurrentProcessId() { return static_cast<DWORD>(::getpid()); }

BOOL TerminateProcess(HANDLE process, UINT exitCode) {
    if (process == GetCurrentProcess()) {
        std::fflush(nullptr);
        ::_exit(static_cast<int>(exitCode));
    }
    std::lock_guard<std::mutex> lock(processLock());
    ProcessSlot* p = asProcess(process);
    if (!p) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (p->reaped) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    if (::kill(p->pid, SIGKILL) != 0) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    p->exitCode = exitCode;
    return TRUE;
}

DWORD WaitForSingleObject(HANDLE handle, DWORD milliseconds) {
    std::unique_lock<std::mutex> lock(processLock());
    ProcessSlot* p = asProcess(handle);
    if (!p) {
        SetLastError(ERROR_INVALID_HANDLE);
        return WAIT_FAILED;
    }
    auto ended = [p] { return p->reaped; };
    if (milliseconds == INFINITE) {
        processEnded().wait(lock, ended);
        return WAIT_OBJECT_0;
    }
    return processEnded().wait_for(lock, std::chrono::milliseconds(milliseconds), ended) ? WAIT_OBJECT_0 : WAIT_TIMEOUT;
}

BOOL GetExitCodeProcess(HANDLE process, LPDWORD exitCode) {
    std::lock_guard<std::mutex> lock(processLock());
    ProcessSlot* p = asProcess(process);
    if (!p || !exitCode) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    *exitCode = p->reaped ? p->exitCode : STILL_ACTIVE;
    return TRUE;
}

BOOL closeProcessHandle(HANDLE process) {
    std::lock_guard<std::mutex> lock(processLock());
    ProcessSlot* p = asProcess(process);
    if (!p) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (--p->handles == 0) processHandles().remove(p->handle);
    return TRUE;
}
