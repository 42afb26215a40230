/*
 * Loads shared libraries through dlopen and reports failures through the last-error code.
 * LoadLibraryW converts the name to UTF-8 and joins a bare one to the folder from programFolder.
 * The module it returns is the dlopen handle itself, which GetProcAddress and FreeLibrary pass on
 * to dlsym and dlclose. The folder override is static state without a lock.
 */
#include "platform/core/library.h"

#include <dlfcn.h>
#include <string>
#include <unistd.h>

#include "platform/core/files.h"
#include "platform/core/process.h"
#include "textfile/Utf8.h"

namespace {

std::string folderOverride;
bool hasOverride = false;

bool programFolder(std::string& out) {
    if (hasOverride) {
        out = folderOverride;
        return true;
    }
    char buffer[4096];
    ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer);
    // readlink cuts a long target without an error, so a result that fills the buffer counts as a
    // failure.
    if (n <= 0 || static_cast<size_t>(n) >= sizeof buffer) return false;
    std::string path(buffer, static_cast<size_t>(n));
    size_t slash = path.rfind('/');
    if (slash == std::string::npos) return false;
    out = path.substr(0, slash);
    return true;
}

bool endsWithDll(const std::string& name) {
    if (name.size() < 4) return false;
    std::string tail = name.substr(name.size() - 4);
    for (char& c : tail)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return tail == ".dll";
}

void* openPath(const std::string& path) { return ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL); }

}  // namespace

void setLibraryFolderForTesting(const char* folder) {
    hasOverride = folder != nullptr;
    folderOverride = folder ? folder : "";
}

HMODULE LoadLibraryW(LPCWSTR fileName) {
    if (!fileName || !fileName[0]) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    std::string name = utf16ToUtf8(fileName);
    void* handle = nullptr;
    if (name.find('/') != std::string::npos) {
        handle = openPath(name);
    } else {
        // With the folder /opt/app, "Spell.DLL" is tried as /opt/app/Spell.so, then as
        // /opt/app/Spell.DLL.
        std::string folder;
        if (programFolder(folder)) {
            // dlopen searches the library path only for names without a slash; these paths always have one.
            if (endsWithDll(name)) handle = openPath(folder + "/" + name.substr(0, name.size() - 4) + ".so");
            if (!handle) handle = openPath(folder + "/" + name);
        }
    }
    if (!handle) SetLastError(ERROR_MOD_NOT_FOUND);
    return static_cast<HMODULE>(handle);
}

FARPROC GetProcAddress(HMODULE module, LPCSTR procName) {
    // The program's own instance handle is the address of a variable, not a dlopen handle, so it
    // must not reach dlsym. An IS_INTRESOURCE value is a number in place of a pointer and must not
    // be read as a string.
    if (!module || module == GetModuleHandleW(nullptr) || !procName || IS_INTRESOURCE(procName)) {
        SetLastError(ERROR_PROC_NOT_FOUND);
        return nullptr;
    }
    void* symbol = ::dlsym(static_cast<void*>(module), procName);
    if (!symbol) SetLastError(ERROR_PROC_NOT_FOUND);
    return reinterpret_cast<FARPROC>(symbol);
}

FARPROC GetProcAddressW(HMODULE module, LPCWSTR procName) {
    // Tested here as well, because the conversion below already reads the string.
    if (!procName || IS_INTRESOURCE(procName)) {
        SetLastError(ERROR_PROC_NOT_FOUND);
        return nullptr;
    }
    std::string name = utf16ToUtf8(procName);
    return GetProcAddress(module, name.c_str());
}

BOOL FreeLibrary(HMODULE module) {
    if (!module || module == GetModuleHandleW(nullptr)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    return ::dlclose(static_cast<void*>(module)) == 0 ? TRUE : FALSE;
}
