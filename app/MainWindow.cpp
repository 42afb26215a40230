/*
 * Turns window messages into calls on one App, whose pointer travels in the creation parameters
 * and is then kept in the window's user data. Menu commands run through onCommand under a
 * MainWindowBusy. Disk checks and pending files wait as state in App until busyDepth is back to
 * zero, when the guard's destructor posts the message that takes them up. Notices of caret moves,
 * edits and view options arrive as UM_ messages and end in the status bar, the title or the menus.
 */
#include "app/MainWindow.h"

#include <cstring>

#include "app/AboutBox.h"
#include "app/App.h"
#include "app/DocumentFormat.h"
#include "app/FindDialog.h"
#include "app/MessageText.h"
#include "app/PathName.h"
#include "app/RecentFiles.h"
#include "app/WindowPlacement.h"
#include "app/ViewCommands.h"
#include "app/ViewState.h"
#include "res/resource.h"
#include "view/TextPos.h"
#include "view/ViewMessages.h"

namespace {

// A UTF-16 text assembled piece by piece in a fixed buffer; what does not fit is cut off.
template <size_t N>
struct TextBuilder {
    // Zero-terminated after every append, so it can be handed to Windows at any point; length does
    // not count the terminator and stays below N.
    WCHAR units[N];
    size_t length = 0;

    TextBuilder() { units[0] = 0; }
    void append(LPCWSTR s) {
        // The test on length + 1 keeps the last unit free for the terminator. A null string
        // appends nothing.
        for (; s && *s && length + 1 < N; ++s) units[length++] = *s;
        units[length] = 0;
    }
    void appendNumber(int64_t value) {
        WCHAR digits[kDecimalUnits];
        formatDecimal(value, digits);
        append(digits);
    }
};

struct PopupItem {
    UINT command;  // 0 for a separator
    LPCWSTR text;
};

// createChildren inserts these in table order, so an item's index here is its position in the
// popup menu. The ids are the ones onCommand handles for the menu bar too.
const PopupItem popupItems[] = {
    {IDM_UNDO, u"元に戻す(&U)"},
    {IDM_REDO, u"やり直す(&R)"},
    {0, nullptr},
    {IDM_CUT, u"切り取り(&T)"},
    {IDM_COPY, u"コピー(&C)"},
    {IDM_PASTE, u"貼り付け(&P)"},
    {0, nullptr},
    {IDM_DELETE, u"削除(&D)"},
    {IDM_SELECTALL, u"全て選択(&A)"},
};

// Null until onCreate has stored the pointer; the window receives a few messages before WM_CREATE,
// and mainWndProc has to let those through without an App.
App* appOf(HWND hwnd) {
    return reinterpret_cast<App*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
}

// The status bar's parts: the caret position, the encoding, the line end, and the rest of the bar for
// messages and the notes on the file read.
enum StatusPart { STATUS_CARET, STATUS_ENCODING, STATUS_NEWLINE, STATUS_NOTES, STATUS_PARTS };

// The parts' right edges, in multiples of the bar's height (about two half-width characters): the
// caret position takes "12345,678 - 12345,678", the encoding "ISO-2022-JP", the line end "CRLF",
// and the notes the rest.
void layOutStatusParts(App& app, int width, int statusHeight) {
    // The fallback of 20 keeps the parts from collapsing to zero width when the bar's height is
    // unknown.
    int unit = statusHeight > 0 ? statusHeight : 20;
    const int widths[STATUS_PARTS - 1] = {8 * unit, 9 * unit / 2, 5 * unit / 2};
    int edges[STATUS_PARTS];
    int x = 0;
    for (int i = 0; i < STATUS_PARTS - 1; ++i) {
        // Edges are running sums clipped to the window. With a height of 20 the widths are 160, 90
        // and 50: a window 480 wide gets the edges 160, 250 and 300, one 240 wide gets 160, 240
        // and 240.
        x += widths[i];
        edges[i] = x < width ? x : width;
    }
    // An edge of -1 makes the last part reach to the right end of the bar.
    edges[STATUS_PARTS - 1] = -1;
    SendMessageW(app.hwndStatus, SB_SETPARTS, STATUS_PARTS, reinterpret_cast<LPARAM>(edges));
}

// The widest part shows the message of the moment, else the notes on the file read.
void showNotes(App& app) {
    if (!app.hwndStatus) return;
    if (!app.statusMessage.empty()) {
        SendMessageW(app.hwndStatus, SB_SETTEXTW, STATUS_NOTES, reinterpret_cast<LPARAM>(app.statusMessage.c_str()));
        return;
    }
    MessageText notes;
    appendFileNotes(app, notes);
    SendMessageW(app.hwndStatus, SB_SETTEXTW, STATUS_NOTES, reinterpret_cast<LPARAM>(notes.units));
}

void layOut(App& app, int width, int height) {
    RECT r;
    int statusHeight = 0;
    // The bar's height is read from its own window and only its position and width are changed
    // here. Without a bar it stays 0 and the view gets the full height.
    if (app.hwndStatus && GetWindowRect(app.hwndStatus, &r)) statusHeight = r.bottom - r.top;
    if (app.hwndStatus) {
        MoveWindow(app.hwndStatus, 0, height - statusHeight, width, statusHeight, TRUE);
        layOutStatusParts(app, width, statusHeight);
    }
    if (app.view.hwnd) app.view.place(0, 0, width, height - statusHeight);
}

// Resizing the window brings a WM_SIZE, which lays out the children again, so nothing more is
// needed here. When the panel cannot be asked the window stays as it is.
void fitToSip(App& app) {
    int x, y, width, height;
    if (getSipWorkArea(x, y, width, height)) MoveWindow(app.hwndMain, x, y, width, height, FALSE);
}

void caretMoved(App& app, const TextPos* caretPtr, const TextPos* anchorPtr) {
    TextPos caret = caretPtr ? *caretPtr : TextPos();
    TextPos anchor = anchorPtr ? *anchorPtr : TextPos();
    TextBuilder<64> text;
    text.appendNumber(static_cast<int64_t>(anchor.line) + 1);
    text.append(u",");
    text.appendNumber(static_cast<int64_t>(anchor.column) + 1);
    bool selection = caret.column != anchor.column || caret.line != anchor.line;
    if (selection) {
        text.append(u" - ");
        text.appendNumber(static_cast<int64_t>(caret.line) + 1);
        text.append(u",");
        text.appendNumber(static_cast<int64_t>(caret.column) + 1);
    }
    showSelectionState(app, text.units, selection);
}

void onCreate(HWND hwnd, const CREATESTRUCTW* cs) {
    App* app = static_cast<App*>(cs->lpCreateParams);
    // Stored before the children are created, so that messages they cause in this window already
    // find their App.
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(app));
    app->hwndMain = hwnd;
    app->hwndMenuBar = createMenuBar(*app, hwnd);
    createChildren(*app, hwnd);
    // The menu bar takes its strip from the window, so the children are laid out in what is left of it:
    // the client area, not the window size the creation asked for.
    RECT client;
    if (GetClientRect(hwnd, &client))
        SendMessageW(hwnd, WM_SIZE, SIZE_RESTORED, MAKELPARAM(client.right - client.left, client.bottom - client.top));
    else
        SendMessageW(hwnd, WM_SIZE, SIZE_RESTORED, MAKELPARAM(cs->cx, cs->cy));
    // Takes the same path as a real change of the input panel, so the new window is fitted to the
    // free area at once.
    SendMessageW(hwnd, WM_WININICHANGE, SPI_SETSIPINFO, 0);
}

// The encoding menu: the popup of the menu-bar button with its command.
HMENU encodingMenu(App& app) {
    // The button is searched by its command, so its place in the bar does not matter, and its
    // dwData is taken as the menu handle. Callers must cope with null: there may be no menu bar or
    // no such button.
    if (!app.hwndMenuBar) return nullptr;
    int count = static_cast<int>(SendMessageW(app.hwndMenuBar, TB_BUTTONCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        TBBUTTON button;
        std::memset(&button, 0, sizeof button);
        SendMessageW(app.hwndMenuBar, TB_GETBUTTON, i, reinterpret_cast<LPARAM>(&button));
        if (button.idCommand == IDM_ENCODING_MENU) return reinterpret_cast<HMENU>(button.dwData);
    }
    return nullptr;
}

// The encoding menu's commands; false for any other command.
bool encodingCommand(App& app, UINT command) {
    // The offset from the first id is used directly as the Encoding value, so the reopen ids must
    // follow the order of that enumeration. In the same way the save format ids below must follow
    // the order of saveFormats.
    if (command >= IDM_REOPEN_FIRST && command <= IDM_REOPEN_LAST) {
        app.reopenDocument(static_cast<Encoding>(command - IDM_REOPEN_FIRST));
        return true;
    }
    if (command >= IDM_SAVE_FORMAT_FIRST && command <= IDM_SAVE_FORMAT_LAST) {
        const SaveFormat& format = saveFormats[command - IDM_SAVE_FORMAT_FIRST];
        app.setSaveFormat(format.encoding, format.signature);
        return true;
    }
    // A null result means that the command is no line end either, and the caller passes it on.
    if (const WCHAR* units = newlineOfCommand(command)) {
        app.setNewline(units);
        return true;
    }
    return false;
}

// Files given by another start: NUL-separated paths.
void takeHandedOverFiles(App& app, const COPYDATASTRUCT* data) {
    if (!data || data->dwData != PENNARO_COPYDATA_FILES || !data->lpData) return;
    const auto* units = static_cast<const WCHAR*>(data->lpData);
    // The size arrives in bytes. The data belongs to the sender and is valid only during the
    // message, which is why each path is copied into the queue.
    size_t count = data->cbData / sizeof(WCHAR);
    size_t start = 0;
    for (size_t i = 0; i <= count; ++i) {
        // The end of the data closes a path just as a NUL does, so the last NUL is optional, and
        // testing i == count first keeps units[count] from being read. For "a", NUL, "b" the count
        // is 3: the path "a" is taken at i = 1, "b" at i = 3. Empty pieces are skipped.
        if (i == count || units[i] == 0) {
            if (i > start) app.pendingFiles.emplace_back(std::u16string(units + start, i - start), false);
            start = i + 1;
        }
    }
    // Posted, not called, so that the sender gets its answer before any file is opened.
    PostMessageW(app.hwndMain, UM_OPENPENDING, 0, 0);
}

// Files dropped on the window: the first takes the document's place (after the save-changes prompt),
// the others open in windows of their own.
void takeDroppedFiles(App& app, HDROP drop) {
    // The index 0xFFFFFFFF asks for the number of files instead of a name.
    UINT count = DragQueryFileW(drop, 0xFFFFFFFFu, nullptr, 0);
    for (UINT i = 0; i < count; ++i) {
        UINT n = DragQueryFileW(drop, i, nullptr, 0);
        // The length reported leaves out the terminator, which the second call writes as well:
        // hence n + 1 units here and the cut back to n afterwards.
        std::u16string path(n + 1, u'\0');
        n = DragQueryFileW(drop, i, path.data(), n + 1);
        path.resize(n);
        if (!path.empty()) app.pendingFiles.emplace_back(path, i == 0);
    }
    // Frees the drop handle, so it may come only after the paths have been copied.
    DragFinish(drop);
    PostMessageW(app.hwndMain, UM_OPENPENDING, 0, 0);
}

void exitCommand(App& app) {
    // A false result from closeDocument keeps the window, and with it the document, open.
    if (app.closeDocument()) DestroyWindow(app.hwndMain);
}

LRESULT onCommand(App& app, HWND hwnd, WPARAM wParam, LPARAM lParam) {
    switch (LOWORD(wParam)) {
        case IDM_ABOUT: showAboutBox(app); return 0;
        case IDM_EXIT: exitCommand(app); return 0;
        case IDM_NEW: app.closeDocument(); return 0;
        case IDM_OPEN: app.openDocument(nullptr, true, ENC_DETECT); return 0;
        case IDM_SAVE: app.fileSave(); return 0;
        case IDM_SAVEAS: app.fileSaveAs(); return 0;
        case IDM_UNDO: app.view.undo(); return 0;
        case IDM_REDO: app.view.redo(); return 0;
        case IDM_CUT: app.view.cut(); return 0;
        case IDM_COPY: app.view.copy(); return 0;
        case IDM_PASTE: app.view.paste(); return 0;
        case IDM_SELECTALL: app.view.selectAll(); return 0;
        case IDM_MINIMIZE: ShowWindow(hwnd, SW_MINIMIZE); return 0;
        case IDM_DELETE: app.view.clear(); return 0;
        case IDM_FIND: openFindDialog(app, false); return 0;
        case IDM_REPLACE: openFindDialog(app, true); return 0;
        case IDM_FIND_NEXT: findAgain(app, false); return 0;
        case IDM_FIND_PREV: findAgain(app, true); return 0;
        case IDM_GOTO_LINE: goToLineDialog(app); return 0;
        default:
            // The remaining commands are offered to one handler after another; each returns false
            // for what is not its own, and what nobody takes goes to the default procedure.
            if (viewCommand(app, LOWORD(wParam))) return 0;
            if (LOWORD(wParam) >= IDM_RECENT_FIRST && LOWORD(wParam) <= IDM_RECENT_LAST) {
                openRecentFile(app, LOWORD(wParam) - IDM_RECENT_FIRST);
                return 0;
            }
            if (encodingCommand(app, LOWORD(wParam))) return 0;
            return DefWindowProcW(hwnd, WM_COMMAND, wParam, lParam);
    }
}

}  // namespace

// Guards may nest, as when a command runs inside another one's message loop; only the count tells
// whether the outermost has ended.
MainWindowBusy::MainWindowBusy(App& app) : app_(app) { ++app_.busyDepth; }

MainWindowBusy::~MainWindowBusy() {
    // The count drops before anything is posted, because the handlers of both messages do nothing
    // while it is above zero. Posting lets the waiting work start from the message loop, after the
    // command has returned.
    if (--app_.busyDepth > 0 || !app_.hwndMain) return;
    if (app_.diskCheckWanted) PostMessageW(app_.hwndMain, UM_CHECKDISK, 0, 0);
    if (!app_.pendingFiles.empty()) PostMessageW(app_.hwndMain, UM_OPENPENDING, 0, 0);
}

LRESULT mainWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // Handled ahead of the lookup, since this message brings the App that appOf returns from then
    // on.
    if (message == WM_CREATE) {
        onCreate(hwnd, reinterpret_cast<const CREATESTRUCTW*>(lParam));
        return 0;
    }
    App* app = appOf(hwnd);
    if (!app) return DefWindowProcW(hwnd, message, wParam, lParam);
    switch (message) {
        case WM_DESTROY:
            // Runs first, while the window still exists and can be asked about its placement.
            rememberMainWindow(*app);
            // The find dialog goes with the window whose App it works on.
            if (app->hwndFind) DestroyWindow(app->hwndFind);
            PostQuitMessage(0);
            return 0;
        case WM_SIZE:
            layOut(*app, LOWORD(lParam), HIWORD(lParam));
            return 0;
        case WM_ACTIVATE:
            if (LOWORD(wParam) != WA_INACTIVE && app->view.hwnd) SetFocus(app->view.hwnd);
            // Another program may have changed the file, or the recent files, meanwhile.
            if (LOWORD(wParam) != WA_INACTIVE) {
                // The flag is set even while a command is running; then no message is posted here
                // and the guard's destructor does it later.
                app->diskCheckWanted = true;
                if (app->busyDepth == 0) PostMessageW(hwnd, UM_CHECKDISK, 0, 0);
            }
            return 0;
        case UM_CHECKDISK:
            // Both conditions are tested again because a command may have begun since the message
            // was posted. Several activations can queue several messages, and the flag lets only
            // the first of them do the check.
            if (app->busyDepth == 0 && app->diskCheckWanted) {
                MainWindowBusy busy(*app);
                // Cleared before the check, not after it: a box shown by the check can bring
                // another activation, and its request would otherwise be wiped out.
                app->diskCheckWanted = false;
                refreshRecentMenu(*app);
                app->checkDiskChanges();
            }
            return 0;
        case UM_OPENPENDING:
            // Paths that arrive while files are being opened find the depth above zero; they stay
            // queued, and the end of this guard posts the message again.
            if (app->busyDepth == 0 && !app->pendingFiles.empty()) {
                MainWindowBusy busy(*app);
                app->openPendingFiles();
            }
            return 0;
        case WM_COPYDATA:
            takeHandedOverFiles(*app, reinterpret_cast<const COPYDATASTRUCT*>(lParam));
            return TRUE;
        case WM_DROPFILES:
            takeDroppedFiles(*app, reinterpret_cast<HDROP>(wParam));
            return 0;
        case WM_WININICHANGE:
            if (wParam == SPI_SETSIPINFO) fitToSip(*app);
            return 0;
        case WM_COMMAND: {
            // The guard covers the whole command, including any dialog it runs, and is released
            // only after onCommand has produced its result.
            MainWindowBusy busy(*app);
            return onCommand(*app, hwnd, wParam, lParam);
        }
        case WM_SYSCOMMAND:
            // The default handling would lead to the window's destruction without a call of
            // closeDocument, which may refuse.
            if (wParam == SC_CLOSE) {
                MainWindowBusy busy(*app);
                exitCommand(*app);
                return 0;
            }
            return DefWindowProcW(hwnd, message, wParam, lParam);
        case UM_CARETMOVED:
            // The message carries pointers to the caret and the anchor; they are read only during
            // this call.
            caretMoved(*app, reinterpret_cast<const TextPos*>(wParam), reinterpret_cast<const TextPos*>(lParam));
            return 0;
        case UM_VIEWOPTIONS:
            updateViewMenu(*app);
            saveViewState(*app);
            return 0;
        case UM_MODIFIED:
            // Only the first change of a clean document changes the title.
            if (!app->modified) {
                app->modified = 1;
                app->updateTitle();
            }
            return 0;
        case UM_CLEAN:
            // Undo or redo came back to the text last loaded or saved; a save format chosen since
            // still waits for a save.
            if (!app->formatChanged) {
                app->modified = 0;
                app->updateTitle();
            }
            return 0;
        case UM_CLEARED:
            // The caret is at the start and nothing is selected, so Cut, Copy and Delete are
            // grayed as well.
            showSelectionState(*app, u"1,1", false);
            return 0;
        case UM_POPUPMENU:
            // Signed: a screen left of or above the primary one has negative coordinates.
            if (app->hPopupMenu)
                TrackPopupMenuEx(app->hPopupMenu, 0, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam), hwnd, nullptr);
            return 0;
        default:
            return DefWindowProcW(hwnd, message, wParam, lParam);
    }
}

// Returns null when the bar cannot be created; the users of hwndMenuBar test for that and leave
// out their menu updates.
HWND createMenuBar(App& app, HWND hwnd) {
    SHMENUBARINFO info;
    std::memset(&info, 0, sizeof info);
    info.cbSize = sizeof info;
    info.hwndParent = hwnd;
    info.dwFlags = 0;
    info.nToolBarId = IDR_MENUBAR;
    info.hInstRes = app.hInstance;
    info.nBmpId = 0;
    info.cBmpImages = 0;
    if (!SHCreateMenuBar(&info)) return nullptr;
    return info.hwndMB;
}

void createChildren(App& app, HWND hwnd) {
    app.hPopupMenu = CreatePopupMenu();
    MENUITEMINFOW item;
    std::memset(&item, 0, sizeof item);
    item.cbSize = sizeof item;
    item.fMask = MIIM_ID | MIIM_TYPE | MIIM_DATA;
    UINT position = 0;
    // A command of 0 marks a separator, which has neither id nor text.
    for (const PopupItem& p : popupItems) {
        item.fType = p.command ? MFT_STRING : MFT_SEPARATOR;
        item.wID = p.command;
        // The cast only satisfies the structure's type: the text is read, never written.
        item.dwTypeData = const_cast<LPWSTR>(p.text);
        item.cch = p.text ? static_cast<UINT>(std::char_traits<char16_t>::length(p.text) + 1) : 0;
        if (app.hPopupMenu) insertMenuItemAt(app.hPopupMenu, position, true, item);
        ++position;
    }
    app.hwndStatus = CreateStatusWindowW(WS_CHILD | WS_VISIBLE, u"", hwnd, IDC_STATUS);
    app.view.createWindow(hwnd, app.hInstance);
}

// With byPosition false, `position` is a command id and the new item goes in front of the item
// that has it. The type is compared as a whole, so a string or separator combined with other flags
// inserts nothing and returns 0.
BOOL insertMenuItemAt(HMENU menu, UINT position, bool byPosition, const MENUITEMINFOW& item) {
    if (item.fType == MFT_STRING)
        return InsertMenuW(menu, position, byPosition ? MF_BYPOSITION : MF_BYCOMMAND, item.wID, item.dwTypeData);
    if (item.fType == MFT_SEPARATOR)
        return InsertMenuW(menu, position, MF_SEPARATOR | (byPosition ? MF_BYPOSITION : 0), 0, nullptr);
    return 0;
}

bool getSipWorkArea(int& x, int& y, int& width, int& height) {
    SIPINFO info;
    std::memset(&info, 0, sizeof info);
    info.cbSize = sizeof info;
    // On failure the four results are left untouched, so they must not be used then.
    if (!SipGetInfo(&info)) return false;
    const RECT& desk = info.rcVisibleDesktop;
    x = desk.left;
    y = desk.top;
    width = desk.right - desk.left;
    // The area ends at the panel's top while the panel is up, else at the bottom of the panel's
    // rectangle. With the desktop's top at 26 and a panel from 240 to 320 the height is 214 or
    // 294.
    height = (info.fdwFlags & SIPF_ON) ? info.rcSipRect.top - desk.top : info.rcSipRect.bottom - desk.top;
    return true;
}

void showSelectionState(App& app, LPCWSTR text, bool selection) {
    HMENU editMenu = nullptr;
    if (app.hwndMenuBar) {
        TBBUTTON button;
        std::memset(&button, 0, sizeof button);
        // The Edit menu is found by position, as the button with index 1: moving it in the menu
        // bar resource would make this change another menu. The zeroed structure leaves a null
        // handle if the button cannot be read.
        SendMessageW(app.hwndMenuBar, TB_GETBUTTON, 1, reinterpret_cast<LPARAM>(&button));
        editMenu = reinterpret_cast<HMENU>(button.dwData);
    }
    UINT state = (selection ? MF_ENABLED : MF_GRAYED) | MF_BYCOMMAND;
    const UINT commands[] = {IDM_CUT, IDM_COPY, IDM_DELETE};
    for (HMENU menu : {editMenu, app.hPopupMenu}) {
        // Unchanged states are left alone: most caret moves keep them.
        if (!menu) continue;
        for (UINT command : commands)
            if ((GetMenuState(menu, command, MF_BYCOMMAND) & MF_GRAYED) != (state & MF_GRAYED))
                EnableMenuItem(menu, command, state);
    }
    if (app.hwndStatus) SendMessageW(app.hwndStatus, SB_SETTEXTW, STATUS_CARET, reinterpret_cast<LPARAM>(text));
    // A message lasts until the caret moves on.
    if (!app.statusMessage.empty()) {
        // Must be emptied before showNotes, which prefers a message to the notes and would show it
        // again.
        app.statusMessage.clear();
        showNotes(app);
    }
}

// The next call of showSelectionState drops the message, so a command that also moves the caret
// has to do that first. An empty text brings the notes back.
void showStatusMessage(App& app, const std::u16string& text) {
    app.statusMessage = text;
    showNotes(app);
}

void showDocumentFormat(App& app) {
    if (app.hwndStatus) {
        // In the order of the status parts, since the loop adds its index to STATUS_ENCODING.
        const LPCWSTR texts[] = {encodingName(app.encoding, app.signature), newlineName(app.newline)};
        for (int i = 0; i < 2; ++i)
            SendMessageW(app.hwndStatus, SB_SETTEXTW, STATUS_ENCODING + i, reinterpret_cast<LPARAM>(texts[i]));
        showNotes(app);
    }
    HMENU menu = encodingMenu(app);
    if (!menu) return;
    // The index is added to the first save format id below, the reverse of the lookup in
    // encodingCommand.
    int32_t chosen = saveFormatIndex(app.encoding, app.signature);
    CheckMenuRadioItem(menu, IDM_SAVE_FORMAT_FIRST, IDM_SAVE_FORMAT_LAST, IDM_SAVE_FORMAT_FIRST + chosen, MF_BYCOMMAND);
    UINT lineEnd = 0;
    // Relies on the line end ids being consecutive and on newlineOfCommand knowing each of them,
    // as its result is used without a test for null.
    for (UINT command = IDM_NEWLINE_CRLF; command <= IDM_NEWLINE_CR; ++command) {
        const WCHAR* units = newlineOfCommand(command);
        // Both units are needed: CR and CRLF begin alike and differ only in the second, which is
        // the terminator for CR.
        if (units[0] == app.newline[0] && units[1] == app.newline[1]) lineEnd = command;
    }
    CheckMenuRadioItem(menu, IDM_NEWLINE_CRLF, IDM_NEWLINE_CR, lineEnd, MF_BYCOMMAND);
    // Only a document read from a file can be read again.
    UINT reopen = MF_BYCOMMAND | (app.path[0] ? MF_ENABLED : MF_GRAYED);
    for (UINT command = IDM_REOPEN_FIRST; command <= IDM_REOPEN_LAST; ++command) EnableMenuItem(menu, command, reopen);
}

void App::updateTitle() {
    WCHAR untitled[64];
    LPCWSTR name;
    // Declared out here because `name` points into it until the title has been built.
    std::u16string readable;
    if (path[0] == 0) {
        if (LoadStringW(hInstance, IDS_UNTITLED, untitled, 64) <= 0) untitled[0] = 0;
        name = untitled;
    } else {
        readable = readablePath(path);
        // Steps past the last separator: in "\Docs\a.txt" it is at index 5, so the name starts at
        // 6.
        name = readable.c_str() + lastSeparatorIndex(readable.c_str()) + 1;
    }
    // The 32 extra units have room for the 14 fixed ones and the terminator. A changed a.txt gives
    // "[a.txt *] - Pennaro".
    TextBuilder<PATH_UNITS + 32> title;
    title.append(u"[");
    title.append(name);
    if (modified) title.append(u" *");
    title.append(u"] - Pennaro");
    if (hwndMain) SendMessageW(hwndMain, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(title.units));
    // The status bar tells how the document will be saved: it changes with the same commands.
    showDocumentFormat(*this);
}
