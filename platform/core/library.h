// Loading of shared libraries by name, in the safe form: a bare name is looked for only in the
// program's own folder.
#pragma once

#include "platform/core/errors.h"
#include "platform/core/wintypes.h"

typedef intptr_t (*FARPROC)();

// Loads a library. A name without a slash is looked for only in the folder of the program's executable,
// never in the current folder or the system's library path; a name ending in ".dll" (any case) is looked
// for there as the same name with ".so" in its place first, then as given. A path with a slash is taken
// as it is. Returns null (ERROR_MOD_NOT_FOUND) when nothing loads.
HMODULE LoadLibraryW(LPCWSTR fileName);
// The address of an exported function, or null (ERROR_PROC_NOT_FOUND).
FARPROC GetProcAddress(HMODULE module, LPCSTR procName);
FARPROC GetProcAddressW(HMODULE module, LPCWSTR procName);
BOOL FreeLibrary(HMODULE module);

// Test hook: the folder that bare names are looked for in, instead of the executable's folder
// (null restores the default).
void setLibraryFolderForTesting(const char* folder);
