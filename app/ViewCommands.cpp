/*
 * Turns commands of the view menu into calls on the app's TextView, and turns the view's state
 * back into check marks. The view holds the only copy of each option: viewCommand reads the
 * current value and passes on its opposite, and updateViewMenu reads the same fields afterwards.
 * The column choice is the one command here that refreshes the marks itself.
 */
#include "app/ViewCommands.h"

#include <cstring>

#include "app/App.h"
#include "app/WrapColumnDialog.h"
#include "res/resource.h"

// Scans the menu bar's buttons for the one whose command is IDM_VIEW_MENU and takes the menu
// handle from its dwData, so the result does not depend on the button's position.
HMENU viewMenu(const App& app) {
    if (!app.hwndMenuBar) return nullptr;
    const LRESULT count = SendMessageW(app.hwndMenuBar, TB_BUTTONCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i) {
        TBBUTTON button;
        std::memset(&button, 0, sizeof button);
        SendMessageW(app.hwndMenuBar, TB_GETBUTTON, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&button));
        if (button.idCommand == IDM_VIEW_MENU) return reinterpret_cast<HMENU>(button.dwData);
    }
    return nullptr;
}

void updateViewMenu(App& app) {
    HMENU menu = viewMenu(app);
    if (!menu) return;
    const TextView& view = app.view;
    auto check = [menu](UINT id, bool on) { CheckMenuItem(menu, id, MF_BYCOMMAND | (on ? MF_CHECKED : MF_UNCHECKED)); };
    // The wrap modes are one choice: radio items.
    const UINT wrap = view.wrapMode == WRAP_WINDOW   ? IDM_WRAP_WINDOW
                      : view.wrapMode == WRAP_COLUMN ? IDM_WRAP_COLUMN
                                                     : IDM_WRAP_NONE;
    // Clears the whole id range before marking one item, so IDM_WRAP_WINDOW has to lie between the
    // other two ids.
    CheckMenuRadioItem(menu, IDM_WRAP_NONE, IDM_WRAP_COLUMN, wrap, MF_BYCOMMAND);
    check(IDM_LINE_NUMBERS, view.lineNumbers);
    check(IDM_TAB_MARKS, view.showTabMarks);
    check(IDM_LINE_END_MARKS, view.showLineEndMarks);
    check(IDM_EOF_MARK, view.showEofMark);
}

bool viewCommand(App& app, UINT command) {
    TextView& view = app.view;
    switch (command) {
        case IDM_WRAP_NONE: view.setWrap(WRAP_NONE, view.wrapColumn); break;
        case IDM_WRAP_WINDOW: view.setWrap(WRAP_WINDOW, view.wrapColumn); break;
        case IDM_WRAP_COLUMN: {
            // Zero means no answer, so neither mode nor column changes.
            const int32_t column = askWrapColumn(app, view.wrapColumn);
            if (column > 0) view.setWrap(WRAP_COLUMN, column);
            // A cancelled dialog leaves the mode as it was: the menu shows it again, whatever the
            // menu's own click marked.
            updateViewMenu(app);
            break;
        }
        case IDM_LINE_NUMBERS: view.setLineNumbers(!view.lineNumbers); break;
        // setMarkers takes all three markers at once; the two not toggled are passed back
        // unchanged.
        case IDM_TAB_MARKS: view.setMarkers(!view.showTabMarks, view.showLineEndMarks, view.showEofMark); break;
        case IDM_LINE_END_MARKS: view.setMarkers(view.showTabMarks, !view.showLineEndMarks, view.showEofMark); break;
        case IDM_EOF_MARK: view.setMarkers(view.showTabMarks, view.showLineEndMarks, !view.showEofMark); break;
        case IDM_ZOOM_IN: view.zoom(1); break;
        case IDM_ZOOM_OUT: view.zoom(-1); break;
        case IDM_ZOOM_RESET: view.setFontHeight(TextView::defaultFontHeight); break;
        default: return false;
    }
    return true;
}
