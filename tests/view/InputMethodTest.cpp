/*
 * Feeds Qt input-method events to the view's client widget and checks that preedit text leaves the
 * document alone, while a commit string goes in at the caret as a single undoable edit.
 */
#include <QCoreApplication>
#include <QInputMethodEvent>
#include <QWidget>

#include "ViewFixture.h"
#include "platform/ui/internal/window_object.h"

namespace {

class InputMethodTest : public ViewTest {};

TEST_F(InputMethodTest, CompositionToText) {
    load({u"ab", u"cd"});
    place(1, 1, 1, 1);
    QWidget* client = uilayer::clientWidget(view.hwnd);
    ASSERT_NE(client, nullptr);
    // The composition window stands at the caret's cell in the view font.
    HIMC imc = ImmGetContext(view.hwnd);
    COMPOSITIONFORM form = {};
    ImmGetCompositionWindow(imc, &form);
    ImmReleaseContext(view.hwnd, imc);
    EXPECT_EQ(form.dwStyle, (DWORD)CFS_POINT);
    EXPECT_EQ(form.ptCurrentPos.x, 7);
    EXPECT_EQ(form.ptCurrentPos.y, 14);

    QInputMethodEvent composing(QString::fromUtf16(u"かんじ"), {});
    QCoreApplication::sendEvent(client, &composing);
    uilayer::pumpMessages();
    EXPECT_EQ(documentText(), u"ab\ncd");  // nothing goes in while composing
    QInputMethodEvent commit;
    commit.setCommitString(QString::fromUtf16(u"漢字"));
    QCoreApplication::sendEvent(client, &commit);
    uilayer::pumpMessages();
    EXPECT_EQ(documentText(), u"ab\nc漢字d");
    // Two double-width characters inserted at column 1 take four cells, so the caret stands at
    // column 5.
    EXPECT_EQ(view.caretPos, P(5, 1));
    EXPECT_EQ(undoDepth(), 1);  // the commit is one step
    view.undo();
    EXPECT_EQ(documentText(), u"ab\ncd");
}

}  // namespace
