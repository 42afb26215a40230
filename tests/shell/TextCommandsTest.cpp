// The writing commands through the real window: the 変換 and 行の操作 menus with their undo, the
// count beside the caret in the status bar, the document's information, and the writing options of
// the 表示 menu kept for the next start.
#include <QAction>

#include "editor/EditorWidget.h"
#include "shell/MainWindow.h"
#include "shell/StatusParts.h"
#include "storage/StateFile.h"
#include "tests/shell/ShellFixture.h"

namespace {

using TextCommandsTest = ShellFixture;

TEST_F(TextCommandsTest, MenuCommandsActOnTheSelectionAndUndoInOneStep) {
    writeFile(file("memo.txt"), "abc \xef\xbd\xb6\xef\xbe\x9e\n");  // "abc ｶﾞ" in UTF-8
    start(file("memo.txt"));
    const struct {
        const char* action;
        const char16_t* after;  // with the whole first line selected
        bool changes;
    } cases[] = {
        {"toFullwidth", u"ａｂｃ\u3000ｶﾞ", true},
        {"toFullwidthKana", u"abc ガ", true},
        {"toUppercase", u"ABC ｶﾞ", true},
        {"toHiragana", u"abc ｶﾞ", false},  // half-width katakana stay: no step
    };
    for (const auto& c : cases) {
        window->editor()->setSelection(TextPosition{0, 0}, TextPosition{0, 6});
        trigger(c.action);
        EXPECT_EQ(window->editor()->document().lineText(0), c.after) << c.action;
        const TextPosition end{0, window->editor()->document().lineLength(0)};
        EXPECT_EQ(window->editor()->caret(), end) << c.action;
        EXPECT_EQ(window->editor()->canUndo(), c.changes) << c.action;
        key(Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(text(), u"abc ｶﾞ\n") << c.action;
    }
}

TEST_F(TextCommandsTest, LineOperationsOnTheWholeDocument) {
    writeFile(file("list.txt"), "\xe3\x81\x95\n\xe3\x81\x82\n\xe3\x81\x8b\n\xe3\x81\x82\n");  // さ あ か あ
    start(file("list.txt"));
    trigger("sortAscending");
    EXPECT_EQ(text(), u"あ\nあ\nか\nさ\n");
    trigger("sortDescending");
    EXPECT_EQ(text(), u"さ\nか\nあ\nあ\n");
    trigger("removeRepeated");
    EXPECT_EQ(text(), u"さ\nか\nあ\n");
    key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(text(), u"さ\nか\nあ\nあ\n");
    key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(text(), u"あ\nあ\nか\nさ\n");
}

TEST_F(TextCommandsTest, TheStatusCountsTheSelectionOrTheCaretsCharacter) {
    writeFile(file("memo.txt"), "a\xf0\x9f\x98\x80" "e\xcc\x81x\nyz\n");  // a😀éx: four characters in six units
    start(file("memo.txt"));
    const struct {
        TextPosition anchor, caret;
        const char* count;
    } cases[] = {
        {{0, 0}, {0, 0}, "1 文字目"},
        {{0, 3}, {0, 3}, "3 文字目"},  // after the pair
        {{0, 6}, {0, 6}, "5 文字目"},
        {{0, 1}, {0, 1}, "2 文字目"},  // counted back from the last count
        {{0, 1}, {1, 1}, "4 文字, 2 行"},
        {{1, 0}, {0, 0}, "4 文字, 1 行"},  // up to the start of a line leaves it out
    };
    for (const auto& c : cases) {
        window->editor()->setSelection(c.anchor, c.caret);
        drive();
        EXPECT_EQ(window->statusParts()->count(), c.count) << c.count;
    }
    window->editor()->setBoxSelection(BoxCorner{0, 0}, BoxCorner{1, 1});
    drive();
    EXPECT_EQ(window->statusParts()->count(), "2 文字, 2 行");
    EXPECT_TRUE(window->action("copy")->isEnabled());
}

TEST_F(TextCommandsTest, ALargeSelectionIsCountedOnceTheCaretRests) {
    writeFile(file("big.txt"), std::string(1200000, 'a') + "\nb");
    start(file("big.txt"));
    window->editor()->selectAll();
    EXPECT_EQ(window->statusParts()->count(), "… 文字");
    drive(300);
    EXPECT_EQ(window->statusParts()->count(), "1200001 文字, 2 行");
}

TEST_F(TextCommandsTest, TheDocumentsInformationCountsBytesInTheSaveFormat) {
    writeFile(file("memo.txt"), "\xe6\x97\xa5\xe6\x9c\xac\n\xe8\xaa\x9e\n");  // 日本 / 語 in UTF-8
    start(file("memo.txt"));
    trigger("documentInfo");
    ASSERT_EQ(prompts.boxes.size(), 1u);
    EXPECT_TRUE(prompts.boxes[0].text.contains("文字数: 3")) << prompts.boxes[0].text.toStdString();
    EXPECT_TRUE(prompts.boxes[0].text.contains("行数: 3"));  // the empty line after the last LF too
    EXPECT_TRUE(prompts.boxes[0].text.endsWith(": 11"));  // nine bytes and two LF
}

TEST_F(TextCommandsTest, WritingOptionsAreKeptForTheNextStart) {
    writeFile(file("memo.txt"), "\t");
    start(file("memo.txt"));
    for (const char* name : {"fullwidthSpaceMark", "autoIndent", "caretLine"})
        EXPECT_TRUE(window->action(name)->isChecked()) << name;
    EXPECT_TRUE(window->editor()->autoIndent());
    EXPECT_TRUE(window->editor()->caretLineHighlight());
    window->editor()->setSelection(TextPosition{0, 1}, TextPosition{0, 1});
    key(Qt::Key_Return);
    EXPECT_EQ(text(), u"\t\n\t");
    for (const char* name : {"fullwidthSpaceMark", "autoIndent", "caretLine"}) trigger(name);
    EXPECT_FALSE(window->editor()->fullwidthSpaceMarker());
    EXPECT_FALSE(window->editor()->caretLineHighlight());
    key(Qt::Key_Return);
    EXPECT_EQ(text(), u"\t\n\t\n");
    EXPECT_EQ(StateFile::settings().get("view.autoIndent"), "0");
    delete window;
    start();
    for (const char* name : {"fullwidthSpaceMark", "autoIndent", "caretLine"})
        EXPECT_FALSE(window->action(name)->isChecked()) << name;
    EXPECT_FALSE(window->editor()->autoIndent());
}

}  // namespace
