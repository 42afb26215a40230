// The main window: its procedure, its children and menus, the status bar and the title.
#pragma once

#include <string>

#include "platform/ui/ui.h"

class App;

#define PENNARO_MAIN_CLASS u"Pennaro Text Editor"

// Private messages of the main window to itself.
#define UM_CHECKDISK 1420    // look whether the document's file changed on the disk
#define UM_OPENPENDING 1421  // open the files handed over or dropped
// The WM_COPYDATA kind by which a second start hands its files over: NUL-separated UTF-16 paths.
#define PENNARO_COPYDATA_FILES 0x504E4631u

// Counts a command under way in the main window, with its boxes and dialogs, for its lifetime: what
// arrives meanwhile (an activation, files handed over or dropped) waits until the outermost one ends.
class MainWindowBusy {
public:
    explicit MainWindowBusy(App& app);
    virtual ~MainWindowBusy();
    MainWindowBusy(const MainWindowBusy&) = delete;
    MainWindowBusy& operator=(const MainWindowBusy&) = delete;

private:
    App& app_;
};

LRESULT mainWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

HWND createMenuBar(App& app, HWND hwnd);
void createChildren(App& app, HWND hwnd);
BOOL insertMenuItemAt(HMENU menu, UINT position, bool byPosition, const MENUITEMINFOW& item);
// The screen area the soft input panel leaves free; false when the panel cannot be asked.
bool getSipWorkArea(int& x, int& y, int& width, int& height);
// Shows `text` in the status bar and enables Cut, Copy and Delete in both menus when there is a selection.
void showSelectionState(App& app, LPCWSTR text, bool selection);
// Shows `text` (a search's outcome, a file gone...) in the widest part of the status bar, over the notes
// on the file read, until the caret moves.
void showStatusMessage(App& app, const std::u16string& text);
// Shows the document's encoding, line end and the notes on the file read in the status bar, and marks
// the same choices in the encoding menu.
void showDocumentFormat(App& app);
