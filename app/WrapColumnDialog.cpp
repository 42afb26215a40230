#include "app/WrapColumnDialog.h"

#include "app/AboutBox.h"
#include "app/App.h"
#include "res/resource.h"

namespace {

const WCHAR numberFieldClass[] = u"Pennaro NumberField";
constexpr int maxDigits = 4;
// The column the dialog shows first and, after OK, the one chosen (the dialog is modal: one at a time).
int32_t dialogColumn = 0;

// A one-line field of at most four digits, drawn on a white face with a frame and a caret at its end.
LRESULT CALLBACK numberFieldProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_CHAR: {
            WCHAR text[maxDigits + 2];
            int n = GetWindowTextW(window, text, maxDigits + 2);
            if (wParam == 0x08 && n > 0) {
                text[--n] = 0;
            } else if (wParam >= u'0' && wParam <= u'9' && n < maxDigits) {
                text[n++] = static_cast<WCHAR>(wParam);
                text[n] = 0;
            } else {
                return 0;
            }
            SetWindowTextW(window, text);
            InvalidateRect(window, nullptr, TRUE);
            return 0;
        }
        case WM_LBUTTONDOWN:
            SetFocus(window);
            return 0;
        case WM_SETFOCUS:
            CreateCaret(window, nullptr, 1, 14);
            ShowCaret(window);
            return 0;
        case WM_KILLFOCUS:
            DestroyCaret();
            return 0;
        case WM_PAINT: {
            PAINTSTRUCT ps;
            HDC dc = BeginPaint(window, &ps);
            RECT r;
            GetClientRect(window, &r);
            HBRUSH grey = static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH));
            FillRect(dc, &r, grey);
            RECT face = {r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
            FillRect(dc, &face, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
            WCHAR text[maxDigits + 2];
            const int n = GetWindowTextW(window, text, maxDigits + 2);
            RECT inside = {r.left + 3, r.top, r.right - 3, r.bottom};
            SetBkMode(dc, TRANSPARENT);
            DrawTextW(dc, text, n, &inside, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
            SIZE extent = {};
            GetTextExtentPoint32W(dc, text, n, &extent);
            SetCaretPos(inside.left + extent.cx, (r.bottom - 14) / 2);
            EndPaint(window, &ps);
            return 0;
        }
        default:
            return DefWindowProcW(window, message, wParam, lParam);
    }
}

// The column the field holds, or 0 when it holds no digits.
int32_t fieldValue(HWND field) {
    WCHAR text[maxDigits + 2];
    const int n = GetWindowTextW(field, text, maxDigits + 2);
    int32_t value = 0;
    for (int i = 0; i < n; ++i) value = value * 10 + (text[i] - u'0');
    return value;
}

}  // namespace

void registerNumberField(HINSTANCE instance) {
    WNDCLASSW wc = {};
    wc.lpfnWndProc = numberFieldProc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursorW(nullptr, IDC_IBEAM);
    wc.lpszClassName = numberFieldClass;
    RegisterClassW(&wc);
}

INT_PTR CALLBACK wrapColumnDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_INITDIALOG: {
            centerWindow(dialog, GetWindow(dialog, GW_OWNER));
            HWND field = GetDlgItem(dialog, IDC_WRAP_COLUMN);
            WCHAR text[maxDigits + 2];
            int32_t column = dialogColumn;
            int n = 0;
            WCHAR digits[maxDigits + 1];
            do {
                digits[n++] = static_cast<WCHAR>(u'0' + column % 10);
                column /= 10;
            } while (column && n < maxDigits);
            for (int i = 0; i < n; ++i) text[i] = digits[n - 1 - i];
            text[n] = 0;
            SetWindowTextW(field, text);
            SetFocus(field);
            return FALSE;
        }
        case WM_COMMAND:
            if (LOWORD(wParam) == IDOK) {
                const int32_t value = fieldValue(GetDlgItem(dialog, IDC_WRAP_COLUMN));
                // An empty field is not an answer: the dialog stays.
                if (value > 0) {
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
    registerNumberField(app.hInstance);
    HRSRC resource = FindResourceW(app.hInstance, MAKEINTRESOURCEW(IDD_WRAP_COLUMN), RT_DIALOG);
    if (!resource) return 0;
    auto dialog = static_cast<LPCDLGTEMPLATEW>(LoadResource(app.hInstance, resource));
    if (!dialog) return 0;
    dialogColumn = column;
    if (DialogBoxIndirectParamW(app.hInstance, dialog, app.hwndMain, wrapColumnDlgProc, 0) != IDOK) return 0;
    if (dialogColumn < TextView::minWrapColumn) return TextView::minWrapColumn;
    if (dialogColumn > TextView::maxWrapColumn) return TextView::maxWrapColumn;
    return dialogColumn;
}
