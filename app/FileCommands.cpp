#include "app/FileCommands.h"

#include <cstdlib>
#include <cstring>

#include "app/App.h"
#include "app/PathName.h"
#include "platform/core/files.h"
#include "platform/core/utf.h"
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
    while (n < MAX_PATH - 1 && from[n]) {
        to[n] = from[n];
        ++n;
    }
    to[n] = 0;
}

bool fitsPath(LPCWSTR s) {
    for (size_t n = 0; n < MAX_PATH; ++n)
        if (!s[n]) return true;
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

void showSaveFailed(App& app) {
    WCHAR text[64];
    if (LoadStringW(app.hInstance, IDS_SAVE_FAILED, text, 64) <= 0) text[0] = 0;
    MessageBoxW(app.hwndMain, text, nullptr, MB_OK);
}

void fillDialog(OPENFILENAMEW& ofn, App& app, WCHAR* file) {
    std::memset(&ofn, 0, sizeof ofn);
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = app.hwndMain;
    ofn.lpstrFilter = kFilter;
    ofn.nFilterIndex = 0;
    ofn.lpstrFile = file;
    ofn.nMaxFile = MAX_PATH;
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
    WCHAR commandLine[MAX_PATH];
    copyPath(commandLine, path);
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

bool App::saveChangesFirst() {
    if (!modified) return true;
    WCHAR prompt[64], caption[32];
    if (LoadStringW(hInstance, IDS_SAVE_PROMPT, prompt, 64) <= 0) prompt[0] = 0;
    if (LoadStringW(hInstance, IDS_APP_TITLE, caption, 32) <= 0) caption[0] = 0;
    int answer = MessageBoxW(hwndMain, prompt, caption, MB_YESNOCANCEL | MB_ICONQUESTION);
    if (answer == IDYES) return fileSave();
    return answer == IDNO;
}

bool App::closeDocument() {
    if (!saveChangesFirst()) return false;
    view.reset();
    modified = 0;
    path[0] = 0;
    // A new document is Shift-JIS with CR LF line ends, whatever the last file was.
    encoding = ENC_SJIS;
    signature = 0;
    lineEndsMixed = 0;
    notExact = 0;
    newline[0] = u'\r';
    newline[1] = u'\n';
    newline[2] = 0;
    updateTitle();
    return true;
}

bool App::reopenDocument(Encoding e) {
    if (path[0] == 0 || !saveChangesFirst()) return false;
    // A file that can no longer be read leaves the document as it was.
    if (!loadDocument(e)) return false;
    modified = 0;
    updateTitle();
    return true;
}

void App::setSaveFormat(Encoding e, bool withSignature) {
    encoding = e;
    signature = withSignature;
    modified = 1;
    updateTitle();
}

void App::setNewline(const WCHAR* units) {
    newline[0] = units[0];
    newline[1] = units[0] ? units[1] : 0;
    newline[2] = 0;
    modified = 1;
    updateTitle();
}

bool App::openDocument(LPCWSTR givenPath, bool replace, Encoding e) {
    WCHAR chosen[MAX_PATH];
    chosen[0] = 0;
    if (givenPath) {
        if (!fitsPath(givenPath)) return false;
        DWORD attributes = GetFileAttributesW(givenPath);
        if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY)) return false;
        copyPath(chosen, givenPath);
    } else {
        OPENFILENAMEW ofn;
        fillDialog(ofn, *this, chosen);
        ofn.Flags = OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST | OFN_LONGNAMES;
        BOOL r = runOpenDialog(&ofn);
        refitToSip(*this);
        if (!r) return false;
        chosen[MAX_PATH - 1] = 0;
        DWORD attributes = GetFileAttributesW(chosen);
        if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY)) return false;
    }

    // The name part as the file system stores it.
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW(chosen, &found);
    if (search == INVALID_HANDLE_VALUE) return false;
    FindClose(search);
    found.cFileName[MAX_PATH - 1] = 0;
    size_t nameLength = wideLength(found.cFileName);
    if (!endsWithName(chosen, found.cFileName, nameLength)) {
        int32_t cut = lastSeparatorIndex(chosen) + 1;
        if (static_cast<size_t>(cut) + nameLength >= MAX_PATH) return false;
        std::memcpy(chosen + cut, found.cFileName, nameLength * sizeof(WCHAR));
        chosen[cut + nameLength] = 0;
    }

    bool opened = true;
    if (replace || (path[0] == 0 && !modified)) {
        if (!closeDocument()) return false;
        copyPath(path, chosen);
        modified = 0;
        if (!loadDocument(e)) {
            // A file that cannot be read leaves the empty untitled document, so that a later save
            // cannot overwrite the file with it.
            path[0] = 0;
            opened = false;
        }
    } else {
        launchInstance(chosen);
    }
    updateTitle();
    return opened;
}

bool App::fileSave() {
    if (path[0] == 0) return fileSaveAs();
    SaveOutcome outcome = saveWithQuestions();
    if (outcome == SAVE_DONE) {
        modified = 0;
        updateTitle();
        return true;
    }
    if (outcome == SAVE_FAILED) showSaveFailed(*this);
    return false;
}

bool App::fileSaveAs() {
    // The dialog edits a copy: `path` takes the new name only once the document is saved under it.
    WCHAR chosen[MAX_PATH];
    copyPath(chosen, path);
    OPENFILENAMEW ofn;
    fillDialog(ofn, *this, chosen);
    ofn.lpstrDefExt = u"txt";
    ofn.Flags = OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST | OFN_LONGNAMES;
    BOOL r = runSaveDialog(&ofn);
    refitToSip(*this);
    if (!r) return false;
    chosen[MAX_PATH - 1] = 0;
    if (chosen[0] == 0) return false;

    WCHAR previous[MAX_PATH];
    copyPath(previous, path);
    copyPath(path, chosen);
    SaveOutcome outcome = saveWithQuestions();
    if (outcome == SAVE_DONE) {
        modified = 0;
        updateTitle();
        return true;
    }
    copyPath(path, previous);
    if (outcome == SAVE_FAILED) showSaveFailed(*this);
    return false;
}
