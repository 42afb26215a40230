/*
 * Tests MessageBoxW in two ways: through a hook that answers in place of the box, and through the
 * real Qt box with a button pressed by a timer. The hook gets a pointer to an Asked, which carries
 * the answer in and the call's arguments out, so a test sets the answer before the call and reads
 * the rest after it. For the real box the press is scheduled before MessageBoxW blocks, and what
 * the box displayed is copied into a Shown before it closes. The hook has to be cleared before a
 * real box can be expected.
 */
#include "platform/ui/messagebox.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <gtest/gtest.h>
#include <string>

#include "platform/ui/internal/window_object.h"
#include "shell_window_support.h"

namespace {

// The strings are copies, so they can be compared after MessageBoxW has returned. Only answer is
// set by the test.
struct Asked {
    HWND owner;
    std::u16string text;
    std::u16string caption;
    UINT type;
    int answer;
};

int answerBox(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type, void* context) {
    auto* a = static_cast<Asked*>(context);
    a->owner = owner;
    a->text = text;
    // Needs no null check: when the caller gives no caption, the hook already receives the default
    // one.
    a->caption = caption;
    a->type = type;
    return a->answer;
}

TEST(MessageBoxHook, AnswersWithoutShowingAndSeesTheDefaultCaption) {
    HWND main = shelltest::makeTopLevel();
    Asked asked = {};
    asked.answer = IDNO;
    setMessageBoxHook(answerBox, &asked);
    EXPECT_EQ(MessageBoxW(main, u"現在の文書を保存しますか？", u"Pennaro", MB_YESNOCANCEL | MB_ICONQUESTION), IDNO);
    EXPECT_EQ(asked.owner, main);
    EXPECT_EQ(asked.text, u"現在の文書を保存しますか？");
    EXPECT_EQ(asked.caption, u"Pennaro");
    EXPECT_EQ(asked.type, MB_YESNOCANCEL | MB_ICONQUESTION);
    // The hook still points at the same Asked, so changing the field is enough for the next call.
    asked.answer = IDOK;
    EXPECT_EQ(MessageBoxW(main, u"保存に失敗しました。", nullptr, MB_OK), IDOK);
    EXPECT_EQ(asked.caption, u"エラー");
    // The hook holds the address of a local variable and must be gone before the test returns.
    setMessageBoxHook(nullptr, nullptr);
    DestroyWindow(main);
}

// The real box, answered by pressing one of its buttons (or Escape) once it is up.
struct Shown {
    QString title;
    QStringList buttons;
    QString text;
    bool topmost = false;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
};

// Presses the button with the text `press` (Escape for an empty one).
int showAndPress(UINT type, LPCWSTR caption, const QString& press, Shown* shown) {
    // Scheduled first because MessageBoxW does not return until the box is answered; the timer
    // fires inside the box's own event loop. The capture copies the pointer shown, so the results
    // land in the caller's object, which outlives the blocked call.
    QTimer::singleShot(0, [=] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) return;
        shown->title = box->windowTitle();
        shown->text = box->text();
        shown->topmost = box->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
        shown->icon = box->icon();
        // Title, flags and button texts are read before the press, since pressing closes the box.
        QList<QAbstractButton*> buttons = box->buttons();
        for (QAbstractButton* b : buttons) shown->buttons << b->text();
        if (press.isEmpty()) {
            box->reject();
            return;
        }
        for (QAbstractButton* b : buttons)
            if (b->text() == press) b->click();
    });
    return MessageBoxW(nullptr, u"本文", caption, type);
}

TEST(MessageBoxShown, JapaneseButtonsAndTheirResults) {
    // Must come first, as timers and widgets need a Qt application.
    uilayer::ensureApplication();
    struct Case {
        UINT type;
        QStringList buttons;
        // Index into buttons, or -1 to dismiss the box without a button.
        int press;
        int result;
    };
    const QString yes = QString::fromUtf16(u"はい"), no = QString::fromUtf16(u"いいえ"), cancel = QString::fromUtf16(u"キャンセル");
    // Dismissing a box with a Cancel button gives IDCANCEL. A box with only OK gives IDOK even
    // then.
    const Case cases[] = {
        {MB_YESNOCANCEL | MB_ICONQUESTION, {yes, no, cancel}, 0, IDYES},
        {MB_YESNOCANCEL | MB_ICONQUESTION, {yes, no, cancel}, 1, IDNO},
        {MB_YESNOCANCEL | MB_ICONQUESTION, {yes, no, cancel}, 2, IDCANCEL},
        {MB_YESNOCANCEL | MB_ICONQUESTION, {yes, no, cancel}, -1, IDCANCEL},  // Escape
        {MB_OK, {QStringLiteral("OK")}, 0, IDOK},
        {MB_OK, {QStringLiteral("OK")}, -1, IDOK},
        {MB_TOPMOST | MB_ICONERROR, {QStringLiteral("OK")}, 0, IDOK},
        {MB_OKCANCEL, {QStringLiteral("OK"), cancel}, 1, IDCANCEL},
    };
    for (const Case& c : cases) {
        Shown shown;
        QString press = c.press < 0 ? QString() : c.buttons[c.press];
        EXPECT_EQ(showAndPress(c.type, u"見出し", press, &shown), c.result) << c.type << "/" << c.press;
        // Both lists are sorted because the box may hold its buttons in another order than the one
        // written in the cases.
        QStringList sorted = shown.buttons, expected = c.buttons;
        sorted.sort();
        expected.sort();
        EXPECT_EQ(sorted, expected) << c.type;
        EXPECT_EQ(shown.title, QString::fromUtf16(u"見出し"));
        EXPECT_EQ(shown.text, QString::fromUtf16(u"本文"));
        EXPECT_EQ(shown.topmost, (c.type & MB_TOPMOST) != 0);
    }
    Shown error;
    EXPECT_EQ(showAndPress(MB_TOPMOST | MB_ICONERROR, nullptr, QStringLiteral("OK"), &error), IDOK);
    EXPECT_EQ(error.title, QString::fromUtf16(u"エラー"));
    EXPECT_EQ(error.icon, QMessageBox::Critical);
}

}  // namespace
