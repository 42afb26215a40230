// The 表示 menu: wrapping, the wrap column dialog, line numbers, the markers and the zoom, kept for
// the next start.
#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include "editor/EditorWidget.h"
#include "shell/LineDialogs.h"
#include "shell/MainWindow.h"
#include "storage/StateFile.h"
#include "tests/shell/ShellFixture.h"

namespace {

// Drives the view commands through a real window and compares three things: the checked menu
// action, the editor's own state and the stored setting. A modal dialog holds up the command that
// opens it, so its answer is queued on a timer before the command is triggered. Persistence is
// tested by deleting the window and starting again, then reading the same actions and editor
// values from the new one.
class ViewMenuTest : public ShellFixture {
protected:
    // Answers the wrap column dialog that the next command opens with `typed` (null: cancel).
    void answerWrapColumn(const char* typed) {
        // Must be called before the command: 50 ms later the dialog is looked up as the active
        // modal widget. The ASSERT leaves only this lambda, not the test.
        QTimer::singleShot(50, [typed] {
            auto* d = qobject_cast<WrapColumnDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(d, nullptr);
            if (!typed) {
                d->reject();
                return;
            }
            d->field()->setText(typed);
            d->accept();
            // Without this reject the dialog would stay open after the empty text and the command
            // would not return.
            if (d->isVisible()) d->reject();  // a field without a number keeps the dialog
        });
    }
};

TEST_F(ViewMenuTest, WrapModesAreOneChoiceAndTheColumnDialogClamps) {
    start();
    EXPECT_TRUE(window->action("wrapNone")->isChecked());
    trigger("wrapWindow");
    EXPECT_EQ(window->editor()->wrapMode(), EditorWidget::Wrap::Window);
    EXPECT_FALSE(window->action("wrapNone")->isChecked());
    const struct {
        const char* typed;
        EditorWidget::Wrap mode;
        int32_t column;
    } cases[] = {
        {"40", EditorWidget::Wrap::Column, 40},
        {"3", EditorWidget::Wrap::Column, 8},
        {"5000", EditorWidget::Wrap::Column, 1000},
        {"", EditorWidget::Wrap::Column, 1000},        // no number: the dialog stays, then is cancelled
        {nullptr, EditorWidget::Wrap::Column, 1000},
    };
    // The rows share one window and build on each other: "3" is raised to 8, "5000" is lowered to
    // 1000, and the last two rows expect that 1000 to be left alone.
    for (const auto& c : cases) {
        answerWrapColumn(c.typed);
        trigger("wrapColumn");
        EXPECT_EQ(window->editor()->wrapMode(), c.mode) << (c.typed ? c.typed : "cancel");
        EXPECT_EQ(window->editor()->wrapColumn(), c.column) << (c.typed ? c.typed : "cancel");
        EXPECT_TRUE(window->action("wrapColumn")->isChecked());
    }
    // Cancelled from another mode, the menu shows that mode again.
    trigger("wrapNone");
    answerWrapColumn(nullptr);
    trigger("wrapColumn");
    EXPECT_EQ(window->editor()->wrapMode(), EditorWidget::Wrap::None);
    EXPECT_TRUE(window->action("wrapNone")->isChecked());
    EXPECT_FALSE(window->action("wrapColumn")->isChecked());
}

TEST_F(ViewMenuTest, SwitchesAndZoomAreKeptForTheNextStart) {
    start();
    for (const char* name : {"tabMarks", "lineEndMarks", "eofMark"}) EXPECT_TRUE(window->action(name)->isChecked());
    trigger("lineNumbers");
    trigger("tabMarks");
    trigger("eofMark");
    trigger("zoomIn");
    trigger("wrapWindow");
    EXPECT_TRUE(window->editor()->lineNumbers());
    const int32_t height = window->editor()->fontHeight();
    EXPECT_GT(height, EditorWidget::defaultFontHeight);
    EXPECT_EQ(StateFile::settings().get("view.lineNumbers"), "1");
    EXPECT_EQ(StateFile::settings().get("view.tabMarks"), "0");
    // The checks below have to look at a newly started window, not at the one whose switches were
    // just triggered.
    delete window;
    start();
    EXPECT_TRUE(window->action("lineNumbers")->isChecked());
    EXPECT_TRUE(window->editor()->lineNumbers());
    EXPECT_FALSE(window->action("tabMarks")->isChecked());
    EXPECT_TRUE(window->action("lineEndMarks")->isChecked());
    EXPECT_FALSE(window->action("eofMark")->isChecked());
    EXPECT_TRUE(window->action("wrapWindow")->isChecked());
    EXPECT_EQ(window->editor()->wrapMode(), EditorWidget::Wrap::Window);
    EXPECT_EQ(window->editor()->fontHeight(), height);
    // Resetting after the restart shows that the restored height did not become the new default.
    trigger("zoomReset");
    EXPECT_EQ(window->editor()->fontHeight(), EditorWidget::defaultFontHeight);
}

TEST_F(ViewMenuTest, LineEndMarkerFollowsTheChosenLineEnd) {
    start();
    trigger("lineEnd.0");
    EXPECT_EQ(window->editor()->newlineKind(), 0);
    trigger("lineEnd.2");
    EXPECT_EQ(window->editor()->newlineKind(), 2);
}

}  // namespace
