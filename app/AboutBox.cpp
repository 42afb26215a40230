/*
 * Runs a modal dialog from a template in the program's resources. showAboutBox loads the template
 * and hands it to DialogBoxIndirectParamW, which sends the messages to aboutDlgProc until that
 * calls EndDialog; when the template cannot be loaded, nothing is shown. The procedure places the
 * dialog through centerWindow when it is initialised.
 */
#include "app/AboutBox.h"

#include "app/App.h"
#include "res/resource.h"

void showAboutBox(App& app) {
    HRSRC resource = FindResourceW(app.hInstance, MAKEINTRESOURCEW(IDD_ABOUT), RT_DIALOG);
    if (!resource) return;
    auto dialog = static_cast<LPCDLGTEMPLATEW>(LoadResource(app.hInstance, resource));
    if (!dialog) return;
    DialogBoxIndirectParamW(app.hInstance, dialog, app.hwndMain, aboutDlgProc, 0);
}

INT_PTR aboutDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_INITDIALOG:
            centerWindow(dialog, GetWindow(dialog, GW_OWNER));
            SetFocus(reinterpret_cast<HWND>(wParam));
            return TRUE;
        case WM_COMMAND:
            if (LOWORD(wParam) == IDOK) EndDialog(dialog, IDOK);
            return TRUE;
        case WM_SYSCOMMAND:
            if (wParam == SC_CLOSE) {
                EndDialog(dialog, IDOK);
                return TRUE;
            }
            return FALSE;
        default:
            return FALSE;
    }
}

void centerWindow(HWND window, HWND owner) {
    RECT r;
    if (!GetWindowRect(window, &r)) return;
    int32_t width = r.right - r.left;
    int32_t height = r.bottom - r.top;
    int32_t x, y;
    RECT o;
    if (owner && GetWindowRect(owner, &o)) {
        // Half the difference in size goes on each side: an owner from 100 to 500 and a window 200
        // wide give 100 + (400 - 200) / 2 = 200.
        x = o.left + ((o.right - o.left) - width) / 2;
        y = o.top + ((o.bottom - o.top) - height) / 2;
    } else {
        x = (GetSystemMetrics(SM_CXSCREEN) - width) / 2;
        y = (GetSystemMetrics(SM_CYSCREEN) - height) / 2;
    }
    SetWindowPos(window, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
}
