/*
 * Runs dialogs built from templates in memory and checks their layout, messages, keys and results.
 * Modal dialogs block inside DialogBoxIndirectParamW, so a test acts on them through a hook that
 * is called while the dialog is up, or through a timer; what the hook measures is copied out
 * because the windows are gone when the call returns. Modeless dialogs are driven directly, with
 * their messages handed to IsDialogMessageW. Both dialog procedures append to the shared list
 * seen, which must be cleared before a step that counts messages.
 */
#include "platform/ui/dialog.h"

#include <QApplication>
#include <QFont>
#include <QTimer>
#include <QFontMetrics>
#include <QImage>
#include <QPalette>
#include <QPixmap>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>
#include <gtest/gtest.h>
#include <vector>

#include "platform/ui/internal/message_queue.h"
#include "platform/ui/internal/paint.h"
#include "platform/ui/internal/window_object.h"
#include "shell_window_support.h"

namespace {

// The numbers after the two styles are x, y, width and height in dialog units, then the control
// id. The items become sibling windows in this order: the text label is last, and the tests find
// it that way since it shares the id -1 with the icon.
const DialogItemTemplate aboutItems[] = {
    {WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 0, 95, 3, 29, 14, IDOK, u"BUTTON", u"OK"},
    {WS_CHILD | WS_VISIBLE | SS_ICON, 0, 7, 3, 20, 20, -1, u"STATIC", MAKEINTRESOURCEW(107)},
    {WS_CHILD | WS_VISIBLE | WS_GROUP | SS_LEFT, 0, 29, 9, 63, 8, -1, u"STATIC", u"Pennaro Ver. 0.1.1"},
};
// 131 by 41 dialog units is the client area, without the caption; 9 is the font's point size.
const DialogTemplate about = {WS_POPUP | WS_CAPTION | DS_SETFONT, 0, 0, 0, 131, 41, u"バージョン情報", 9, u"ＭＳ Ｐゴシック",
                              aboutItems, 3};

struct Seen {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};
std::vector<Seen> seen;
// Kept after the dialog has ended, so that a test can check that the handle no longer names a
// window.
HWND lastDialog = nullptr;
int focusCandidateId = 0;  // the control id of WM_INITDIALOG's wParam

// The three ways out give different results, 77 for OK, 66 for Cancel and 55 for the close button,
// so a test can tell from the result which path ended the dialog.
INT_PTR CALLBACK recordingDialog(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam) {
    lastDialog = dialog;
    switch (msg) {
        case WM_INITDIALOG:
            seen.push_back({msg, wParam, lParam});
            // Looked up at once, since the control is destroyed with the dialog and its handle
            // would be useless to the test afterwards.
            focusCandidateId = GetDlgCtrlID(reinterpret_cast<HWND>(wParam));
            return TRUE;
        case WM_COMMAND:
            seen.push_back({msg, wParam, lParam});
            if (LOWORD(wParam) == IDOK) EndDialog(dialog, 77);
            if (LOWORD(wParam) == IDCANCEL) EndDialog(dialog, 66);
            return TRUE;
        case WM_SYSCOMMAND:
            if (wParam == SC_CLOSE) {
                seen.push_back({msg, wParam, lParam});
                EndDialog(dialog, 55);
                return TRUE;
            }
            return FALSE;
        default:
            return FALSE;
    }
}

struct Geometry {
    RECT window;
    RECT client;
    RECT okButton;  // in the dialog's client coordinates
    RECT text;
    RECT unit;      // 4 x 8 dialog units in pixels
    HWND owner;
    bool ownerEnabled;
    QString buttonText;
    bool iconShown;
    bool buttonIsDefault;
};

RECT childRect(HWND dialog, HWND child) {
    RECT r;
    GetWindowRect(child, &r);
    POINT a = {r.left, r.top}, b = {r.right, r.bottom};
    ScreenToClient(dialog, &a);
    ScreenToClient(dialog, &b);
    return RECT{a.x, a.y, b.x, b.y};
}

class Dialog : public ::testing::Test {
protected:
    void SetUp() override {
        owner = shelltest::makeTopLevel(200, 150, 480, 360);
        ShowWindow(owner, SW_SHOW);
        seen.clear();
    }
    void TearDown() override {
        // A hook left in place would stay set for the dialogs of later tests, with a context that
        // may point to a local variable of a finished one.
        setDialogHook(nullptr, nullptr);
        DestroyWindow(owner);
    }
    INT_PTR run(DialogHook hook, void* context) {
        setDialogHook(hook, context);
        // Returns when the dialog has ended; 1234 reaches the procedure as lParam of
        // WM_INITDIALOG.
        return DialogBoxIndirectParamW(GetModuleHandleW(nullptr), &about, owner, recordingDialog, 1234);
    }
    HWND owner = nullptr;
};

TEST_F(Dialog, LaidOutInDialogUnitsOfItsFont) {
    Geometry g = {};
    auto look = [](HWND dialog, void* context) {
        auto* g = static_cast<Geometry*>(context);
        GetWindowRect(dialog, &g->window);
        GetClientRect(dialog, &g->client);
        g->okButton = childRect(dialog, GetDlgItem(dialog, IDOK));
        HWND text = nullptr;
        for (HWND c = GetWindow(dialog, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) text = c;  // the last control
        g->text = childRect(dialog, text);
        // The base units are the pixels of 4 dialog units across and 8 down, so after
        // MapDialogRect they stand in right and bottom.
        g->unit = RECT{0, 0, 4, 8};
        MapDialogRect(dialog, &g->unit);
        g->owner = GetWindow(dialog, GW_OWNER);
        g->ownerEnabled = IsWindowEnabled(g->owner) != FALSE;
        auto* button = dynamic_cast<QPushButton*>(uilayer::windowFromHandle(GetDlgItem(dialog, IDOK))->content);
        g->buttonText = button ? button->text() : QString();
        g->buttonIsDefault = button && button->isDefault();
        EndDialog(dialog, 5);
    };
    EXPECT_EQ(run(look, &g), 5);
    int cx = g.unit.right, cy = g.unit.bottom;
    QFontMetrics fm(QFont(QString::fromUtf16(u"ＭＳ Ｐゴシック"), 9));
    EXPECT_EQ(cy, fm.height()) << "the template's font sets the units";
    EXPECT_GT(cx, 0);
    // Both helpers round to the nearest pixel by adding half the divisor. With a base of 7, 95
    // units give (665 + 2) / 4 = 166; with a base of 13, 3 units down give (39 + 4) / 8 = 5.
    auto px = [](int units, int base) { return (units * base + 2) / 4; };
    auto py = [](int units, int base) { return (units * base + 4) / 8; };
    EXPECT_EQ(g.client.right, px(131, cx));
    EXPECT_EQ(g.client.bottom, py(41, cy));
    EXPECT_EQ(g.okButton.left, px(95, cx));
    EXPECT_EQ(g.okButton.top, py(3, cy));
    EXPECT_EQ(g.okButton.right - g.okButton.left, px(29, cx));
    EXPECT_EQ(g.okButton.bottom - g.okButton.top, py(14, cy));
    EXPECT_EQ(g.text.left, px(29, cx));
    EXPECT_EQ(g.text.top, py(9, cy));
    EXPECT_EQ(g.owner, owner);
    EXPECT_FALSE(g.ownerEnabled) << "modal";
    EXPECT_TRUE(IsWindowEnabled(owner));
    EXPECT_EQ(g.buttonText, QStringLiteral("OK"));
    EXPECT_TRUE(g.buttonIsDefault);
    EXPECT_FALSE(IsWindow(lastDialog)) << "destroyed when it ends";
}

TEST_F(Dialog, FaceIsTheToolkitsWindowColourUnderItsLabels) {
    QColor corner, underText;
    QColor* colours[2] = {&corner, &underText};
    auto look = [](HWND dialog, void* context) {
        auto** c = static_cast<QColor**>(context);
        UpdateWindow(dialog);
        QImage image;
        // ASSERT_TRUE leaves just the lambda. The dialog is then still open and ends with
        // IDCANCEL, so the check of run's result fails as well.
        ASSERT_TRUE(uilayer::renderWindowToImage(dialog, image));
        *c[0] = image.pixelColor(1, 1);
        // What the user sees, the controls included: the top left corner of the text label.
        HWND text = nullptr;
        for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) text = child;
        RECT r = childRect(dialog, text);
        QImage shown = uilayer::frameWidget(dialog)->grab().toImage();
        *c[1] = shown.pixelColor(r.left + 1, r.top + 1);
        EndDialog(dialog, 1);
    };
    EXPECT_EQ(run(look, colours), 1);
    QColor face = QApplication::palette().color(QPalette::Window);
    EXPECT_EQ(corner.rgb(), face.rgb());
    EXPECT_EQ(underText.rgb(), face.rgb());
}

TEST_F(Dialog, ProcedureGetsInitThenTheButtonsCommandAndEndDialogGivesTheResult) {
    auto press = [](HWND dialog, void*) { EXPECT_TRUE(clickDialogButton(dialog, IDOK)); };
    EXPECT_EQ(run(press, nullptr), 77);
    // One click gives one command, and ending the dialog brings no further one.
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].message, static_cast<UINT>(WM_INITDIALOG));
    EXPECT_EQ(seen[0].lParam, 1234);
    EXPECT_EQ(focusCandidateId, IDOK) << "the first tab stop";
    EXPECT_EQ(seen[1].message, static_cast<UINT>(WM_COMMAND));
    EXPECT_EQ(LOWORD(seen[1].wParam), IDOK);
    EXPECT_EQ(HIWORD(seen[1].wParam), BN_CLICKED);
}

TEST_F(Dialog, KeysAndTheCloseButton) {
    struct Case {
        void (*hook)(HWND, void*);
        INT_PTR result;
        UINT lastMessage;
    };
    // The first two hooks merely queue a key, which becomes the command of OK for Enter and of
    // Cancel for Escape. The last case ends with IDCANCEL without asking the procedure, whose last
    // message is still WM_INITDIALOG.
    const Case cases[] = {
        {[](HWND d, void*) { uilayer::postInputMessage(GetDlgItem(d, IDOK), WM_KEYDOWN, VK_RETURN, 0, 0); }, 77, WM_COMMAND},
        {[](HWND d, void*) { uilayer::postInputMessage(d, WM_KEYDOWN, VK_ESCAPE, 0, 0); }, 66, WM_COMMAND},
        {[](HWND d, void*) { uilayer::frameWidget(d)->close(); }, 55, WM_SYSCOMMAND},
        {[](HWND, void*) {}, IDCANCEL, WM_INITDIALOG},  // a hook that leaves it open
    };
    for (const Case& c : cases) {
        seen.clear();
        EXPECT_EQ(run(c.hook, nullptr), c.result);
        ASSERT_FALSE(seen.empty());
        EXPECT_EQ(seen.back().message, c.lastMessage);
        EXPECT_FALSE(IsWindow(lastDialog));
    }
}

TEST_F(Dialog, MessagesOfOtherWindowsAreDispatchedMeanwhile) {
    shelltest::received().clear();
    auto post = [](HWND dialog, void*) {
        // Queued ahead of Enter, so it is due before the dialog ends. The owner is disabled
        // meanwhile, but that bars user input, not posted messages.
        PostMessageW(GetWindow(dialog, GW_OWNER), WM_COMMAND, 4321, 0);
        uilayer::postInputMessage(dialog, WM_KEYDOWN, VK_RETURN, 0, 0);
    };
    EXPECT_EQ(run(post, nullptr), 77);
    EXPECT_EQ(shelltest::commandsReceived(owner, 4321), 1);
}

TEST_F(Dialog, ModalLoopEndsWhenTheShownButtonIsClicked) {
    // The timer cannot fire before an event loop runs, and here that is the dialog's own modal
    // loop. No hook is set, so this click is what ends the dialog.
    QTimer::singleShot(0, [] {
        QWidget* shown = QApplication::activeModalWidget();
        if (!shown) return;
        for (QPushButton* b : shown->findChildren<QPushButton*>())
            if (b->text() == QStringLiteral("OK")) b->click();
    });
    EXPECT_EQ(DialogBoxIndirectParamW(nullptr, &about, owner, recordingDialog, 0), 77);
    EXPECT_TRUE(IsWindowEnabled(owner));
}

TEST_F(Dialog, UnusableArgumentsFail) {
    EXPECT_EQ(DialogBoxIndirectParamW(nullptr, nullptr, owner, recordingDialog, 0), -1);
    // The owner handle names no window; like the missing template it gives -1, which is none of
    // the results passed to EndDialog in these tests.
    EXPECT_EQ(DialogBoxIndirectParamW(nullptr, &about, reinterpret_cast<HWND>(0x7777), recordingDialog, 0), -1);
    EXPECT_FALSE(EndDialog(owner, 1)) << "not a dialog";
    EXPECT_FALSE(clickDialogButton(owner, IDOK));
}

}  // namespace

namespace {

const DialogItemTemplate findItems[] = {
    {WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL, 0, 4, 4, 100, 12, 10, u"EDIT", u"seed"},
    {WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX, 0, 4, 20, 100, 10, 11, u"BUTTON", u"大文字と小文字を区別する"},
    {WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 0, 110, 4, 40, 14, IDOK, u"BUTTON", u"次を検索"},
    {WS_CHILD | WS_VISIBLE | WS_TABSTOP, 0, 110, 20, 40, 14, IDCANCEL, u"BUTTON", u"閉じる"},
};
// WS_VISIBLE shows the dialog as part of its creation; the modal template above does without that
// style.
const DialogTemplate findTemplate = {WS_POPUP | WS_CAPTION | WS_VISIBLE | DS_SETFONT, 0, 0, 0, 160, 40, u"検索", 9, u"",
                                     findItems, 4};

// Nothing here calls EndDialog: a modeless dialog lives until DestroyWindow. Recording just three
// kinds of message keeps the counts below exact.
INT_PTR CALLBACK modelessDialog(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_INITDIALOG || msg == WM_COMMAND || msg == WM_DESTROY) seen.push_back({msg, wParam, lParam});
    (void)dialog;
    return msg == WM_INITDIALOG || msg == WM_COMMAND;
}

TEST_F(Dialog, ModelessWithAnEditFieldAndACheckBox) {
    // Returns with the dialog still open and WM_INITDIALOG already handled.
    HWND dialog = CreateDialogIndirectParamW(nullptr, &findTemplate, owner, modelessDialog, 5);
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(IsWindowVisible(dialog));
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen[0].message, (UINT)WM_INITDIALOG);
    EXPECT_EQ(seen[0].lParam, 5);

    // The field: its text both ways, and what the user types.
    WCHAR text[32];
    // The count leaves out the terminator: seed gives 4.
    EXPECT_EQ(GetDlgItemTextW(dialog, 10, text, 32), 4u);
    EXPECT_EQ(std::u16string(text), u"seed");
    SetDlgItemTextW(dialog, 10, u"検索語");
    GetDlgItemTextW(dialog, 10, text, 32);
    EXPECT_EQ(std::u16string(text), u"検索語");
    auto* edit = qobject_cast<QLineEdit*>(uilayer::windowFromHandle(GetDlgItem(dialog, 10))->content);
    ASSERT_NE(edit, nullptr);
    // Drops whatever the calls above have caused, so that the single EN_CHANGE counted below comes
    // from the typed key.
    seen.clear();
    QKeyEvent typed(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
    QCoreApplication::sendEvent(edit, &typed);
    GetDlgItemTextW(dialog, 10, text, 32);
    EXPECT_EQ(std::u16string(text), u"検索語x");
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].wParam, MAKEWPARAM(10, EN_CHANGE));
    SendDlgItemMessageW(dialog, 10, EM_SETSEL, 0, -1);
    EXPECT_EQ(edit->selectedText(), QString::fromUtf16(u"検索語x"));

    // The check box: set, read, and clicked.
    EXPECT_EQ(IsDlgButtonChecked(dialog, 11), (UINT)BST_UNCHECKED);
    CheckDlgButton(dialog, 11, BST_CHECKED);
    EXPECT_EQ(IsDlgButtonChecked(dialog, 11), (UINT)BST_CHECKED);
    seen.clear();
    // The click itself turns the box from checked to unchecked; the procedure merely records the
    // command.
    EXPECT_TRUE(clickDialogButton(dialog, 11));
    EXPECT_EQ(IsDlgButtonChecked(dialog, 11), (UINT)BST_UNCHECKED);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].wParam, MAKEWPARAM(11, BN_CLICKED));

    // The loop's messages: Enter and Escape in the field press the buttons, other windows' are left.
    struct Case { WPARAM key; int id; } cases[] = {{VK_RETURN, IDOK}, {VK_ESCAPE, IDCANCEL}};
    for (const auto& c : cases) {
        seen.clear();
        MSG msg = {GetDlgItem(dialog, 10), WM_KEYDOWN, c.key, 0, 0, {0, 0}};
        // The key is addressed to the field, yet the button's command has reached the procedure by
        // the time this returns, without any dispatch.
        EXPECT_TRUE(IsDialogMessageW(dialog, &msg));
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_EQ(LOWORD(seen[0].wParam), c.id);
    }
    HWND other = CreateWindowExW(0, u"STATIC", u"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    MSG elsewhere = {other, WM_KEYDOWN, VK_RETURN, 0, 0, {0, 0}};
    // FALSE leaves the message to the caller to dispatch; taking it would swallow the keys of
    // other windows.
    EXPECT_FALSE(IsDialogMessageW(dialog, &elsewhere));
    DestroyWindow(other);

    seen.clear();
    DestroyWindow(dialog);
    EXPECT_FALSE(IsWindow(dialog));
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].message, (UINT)WM_DESTROY);
    // A loop may still offer messages once the dialog is gone, so the stale handle has to be
    // refused.
    MSG late = {dialog, WM_KEYDOWN, VK_RETURN, 0, 0, {0, 0}};
    EXPECT_FALSE(IsDialogMessageW(dialog, &late));
}

}  // namespace

namespace {

// The label stands right before the edit field because its mnemonic goes to the control after it.
// The button with id 13 lacks WS_VISIBLE, and SS_NOPREFIX makes the ampersand of item 12 plain
// text.
const DialogItemTemplate mnemonicItems[] = {
    {WS_CHILD | WS_VISIBLE | SS_LEFT, 0, 4, 6, 40, 8, -1, u"STATIC", u"語(&N):"},
    {WS_CHILD | WS_VISIBLE | WS_TABSTOP, 0, 50, 4, 60, 12, 10, u"EDIT", u""},
    {WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX, 0, 4, 20, 100, 10, 11, u"BUTTON", u"区別(&C)"},
    {WS_CHILD | WS_VISIBLE | SS_LEFT | SS_NOPREFIX, 0, 4, 32, 40, 8, 12, u"STATIC", u"A&B"},
    {WS_CHILD | WS_TABSTOP, 0, 110, 20, 40, 14, 13, u"BUTTON", u"隠れ(&H)"},
    {WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 0, 110, 4, 40, 14, IDOK, u"BUTTON", u"次(&F)"},
};
const DialogTemplate mnemonicTemplate = {WS_POPUP | WS_CAPTION | WS_VISIBLE | DS_SETFONT, 0, 0, 0, 160, 44, u"検索", 9,
                                         u"", mnemonicItems, 6};

// A key as the loop takes it from the queue, handed to the dialog.
bool dialogTakes(HWND dialog, HWND control, UINT message, WPARAM vk, unsigned state) {
    uilayer::postInputMessage(control, message, vk, 1, state);
    MSG msg;
    if (!PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) return false;
    BOOL used = IsDialogMessageW(dialog, &msg);
    // Handles whatever the key has caused, so that the next call finds its own key at the front of
    // the queue.
    uilayer::pumpMessages();
    return used;
}

TEST_F(Dialog, MnemonicsGoToTheirControls) {
    HWND dialog = CreateDialogIndirectParamW(nullptr, &mnemonicTemplate, owner, modelessDialog, 0);
    ASSERT_NE(dialog, nullptr);
    // Empties the queue of anything creation left there, since dialogTakes looks at just the first
    // message.
    uilayer::pumpMessages();
    const unsigned alt = uilayer::InputAlt;
    struct Case {
        const char* what;
        int from;  // the control with the focus
        UINT message;
        WPARAM vk;
        unsigned state;
        int focus;    // the control with the focus afterwards
        int command;  // the WM_COMMAND the dialog gets, or 0
        UINT checked;
    } cases[] = {
        {"a label's mnemonic focuses the field after it", IDOK, WM_SYSKEYDOWN, 'N', alt, 10, 0, BST_UNCHECKED},
        {"a check box's takes the focus and toggles it", 10, WM_SYSKEYDOWN, 'C', alt, 11, 11, BST_CHECKED},
        {"a push button's presses it", 10, WM_SYSKEYDOWN, 'F', alt, 10, IDOK, BST_CHECKED},
        {"the letter alone on a button", 11, WM_KEYDOWN, 'C', 0, 11, 11, BST_UNCHECKED},
        {"a letter in the field is text", 10, WM_KEYDOWN, 'C', 0, 10, 0, BST_UNCHECKED},
        {"no prefix in that label", 10, WM_SYSKEYDOWN, 'B', alt, 10, 0, BST_UNCHECKED},
        {"a hidden button has none", 10, WM_SYSKEYDOWN, 'H', alt, 10, 0, BST_UNCHECKED},
        {"no control has it", 10, WM_SYSKEYDOWN, 'Z', alt, 10, 0, BST_UNCHECKED},
    };
    // The cases depend on their order, because the check box keeps its state from one to the next:
    // the second checks it, the third leaves it checked, the fourth unchecks it, and the rest must
    // not touch it.
    for (const auto& c : cases) {
        SetFocus(GetDlgItem(dialog, c.from));
        seen.clear();
        // True even where no control has the letter or the key is text for the field: the dialog
        // has dealt with the message, and the caller must not dispatch it again.
        EXPECT_TRUE(dialogTakes(dialog, GetDlgItem(dialog, c.from), c.message, c.vk, c.state)) << c.what;
        EXPECT_EQ(GetFocus(), GetDlgItem(dialog, c.focus)) << c.what;
        EXPECT_EQ(seen.empty() ? 0 : LOWORD(seen[0].wParam), c.command) << c.what;
        EXPECT_EQ(IsDlgButtonChecked(dialog, 11), c.checked) << c.what;
    }

    // Alt and a letter in the field come to the dialog as a system key instead of being typed, and the
    // label shows its mnemonic underlined.
    auto* edit = qobject_cast<QLineEdit*>(uilayer::windowFromHandle(GetDlgItem(dialog, 10))->content);
    ASSERT_NE(edit, nullptr);
    uilayer::pumpMessages();
    QKeyEvent altC(QEvent::KeyPress, Qt::Key_C, Qt::AltModifier, QStringLiteral("c"));
    QCoreApplication::sendEvent(edit, &altC);
    EXPECT_TRUE(edit->text().isEmpty());
    MSG msg;
    ASSERT_TRUE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, (UINT)WM_SYSKEYDOWN);
    EXPECT_EQ(msg.wParam, WPARAM('C'));
    EXPECT_EQ(msg.hwnd, GetDlgItem(dialog, 10));
    uilayer::pumpMessages();
    // The first item of the template is the first child, so this is the label.
    const HWND label = GetWindow(dialog, GW_CHILD);
    auto* shown = qobject_cast<QLabel*>(uilayer::windowFromHandle(label)->content);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->text(), QString::fromUtf16(u"語(<u>N</u>):"));
    DestroyWindow(dialog);
}

}  // namespace
