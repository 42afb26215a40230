/*
 * Builds dialogs from in-memory templates, as windows with toolkit widgets for buttons, static
 * texts and edit fields, and runs them modally or leaves them to the caller's message loop.
 * makeDialog registers the classes, links a DialogState into a shared list, creates the window and
 * its controls, and sends WM_INITDIALOG. From then on dialogProc finds the state by window handle
 * and offers messages to the caller's procedure first. Widget signals become WM_COMMAND messages
 * to the parent, while keys pass through dialogKey before normal dispatch. A modal state is freed
 * after its loop, a modeless one when its window is destroyed.
 */
#include "platform/ui/dialog.h"

#include <QApplication>
#include <QColor>
#include <QFont>
#include <QPalette>
#include <QFontMetrics>
#include <QIcon>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <new>

#include "platform/core/heap.h"
#include "platform/ui/internal/icon.h"
#include "platform/ui/internal/widgets.h"
#include "platform/ui/internal/window_object.h"

namespace {

constexpr const char16_t* dialogClass = u"Pennaro.Dialog";
constexpr const char16_t* buttonClass = u"BUTTON";
constexpr const char16_t* staticClass = u"STATIC";
constexpr const char16_t* editClass = u"EDIT";

// One dialog's bookkeeping, allocated with allocFixed and freed by releaseState. The controls
// array is a separate block in template order, which GetDlgItem and the mnemonic search rely on. A
// defaultId of 0 means no default button, and Enter then sends IDOK.
struct DialogState {
    HWND hwnd;
    DLGPROC proc;
    bool ready;  // WM_INITDIALOG is under way: the dialog procedure gets the messages
    bool ended;
    INT_PTR result;
    int baseX;  // average character width of the dialog font, pixels
    int baseY;  // character height
    int defaultId;
    HWND* controls;
    int controlCount;
    bool modeless;
    DialogState* next;
};

DialogState* dialogs = nullptr;  // dialogs being made or run, innermost first
// When set, a modal dialog does not wait for the user: the hook is called once the dialog is
// shown, and the dialog ends after the pending messages are handled.
DialogHook dialogHook = nullptr;
void* dialogHookContext = nullptr;

// In the middle of creation the dialog's handle is not known yet; its window procedure takes this one.
DialogState* creating = nullptr;

DialogState* stateOf(HWND hwnd) {
    // A dialog still being created has a null hwnd in its state, so a null handle must not reach
    // the search, where it would match that one.
    if (!hwnd) return nullptr;
    for (DialogState* d = dialogs; d; d = d->next)
        if (d->hwnd == hwnd) return d;
    return nullptr;
}

// Folds ASCII letters only, which is enough for class names and for the A to Z and 0 to 9 keys
// that mnemonics are compared with.
WCHAR upper(WCHAR c) { return c >= u'a' && c <= u'z' ? static_cast<WCHAR>(c - u'a' + u'A') : c; }

// The loop stops at the end of a or at the first difference; the last comparison is true only if
// both strings ended there.
bool sameText(LPCWSTR a, LPCWSTR b) {
    for (; *a && upper(*a) == upper(*b); ++a, ++b) {
    }
    return upper(*a) == upper(*b);
}

// Computes a * b / c rounded to nearest, halves away from zero, for a positive c. The 64-bit
// product cannot overflow. For example 5 * 6 / 4 is 7.5: (30 + 2) / 4 gives 8, and with -5 it is
// (-30 - 2) / 4 = -8.
int mulDiv(int a, int b, int c) {
    long long p = static_cast<long long>(a) * b;
    long long half = c / 2;
    return static_cast<int>(p >= 0 ? (p + half) / c : (p - half) / c);
}

// The control's widget if it is of type T, else null. Callers also use this as the test for what
// kind of control a window is, so a null result is an ordinary answer.
template <typename T>
T* contentOf(HWND hwnd) {
    uilayer::Window* w = uilayer::windowFromHandle(hwnd);
    return w ? dynamic_cast<T*>(w->content) : nullptr;
}

QString qtext(LPCWSTR s) { return s ? QString::fromUtf16(s) : QString(); }

// The mnemonic of a control's text: the character after a single &, upper-cased; 0 for none.
WCHAR mnemonicOf(LPCWSTR text) {
    // "Save && E&xit" gives X: the doubled & is stepped over as a pair, so its second half is not
    // taken for a marker. A single & at the very end gives the terminator, that is 0.
    for (; text && text[0]; ++text) {
        if (text[0] != u'&') continue;
        if (text[1] == u'&') {
            ++text;
            continue;
        }
        return upper(text[1]);
    }
    return 0;
}

// A button's text with its mnemonic underlined. The dialog, not the toolkit, acts on Alt and the
// letter (IsDialogMessageW), so the toolkit's shortcut is taken off again.
void setButtonText(QAbstractButton* button, LPCWSTR text) {
    // The order matters: setText derives a shortcut from the & mark, so clearing it first would
    // have no effect.
    button->setText(qtext(text));
    button->setShortcut(QKeySequence());
}

// A static text: "&X" shows X underlined and "&&" one &, unless the control has SS_NOPREFIX.
void setStaticText(QLabel* label, LPCWSTR text, bool prefix) {
    QString t = qtext(text);
    if (!prefix || !t.contains(u'&')) {
        label->setTextFormat(Qt::PlainText);
        label->setText(t);
        return;
    }
    // The text is rebuilt as rich text, each character escaped so that a < in it is not read as a
    // tag. "R&&D &list" comes out as "R&D list" with the l underlined; a lone & at the end is
    // shown as it is.
    QString rich;
    for (qsizetype i = 0; i < t.size(); ++i) {
        if (t[i] == u'&' && i + 1 < t.size()) {
            ++i;
            if (t[i] != u'&') {
                rich += QStringLiteral("<u>") + QString(t[i]).toHtmlEscaped() + QStringLiteral("</u>");
                continue;
            }
        }
        rich += QString(t[i]).toHtmlEscaped();
    }
    label->setTextFormat(Qt::RichText);
    label->setText(rich);
}

// Alt combinations typed in a control reach the dialog as WM_SYSKEYDOWN, instead of being typed into
// an edit field or taken by a toolkit shortcut.
class AltKeysToDialog : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* object, QEvent* event) override {
        const QEvent::Type type = event->type();
        if (type != QEvent::ShortcutOverride && type != QEvent::KeyPress && type != QEvent::KeyRelease) return false;
        auto* key = static_cast<QKeyEvent*>(event);
        const Qt::KeyboardModifiers m = key->modifiers();
        // Alt on its own and Ctrl+Alt combinations, which can type characters on some keyboard
        // layouts, go on to the widget.
        if (!(m & Qt::AltModifier) || (m & Qt::ControlModifier) || key->key() == Qt::Key_Alt) return false;
        // Accepting the override keeps the toolkit from running a shortcut; the combination then
        // arrives as an ordinary key press, which is posted to the control below.
        if (type == QEvent::ShortcutOverride) {
            event->accept();
            return true;
        }
        auto* widget = qobject_cast<QWidget*>(object);
        // The filter sits on the content widget, whose parent is the client widget that belongs to
        // the control's window.
        HWND control = widget ? uilayer::handleFromWidget(widget->parentWidget()) : nullptr;
        if (!control) return false;
        uilayer::postKeyEvent(control, key, type == QEvent::KeyPress);
        return true;
    }
};

void routeAltKeys(QWidget* content) {
    // One filter serves all controls. It is made on first use as a child of the application
    // object, which must exist by then; makeDialog sees to that by calling fontMetricsOf before it
    // makes controls.
    static AltKeysToDialog* filter = new AltKeysToDialog(QApplication::instance());
    content->installEventFilter(filter);
}

// Controls.
QWidget* makeButton(HWND hwnd, QWidget* client) {
    const DWORD type = static_cast<DWORD>(GetWindowLongW(hwnd, GWL_STYLE)) & BS_TYPEMASK;
    QAbstractButton* button;
    if (type == BS_CHECKBOX || type == BS_AUTOCHECKBOX) {
        button = new QCheckBox(client);
        client->setFocusProxy(button);
    } else {
        auto* push = new QPushButton(client);
        // Enter is handled by dialogKey through defaultId, so a push button must not make itself
        // the default; makeControl marks the default one explicitly.
        push->setAutoDefault(false);
        button = push;
    }
    button->setAutoFillBackground(true);  // the dialog face around its rounded corners, not the window's surface
    // Mouse clicks, BM_CLICK, mnemonics and clickDialogButton all end here, so the parent gets the
    // same WM_COMMAND for each. The parent is looked up at the time of the click and the message
    // is sent synchronously, so its handler has run before click() returns.
    QObject::connect(button, &QAbstractButton::clicked, button, [hwnd] {
        HWND parent = GetParent(hwnd);
        if (parent) SendMessageW(parent, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(hwnd), BN_CLICKED), reinterpret_cast<LPARAM>(hwnd));
    });
    return button;
}

QWidget* makeStatic(HWND, QWidget* client) {
    auto* label = new QLabel(client);
    label->setAutoFillBackground(true);  // on the dialog face, not on the window's own surface
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setWordWrap(true);
    return label;
}

LRESULT CALLBACK buttonProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_SETTEXT: {
            // The default handling stores the text with its & marks, which mnemonicKey reads back
            // later; the widget gets its own copy for display.
            LRESULT r = DefWindowProcW(hwnd, msg, wParam, lParam);
            if (auto* b = contentOf<QAbstractButton>(hwnd)) setButtonText(b, reinterpret_cast<LPCWSTR>(lParam));
            return r;
        }
        case BM_CLICK:
            if (auto* b = contentOf<QAbstractButton>(hwnd)) b->click();
            return 0;
        case BM_GETCHECK: {
            auto* b = contentOf<QCheckBox>(hwnd);
            // A push button has no QCheckBox content and so reports unchecked.
            return b && b->isChecked() ? BST_CHECKED : BST_UNCHECKED;
        }
        case BM_SETCHECK:
            // setChecked does not emit clicked, so a check set by the program sends no WM_COMMAND
            // to the dialog.
            if (auto* b = contentOf<QCheckBox>(hwnd)) b->setChecked(wParam == BST_CHECKED);
            return 0;
        default:
            return DefWindowProcW(hwnd, msg, wParam, lParam);
    }
}

LRESULT CALLBACK staticProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_SETTEXT) {
        LRESULT r = DefWindowProcW(hwnd, msg, wParam, lParam);
        auto* label = contentOf<QLabel>(hwnd);
        const DWORD style = static_cast<DWORD>(GetWindowLongW(hwnd, GWL_STYLE));
        // An icon control shows a pixmap, which setting a text on the label would replace.
        if (label && (style & SS_TYPEMASK) != SS_ICON)
            setStaticText(label, reinterpret_cast<LPCWSTR>(lParam), !(style & SS_NOPREFIX));
        return r;
    }
    return DefWindowProcW(hwnd, msg, wParam, lParam);
}

void releaseState(DialogState* d);

// A one-line edit field. The window text follows the field, so that WM_GETTEXT reads what is typed.
QWidget* makeEdit(HWND hwnd, QWidget* client) {
    auto* edit = new QLineEdit(client);
    edit->setFrame(true);
    client->setFocusProxy(edit);
    // textEdited reports the user's edits only, so text set by the program sends no EN_CHANGE. The
    // new text goes straight to DefWindowProcW and not through editProc, which would write it back
    // into the field and disturb the cursor.
    QObject::connect(edit, &QLineEdit::textEdited, edit, [hwnd](const QString& text) {
        DefWindowProcW(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.utf16()));
        HWND parent = GetParent(hwnd);
        if (parent) SendMessageW(parent, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(hwnd), EN_CHANGE), reinterpret_cast<LPARAM>(hwnd));
    });
    return edit;
}

LRESULT CALLBACK editProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_SETTEXT: {
            LRESULT r = DefWindowProcW(hwnd, msg, wParam, lParam);
            if (auto* e = contentOf<QLineEdit>(hwnd)) e->setText(qtext(reinterpret_cast<LPCWSTR>(lParam)));
            return r;
        }
        case EM_SETSEL:
            if (auto* e = contentOf<QLineEdit>(hwnd)) {
                // A negative start clears the selection; a negative or too large end means the end
                // of the text. With five characters, 0 and -1 select from 0 with length 5.
                const int length = static_cast<int>(e->text().size());
                int from = static_cast<int>(wParam), to = static_cast<int>(lParam);
                if (from < 0) {
                    e->deselect();
                    return 0;
                }
                if (to < 0 || to > length) to = length;
                if (from > length) from = length;
                e->setSelection(from, to - from);
            }
            return 0;
        default:
            return DefWindowProcW(hwnd, msg, wParam, lParam);
    }
}

LRESULT CALLBACK dialogProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    DialogState* d = stateOf(hwnd);
    // CreateWindowExW sends messages before it returns the handle. The first of them finds no
    // state by handle, takes the one in creating and records the handle there, so later ones find
    // it in the list.
    if (!d && creating) {
        creating->hwnd = hwnd;
        d = creating;
    }
    if (d && d->modeless && msg == WM_DESTROY) {
        // A modeless dialog ends with its window.
        if (d->ready && d->proc) d->proc(hwnd, msg, wParam, lParam);
        // The state is freed here, so d must not be touched afterwards; the return leaves at once.
        // A modal dialog skips this branch, as its loop still needs the state.
        releaseState(d);
        return 0;
    }
    if (d && d->ready && d->proc) {
        // A nonzero answer means the message was handled and stops the default handling.
        // WM_INITDIALOG is the exception: its answer goes back to makeDialog, which decides the
        // focus by it.
        INT_PTR handled = d->proc(hwnd, msg, wParam, lParam);
        if (msg == WM_INITDIALOG) return handled;
        if (handled) return 0;
    }
    switch (msg) {
        case WM_CLOSE:
            // A dialog is not destroyed by closing: it is asked to cancel.
            SendMessageW(hwnd, WM_COMMAND, MAKEWPARAM(IDCANCEL, 0), 0);
            return 0;
        case WM_COMMAND:
        case WM_INITDIALOG:
            return 0;
        case WM_ERASEBKGND: {
            // The dialog face is the toolkit's window colour, the colour its buttons and labels expect.
            QColor face = QApplication::palette().color(QPalette::Window);
            // The brush is made anew for each erase, so a changed palette takes effect at the next
            // one, and it is deleted before returning.
            HBRUSH brush = CreateSolidBrush(RGB(face.red(), face.green(), face.blue()));
            if (!brush) return 0;
            RECT r;
            GetClientRect(hwnd, &r);
            FillRect(reinterpret_cast<HDC>(wParam), &r, brush);
            DeleteObject(brush);
            return 1;
        }
        default:
            return DefWindowProcW(hwnd, msg, wParam, lParam);
    }
}

// Called for every dialog; classes found by GetClassInfoW are left alone. If one registration
// fails, the dialog is not made, and the next call tries again with those still absent. The
// control classes also name the function that makes their widget.
bool registerClasses() {
    WNDCLASSW existing;
    if (!GetClassInfoW(nullptr, dialogClass, &existing)) {
        WNDCLASSW wc = {};
        wc.lpfnWndProc = dialogProc;
        wc.lpszClassName = dialogClass;
        if (!RegisterClassW(&wc)) return false;
    }
    if (!GetClassInfoW(nullptr, buttonClass, &existing)) {
        WNDCLASSW wc = {};
        wc.lpfnWndProc = buttonProc;
        wc.lpszClassName = buttonClass;
        if (!uilayer::registerClassWithContent(&wc, makeButton)) return false;
    }
    if (!GetClassInfoW(nullptr, staticClass, &existing)) {
        WNDCLASSW wc = {};
        wc.lpfnWndProc = staticProc;
        wc.lpszClassName = staticClass;
        if (!uilayer::registerClassWithContent(&wc, makeStatic)) return false;
    }
    if (!GetClassInfoW(nullptr, editClass, &existing)) {
        WNDCLASSW wc = {};
        wc.lpfnWndProc = editProc;
        wc.lpszClassName = editClass;
        if (!uilayer::registerClassWithContent(&wc, makeEdit)) return false;
    }
    return true;
}

// The class a template names: the system's control classes by name or by their atom.
LPCWSTR controlClass(LPCWSTR name) {
    // The result for a known class is the constant itself, whatever the case of the name, so
    // makeControl may compare pointers. No name means a static text; an atom not listed gives null
    // and the control is left out.
    if (!name) return staticClass;
    if (IS_INTRESOURCE(name)) {
        switch (reinterpret_cast<uintptr_t>(name)) {
            case 0x0080: return buttonClass;
            case 0x0081: return editClass;
            case 0x0082: return staticClass;
            default: return nullptr;
        }
    }
    if (sameText(name, buttonClass)) return buttonClass;
    if (sameText(name, staticClass)) return staticClass;
    if (sameText(name, editClass)) return editClass;
    return name;
}

void fontMetricsOf(const DialogTemplate* t, QFont* font, int* baseX, int* baseY) {
    uilayer::ensureApplication();
    QFont f;
    if ((t->style & DS_SETFONT) && t->faceName && t->faceName[0]) {
        f = QFont(qtext(t->faceName));
        if (t->pointSize > 0) f.setPointSize(t->pointSize);
    }
    // The division rounds half up in two steps: 390 pixels for the 52 letters give 390 / 26 = 15,
    // then (15 + 1) / 2 = 8 for an average of 7.5.
    QFontMetrics fm(f);
    // The average width of the Latin letters, rounded, and the font height.
    int letters = fm.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    *baseX = (letters / 26 + 1) / 2;
    *baseY = fm.height();
    // At least 1, or every position and size scaled by it would collapse to 0.
    if (*baseX <= 0) *baseX = 1;
    if (*baseY <= 0) *baseY = 1;
    *font = f;
}

// Grows the array by one through a new block. The old block is freed only after its handles are
// copied, and if the allocation fails the list stays as it was.
bool addControl(DialogState* d, HWND control) {
    auto* list = static_cast<HWND*>(allocFixed(sizeof(HWND) * static_cast<size_t>(d->controlCount + 1)));
    if (!list) return false;
    for (int i = 0; i < d->controlCount; ++i) list[i] = d->controls[i];
    list[d->controlCount++] = control;
    freeIfNotNull(d->controls);
    d->controls = list;
    return true;
}

HWND makeControl(DialogState* d, HINSTANCE instance, const DialogItemTemplate& item) {
    LPCWSTR cls = controlClass(item.className);
    if (!cls) return nullptr;
    bool icon = cls == staticClass && (item.style & SS_TYPEMASK) == SS_ICON;
    // A resource number in place of a text cannot be read as a string. It counts as empty here and
    // is used only by the icon branch, through item.text.
    LPCWSTR text = item.text && !IS_INTRESOURCE(item.text) ? item.text : u"";
    // Template units are quarters of baseX across and eighths of baseY down. With a base of 7 x
    // 16, x = 50 becomes 87.5, rounded to 88, and y = 14 becomes 28.
    int x = mulDiv(item.x, d->baseX, 4), y = mulDiv(item.y, d->baseY, 8);
    int w = mulDiv(item.cx, d->baseX, 4), h = mulDiv(item.cy, d->baseY, 8);
    HWND control = CreateWindowExW(item.exStyle, cls, text, static_cast<DWORD>(item.style) | WS_CHILD, x, y, w, h, d->hwnd,
                                   reinterpret_cast<HMENU>(static_cast<intptr_t>(item.id)), instance, nullptr);
    if (!control) return nullptr;
    if (uilayer::Window* w = uilayer::windowFromHandle(control))
        if (w->content) routeAltKeys(w->content);
    if (auto* edit = contentOf<QLineEdit>(control)) {
        edit->setText(qtext(text));
    } else if (auto* check = contentOf<QCheckBox>(control)) {
        setButtonText(check, text);
    } else if (auto* button = contentOf<QPushButton>(control)) {
        setButtonText(button, text);
        // If several buttons carry the default style, the last one in the template is the one
        // Enter presses.
        if ((item.style & BS_TYPEMASK) == BS_DEFPUSHBUTTON) {
            button->setDefault(true);
            d->defaultId = item.id;
        }
    } else if (auto* label = contentOf<QLabel>(control)) {
        if (icon) {
            QIcon qicon;
            if (item.text && iconFromHandle(LoadIconW(instance, item.text), &qicon)) {
                // The icon is square and fits the smaller side, up to 32 pixels: a 40 x 28 control
                // gets 28, a 64 x 48 one gets 32.
                int side = w < h ? w : h;
                if (side > 32) side = 32;
                label->setPixmap(qicon.pixmap(side, side));
            }
        } else {
            setStaticText(label, text, !(item.style & SS_NOPREFIX));
            Qt::Alignment a = Qt::AlignLeft;
            if ((item.style & SS_TYPEMASK) == SS_CENTER) a = Qt::AlignHCenter;
            if ((item.style & SS_TYPEMASK) == SS_RIGHT) a = Qt::AlignRight;
            label->setAlignment(a | Qt::AlignTop);
        }
    }
    addControl(d, control);
    return control;
}

void releaseState(DialogState* d) {
    // Walks the links themselves, so the first entry needs no special case. The state need not be
    // the innermost, since modeless dialogs can be closed in any order. Windows are not destroyed
    // here, only the memory is freed.
    for (DialogState** p = &dialogs; *p; p = &(*p)->next)
        if (*p == d) {
            *p = d->next;
            break;
        }
    freeIfNotNull(d->controls);
    freeIfNotNull(d);
}

bool takesFocus(HWND control) {
    return IsWindow(control) && IsWindowVisible(control) && IsWindowEnabled(control) &&
           (GetWindowLongW(control, GWL_STYLE) & WS_TABSTOP);
}

// Alt with a letter or digit, or the letter alone while a button has the focus: the shown and enabled
// control whose text has that mnemonic. A push button is pressed, a check box takes the focus and is
// toggled, a static text hands the focus to the next control after it that takes the focus. True when
// the key was used (an Alt combination always is: it has nowhere else to go in a dialog).
bool mnemonicKey(DialogState* d, const MSG& msg) {
    // GetKeyState is negative while a key is down, so zero or more means that Ctrl is up.
    const bool noControl = GetKeyState(VK_CONTROL) >= 0;
    const bool alt = msg.message == WM_SYSKEYDOWN && GetKeyState(VK_MENU) < 0 && noControl;
    const bool onButton = msg.message == WM_KEYDOWN && GetKeyState(VK_MENU) >= 0 && noControl &&
                          contentOf<QAbstractButton>(msg.hwnd);
    const WPARAM vk = msg.wParam;
    if ((!alt && !onButton) || !((vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9'))) return false;
    for (int i = 0; i < d->controlCount; ++i) {
        HWND control = d->controls[i];
        if (!IsWindow(control) || !IsWindowVisible(control) || !IsWindowEnabled(control)) continue;
        WCHAR text[256];
        // The key codes of letters and digits equal their upper-case characters, so "&Yes" matches
        // the code 'Y' directly. Only the first 255 characters of the text are searched.
        if (GetWindowTextW(control, text, 256) <= 0 || mnemonicOf(text) != vk) continue;
        if (auto* button = contentOf<QAbstractButton>(control)) {
            if (contentOf<QCheckBox>(control)) SetFocus(control);
            // The click can make the dialog procedure destroy a modeless dialog, which frees d, so
            // return without using d again.
            button->click();
            return true;
        }
        const DWORD style = static_cast<DWORD>(GetWindowLongW(control, GWL_STYLE));
        // Only static texts that show a mnemonic pass. An & typed into an edit field is plain text
        // and must not catch the key.
        if (!contentOf<QLabel>(control) || (style & SS_NOPREFIX) || (style & SS_TYPEMASK) == SS_ICON) continue;
        // Looks only at controls later in the template, without wrapping round. If none takes the
        // focus, the outer search goes on to other controls with the same mnemonic.
        for (int j = i + 1; j < d->controlCount; ++j) {
            if (!takesFocus(d->controls[j])) continue;
            SetFocus(d->controls[j]);
            if (contentOf<QLineEdit>(d->controls[j])) SendMessageW(d->controls[j], EM_SETSEL, 0, -1);
            return true;
        }
    }
    return alt;
}

// Enter and Escape in a dialog: the default button and Cancel; mnemonics. True when the message was used.
bool dialogKey(DialogState* d, const MSG& msg) {
    if (msg.hwnd != d->hwnd && !IsChild(d->hwnd, msg.hwnd)) return false;
    // Comes before the WM_KEYDOWN test because Alt combinations arrive as WM_SYSKEYDOWN.
    if (mnemonicKey(d, msg)) return true;
    if (msg.message != WM_KEYDOWN) return false;
    if (msg.wParam == VK_RETURN) {
        HWND button = d->defaultId ? GetDlgItem(d->hwnd, d->defaultId) : nullptr;
        // A disabled default button uses up the Enter key without a command, so the dialog cannot
        // be confirmed past it.
        if (button && !IsWindowEnabled(button)) return true;
        // As with a click, the handler may free the state of a modeless dialog, so d is not used
        // after this call.
        SendMessageW(d->hwnd, WM_COMMAND, MAKEWPARAM(d->defaultId ? d->defaultId : IDOK, BN_CLICKED),
                     reinterpret_cast<LPARAM>(button));
        return true;
    }
    if (msg.wParam == VK_ESCAPE) {
        SendMessageW(d->hwnd, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
        return true;
    }
    return false;
}


// Makes the dialog window and its controls and sends WM_INITDIALOG; null when it cannot be made.
DialogState* makeDialog(HINSTANCE instance, LPCDLGTEMPLATEW t, HWND owner, DLGPROC proc, LPARAM initParam, bool modeless) {
    if (!t || !registerClasses()) return nullptr;
    if (owner && !IsWindow(owner)) return nullptr;
    auto* d = static_cast<DialogState*>(allocFixed(sizeof(DialogState)));
    if (!d) return nullptr;
    *d = DialogState{nullptr, proc, false, false, 0, 1, 1, 0, nullptr, 0, modeless, dialogs};
    // From here on the state is in the list, so a failure has to go through releaseState rather
    // than a plain free.
    dialogs = d;
    QFont font;
    fontMetricsOf(t, &font, &d->baseX, &d->baseY);

    // The template's position is taken from the owner's client area (the screen with DS_ABSALIGN).
    POINT origin = {0, 0};
    if (owner && !(t->style & DS_ABSALIGN)) ClientToScreen(owner, &origin);
    int x = origin.x + mulDiv(t->x, d->baseX, 4), y = origin.y + mulDiv(t->y, d->baseY, 8);
    int w = mulDiv(t->cx, d->baseX, 4), h = mulDiv(t->cy, d->baseY, 8);
    // The window is made hidden, whatever the template says, so that it appears only after its
    // controls exist and WM_INITDIALOG is answered. It is a popup, not a child, placed in the
    // screen coordinates computed above.
    DWORD style = (static_cast<DWORD>(t->style) & ~static_cast<DWORD>(WS_VISIBLE | WS_CHILD)) | WS_POPUP;
    creating = d;
    HWND hwnd = CreateWindowExW(t->exStyle, dialogClass, t->caption ? t->caption : u"", style, x, y, w, h, owner, nullptr,
                                instance, nullptr);
    // Must be cleared before the controls are made, or a message to another dialog window without
    // a state would be tied to this one.
    creating = nullptr;
    if (!hwnd) {
        releaseState(d);
        return nullptr;
    }
    d->hwnd = hwnd;
    // Sizes were computed from this font, so the widgets inside inherit it from the frame.
    if (QWidget* frame = uilayer::frameWidget(hwnd)) frame->setFont(font);

    HWND firstTab = nullptr;
    for (UINT i = 0; t->items && i < t->count; ++i) {
        HWND control = makeControl(d, instance, t->items[i]);
        if (control && !firstTab && (t->items[i].style & WS_TABSTOP)) firstTab = control;
    }
    // Set only now, so the caller's procedure gets WM_INITDIALOG with all controls in place and
    // sees none of the messages sent during creation.
    d->ready = true;
    // A zero answer means the procedure has set the focus itself.
    if (SendMessageW(hwnd, WM_INITDIALOG, reinterpret_cast<WPARAM>(firstTab), initParam) && firstTab) SetFocus(firstTab);
    return d;
}

}  // namespace

// Returns at once with the dialog running in the caller's message loop, which should offer its
// messages to IsDialogMessageW for the keys to work. The state goes with the window and is freed
// on WM_DESTROY.
HWND CreateDialogIndirectParamW(HINSTANCE instance, LPCDLGTEMPLATEW t, HWND owner, DLGPROC proc, LPARAM initParam) {
    DialogState* d = makeDialog(instance, t, owner, proc, initParam, true);
    if (!d) return nullptr;
    HWND hwnd = d->hwnd;
    if (t->style & WS_VISIBLE) ShowWindow(hwnd, SW_SHOW);
    return hwnd;
}

BOOL IsDialogMessageW(HWND dialog, LPMSG msg) {
    DialogState* d = stateOf(dialog);
    // FALSE leaves the message to the caller. TRUE covers plain dispatch as well as used keys, so
    // the caller must not dispatch it a second time.
    if (!d || !msg || (msg->hwnd != dialog && !IsChild(dialog, msg->hwnd))) return FALSE;
    if (dialogKey(d, *msg)) return TRUE;
    TranslateMessage(msg);
    DispatchMessageW(msg);
    return TRUE;
}

INT_PTR DialogBoxIndirectParamW(HINSTANCE instance, LPCDLGTEMPLATEW t, HWND owner, DLGPROC proc, LPARAM initParam) {
    DialogState* d = makeDialog(instance, t, owner, proc, initParam, false);
    if (!d) return -1;
    HWND hwnd = d->hwnd;

    // The owner takes no input while the dialog runs. The toolkit's modality blocks the input; the owner
    // is marked disabled without disabling its widget, which would disable the dialog with it.
    uilayer::Window* ownerWindow = uilayer::windowFromHandle(owner);
    // Only an owner that was enabled is disabled and later enabled again. One already disabled by
    // another dialog stays so when this one ends.
    bool ownerEnabled = ownerWindow && !(ownerWindow->style & WS_DISABLED);
    if (ownerEnabled) {
        ownerWindow->style |= WS_DISABLED;
        SendMessageW(owner, WM_ENABLE, FALSE, 0);
    }
    // Modality has to be set before the window is shown to take effect.
    if (QWidget* frame = uilayer::frameWidget(hwnd)) frame->setWindowModality(Qt::ApplicationModal);
    // EndDialog may have been called during WM_INITDIALOG; then the dialog is not shown, both
    // loops are skipped and the result is returned directly.
    if (!d->ended) {
        ShowWindow(hwnd, SW_SHOW);
        if (QWidget* frame = uilayer::frameWidget(hwnd)) {
            frame->raise();
            frame->activateWindow();
        }
    }
    if (dialogHook && !d->ended) {
        dialogHook(hwnd, dialogHookContext);
        MSG msg;
        // Handles what is already queued, without waiting for more. If that does not end the
        // dialog, it ends below as if cancelled, which also keeps the waiting loop from starting.
        while (!d->ended && PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT) {
                PostQuitMessage(static_cast<int>(msg.wParam));
                break;
            }
            if (dialogKey(d, msg)) continue;
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        if (!d->ended) {
            d->ended = true;
            d->result = IDCANCEL;
        }
    }
    while (!d->ended) {
        MSG msg;
        BOOL got = GetMessageW(&msg, nullptr, 0, 0);
        if (got == 0) {
            // The program is ending: the quit message is left for the program's own loop.
            PostQuitMessage(static_cast<int>(msg.wParam));
            d->result = 0;
            break;
        }
        if (got < 0) {
            d->result = -1;
            break;
        }
        if (dialogKey(d, msg)) continue;
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    INT_PTR result = d->result;
    // The owner takes the input back before the dialog goes, so that it becomes the active window again.
    if (ownerEnabled && (ownerWindow = uilayer::windowFromHandle(owner))) {
        ownerWindow->style &= ~static_cast<DWORD>(WS_DISABLED);
        SendMessageW(owner, WM_ENABLE, TRUE, 0);
    }
    // The window goes first: its closing messages still need the state for the dialog procedure to
    // receive them.
    if (IsWindow(hwnd)) DestroyWindow(hwnd);
    releaseState(d);
    return result;
}

// Only records the result and marks the end. The window stays until DialogBoxIndirectParamW has
// left its loop, so the dialog procedure can go on using it and its controls after this call.
BOOL EndDialog(HWND dialog, INT_PTR result) {
    DialogState* d = stateOf(dialog);
    if (!d) return FALSE;
    d->ended = true;
    d->result = result;
    PostMessageW(dialog, WM_NULL, 0, 0);  // wakes the modal loop
    return TRUE;
}

HWND GetDlgItem(HWND dialog, int id) {
    DialogState* d = stateOf(dialog);
    if (d) {
        // The list is in template order and the first match wins. IsWindow passes over controls
        // destroyed since they were made.
        for (int i = 0; i < d->controlCount; ++i)
            if (IsWindow(d->controls[i]) && GetDlgCtrlID(d->controls[i]) == id) return d->controls[i];
        return nullptr;
    }
    // Any other window is searched through its direct children.
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        if (GetDlgCtrlID(child) == id) return child;
    return nullptr;
}

int GetDlgCtrlID(HWND control) { return static_cast<int>(GetWindowLongPtrW(control, GWL_ID)); }

BOOL MapDialogRect(HWND dialog, LPRECT rect) {
    DialogState* d = stateOf(dialog);
    if (!d || !rect) return FALSE;
    // The same conversion as for template items, so with a base of 7 x 16 a rectangle 0, 0, 50, 14
    // becomes 0, 0, 88, 28.
    rect->left = mulDiv(rect->left, d->baseX, 4);
    rect->right = mulDiv(rect->right, d->baseX, 4);
    rect->top = mulDiv(rect->top, d->baseY, 8);
    rect->bottom = mulDiv(rect->bottom, d->baseY, 8);
    return TRUE;
}

// Affects modal dialogs started or reaching their hook test after this call; a null hook restores
// waiting for the user.
void setDialogHook(DialogHook hook, void* context) {
    dialogHook = hook;
    dialogHookContext = context;
}

bool clickDialogButton(HWND dialog, int id) {
    HWND control = GetDlgItem(dialog, id);
    auto* button = control ? contentOf<QAbstractButton>(control) : nullptr;
    // Both states are checked because a window can be marked disabled while its widget is not, as
    // is done to a dialog's owner.
    if (!button || !button->isEnabled() || !IsWindowEnabled(control)) return false;
    button->click();
    return true;
}

BOOL SetDlgItemTextW(HWND dialog, int id, LPCWSTR text) {
    HWND control = GetDlgItem(dialog, id);
    return control ? SetWindowTextW(control, text) : FALSE;
}

UINT GetDlgItemTextW(HWND dialog, int id, LPWSTR buffer, int bufferMax) {
    HWND control = GetDlgItem(dialog, id);
    if (!control) {
        // Without the control the caller still gets a terminated empty string, provided the buffer
        // has room for it.
        if (buffer && bufferMax > 0) buffer[0] = 0;
        return 0;
    }
    const int n = GetWindowTextW(control, buffer, bufferMax);
    return n > 0 ? static_cast<UINT>(n) : 0;
}

BOOL CheckDlgButton(HWND dialog, int id, UINT check) {
    HWND control = GetDlgItem(dialog, id);
    if (!control) return FALSE;
    SendMessageW(control, BM_SETCHECK, check, 0);
    // TRUE says that the control exists, not that it can hold a check.
    return TRUE;
}

UINT IsDlgButtonChecked(HWND dialog, int id) {
    HWND control = GetDlgItem(dialog, id);
    return control ? static_cast<UINT>(SendMessageW(control, BM_GETCHECK, 0, 0)) : 0;
}

LRESULT SendDlgItemMessageW(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam) {
    HWND control = GetDlgItem(dialog, id);
    return control ? SendMessageW(control, message, wParam, lParam) : 0;
}
