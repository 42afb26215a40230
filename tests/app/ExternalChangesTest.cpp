// Changes other programs make to the open document's file: noticed on activation, never overwritten unasked.
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "tests/app/AppFixture.h"

#include "app/MainWindow.h"
#include "platform/core/files.h"
#include "res/resource.h"
#include "textfile/FailureHooks.h"

namespace {

// Each test goes through the same steps: openMemo gives the program a file in a known state, the
// test changes that file behind its back, and activate or a Save makes the program look at it
// again.
class ExternalChangesTest : public AppFixture {
public:
    using AppFixture::writeFile;

protected:
    // memo.txt holding "old", opened, and changed to "xold" when `edit`.
    void openMemo(bool edit) {
        writeFile(file("memo.txt"), "old");
        // Times well in the past, as for a file not written a moment ago.
        timespec past[2] = {{1000000000, 0}, {1000000000, 0}};
        // The times have to be set before start(): done later, this would itself be a change to a
        // file already open. A failed ASSERT here leaves only openMemo, not the test that called
        // it.
        ASSERT_EQ(::utimensat(AT_FDCWD, file("memo.txt").c_str(), past, 0), 0);
        start(wide(file("memo.txt")));
        // The caret stands at the start of a freshly opened document, so the x lands before "old".
        if (edit) type(u"x");
    }
    // Plays the user going to another program and coming back, which is when the program looks at
    // the file.
    void activate() {
        SendMessageW(app->hwndMain, WM_ACTIVATE, WA_INACTIVE, 0);
        SendMessageW(app->hwndMain, WM_ACTIVATE, WA_ACTIVE, 0);
        drive();
    }
public:
    // Static and given the path, because the case table calls it from lambdas that capture
    // nothing. Access and modification time both get the same whole second.
    static void setTimes(const std::string& path, time_t seconds) {
        timespec t[2] = {{seconds, 0}, {seconds, 0}};
        ::utimensat(AT_FDCWD, path.c_str(), t, 0);
    }
};

// What the user gets to see: nothing at all, a Yes/No box, or, for a file that is gone, no box but
// a status message and a title marked as modified.
enum class Seen { nothing, question, gone };

// Every change meets a clean and an edited document, and those that raise the question meet both
// answers too: three rows run four times and five rows twice, 22 runs in all.
TEST_F(ExternalChangesTest, ActivationAsksAboutChangesAndReloadsOrKeeps) {
    const struct {
        const char* what;
        // A plain function pointer takes only lambdas without captures, so the path comes in as an
        // argument.
        void (*change)(const std::string& memo);  // the file's path
        Seen seen;
        const char* onDisk;  // what a reload brings
    } cases[] = {
        {"a line appended",
         [](const std::string& memo) { writeFile(memo, "old\nnew line"); }, Seen::question,
         "old\nnew line"},
        {"the same size, the old times put back",
         [](const std::string& memo) {
             // "new" is as long as "old", and the next line puts back the time set by openMemo, so
             // neither size nor modification time gives the change away.
             writeFile(memo, "new");
             setTimes(memo, 1000000000);
         },
         Seen::question, "new"},
        {"replaced by a rename",
         [](const std::string& memo) {
             writeFile(memo + ".tmp", "renamed in");
             ::rename((memo + ".tmp").c_str(), memo.c_str());
         },
         Seen::question, "renamed in"},
        {"replaced by a rename with the same bytes",
         [](const std::string& memo) {
             // The path now leads to a different file, but its bytes are those that were loaded,
             // so there is nothing to ask.
             writeFile(memo + ".tmp", "old");
             ::rename((memo + ".tmp").c_str(), memo.c_str());
         },
         Seen::nothing, nullptr},
        {"touched only", [](const std::string& memo) { setTimes(memo, 1100000000); }, Seen::nothing,
         nullptr},
        {"made read-only", [](const std::string& memo) { ::chmod(memo.c_str(), 0444); }, Seen::nothing,
         nullptr},
        {"deleted", [](const std::string& memo) { ::unlink(memo.c_str()); }, Seen::gone, nullptr},
        {"moved away",
         [](const std::string& memo) { ::rename(memo.c_str(), (memo + ".moved").c_str()); },
         Seen::gone, nullptr},
    };
    for (const auto& c : cases) {
        for (bool edited : {false, true}) {
            for (int answer : {IDYES, IDNO}) {
                SCOPED_TRACE(std::string(c.what) + (edited ? ", edited" : ", clean") +
                             (answer == IDYES ? ", yes" : ", no"));
                openMemo(edited);
                const std::u16string before = documentText();
                c.change(file("memo.txt"));
                // Queued before the activation, since the box wants its answer while activate() is
                // still running. Rows without a question leave it unused.
                boxAnswers.push_back(answer);
                activate();
                if (c.seen == Seen::question) {
                    ASSERT_EQ(boxes.size(), 1u);
                    EXPECT_EQ(boxes[0].type & MB_TYPEMASK, MB_YESNO);
                    // The question warns that the edits go when there are any.
                    EXPECT_EQ(boxes[0].text.find(u"保存していない変更は失われます") != std::u16string::npos, edited);
                    EXPECT_EQ(boxes[0].text.find(u"memo.txt"), 0u);
                    if (answer == IDYES) {
                        EXPECT_EQ(documentText(), wide(c.onDisk));
                        EXPECT_EQ(title(), u"[memo.txt] - Pennaro");
                    } else {
                        // Answering No leaves the text alone but marks even a clean document as
                        // modified, because it now differs from the file.
                        EXPECT_EQ(documentText(), before);
                        EXPECT_EQ(title(), u"[memo.txt *] - Pennaro");
                    }
                    // The same state of the file is not asked about again.
                    boxes.clear();
                    activate();
                    EXPECT_TRUE(boxes.empty());
                } else {
                    EXPECT_TRUE(boxes.empty());
                    EXPECT_EQ(documentText(), before);
                    // A clean document turns modified here as well: its text is no longer in any
                    // file under that name.
                    if (c.seen == Seen::gone) {
                        EXPECT_EQ(statusMessage(), u"ファイルが削除されたか移動されました");
                        EXPECT_EQ(title(), u"[memo.txt *] - Pennaro");
                    } else {
                        EXPECT_EQ(title(), edited ? u"[memo.txt *] - Pennaro" : u"[memo.txt] - Pennaro");
                    }
                }
                // A new fixture for each run. The framework's own TearDown then pairs with the
                // last SetUp.
                TearDown();
                SetUp();
                // Leaves only the loop over the answers, after the reset, so the edited document
                // still gets its turn.
                if (c.seen != Seen::question) break;  // no answer to vary
            }
        }
    }
}

TEST_F(ExternalChangesTest, AReloadThatCannotReadTheFileKeepsTheTextAndSaysWhy) {
    openMemo(true);
    writeFile(file("memo.txt"), "theirs");
    // The first answer agrees to the reload, the second closes the box that reports its failure.
    boxAnswers = {IDYES, IDOK};
    // Set only now, so that openMemo could still read the file, and taken back right after the
    // activation.
    textfile::setReadFailure(0, 1);
    activate();
    textfile::setReadFailure(0, 0);
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[1].text.find(u"読み込みに失敗しました。"), 0u);
    EXPECT_EQ(documentText(), u"xold");
    EXPECT_EQ(title(), u"[memo.txt *] - Pennaro");
}

TEST_F(ExternalChangesTest, ASaveOverAChangedFileAsksFirst) {
    for (int answer : {IDNO, IDYES}) {
        SCOPED_TRACE(answer);
        openMemo(true);
        // There is no activation between this write and the save, so the save itself has to find
        // the change.
        writeFile(file("memo.txt"), "theirs");
        boxAnswers.push_back(answer);
        command(IDM_SAVE);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, u"memo.txt は読み込んだ後で他のプログラムによって変更されています。上書きしますか？");
        EXPECT_EQ(readFile(file("memo.txt")), answer == IDYES ? "xold" : "theirs");
        EXPECT_EQ(title(), answer == IDYES ? u"[memo.txt] - Pennaro" : u"[memo.txt *] - Pennaro");
        // Once saved, the file is ours again: the next save does not ask.
        if (answer == IDYES) {
            type(u"y");
            command(IDM_SAVE);
            // The boxes were not cleared, so one is still the question from the first save.
            EXPECT_EQ(boxes.size(), 1u);
            EXPECT_EQ(readFile(file("memo.txt")), "xyold");
        }
        TearDown();
        SetUp();
    }
    // A file that is gone is simply written again.
    openMemo(true);
    ::unlink(file("memo.txt").c_str());
    // With the file gone there is nothing to overwrite, so the save asks nothing and creates it
    // anew.
    command(IDM_SAVE);
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(readFile(file("memo.txt")), "xold");
}

}  // namespace
