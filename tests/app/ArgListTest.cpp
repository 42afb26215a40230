/*
 * Checks how a command line is split into arguments, including when memory runs out, and how the
 * last folder separator of a path is found. The split cases go through a helper that copies the
 * arguments and frees the list; the memory test calls the splitter directly to look at the list it
 * leaves.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/ArgList.h"
#include "app/PathName.h"
#include "platform/core/heap.h"

namespace {

// The strings are copied before the list is freed. An empty result must have a null array, and
// that null is passed to freeArgList too.
std::vector<std::u16string> split(const std::u16string& line) {
    ArgList args;
    EXPECT_TRUE(splitCommandLine(&args, line.c_str()));
    std::vector<std::u16string> out;
    for (int32_t i = 0; i < args.count; ++i) out.emplace_back(args.items[i]);
    if (args.count == 0) {
        EXPECT_EQ(args.items, nullptr);
    }
    freeArgList(args.count, args.items);
    return out;
}

struct SplitCase {
    const char* what;
    std::u16string line;
    std::vector<std::u16string> args;
};

// The rows fix these rules: only spaces separate, a quote opens an argument only at its start, and
// the closing quote ends it even if a letter follows, so "a b"c gives two arguments.
TEST(SplitCommandLine, Table) {
    const SplitCase cases[] = {
        {"empty", u"", {}},
        {"blanks only", u"   ", {}},
        {"one word", u"memo.txt", {u"memo.txt"}},
        {"blanks around and between", u"  a  b ", {u"a", u"b"}},
        {"quoted path, options, plain path", u"\"C:\\My Documents\\a b.txt\" -x /y c.txt",
         {u"C:\\My Documents\\a b.txt", u"-x", u"/y", u"c.txt"}},
        {"empty quotes", u"\"\"", {u""}},
        {"empty quotes between words", u"a \"\" b", {u"a", u"", u"b"}},
        {"quote inside an unquoted argument", u"ab\"c d", {u"ab\"c", u"d"}},
        {"letter right after a closing quote", u"\"a b\"c", {u"a b", u"c"}},
        {"unclosed quote takes the rest", u"x \"a b c", {u"x", u"a b c"}},
        {"lone quote at the end", u"a \"", {u"a", u""}},
        {"tab is no separator", u"a\tb", {u"a\tb"}},
        {"Japanese names", u"メモ.txt \"新しい 文書.txt\"", {u"メモ.txt", u"新しい 文書.txt"}},
    };
    for (const SplitCase& c : cases) EXPECT_EQ(split(c.line), c.args) << c.what;
}

TEST(SplitCommandLine, OutOfMemoryGivesAnEmptyList) {
    // Fail the allocation of the array, then that of the second string.
    for (int skip : {0, 2}) {
        setAllocFailure(skip, 1);
        ArgList args;
        bool ok = splitCommandLine(&args, u"one two three");
        // Failures are switched off before the checks, so that no later allocation is hit by them.
        setAllocFailure(0, 0);
        EXPECT_FALSE(ok) << skip;
        EXPECT_EQ(args.count, 0);
        EXPECT_EQ(args.items, nullptr);
    }
}

// Both slash kinds count and the later one wins: a/b\c gives 3. Without a separator the result is
// -1.
TEST(LastSeparatorIndex, Table) {
    const struct {
        std::u16string path;
        int32_t index;
    } cases[] = {
        {u"", -1},
        {u"memo.txt", -1},
        {u"/tmp/memo.txt", 4},
        {u"\\a/b.txt", 2},
        {u"a/b\\c", 3},
        {u"dir/", 3},
    };
    for (const auto& c : cases) EXPECT_EQ(lastSeparatorIndex(c.path.c_str()), c.index);
}

}  // namespace
