#include "app/CommandLine.h"

#include "app/App.h"
#include "app/ArgList.h"
#include "platform/core/files.h"

bool fileExists(LPCWSTR path) {
    DWORD attributes = GetFileAttributesW(path);
    return attributes != INVALID_FILE_ATTRIBUTES && attributes != FILE_ATTRIBUTE_DIRECTORY;
}

void openCommandLineFiles(App& app, LPCWSTR cmdLine) {
    if (!cmdLine || !cmdLine[0]) return;
    if (fileExists(cmdLine)) {
        app.openDocument(cmdLine, false, ENC_DETECT);
        return;
    }
    ArgList args;
    splitCommandLine(&args, cmdLine);
    for (int32_t i = 0; i < args.count; ++i) {
        LPCWSTR arg = args.items[i];
        // Options start with '-'. A '/' starts an absolute path here, so such an argument is tried as a
        // file like any other; one that names no file opens nothing.
        if (arg[0] == u'-') continue;
        app.openDocument(arg, false, ENC_DETECT);
    }
    freeArgList(args.count, args.items);
}
