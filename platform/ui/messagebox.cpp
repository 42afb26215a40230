/*
 * Shows a modal Qt message box for a Win32-style request and returns the ID of the chosen button.
 * The type word is read in separate bit fields: one picks the row of buttons, one the icon and one
 * the default button. The index of a button in that row ties its label, its Qt button and its
 * result together. An installed hook answers instead, before any Qt object is made.
 */
#include "platform/ui/messagebox.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QString>

#include "platform/ui/internal/window_object.h"

namespace {

MessageBoxHook boxHook = nullptr;
void* boxHookContext = nullptr;

const char16_t* const defaultCaption = u"エラー";

// A null text becomes a null QString, which Qt shows as empty.
QString qtext(LPCWSTR s) { return s ? QString::fromUtf16(s) : QString(); }

struct ButtonSpec {
    const char16_t* text;
    int result;
    QMessageBox::ButtonRole role;
};

}  // namespace

void setMessageBoxHook(MessageBoxHook hook, void* context) {
    boxHook = hook;
    boxHookContext = context;
}

int MessageBoxW(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type) {
    LPCWSTR shownCaption = caption ? caption : defaultCaption;
    // The hook is given neither a null text nor a null caption, and the box's other settings reach
    // it only through `type`.
    if (boxHook) return boxHook(owner, text ? text : u"", shownCaption, type, boxHookContext);
    uilayer::ensureApplication();

    const ButtonSpec ok{u"OK", IDOK, QMessageBox::AcceptRole};
    const ButtonSpec cancel{u"キャンセル", IDCANCEL, QMessageBox::RejectRole};
    const ButtonSpec yes{u"はい", IDYES, QMessageBox::YesRole};
    const ButtonSpec no{u"いいえ", IDNO, QMessageBox::NoRole};
    const ButtonSpec abort{u"中止", IDABORT, QMessageBox::RejectRole};
    const ButtonSpec retry{u"再試行", IDRETRY, QMessageBox::AcceptRole};
    const ButtonSpec ignore{u"無視", IDIGNORE, QMessageBox::AcceptRole};
    ButtonSpec buttons[3];
    int count = 0;
    int escape = 0;  // index of the button that Escape and the close button choose
    // The order of the entries matters: the default button and `escape` are both indexes into it.
    // Unlisted types get a single OK.
    switch (type & MB_TYPEMASK) {
        case MB_OKCANCEL: buttons[0] = ok, buttons[1] = cancel, count = 2, escape = 1; break;
        case MB_ABORTRETRYIGNORE: buttons[0] = abort, buttons[1] = retry, buttons[2] = ignore, count = 3, escape = 0; break;
        case MB_YESNOCANCEL: buttons[0] = yes, buttons[1] = no, buttons[2] = cancel, count = 3, escape = 2; break;
        case MB_YESNO: buttons[0] = yes, buttons[1] = no, count = 2, escape = 1; break;
        case MB_RETRYCANCEL: buttons[0] = retry, buttons[1] = cancel, count = 2, escape = 1; break;
        default: buttons[0] = ok, count = 1, escape = 0; break;
    }

    QMessageBox box(uilayer::frameWidget(owner));
    box.setWindowTitle(qtext(shownCaption));
    box.setText(qtext(text));
    switch (type & MB_ICONMASK) {
        case MB_ICONERROR: box.setIcon(QMessageBox::Critical); break;
        case MB_ICONQUESTION: box.setIcon(QMessageBox::Question); break;
        case MB_ICONWARNING: box.setIcon(QMessageBox::Warning); break;
        case MB_ICONINFORMATION: box.setIcon(QMessageBox::Information); break;
        default: break;
    }
    if (type & (MB_TOPMOST | MB_SYSTEMMODAL)) box.setWindowFlag(Qt::WindowStaysOnTopHint, true);
    QPushButton* made[3] = {};
    for (int i = 0; i < count; ++i) made[i] = box.addButton(qtext(buttons[i].text), buttons[i].role);
    // Turns the field into an index: MB_DEFBUTTON2 is 0x100, and shifted by 8 gives 1. An index
    // past the row, such as MB_DEFBUTTON3 with two buttons, falls back to the first button.
    int defaultIndex = static_cast<int>((type & MB_DEFMASK) >> 8);
    box.setDefaultButton(made[defaultIndex < count ? defaultIndex : 0]);
    box.setEscapeButton(made[escape]);
    // Runs a nested event loop until the box closes, so other windows' events are still handled
    // meanwhile.
    box.exec();
    QAbstractButton* chosen = box.clickedButton();
    for (int i = 0; i < count; ++i)
        if (chosen == made[i]) return buttons[i].result;
    // Reached when no button of the row is reported as clicked; it counts as Escape.
    return buttons[escape].result;
}
