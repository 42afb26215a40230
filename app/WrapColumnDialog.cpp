/*
 * Runs the modal column dialog and returns a number the view accepts. askWrapColumn puts the
 * current column in dialogColumn, the dialog procedure shows it and replaces it on OK, and
 * askWrapColumn then limits it to the view's range. Zero is kept free to mean that no column was
 * chosen.
 */
#include "app/WrapColumnDialog.h"

#include "app/AboutBox.h"
#include "app/App.h"
#include "res/resource.h"

namespace {

constexpr int maxDigits = 4;
// The column the dialog shows first and, after OK, the one chosen (the dialog is modal: one at a time).
int32_t dialogColumn = 0;

// The column the field holds (blanks around it allowed), or 0 when it holds anything but one to four
// digits.
int32_t fieldValue(HWND field) {
    WCHAR text[16];
    const int n = GetWindowTextW(field, text, 16);
    int i = 0, end = n;
    while (i < end && text[i] == u' ') ++i;
    while (end > i && text[end - 1] == u' ') --end;
    // Blanks do not count towards the limit: "  80 " leaves two digits. At most four digits also
    // keeps the value at 9999 or less, so the sum below cannot overflow.
    if (end == i || end - i > maxDigits) return 0;
    int32_t value = 0;
    for (; i < end; ++i) {
        if (text[i] < u'0' || text[i] > u'9') return 0;
        value = value * 10 + (text[i] - u'0');
    }
    return value;
}

}  // namespace

INT_PTR CALLBACK wrapColumnDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_INITDIALOG: {
            centerWindow(dialog, GetWindow(dialog, GW_OWNER));
            HWND field = GetDlgItem(dialog, IDC_WRAP_COLUMN);
            WCHAR text[maxDigits + 2];
            int32_t column = dialogColumn;
            int n = 0;
            WCHAR digits[maxDigits + 1];
            // Digits come out last first and are reversed below: 80 gives 0, 8 and then "80".
            // Testing after the first pass lets a column of 0 still show one digit.
            do {
                digits[n++] = static_cast<WCHAR>(u'0' + column % 10);
                column /= 10;
            } while (column && n < maxDigits);
            for (int i = 0; i < n; ++i) text[i] = digits[n - 1 - i];
            text[n] = 0;
            SetWindowTextW(field, text);
            SendMessageW(field, EM_SETSEL, 0, -1);
            SetFocus(field);
            // FALSE tells the dialog manager to leave the focus where SetFocus put it.
            return FALSE;
        }
        case WM_COMMAND:
            if (LOWORD(wParam) == IDOK) {
                const int32_t value = fieldValue(GetDlgItem(dialog, IDC_WRAP_COLUMN));
                // A field without a number is not an answer: the dialog stays.
                if (value > 0) {
                    // Stored before the dialog ends, and only on OK, because askWrapColumn reads
                    // it once the dialog returns.
                    dialogColumn = value;
                    EndDialog(dialog, IDOK);
                }
                return TRUE;
            }
            if (LOWORD(wParam) == IDCANCEL) EndDialog(dialog, IDCANCEL);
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

int32_t askWrapColumn(App& app, int32_t column) {
    HRSRC resource = FindResourceW(app.hInstance, MAKEINTRESOURCEW(IDD_WRAP_COLUMN), RT_DIALOG);
    // A template that cannot be found or loaded gives the same answer as a cancelled dialog.
    if (!resource) return 0;
    auto dialog = static_cast<LPCDLGTEMPLATEW>(LoadResource(app.hInstance, resource));
    if (!dialog) return 0;
    dialogColumn = column;
    if (DialogBoxIndirectParamW(app.hInstance, dialog, app.hwndMain, wrapColumnDlgProc, 0) != IDOK) return 0;
    // An entry outside the limits is moved to the nearest one, not refused.
    if (dialogColumn < TextView::minWrapColumn) return TextView::minWrapColumn;
    if (dialogColumn > TextView::maxWrapColumn) return TextView::maxWrapColumn;
    return dialogColumn;
}
