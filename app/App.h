// The application object: the handles of the main window and its children, the document and its state.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "app/DiskStamp.h"
#include "app/PathName.h"
#include "platform/ui/ui.h"
#include "textfile/Encoding.h"
#include "document/FindPattern.h"
#include "view/TextView.h"

class TextFile;
struct TextLoss;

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
    Encoding encoding;      // the encoding the next save writes
    Encoding readEncoding;  // the encoding the file was last read in
    // The encoding whose byte units the text holds (see textfile/ByteUnits.h): the one the text was
    // read in, Shift-JIS for a document never read from a file. A save in another encoding settles
    // them; saves leave this as it is, since the text keeps the units.
    Encoding textEncoding;
    WCHAR newline[3];     // the document's line end, at most two units and a terminator
    WCHAR path[PATH_UNITS]; // full path of the document; empty while untitled
    BYTE modified;
    BYTE signature;       // the save writes the encoding's signature first (the file had one, or it was chosen)
    // What the last load found that a save would not write back as it was: more than one kind of
    // line end, or bytes the encoding's writer would not give back (invalid ones, other escape
    // sequences...). The first save asks before it writes such a file; a save clears both.
    BYTE lineEndsMixed;
    BYTE notExact;
    BYTE formatChanged;   // the encoding menu changed the format since the last load or save
    // Characters the last save's encoding could not hold: how many, and where the first was.
    int64_t lostCount;
    int64_t lostLine;
    int64_t lostColumn;
    DWORD fileError;      // why the last load or save failed, as a last-error code
    DiskStamp diskStamp;       // the file as last loaded or saved
    DiskStamp dismissedStamp;  // the file as it was when the user chose to keep the text over a change
    // Files handed over by another start or dropped on the window, waiting to be opened: the path and
    // whether it replaces the document (after the save-changes prompt).
    std::vector<std::pair<std::u16string, bool>> pendingFiles;
    std::u16string statusMessage;  // shown in the status bar until the caret moves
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
    // Writes the view's lines to `path` in `encoding`, with its signature when `signature` is set,
    // separated by `newline`. The old file is replaced only once the new text is safely on the disk;
    // false when that failed, and the old file is then as it was. Characters the encoding cannot
    // hold are counted in lostCount, byte units of another encoding among them; with `refuseLoss`
    // set a text that holds any replaces nothing and the result is false. Settled byte units are
    // written as U+FFFD where the encoding has it, as '?' with `questionMarks` or where it has not.
    // `fileError` tells why a save failed.
    bool saveDocument(bool refuseLoss = false, bool questionMarks = false);
    // The document in its encoding, signature and line end, from beginWrite to endWrite; byte units
    // of another encoding are settled as saveDocument says and counted in `settled`.
    void writeDocumentTo(TextFile& file, TextLoss* settled = nullptr, bool questionMarks = false);
    // Whether saving the document now would give `path` back byte for byte: the document is written
    // to a scratch file and compared. For encodings whose reader cannot tell by itself.
    bool writesBackAsRead();
    // Saves to `path` as the Save commands do: first asks, when `path` is the file read
    // (`sameFile`), whether to save a file the last load found cannot be written back as it was,
    // and when the text holds characters the encoding cannot hold (saving as UTF-8 instead, with ?
    // in their place, or not at all).
    enum SaveOutcome { SAVE_DONE, SAVE_CANCELLED, SAVE_FAILED };
    SaveOutcome saveWithQuestions(bool sameFile = true);

    // The file commands.
    bool closeDocument();
    bool openDocument(LPCWSTR givenPath, bool replace, Encoding e);
    bool fileSave();
    bool fileSaveAs();
    // Reads the document's file again in encoding `e`, after asking to save changes; false when
    // nothing was read.
    bool reopenDocument(Encoding e);
    // The encoding menu's choices for the next save; both mark the document modified.
    void setSaveFormat(Encoding e, bool withSignature);
    void setNewline(const WCHAR* units);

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
