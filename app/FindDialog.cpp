/*
 * Runs the modeless find and replace dialog and the modal go-to-line dialog, and turns what is
 * typed there into calls on the text view. A search first copies the dialog's fields into the
 * shared `app.find`, hands that to the view, and then reports the result in words. `app.hwndFind`
 * is the link between the parts: it is set once the dialog is created, cleared when it is
 * destroyed, and tested wherever the dialog may be closed. While the dialog is open, the message
 * loop has to offer each message to `findDialogMessage` before handling it otherwise, or the
 * dialog's keyboard handling does not work.
 */
#include "app/FindDialog.h"

#include <string>

#include "app/App.h"
#include "app/MainWindow.h"
#include "app/MessageText.h"
#include "res/resource.h"

namespace {

// Null until WM_INITDIALOG has stored the pointer, so messages that arrive earlier find no app.
App* appOfDialog(HWND dialog) { return reinterpret_cast<App*>(GetWindowLongPtrW(dialog, GWLP_USERDATA)); }

std::u16string loadText(const App& app, UINT id) { return formatString(app.hInstance, id, u""); }

std::u16string numberText(int64_t n) {
    std::u16string digits;
    // Negating the lowest int64_t would overflow, so one is added before the sign is turned and
    // added back afterwards as unsigned: -5 becomes -4, then 4, then 5.
    uint64_t v = n < 0 ? static_cast<uint64_t>(-(n + 1)) + 1 : static_cast<uint64_t>(n);
    // The body runs once even for zero, which therefore gives "0" and not an empty text.
    do {
        digits.insert(digits.begin(), static_cast<char16_t>(u'0' + v % 10));
        v /= 10;
    } while (v);
    if (n < 0) digits.insert(digits.begin(), u'-');
    return digits;
}

// Shows a result in the status bar and on the dialog's message line.
void tell(App& app, const std::u16string& text) {
    // A repeated search can run with the dialog closed; the status bar is then the only place the
    // text appears.
    showStatusMessage(app, text);
    if (app.hwndFind) SetDlgItemTextW(app.hwndFind, IDC_FIND_MESSAGE, text.c_str());
}

// Why the pattern could not be used, in words.
std::u16string failureText(const App& app) {
    switch (app.find.status()) {
        case FindPattern::BadPattern:
            // The offset counts from zero and is shown counting from one: an error at offset 0 is
            // reported as position 1.
            return formatString(app.hInstance, IDS_BAD_REGEX, numberText(app.find.errorOffset() + 1).c_str());
        case FindPattern::BadReplacement: return loadText(app, IDS_BAD_REPLACEMENT);
        case FindPattern::TooComplex: return loadText(app, IDS_REGEX_TOO_COMPLEX);
        case FindPattern::NoPattern: return loadText(app, IDS_NO_PATTERN);
        default: return loadText(app, IDS_NOT_FOUND);
    }
}

// `backward` only picks the wording after a wrap: a backward search goes on from the bottom, a
// forward one from the top.
void report(App& app, TextView::FindResult result, bool backward) {
    switch (result) {
        case TextView::FindFound:
            // The status bar keeps the position of the match.
            if (app.hwndFind) SetDlgItemTextW(app.hwndFind, IDC_FIND_MESSAGE, u"");
            break;
        case TextView::FindWrapped: tell(app, loadText(app, backward ? IDS_WRAPPED_BOTTOM : IDS_WRAPPED_TOP)); break;
        case TextView::FindNone:
            tell(app, app.find.status() == FindPattern::NoPattern ? loadText(app, IDS_NO_PATTERN) : loadText(app, IDS_NOT_FOUND));
            break;
        case TextView::FindFailed: tell(app, failureText(app)); break;
    }
}

std::u16string fieldText(HWND dialog, int id) {
    HWND field = GetDlgItem(dialog, id);
    // A missing control counts as length 0 and gives an empty text. The buffer has one unit more
    // than the text for the terminating null, which the final `resize` cuts off again.
    const int n = field ? GetWindowTextLengthW(field) : 0;
    std::u16string text(static_cast<size_t>(n) + 1, u'\0');
    if (n > 0) GetDlgItemTextW(dialog, id, text.data(), n + 1);
    text.resize(static_cast<size_t>(n));
    return text;
}

// The pattern and options as the dialog shows them become the ones searched for, and highlighted.
void takeOptions(App& app, HWND dialog) {
    app.find.setPattern(fieldText(dialog, IDC_FIND_WHAT).c_str());
    app.find.matchCase = IsDlgButtonChecked(dialog, IDC_MATCH_CASE) == BST_CHECKED;
    app.find.wholeWord = IsDlgButtonChecked(dialog, IDC_WHOLE_WORD) == BST_CHECKED;
    app.find.regex = IsDlgButtonChecked(dialog, IDC_REGEX) == BST_CHECKED;
    // The view gets a pointer to the shared pattern, not a copy, so later changes to `app.find`
    // affect the highlighting too. WM_DESTROY of the dialog takes the pointer away again.
    app.view.highlight = &app.find;
    if (app.view.hwnd) InvalidateRect(app.view.hwnd, nullptr, TRUE);
}

// The selection's text when it lies on one line and is not too long, else empty.
std::u16string selectionSeed(App& app) {
    TextView& view = app.view;
    // A selection over several lines is no use as a search text for a one-line field, so the
    // earlier pattern is offered instead.
    if (view.caretPos.line != view.anchorPos.line) return u"";
    const int32_t n = view.selectionLength();
    if (n <= 0 || n > 1000) return u"";
    std::u16string text(static_cast<size_t>(n), u'\0');
    if (!view.copySelectionText(text.data())) return u"";
    return text;
}

// The tops, in dialog units, of the controls that move between the two forms, and the height of each
// form: the find form has no room for the replace row, In selection and the replace buttons.
struct FormPlace {
    int id;
    int findTop, replaceTop;
};
// Each row gives the top in the find form, then in the replace form: the regex box sits at 46 and
// moves down 16 units to 62 to make room for the replace row. A control moved in the dialog
// resource needs its row changed here as well.
const FormPlace formPlaces[] = {
    {IDC_MATCH_CASE, 22, 38}, {IDC_WHOLE_WORD, 34, 50}, {IDC_REGEX, 46, 62},
    {IDCANCEL, 36, 68},       {IDC_FIND_MESSAGE, 60, 88},
};
const int findFormHeight = 72, replaceFormHeight = 100;

// The size of a dialog unit depends on the dialog's font, so the dialog itself has to do the
// conversion to pixels.
int dialogUnitsDown(HWND dialog, int y) {
    RECT r = {0, y, 0, y};
    MapDialogRect(dialog, &r);
    return r.top;
}

// Shows the controls of replacing, or hides them, and lays the dialog out for the form shown.
void showForm(App& app, HWND dialog, bool replace) {
    const int ids[] = {IDC_REPLACE_LABEL, IDC_REPLACE_WITH, IDC_IN_SELECTION, IDC_REPLACE_ONE, IDC_REPLACE_ALL};
    for (int id : ids)
        if (HWND control = GetDlgItem(dialog, id)) ShowWindow(control, replace ? SW_SHOW : SW_HIDE);
    for (const FormPlace& place : formPlaces) {
        HWND control = GetDlgItem(dialog, place.id);
        RECT r;
        if (!control || !GetWindowRect(control, &r)) continue;
        // GetWindowRect answers in screen coordinates, while MoveWindow places a child relative to
        // its parent's client area. Only the top changes; left edge, width and height stay as they
        // are.
        POINT topLeft = {r.left, r.top};
        ScreenToClient(dialog, &topLeft);
        MoveWindow(control, topLeft.x, dialogUnitsDown(dialog, replace ? place.replaceTop : place.findTop),
                   r.right - r.left, r.bottom - r.top, TRUE);
    }
    RECT frame, client;
    if (GetWindowRect(dialog, &frame) && GetClientRect(dialog, &client)) {
        // Frame height less client height is what the title bar and borders take. With a frame of
        // 130 pixels and a client area of 100, the 30 left over are added to the height of the new
        // form.
        const int height = frame.bottom - frame.top - client.bottom +
                           dialogUnitsDown(dialog, replace ? replaceFormHeight : findFormHeight);
        MoveWindow(dialog, frame.left, frame.top, frame.right - frame.left, height, TRUE);
    }
    SetWindowTextW(dialog, loadText(app, replace ? IDS_REPLACE_TITLE : IDS_FIND_TITLE).c_str());
}

// Fills the search field from the selection, else from the last pattern, else leaves it alone.
// `app.find` is not changed here; the new text counts only once a search calls `takeOptions`.
void seed(App& app, HWND dialog) {
    const std::u16string selected = selectionSeed(app);
    if (!selected.empty()) {
        SetDlgItemTextW(dialog, IDC_FIND_WHAT, selected.c_str());
    } else if (app.find.getPattern()) {
        SetDlgItemTextW(dialog, IDC_FIND_WHAT, app.find.getPattern());
    }
    // The whole field is selected, so that typing replaces the suggested text.
    SendDlgItemMessageW(dialog, IDC_FIND_WHAT, EM_SETSEL, 0, -1);
    SetDlgItemTextW(dialog, IDC_FIND_MESSAGE, u"");
}

void runFind(App& app, HWND dialog, bool backward) {
    takeOptions(app, dialog);
    report(app, app.view.find(app.find, backward, true), backward);
}

void runReplace(App& app, HWND dialog) {
    takeOptions(app, dialog);
    const std::u16string with = fieldText(dialog, IDC_REPLACE_WITH);
    report(app, app.view.replaceAndFind(app.find, with.c_str(), true), false);
}

void runReplaceAll(App& app, HWND dialog) {
    takeOptions(app, dialog);
    const std::u16string with = fieldText(dialog, IDC_REPLACE_WITH);
    const bool inSelection = IsDlgButtonChecked(dialog, IDC_IN_SELECTION) == BST_CHECKED;
    const int64_t count = app.view.replaceAll(app.find, with.c_str(), inSelection);
    // A count of zero has two meanings, told apart by the pattern's status: with `Ok` the text
    // simply does not occur, with anything else the pattern or replacement could not be used.
    if (count < 0 || (count == 0 && app.find.status() != FindPattern::Ok)) {
        tell(app, failureText(app));
    } else if (count == 0) {
        tell(app, loadText(app, IDS_NOT_FOUND));
    } else {
        tell(app, formatString(app.hInstance, IDS_REPLACED_COUNT, numberText(count).c_str()));
    }
}

INT_PTR CALLBACK findDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    App* app = appOfDialog(dialog);
    switch (message) {
        case WM_INITDIALOG:
            app = reinterpret_cast<App*>(lParam);
            // Later messages get the app from here, through `appOfDialog`.
            SetWindowLongPtrW(dialog, GWLP_USERDATA, static_cast<LONG_PTR>(lParam));
            CheckDlgButton(dialog, IDC_MATCH_CASE, app->find.matchCase ? BST_CHECKED : BST_UNCHECKED);
            CheckDlgButton(dialog, IDC_WHOLE_WORD, app->find.wholeWord ? BST_CHECKED : BST_UNCHECKED);
            CheckDlgButton(dialog, IDC_REGEX, app->find.regex ? BST_CHECKED : BST_UNCHECKED);
            return TRUE;
        case WM_COMMAND:
            if (!app) return FALSE;
            switch (LOWORD(wParam)) {
                case IDC_FIND_NEXT: runFind(*app, dialog, false); return TRUE;
                case IDC_FIND_PREV: runFind(*app, dialog, true); return TRUE;
                case IDC_REPLACE_ONE: runReplace(*app, dialog); return TRUE;
                case IDC_REPLACE_ALL: runReplaceAll(*app, dialog); return TRUE;
                // The dialog is modeless, so it is ended with DestroyWindow; EndDialog is for
                // modal ones.
                case IDCANCEL: DestroyWindow(dialog); return TRUE;
                default: return FALSE;
            }
        case WM_DESTROY:
            // `hwndFind` is set only after creation has returned, so a dialog destroyed before
            // that leaves the highlighting and the focus alone.
            if (app && app->hwndFind == dialog) {
                // The matches stop being highlighted with the dialog gone.
                app->hwndFind = nullptr;
                app->view.highlight = nullptr;
                if (app->view.hwnd) {
                    InvalidateRect(app->view.hwnd, nullptr, TRUE);
                    SetFocus(app->view.hwnd);
                }
            }
            return TRUE;
        default:
            return FALSE;
    }
}

// The go-to-line dialog: the number typed, or a message under the field.
struct GoToState {
    App* app;
    int64_t number;
};

// Spaces around the number, the ideographic space included, are skipped; an empty text, a sign or
// any other character gives false. `number` may then hold a partial value, so it is to be used
// only after true. Zero is accepted and passed on.
bool parseLineNumber(const std::u16string& text, int64_t& number) {
    size_t i = 0, end = text.size();
    while (i < end && (text[i] == u' ' || text[i] == u'\u3000')) ++i;
    while (end > i && (text[end - 1] == u' ' || text[end - 1] == u'\u3000')) --end;
    if (i == end) return false;
    number = 0;
    for (; i < end; ++i) {
        char16_t c = text[i];
        if (c >= u'０' && c <= u'９') c = static_cast<char16_t>(u'0' + (c - u'０'));  // full-width digits too
        if (c < u'0' || c > u'9') return false;
        // Once the number has reached 1000000000000, further digits are checked but no longer
        // added, so it cannot overflow: 123456789012345 gives 1234567890123.
        if (number < 1000000000000LL) number = number * 10 + (c - u'0');
    }
    return true;
}

INT_PTR CALLBACK goToDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* state = reinterpret_cast<GoToState*>(GetWindowLongPtrW(dialog, GWLP_USERDATA));
    switch (message) {
        case WM_INITDIALOG: {
            SetWindowLongPtrW(dialog, GWLP_USERDATA, static_cast<LONG_PTR>(lParam));
            state = reinterpret_cast<GoToState*>(lParam);
            const std::u16string current = numberText(static_cast<int64_t>(state->app->view.caretPos.line) + 1);
            SetDlgItemTextW(dialog, IDC_GOTO_NUMBER, current.c_str());
            SendDlgItemMessageW(dialog, IDC_GOTO_NUMBER, EM_SETSEL, 0, -1);
            return TRUE;
        }
        case WM_COMMAND:
            if (!state) return FALSE;
            if (LOWORD(wParam) == IDOK) {
                int64_t number = 0;
                // A bad number keeps the dialog open, with the field selected for retyping;
                // `state->number` is written only for a good one.
                if (!parseLineNumber(fieldText(dialog, IDC_GOTO_NUMBER), number)) {
                    SetDlgItemTextW(dialog, IDC_GOTO_MESSAGE, loadText(*state->app, IDS_GOTO_BAD_NUMBER).c_str());
                    SendDlgItemMessageW(dialog, IDC_GOTO_NUMBER, EM_SETSEL, 0, -1);
                    return TRUE;
                }
                state->number = number;
                EndDialog(dialog, IDOK);
            } else if (LOWORD(wParam) == IDCANCEL) {
                EndDialog(dialog, IDCANCEL);
            }
            return TRUE;
        case WM_SYSCOMMAND:
            if (wParam == SC_CLOSE) {
                EndDialog(dialog, IDCANCEL);
                return TRUE;
            }
            return FALSE;
        default:
            return FALSE;
    }
}

// Null when the resource is not found or cannot be loaded; both callers then return without
// opening a dialog.
LPCDLGTEMPLATEW dialogTemplate(const App& app, UINT id) {
    HRSRC found = FindResourceW(app.hInstance, MAKEINTRESOURCEW(id), RT_DIALOG);
    HGLOBAL loaded = found ? LoadResource(app.hInstance, found) : nullptr;
    return loaded ? static_cast<LPCDLGTEMPLATEW>(LockResource(loaded)) : nullptr;
}

}  // namespace

void openFindDialog(App& app, bool replace) {
    // An open dialog is reused and merely switched to the form asked for, so its options and
    // replacement text are kept.
    if (!app.hwndFind) {
        LPCDLGTEMPLATEW t = dialogTemplate(app, IDD_FIND);
        if (!t) return;
        app.hwndFind = CreateDialogIndirectParamW(app.hInstance, t, app.hwndMain, findDialogProc, reinterpret_cast<LPARAM>(&app));
        if (!app.hwndFind) return;
    }
    showForm(app, app.hwndFind, replace);
    seed(app, app.hwndFind);
    ShowWindow(app.hwndFind, SW_SHOW);
    SetFocus(GetDlgItem(app.hwndFind, IDC_FIND_WHAT));
}

void findAgain(App& app, bool backward) {
    // With the dialog open, its present fields count, even if they were edited since the last
    // search. An empty pattern leads to the dialog instead of a search.
    if (app.hwndFind) takeOptions(app, app.hwndFind);
    if (app.find.patternLength() == 0) {
        openFindDialog(app, false);
        return;
    }
    report(app, app.view.find(app.find, backward, true), backward);
}

void goToLineDialog(App& app) {
    LPCDLGTEMPLATEW t = dialogTemplate(app, IDD_GOTO_LINE);
    if (!t) return;
    // The dialog procedure keeps a pointer to this local variable, which works because the modal
    // call returns only when the dialog has ended.
    GoToState state = {&app, 0};
    if (DialogBoxIndirectParamW(app.hInstance, t, app.hwndMain, goToDialogProc, reinterpret_cast<LPARAM>(&state)) == IDOK)
        app.view.goToLine(state.number);
    if (app.view.hwnd) SetFocus(app.view.hwnd);
}

// True means the message has been dealt with and must not be translated or dispatched again.
bool findDialogMessage(App& app, MSG& msg) {
    if (!app.hwndFind || (msg.hwnd != app.hwndFind && !IsChild(app.hwndFind, msg.hwnd))) return false;
    // F3 and Shift+F3 search from the dialog too.
    if (msg.message == WM_KEYDOWN && msg.wParam == VK_F3 && TranslateAcceleratorW(app.hwndMain, app.hAccel, &msg))
        return true;
    // Handles the dialog's keys, such as Tab between the fields, and dispatches the dialog's other
    // messages.
    return IsDialogMessageW(app.hwndFind, &msg) != FALSE;
}
