/*
 * Turns a command line into file names and hands them to the document. commandLineFiles does the
 * splitting, and both the opening and the absolute-path variant build on its result. Files that
 * arrive later wait in pendingFiles and are drained in order of arrival. At startup a lone
 * argument with blanks is quoted, so that the same splitting keeps it one name.
 */
#include "app/CommandLine.h"

#include "app/App.h"
#include "app/ArgList.h"
#include "platform/core/files.h"
#include "textfile/NativePath.h"
#include "platform/core/process.h"

#include <climits>
#include <cstring>
#include <string>
#include <unistd.h>

bool fileExists(LPCWSTR path) {
    DWORD attributes = GetFileAttributesW(path);
    return attributes != INVALID_FILE_ATTRIBUTES && attributes != FILE_ATTRIBUTE_DIRECTORY;
}

std::vector<std::u16string> commandLineFiles(LPCWSTR cmdLine) {
    std::vector<std::u16string> files;
    if (!cmdLine || !cmdLine[0]) return files;
    // Tried before splitting, so an existing "/a/my notes.txt" stays one file instead of becoming
    // "/a/my" and "notes.txt".
    if (fileExists(cmdLine)) {
        files.emplace_back(cmdLine);
        return files;
    }
    ArgList args;
    splitCommandLine(&args, cmdLine);
    for (int32_t i = 0; i < args.count; ++i) {
        LPCWSTR arg = args.items[i];
        // Options start with '-'. A '/' starts an absolute path here, so such an argument is tried as a
        // file like any other; one that names no file opens nothing.
        if (arg[0] == u'-') continue;
        files.emplace_back(arg);
    }
    freeArgList(args.count, args.items);
    return files;
}

std::vector<std::u16string> absoluteCommandLineFiles(LPCWSTR cmdLine) {
    std::vector<std::u16string> files = commandLineFiles(cmdLine);
    std::u16string folder;
    for (std::u16string& f : files) {
        if (f.empty() || f[0] == u'/') continue;
        // The current folder is looked up once, at the first relative name; if that fails, the
        // name stays relative.
        if (folder.empty()) {
            char buffer[PATH_MAX];
            if (!::getcwd(buffer, sizeof buffer)) continue;
            folder = pathFromNative(std::string(buffer));
            // The root already ends in a separator: "/home" becomes "/home/", "/" stays.
            if (folder != u"/") folder += u'/';
        }
        f = folder + f;
    }
    return files;
}

void openCommandLineFiles(App& app, LPCWSTR cmdLine) {
    for (const std::u16string& f : commandLineFiles(cmdLine)) app.openDocument(f.c_str(), false, ENC_DETECT);
}

void App::openPendingFiles() {
    while (!pendingFiles.empty()) {
        // Copied and removed before opening, so a file queued meanwhile is still picked up and
        // this one is not opened twice.
        auto [file, replace] = pendingFiles.front();
        pendingFiles.erase(pendingFiles.begin());
        openDocument(file.c_str(), replace, ENC_DETECT);
    }
}

void initProgramCommandLine(int argc, char** argv) {
    // The toolkit may have taken its own options out, ending the shorter list with a null.
    int count = 0;
    while (argv && count < argc - 1 && argv[count + 1]) ++count;
    // The count is tested first, so argv[1] is read only when it exists.
    if (count != 1 || !std::strchr(argv[1], ' ') || std::strchr(argv[1], '"')) {
        initCommandLine(argc, argv);
        return;
    }
    std::string quoted = std::string("\"") + argv[1] + "\"";
    char* quotedArgv[] = {argv[0], quoted.data(), nullptr};
    initCommandLine(2, quotedArgv);
}
