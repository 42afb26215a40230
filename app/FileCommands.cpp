#include "app/FileCommands.h"

#include <cstdlib>
#include <cstring>

#include <string>

#include "app/App.h"
#include "app/FailureReason.h"
#include "app/FileReplacement.h"
#include "app/PathName.h"
#include "platform/core/files.h"
#include "textfile/NativePath.h"
#include "textfile/Utf8.h"
#include "res/resource.h"

namespace {

const WCHAR kDialogLibrary[] = u"gsgetfile.dll";
// Pairs of a description and a pattern, ended by an empty string.
const WCHAR kFilter[] = u"テキスト文書(*.txt)\0*.txt\0すべてのファイル\0*.*\0";

typedef BOOL (*DialogFunction)(OPENFILENAMEW*);

BOOL runDialog(OPENFILENAMEW* ofn, LPCWSTR exportName, DialogFunction systemDialog) {
    HMODULE library = LoadLibraryW(kDialogLibrary);
    if (library) {
        auto dialog = reinterpret_cast<DialogFunction>(reinterpret_cast<void*>(GetProcAddressW(library, exportName)));
        if (dialog) {
            BOOL r = dialog(ofn);
            FreeLibrary(library);
            return r;
        }
        FreeLibrary(library);
    }
    return systemDialog(ofn);
}

void copyPath(WCHAR* to, LPCWSTR from) {
    size_t n = 0;
    while (n < PATH_UNITS - 1 && from[n]) {
        to[n] = from[n];
        ++n;
    }
    to[n] = 0;
}

// True when `s` fits a path buffer and its name on disk is within the system's limit.
bool fitsPath(LPCWSTR s) {
    for (size_t n = 0; n < PATH_UNITS; ++n)
        if (!s[n]) {
            std::string native;
            return !nativeFromPath(s, n, native) || native.size() < PATH_UNITS;
        }
    return false;
}

// True when `path` ends in `name` right after a separator, or is `name` itself: the path already
// holds the name as stored. A backslash is an ordinary character of a name on this system, so a
// name that holds one must not be cut at it.
bool endsWithName(LPCWSTR path, LPCWSTR name, size_t nameLength) {
    size_t length = wideLength(path);
    if (nameLength == 0 || length < nameLength) return false;
    size_t start = length - nameLength;
    if (std::memcmp(path + start, name, nameLength * sizeof(WCHAR)) != 0) return false;
    return start == 0 || path[start - 1] == u'/' || path[start - 1] == u'\\';
}

void appendString(App& app, std::u16string& text, UINT id) {
    WCHAR part[256];
    if (LoadStringW(app.hInstance, id, part, 256) > 0) text += part;
}

// The box of a failed open or save: what failed, why, and the file.
void showFailure(App& app, UINT headline, DWORD error, bool writing, LPCWSTR file) {
    std::u16string text;
    appendString(app, text, headline);
    text += u'\n';
    appendString(app, text, failureReasonString(error, writing));
    if (file && file[0]) {
        text += u'\n';
        text += readablePath(file);
    }
    MessageBoxW(app.hwndMain, text.c_str(), nullptr, MB_OK);
}

void showSaveFailed(App& app, LPCWSTR file) { showFailure(app, IDS_SAVE_FAILED, app.fileError, true, file); }

// The file whose rewrite in place the user agreed to; he is not asked again for it.
std::u16string agreedInPlace;

// Asks before the first save of a file that has to be rewritten in place; true when it may go on.
bool allowedToSave(App& app, LPCWSTR file) {
    if (!FileReplacement::rewritesInPlace(file) || agreedInPlace == file) return true;
    std::u16string text, caption;
    appendString(app, text, IDS_SAVE_IN_PLACE);
    text += u'\n';
    text += readablePath(file);
    appendString(app, caption, IDS_APP_TITLE);
    if (MessageBoxW(app.hwndMain, text.c_str(), caption.c_str(), MB_YESNO | MB_ICONWARNING) != IDYES) return false;
    agreedInPlace = file;
    return true;
}

void fillDialog(OPENFILENAMEW& ofn, App& app, WCHAR* file) {
    std::memset(&ofn, 0, sizeof ofn);
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = app.hwndMain;
    ofn.lpstrFilter = kFilter;
    ofn.nFilterIndex = 0;
    ofn.lpstrFile = file;
    ofn.nMaxFile = PATH_UNITS;
}

// True when the folder part of `file` (the current folder for a bare name) is a folder.
bool folderExists(LPCWSTR file) {
    int32_t cut = lastSeparatorIndex(file);
    if (cut < 0) return true;
    std::u16string folder(file, static_cast<size_t>(cut == 0 ? 1 : cut));
    DWORD attributes = GetFileAttributesW(folder.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

void refitToSip(App& app) {
    SendMessageW(app.hwndMain, WM_WININICHANGE, SPI_SETSIPINFO, 0);
}

}  // namespace

BOOL runOpenDialog(OPENFILENAMEW* ofn) {
    return runDialog(ofn, u"gsGetOpenFileName", GetOpenFileNameW);
}

BOOL runSaveDialog(OPENFILENAMEW* ofn) {
    return runDialog(ofn, u"gsGetSaveFileName", GetSaveFileNameW);
}

void launchInstance(LPCWSTR path) {
    // The program may live deeper than a document path may be long.
    const DWORD programMax = 4096;
    WCHAR program[programMax];
    DWORD n = GetModuleFileNameW(GetModuleHandleW(nullptr), program, programMax);
    if (n == 0 || n >= programMax) return;
    program[n] = 0;
    // The new copy reads its line as one existing file or else splits it at blanks, so a name with
    // blanks that names no file yet (a new document) goes in quotes to stay one name. A name that
    // holds a quote cannot be quoted; it goes as it is, whole when it exists.
    std::u16string line(path);
    if (line.find(u' ') != std::u16string::npos && line.find(u'"') == std::u16string::npos) line = u'"' + line + u'"';
    if (line.size() >= PATH_UNITS + 2) return;
    WCHAR commandLine[PATH_UNITS + 2];
    std::memcpy(commandLine, line.c_str(), (line.size() + 1) * sizeof(WCHAR));
    PROCESS_INFORMATION info;
    std::memset(&info, 0, sizeof info);
    // The child inherits the environment; the mark tells it to open its file itself.
    ::setenv(PENNARO_HANDED_ON_VARIABLE, "1", 1);
    BOOL started = CreateProcessW(program, commandLine, nullptr, nullptr, FALSE, 0, nullptr, nullptr, nullptr, &info);
    ::unsetenv(PENNARO_HANDED_ON_VARIABLE);
    if (started) {
        if (info.hThread) CloseHandle(info.hThread);
        if (info.hProcess) CloseHandle(info.hProcess);
    }
}

bool takeHandedOnMark() {
    const char* mark = ::getenv(PENNARO_HANDED_ON_VARIABLE);
    if (!mark) return false;
    ::unsetenv(PENNARO_HANDED_ON_VARIABLE);
    return true;
}

namespace {

// The save-changes prompt before the document goes: true when it may go (saved or given up).
bool mayDiscard(App& app) {
    if (!app.modified) return true;
    {
        WCHAR prompt[64], caption[32];
        if (LoadStringW(app.hInstance, IDS_SAVE_PROMPT, prompt, 64) <= 0) prompt[0] = 0;
        if (LoadStringW(app.hInstance, IDS_APP_TITLE, caption, 32) <= 0) caption[0] = 0;
        int answer = MessageBoxW(app.hwndMain, prompt, caption, MB_YESNOCANCEL | MB_ICONQUESTION);
        if (answer == IDYES) return app.fileSave();
        return answer == IDNO;
    }
}

}  // namespace

bool App::closeDocument() {
    if (!mayDiscard(*this)) return false;
    view.reset();
    modified = 0;
    path[0] = 0;
    // A new document is Shift-JIS with CR LF line ends, whatever the last file was.
    encoding = ENC_SJIS;
    textEncoding = ENC_SJIS;
    signature = 0;
    lineEndsMixed = 0;
    notExact = 0;
    formatChanged = 0;
    newline[0] = u'\r';
    newline[1] = u'\n';
    newline[2] = 0;
    updateTitle();
    return true;
}

bool App::reopenDocument(Encoding e) {
    if (path[0] == 0 || !mayDiscard(*this)) return false;
    // A file that can no longer be read leaves the document as it was.
    if (!loadDocument(e)) return false;
    modified = 0;
    updateTitle();
    return true;
}

void App::setSaveFormat(Encoding e, bool withSignature) {
    encoding = e;
    signature = withSignature;
    formatChanged = 1;
    modified = 1;
    updateTitle();
}

void App::setNewline(const WCHAR* units) {
    newline[0] = units[0];
    newline[1] = units[0] ? units[1] : 0;
    newline[2] = 0;
    formatChanged = 1;
    modified = 1;
    updateTitle();
    // The line-end markers show the new kind.
    if (view.hwnd) InvalidateRect(view.hwnd, nullptr, TRUE);
}

bool App::openDocument(LPCWSTR givenPath, bool replace, Encoding e) {
    WCHAR chosen[PATH_UNITS];
    chosen[0] = 0;
    if (givenPath) {
        if (!givenPath[0]) return false;
        if (!fitsPath(givenPath)) {
            showFailure(*this, IDS_OPEN_FAILED, ERROR_FILENAME_EXCED_RANGE, false, nullptr);
            return false;
        }
        copyPath(chosen, givenPath);
    } else {
        OPENFILENAMEW ofn;
        fillDialog(ofn, *this, chosen);
        ofn.Flags = OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST | OFN_LONGNAMES;
        BOOL r = runOpenDialog(&ofn);
        refitToSip(*this);
        if (!r) return false;
        chosen[PATH_UNITS - 1] = 0;
        if (!fitsPath(chosen)) {
            showFailure(*this, IDS_OPEN_FAILED, ERROR_FILENAME_EXCED_RANGE, false, nullptr);
            return false;
        }
    }
    DWORD attributes = GetFileAttributesW(chosen);
    // A file named to the program that does not exist yet is a new document under that name, which
    // its first save creates; its folder has to exist.
    bool missing = givenPath && attributes == INVALID_FILE_ATTRIBUTES && GetLastError() == ERROR_FILE_NOT_FOUND;
    if (missing && !folderExists(chosen)) {
        showFailure(*this, IDS_OPEN_FAILED, ERROR_PATH_NOT_FOUND, false, chosen);
        return false;
    }
    if (!missing && (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY))) {
        DWORD error = attributes == INVALID_FILE_ATTRIBUTES ? GetLastError() : ERROR_DIRECTORY;
        showFailure(*this, IDS_OPEN_FAILED, error, false, chosen);
        return false;
    }

    if (!missing) {
        // The name part as the file system stores it.
        WIN32_FIND_DATAW found;
        HANDLE search = FindFirstFileW(chosen, &found);
        if (search == INVALID_HANDLE_VALUE) {
            showFailure(*this, IDS_OPEN_FAILED, GetLastError(), false, chosen);
            return false;
        }
        FindClose(search);
        found.cFileName[MAX_PATH - 1] = 0;
        size_t nameLength = wideLength(found.cFileName);
        if (!endsWithName(chosen, found.cFileName, nameLength)) {
            int32_t cut = lastSeparatorIndex(chosen) + 1;
            if (static_cast<size_t>(cut) + nameLength >= PATH_UNITS) return false;
            std::memcpy(chosen + cut, found.cFileName, nameLength * sizeof(WCHAR));
            chosen[cut + nameLength] = 0;
        }
    }

    if (!replace && (path[0] != 0 || modified)) {
        launchInstance(chosen);
        updateTitle();
        return true;
    }
    if (missing) {
        if (!closeDocument()) return false;
        copyPath(path, chosen);
        updateTitle();
        return true;
    }
    // The file is read before the document goes: a file that cannot be read changes nothing.
    if (!mayDiscard(*this)) return false;
    WCHAR previous[PATH_UNITS];
    copyPath(previous, path);
    copyPath(path, chosen);
    bool opened = loadDocument(e);
    if (opened) {
        modified = 0;
    } else if (path[0]) {
        copyPath(path, previous);
    }
    updateTitle();
    if (!opened) showFailure(*this, IDS_READ_FAILED, fileError, false, chosen);
    return opened;
}

bool App::fileSave() {
    if (path[0] == 0) return fileSaveAs();
    if (!allowedToSave(*this, path)) return false;
    if (!confirmSaveOverChanged()) return false;
    SaveOutcome outcome = saveWithQuestions();
    if (outcome == SAVE_DONE) {
        modified = 0;
        view.markClean();
        updateTitle();
        return true;
    }
    if (outcome == SAVE_FAILED) showSaveFailed(*this, path);
    return false;
}

bool App::fileSaveAs() {
    // The dialog edits a copy: `path` takes the new name only once the document is saved under it.
    // It shows the name as the user reads it; kept as it is, that stands for the name on disk.
    WCHAR chosen[PATH_UNITS];
    const std::u16string shown = readablePath(path);
    copyPath(chosen, shown.c_str());
    OPENFILENAMEW ofn;
    fillDialog(ofn, *this, chosen);
    ofn.lpstrDefExt = u"txt";
    ofn.Flags = OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST | OFN_LONGNAMES;
    BOOL r = runSaveDialog(&ofn);
    refitToSip(*this);
    if (!r) return false;
    chosen[PATH_UNITS - 1] = 0;
    if (chosen[0] == 0) return false;
    if (path[0] && shown != path && shown == chosen) copyPath(chosen, path);
    if (!fitsPath(chosen)) {
        fileError = ERROR_FILENAME_EXCED_RANGE;
        showSaveFailed(*this, nullptr);
        return false;
    }
    if (!allowedToSave(*this, chosen)) return false;

    WCHAR previous[PATH_UNITS];
    copyPath(previous, path);
    copyPath(path, chosen);
    SaveOutcome outcome = saveWithQuestions(std::u16string(previous) == chosen);
    if (outcome == SAVE_DONE) {
        modified = 0;
        view.markClean();
        updateTitle();
        return true;
    }
    copyPath(path, previous);
    if (outcome == SAVE_FAILED) showSaveFailed(*this, chosen);
    return false;
}
