// 設定: what the dialog changes reaches every tab of every window at once and is kept for the next
// start; 既定に戻す; the font list; and the cell grid with any font and tab width.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <cmath>

#include "document/Document.h"
#include "editor/EditorWidget.h"
#include "shell/ColorScheme.h"
#include "shell/DocumentTab.h"
#include "shell/EditorSettings.h"
#include "shell/MainWindow.h"
#include "shell/SettingsDialog.h"
#include "storage/StateFile.h"
#include "tests/shell/ShellFixture.h"

namespace {

// Gathers what the tests below share. The base fixture gives each test a new scratch folder for
// the settings file, so no value kept by one test reaches the next.
class SettingsTest : public ShellFixture {
protected:
    // Finds the dialog by object name among the window's children once the action has run. The
    // check here only records a failure and still returns null, so each caller asserts the pointer
    // before using it.
    SettingsDialog* openDialog() {
        trigger("settings");
        auto* dialog = window->findChild<SettingsDialog*>("settingsDialog");
        EXPECT_NE(dialog, nullptr);
        return dialog;
    }
    // Every editor of every main window.
    static QList<EditorWidget*> allEditors() {
        // Goes through the application's top-level widgets rather than `window`, so windows made
        // by `makeWindow()` count too. The cast drops other top-level widgets, such as an open
        // dialog.
        QList<EditorWidget*> list;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* m = qobject_cast<MainWindow*>(w))
                for (int i = 0; i < m->tabCount(); ++i) list.append(m->tab(i)->editor());
        return list;
    }
};

TEST_F(SettingsTest, ChangesReachEveryTabOfEveryWindowAndAreKept) {
    start();
    trigger("new");
    MainWindow* other = MainWindow::makeWindow();
    SettingsDialog* dialog = openDialog();
    ASSERT_NE(dialog, nullptr);
    // No button is pressed after these four changes, and the dialog is still open when the editors
    // are read, so each change has to apply as it is made.
    dialog->tabWidthBox()->setValue(8);
    dialog->sizeBox()->setValue(20);
    dialog->lineNumbersBox()->setChecked(true);
    dialog->wrapBox()->setCurrentIndex(1);
    // Two tabs in the first window, the one it starts with and the one from "new", and one in the
    // second window.
    ASSERT_EQ(allEditors().size(), 3);
    for (EditorWidget* e : allEditors()) {
        EXPECT_EQ(e->tabWidth(), 8);
        EXPECT_EQ(e->fontHeight(), 20);
        EXPECT_TRUE(e->lineNumbers());
        EXPECT_EQ(e->wrapMode(), EditorWidget::Wrap::Window);
    }
    // The menu's check mark must follow a change that was made in the dialog.
    EXPECT_TRUE(window->action("lineNumbers")->isChecked());
    EXPECT_EQ(StateFile::settings().get("view.tabWidth"), "8");
    EXPECT_EQ(StateFile::settings().get("view.fontHeight"), "20");
    // Kept in the settings, not in the history.
    EXPECT_FALSE(StateFile::instance().has("view.tabWidth"));
    dialog->close();
    // Both windows go and the settings are reloaded before the next start, so the new window
    // cannot take its values from a living one. `window` dangles until `start()` sets it again, so
    // no helper that uses it may run in between.
    delete other;
    delete window;
    StateFile::settings().reload();
    start();
    EXPECT_EQ(window->editor()->tabWidth(), 8);
    EXPECT_EQ(window->editor()->fontHeight(), 20);
    // 既定に戻す: the defaults, at once and for the next start.
    dialog = openDialog();
    ASSERT_NE(dialog, nullptr);
    dialog->findChild<QPushButton*>("reset")->click();
    EXPECT_EQ(window->editor()->tabWidth(), EditorSettings::defaultTabWidth);
    EXPECT_EQ(window->editor()->fontHeight(), EditorWidget::defaultFontHeight);
    EXPECT_FALSE(window->editor()->lineNumbers());
    EXPECT_EQ(window->editor()->wrapMode(), EditorWidget::Wrap::None);
    // The open dialog's own boxes must go back as well, not just the editors.
    EXPECT_EQ(dialog->tabWidthBox()->value(), EditorSettings::defaultTabWidth);
    EXPECT_EQ(StateFile::settings().get("view.tabWidth"), "4");
    EXPECT_EQ(StateFile::settings().get("view.colorScheme"), "system");
}

TEST_F(SettingsTest, TheDialogShowsTheViewMenusSwitchesAndKeepsThem) {
    start();
    // Turned off in 表示, auto-indent stays off when something else changes in 設定.
    trigger("autoIndent");
    // Auto-indent is on by default, so one trigger turns it off. This is done before the dialog
    // opens, which must then show the current state and not the default.
    ASSERT_FALSE(window->editor()->autoIndent());
    SettingsDialog* dialog = openDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(dialog->autoIndentBox()->isChecked());
    // An unrelated change. A dialog that had filled its boxes from the defaults would switch
    // auto-indent back on here.
    dialog->tabWidthBox()->setValue(6);
    EXPECT_FALSE(window->editor()->autoIndent());
    EXPECT_FALSE(window->action("autoIndent")->isChecked());
    // And the dialog switches it for every tab.
    dialog->autoIndentBox()->setChecked(true);
    EXPECT_TRUE(window->editor()->autoIndent());
    EXPECT_EQ(StateFile::settings().get("view.autoIndent"), "1");
    dialog->close();
}

TEST_F(SettingsTest, TheColourSchemeChoiceReachesTheProgramsScheme) {
    // No D-Bus connection has this name, so the connection is a disconnected one and the desktop's
    // own colour setting cannot affect the results.
    ColorScheme scheme(new AppearancePortal(QDBusConnection(QStringLiteral("no bus"))));
    setProgramColorScheme(&scheme);
    start();
    SettingsDialog* dialog = openDialog();
    ASSERT_NE(dialog, nullptr);
    const struct {
        int index;
        SchemeChoice choice;
        const char* kept;
    } cases[] = {
        {2, SchemeChoice::Dark, "dark"}, {1, SchemeChoice::Light, "light"}, {0, SchemeChoice::System, "system"}};
    // The box starts at index 0, and a combo box signals only when its index changes. Going 2, 1,
    // 0 makes each step a real change, including the last one back to System.
    for (const auto& c : cases) {
        dialog->schemeBox()->setCurrentIndex(c.index);
        EXPECT_EQ(scheme.choice(), c.choice) << c.kept;
        EXPECT_EQ(StateFile::settings().get("view.colorScheme"), c.kept);
    }
    // The loop ended on System, so Dark is chosen first to give the reset something to undo.
    dialog->schemeBox()->setCurrentIndex(2);
    EXPECT_TRUE(scheme.isDark());
    dialog->findChild<QPushButton*>("reset")->click();
    EXPECT_EQ(scheme.choice(), SchemeChoice::System);
    // `scheme` is a local object, so the program must let go of its address before the test
    // returns.
    setProgramColorScheme(nullptr);
}

TEST_F(SettingsTest, TheFontListHoldsTheFixedPitchFamiliesThatShowJapanese) {
    const QStringList fonts = japaneseFixedFonts();
    for (const QString& f : fonts) {
        EXPECT_TRUE(QFontDatabase::writingSystems(f).contains(QFontDatabase::Japanese)) << f.toStdString();
        QFont font(f);
        font.setPixelSize(20);
        const QFontMetricsF m(font);
        // A narrow and a wide letter advance equally, within half a pixel at 20 px, only when the
        // font is fixed pitch.
        EXPECT_NEAR(m.horizontalAdvance('i'), m.horizontalAdvance('W'), 0.5) << f.toStdString();
    }
    // The loop above checks whatever fonts the machine has. The checks by name make sense only
    // where IPAGothic is installed.
    if (!QFontDatabase::families(QFontDatabase::Japanese).contains("IPAGothic")) GTEST_SKIP() << "no IPAGothic";
    EXPECT_TRUE(fonts.contains("IPAGothic"));
    EXPECT_FALSE(fonts.contains("IPAPGothic"));  // proportional
}

TEST_F(SettingsTest, FullWidthCharactersTakeTwoCellsWithAnyFontAndTabWidth) {
    start();
    EditorWidget* e = window->editor();
    // Indices count UTF-16 units: 日 is 0, a is 1, the tab is 2 and b is 3.
    e->document().insert({0, 0}, u"日a\tb");
    const struct {
        const char* family;
        int32_t tabWidth;
        int32_t height;
    } cases[] = {
        {"IPAGothic", 1, 14},        {"IPAGothic", 4, 20},        {"IPAGothic", 16, 14},
        {"DejaVu Sans Mono", 4, 14}, {"DejaVu Sans Mono", 8, 22}, {"Noto Sans Mono", 3, 16},
    };
    for (const auto& c : cases) {
        EditorSettings s;
        s.fontFamily = c.family;
        s.tabWidth = c.tabWidth;
        s.view.fontHeight = c.height;
        // Applied straight to the editor, without the dialog, so only the layout is under test.
        applyEditorSettings(*e, s);
        drive();
        const std::string what = std::string(c.family) + " " + std::to_string(c.tabWidth);
        EXPECT_EQ(e->fontFamily(), c.family);
        // A cell is half the font height whatever the family: height 14 gives 7 and height 20
        // gives 10. A full-width character is therefore as wide as the row is high.
        EXPECT_DOUBLE_EQ(e->cellWidth(), c.height / 2.0) << what;
        EXPECT_DOUBLE_EQ(e->rowHeight(), 2 * e->cellWidth()) << what;
        // 日 takes columns 0-1, a column 2, the tab runs to the next stop after it.
        const struct {
            // The caret's index in the line and the cell column expected there. The tab starts at
            // column 3 and always moves at least one cell: width 4 gives (3 / 4 + 1) * 4 = 4, and
            // width 16 gives 16. With width 3, column 3 is itself a stop, so the tab runs on to 6.
            int32_t index;
            int32_t column;
        } steps[] = {{1, 2}, {2, 3}, {3, (3 / c.tabWidth + 1) * c.tabWidth}};
        for (const auto& step : steps) {
            // A selection with equal ends just places the caret.
            e->setSelection({0, step.index}, {0, step.index});
            EXPECT_EQ(e->caretColumn(), step.column) << what << " at " << step.index;
        }
        // On the screen too: 日 is two cells wide, a one.
        e->setSelection({0, 0}, {0, 0});
        // Only differences between caret positions are compared, so a margin left of the text
        // cancels out.
        const double left0 = e->caretRect().left();
        e->setSelection({0, 1}, {0, 1});
        const double left1 = e->caretRect().left();
        e->setSelection({0, 2}, {0, 2});
        EXPECT_NEAR(left1 - left0, 2 * e->cellWidth(), 1.0) << what;
        EXPECT_NEAR(e->caretRect().left() - left1, e->cellWidth(), 1.0) << what;
    }
}

}  // namespace
