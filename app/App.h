// The application object: the handles of the main window and its children, the document and its state.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "app/DiskStamp.h"
#include "app/PathName.h"
#include "platform/ui/ui.h"
#include "textfile/Encoding.h"
#include "view/FindPattern.h"
#include "view/TextView.h"

class App {
public:
    HINSTANCE hInstance;
    HWND hwndMain;
    HWND hwndMenuBar;
    HWND hwndStatus;
    HACCEL hAccel;
    HMENU hPopupMenu;
    HWND hwndFind;        // the find and replace dialog while it is open
    TextView view;
    FindPattern find;
    Encoding encoding;
    WCHAR newline[3];     // the document's line end, at most two units and a terminator
    WCHAR path[PATH_UNITS]; // full path of the document; empty while untitled
    BYTE modified;
    DWORD fileError;      // why the last load or save failed, as a last-error code
    DiskStamp diskStamp;       // the file as last loaded or saved
    DiskStamp dismissedStamp;  // the file as it was when the user chose to keep the text over a change
    // Files handed over by another start or dropped on the window, waiting to be opened: the path and
    // whether it replaces the document (after the save-changes prompt).
    std::vector<std::pair<std::u16string, bool>> pendingFiles;
    int32_t busyDepth;       // commands (with their boxes and dialogs) under way in the main window
    bool diskCheckWanted;    // the window was activated while busy: look at the disk afterwards

    App();
    virtual ~App();
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    // Reads the file named by `path` into the view and records its encoding and line end. False when
    // the file cannot be opened, a read fails or memory runs out while reading it, and the view is
    // then unchanged; false too when the view could not take the text in, and the document is then
    // an empty untitled one. `fileError` tells why.
    bool loadDocument(Encoding e);
    // Writes the view's lines to `path` in `encoding`, separated by `newline`. The old file is
    // replaced only once the new text is safely on the disk; false when that failed, and the old
    // file is then as it was. `fileError` tells why.
    bool saveDocument();

    // The file commands.
    bool closeDocument();
    bool openDocument(LPCWSTR givenPath, bool replace, Encoding e);
    bool fileSave();
    bool fileSaveAs();

    // Shows the document's name and its modified mark in the main window's title.
    void updateTitle();

    // After a successful load or save: notes the file's state on the disk and adds it to the recent files.
    void noteFileState();
    // When the file changed on the disk since it was loaded or saved, asks whether to load it again;
    // when it is gone, says so in the status bar. The document is marked modified when its text and
    // the file now differ.
    void checkDiskChanges();
    // Before a save over the document's file: true to go on (the file is as loaded, or the user agreed to
    // overwrite the other program's change).
    bool confirmSaveOverChanged();
    // Opens the files in `pendingFiles` as the command line does (those marked to replace the document
    // after the save-changes prompt); called when nothing else is under way.
    void openPendingFiles();
};
