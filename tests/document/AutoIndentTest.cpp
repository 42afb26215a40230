/*
 * Checks which characters count as indentation and how breaking a line carries them over. Each
 * break runs on a fresh document and is judged by the caret it returns, the resulting text and a
 * single undo.
 */
#include <gtest/gtest.h>

#include "DocumentTesting.h"
#include "document/AutoIndent.h"

namespace {

TEST(AutoIndent, LeadingBlanks) {
    EXPECT_EQ(utf8Of(leadingBlanks(u" \t　 x\ty")), " \t　 ");
    EXPECT_EQ(utf8Of(leadingBlanks(u"x  ")), "");
    EXPECT_EQ(utf8Of(leadingBlanks(u"　　")), "　　");
    EXPECT_EQ(utf8Of(leadingBlanks(u"\u00A0x")), "");  // no-break space is no indentation
    EXPECT_EQ(utf8Of(leadingBlanks(u"")), "");
}

TEST(AutoIndent, BreakKeepsTheIndentAsOneStep) {
    struct Case {
        const char* name;
        TextPosition at;
        const char* after;
        TextPosition caret;
    };
    const Case cases[] = {
        {"at the end", {1, 5}, "top\n\t　 ab\n\t　 \nend", {2, 3}},
        {"inside the text", {1, 4}, "top\n\t　 a\n\t　 b\nend", {2, 3}},
        {"inside the blanks", {1, 1}, "top\n\t\n\t　 ab\nend", {2, 1}},
        {"at the line's start", {1, 0}, "top\n\n\t　 ab\nend", {2, 0}},
        {"line without blanks", {0, 3}, "top\n\n\t　 ab\nend", {1, 0}},
    };
    for (const auto& c : cases) {
        Document document;
        load(document, u"top\n\t　 ab\nend");
        EXPECT_EQ(breakLineWithIndent(document, c.at), c.caret) << c.name;
        EXPECT_EQ(utf8Of(allText(document)), c.after) << c.name;
        TextPosition from, to;
        ASSERT_TRUE(document.undo(from, to)) << c.name;
        EXPECT_EQ(utf8Of(allText(document)), "top\n\t　 ab\nend") << c.name;
        // Nothing may be left to undo, so the break and its indent form one step.
        EXPECT_FALSE(document.canUndo()) << c.name;
    }
}

}  // namespace
