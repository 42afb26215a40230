// New, Open, Save, Save As and Exit with their prompts, dialogs, titles and failures.
#include <sys/stat.h>
#include <unistd.h>

#include "tests/app/AppFixture.h"

#include "platform/core/files.h"
#include "res/resource.h"
#include "textfile/FailureHooks.h"

namespace {

// The boxes' texts as the user reads them. A failure box joins one of the headlines with a reason
// such as kDiskFull; see failure().
const std::u16string kPrompt = u"現在の文書を保存しますか？";
const std::u16string kFailed = u"保存に失敗しました。";
const std::u16string kReadFailed = u"読み込みに失敗しました。";
const std::u16string kOpenFailed = u"ファイルを開けませんでした。";
const std::u16string kDiskFull = u"空き容量が不足しています。";

// Most tests begin with titledModified(), where the document ("xold") and the file ("old") differ,
// so that a look at either shows whether a save, a discard or nothing took place.
class FileCommandsTest : public AppFixture {
protected:
    // memo.txt holding "old", opened and changed to "xold".
    void titledModified() {
        writeFile(file("memo.txt"), "old");
        start(wide(file("memo.txt")));
        // The title is checked before and after typing, so a test that goes on from here knows
        // that the star came from the edit.
        ASSERT_EQ(title(), u"[memo.txt] - Pennaro");
        type(u"x");
        ASSERT_EQ(title(), u"[memo.txt *] - Pennaro");
    }
    // The names in the scratch folder, one a line.
    std::string listing() {
        // With -A names that begin with a dot are listed too, so a hidden temporary file would
        // show up.
        FILE* ls = ::popen(("ls -A '" + dir + "'").c_str(), "r");
        char buf[256];
        std::string names;
        while (ls && std::fgets(buf, sizeof buf, ls)) names += buf;
        if (ls) ::pclose(ls);
        return names;
    }
    // The text of a failure box: what failed, why, and the file.
    static std::u16string failure(const std::u16string& headline, const std::u16string& reason,
                                  const std::string& path) {
        std::u16string text = headline + u"\n" + reason;
        // Without a path the box ends after the reason. That is the form for a path too long to be
        // shown.
        if (!path.empty()) text.append(u"\n").append(wide(path));
        return text;
    }
    // Compares the whole type, buttons and icon together, where the checks of failure boxes mask
    // out everything but the buttons.
    void expectPrompt(const BoxSeen& box) {
        EXPECT_EQ(box.text, kPrompt);
        EXPECT_EQ(box.caption, u"Pennaro");
        EXPECT_EQ(box.type, MB_YESNOCANCEL | MB_ICONQUESTION);
    }
};

// No answers are queued, so both dialogs come back cancelled and only what they were given is
// looked at.
TEST_F(FileCommandsTest, TheDialogsGetTheirSettings) {
    start();
    command(IDM_OPEN);
    command(IDM_SAVEAS);
    const struct {
        bool save;
        DWORD flags;
        // Open has no default extension: a name typed without one is looked up as it stands. Save
        // As appends txt.
        std::u16string defExt;
    } expected[] = {{false, OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST | OFN_LONGNAMES, u""},
                    {true, OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST | OFN_LONGNAMES, u"txt"}};
    ASSERT_EQ(dialogs.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        const DialogSeen& d = dialogs[i];
        EXPECT_EQ(d.save, expected[i].save) << i;
        EXPECT_EQ(d.flags, expected[i].flags) << i;
        EXPECT_EQ(d.defExt, expected[i].defExt) << i;
        EXPECT_EQ(d.filter, u"テキスト文書(*.txt)|*.txt|すべてのファイル|*.*|") << i;
        EXPECT_EQ(d.owner, app->hwndMain) << i;
        EXPECT_EQ(d.maxFile, static_cast<DWORD>(PATH_UNITS)) << i;
        EXPECT_EQ(d.filterIndex, 0u) << i;
        EXPECT_TRUE(d.nothingElse) << i;
        // The document is untitled and so has no path to suggest. TitlesFollowTheDocumentState
        // covers the case with a path.
        EXPECT_EQ(d.initialFile, u"") << i;
    }
}

TEST_F(FileCommandsTest, TitlesFollowTheDocumentState) {
    start();
    EXPECT_EQ(title(), u"[無題] - Pennaro");
    type(u"a");
    EXPECT_EQ(title(), u"[無題 *] - Pennaro");
    type(u"b");
    // A second edit adds no second star.
    EXPECT_EQ(title(), u"[無題 *] - Pennaro");
    // Save of an untitled document is Save As; the dialog adds the default extension.
    dialogAnswers.push_back(wide(file("memo")));
    command(IDM_SAVE);
    // The count matters again below: after the save of the now titled document it must still be
    // one.
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_TRUE(dialogs[0].save);
    EXPECT_EQ(dialogs[0].defExt, u"txt");
    EXPECT_EQ(dialogs[0].flags, OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST | OFN_LONGNAMES);
    EXPECT_EQ(title(), u"[memo.txt] - Pennaro");
    EXPECT_EQ(readFile(file("memo.txt")), "ab");
    type(u"c");
    EXPECT_EQ(title(), u"[memo.txt *] - Pennaro");
    command(IDM_SAVE);
    EXPECT_EQ(title(), u"[memo.txt] - Pennaro");
    EXPECT_EQ(readFile(file("memo.txt")), "abc");
    EXPECT_EQ(dialogs.size(), 1u);
    // Save of a titled clean document writes the file again, once the user agreed to overwrite the
    // other program's change.
    writeFile(file("memo.txt"), "changed outside");
    // The document is clean, yet the save is not skipped: it notices the foreign contents, asks,
    // and on Yes writes "abc" over them.
    boxAnswers.push_back(IDYES);
    command(IDM_SAVE);
    EXPECT_EQ(boxes.size(), 1u);
    // Cleared so that the check after New below sees only boxes raised from here on.
    boxes.clear();
    EXPECT_EQ(readFile(file("memo.txt")), "abc");
    EXPECT_EQ(title(), u"[memo.txt] - Pennaro");
    // Save As starts from the current path.
    dialogAnswers.push_back(wide(file("second.txt")));
    command(IDM_SAVEAS);
    EXPECT_EQ(dialogs.back().initialFile, wide(file("memo.txt")));
    EXPECT_EQ(title(), u"[second.txt] - Pennaro");
    // New on a clean document: no prompt.
    command(IDM_NEW);
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(title(), u"[無題] - Pennaro");
    EXPECT_EQ(documentText(), u"");
}

// New may throw the text away only after a save that worked or an answer of No. Cancel and a
// failed save both have to leave title, text and file as they were.
TEST_F(FileCommandsTest, NewOnAModifiedDocumentFollowsThePrompt) {
    const struct {
        const char* what;
        int answer;
        bool failWrite;
        std::u16string title;
        std::u16string text;
        std::string fileAfter;
        // Two means the prompt and then the box about the failed save.
        size_t boxes;
    } cases[] = {
        {"yes saves, then new", IDYES, false, u"[無題] - Pennaro", u"", "xold", 1},
        {"no discards", IDNO, false, u"[無題] - Pennaro", u"", "old", 1},
        {"cancel keeps everything", IDCANCEL, false, u"[memo.txt *] - Pennaro", u"xold", "old", 1},
        {"yes with a failing save keeps everything", IDYES, true, u"[memo.txt *] - Pennaro", u"xold", "old", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        titledModified();
        boxAnswers.push_back(c.answer);
        // Lets no write succeed first and then fails up to 1000 of them, so that trying again does
        // not help the save either. The program reports this as a full disk.
        if (c.failWrite) textfile::setWriteFailure(0, 1000);
        command(IDM_NEW);
        // Taken back before the first ASSERT, which could otherwise leave the test with the
        // failure still set.
        textfile::setWriteFailure(0, 0);
        ASSERT_EQ(boxes.size(), c.boxes);
        expectPrompt(boxes[0]);
        if (c.boxes > 1) {
            EXPECT_EQ(boxes[1].text, failure(kFailed, kDiskFull, file("memo.txt")));
        }
        EXPECT_EQ(title(), c.title);
        EXPECT_EQ(documentText(), c.text);
        EXPECT_EQ(readFile(file("memo.txt")), c.fileAfter);
        TearDown();
        SetUp();
        boxes.clear();
        dialogs.clear();
    }
}

// Yes to the prompt is only a wish to save. When the Save As dialog that follows is cancelled, New
// is called off as well, and no failure box appears because nothing failed.
TEST_F(FileCommandsTest, NewOnAModifiedUntitledDocumentAnsweredYesNeedsAName) {
    start();
    type(u"text");
    boxAnswers.push_back(IDYES);
    command(IDM_NEW);  // the Save As dialog is cancelled
    ASSERT_EQ(boxes.size(), 1u);
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_TRUE(dialogs[0].save);
    EXPECT_EQ(documentText(), u"text");
    EXPECT_EQ(title(), u"[無題 *] - Pennaro");
}

// The prompt belongs after the dialog: a user who picks no file is not asked about saving, and the
// answer Yes saves the old document before the new one replaces it.
TEST_F(FileCommandsTest, OpenAsksForTheFileFirstAndThenWhetherToSave) {
    const struct {
        const char* what;
        // Three kinds of value: null cancels the dialog, an empty string chooses the scratch
        // folder itself, and anything else names a file in it.
        const char* chosen;  // in the scratch folder; null: the dialog is cancelled
        int answer;
        std::u16string title;
        std::u16string text;
        size_t boxes;
    } cases[] = {
        {"dialog cancelled: no prompt", nullptr, IDCANCEL, u"[memo.txt *] - Pennaro", u"xold", 0},
        {"prompt cancelled", "other.txt", IDCANCEL, u"[memo.txt *] - Pennaro", u"xold", 1},
        {"prompt answered no", "other.txt", IDNO, u"[other.txt] - Pennaro", u"other", 1},
        {"prompt answered yes", "other.txt", IDYES, u"[other.txt] - Pennaro", u"other", 1},
        {"a folder is refused", "", IDNO, u"[memo.txt *] - Pennaro", u"xold", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        titledModified();
        writeFile(file("other.txt"), "other");
        // The window fits itself to the panel again after the dialog, whatever its result.
        SIPINFO sip{};
        // The input panel is up and covers the lowest 80 of 320 rows. What remains between the top
        // of the visible desktop at 26 and the panel at 240 is where the window has to end up.
        sip.cbSize = sizeof sip;
        sip.fdwFlags = SIPF_ON;
        sip.rcVisibleDesktop = {0, 26, 240, 320};
        sip.rcSipRect = {0, 240, 240, 320};
        setSipInfoForTesting(&sip);
        // An empty answer stands for a cancelled dialog, so null becomes "" here while "" becomes
        // the folder's path.
        dialogAnswers.push_back(c.chosen ? wide(*c.chosen ? file(c.chosen) : dir) : u"");
        boxAnswers.push_back(c.answer);
        command(IDM_OPEN);
        ASSERT_GE(dialogs.size(), 1u);
        EXPECT_FALSE(dialogs[0].save);
        EXPECT_EQ(dialogs[0].flags, OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST | OFN_LONGNAMES);
        EXPECT_EQ(boxes.size(), c.boxes);
        EXPECT_EQ(title(), c.title);
        EXPECT_EQ(documentText(), c.text);
        // Only the row answered Yes writes memo.txt. In the others the edit stays in the document
        // or is dropped.
        EXPECT_EQ(readFile(file("memo.txt")), c.answer == IDYES ? "xold" : "old");
        RECT r;
        GetWindowRect(app->hwndMain, &r);
        // 26 and 240 are the edges from the panel data above, checked for the cancelled and
        // refused rows too.
        EXPECT_EQ(r.top, 26);
        EXPECT_EQ(r.bottom, 240);
        TearDown();
        SetUp();
    }
}

// Each row has its own reason in the box, and a refused file must leave the unsaved document
// untouched.
TEST_F(FileCommandsTest, OpenSaysWhyAFileCannotBeOpened) {
    // A named pipe exists and is no folder, so it gets past those checks and is refused for its
    // type. Its box therefore carries the headline about reading, not the one about opening.
    ASSERT_EQ(::mkfifo(file("pipe.txt").c_str(), 0644), 0);
    // 5000 characters break the limit for a whole path. The 300 below make a path of acceptable
    // length whose last part is too long for a file name, so that box can still show the path.
    const std::string tooLong = dir + "/" + std::string(5000, 'x');
    const std::string nameTooLong = dir + "/" + std::string(300, 'x');
    const struct {
        const char* what;
        std::string path;
        std::u16string box;  // empty: none
    } cases[] = {
        {"folder", dir, failure(kOpenFailed, u"フォルダーです。", dir)},
        {"longer than a path may be", tooLong, failure(kOpenFailed, u"パスが長すぎます。", "")},
        {"a name longer than a name may be", nameTooLong, failure(kOpenFailed, u"パスが長すぎます。", nameTooLong)},
        {"in a missing folder", file("none/a.txt"), failure(kOpenFailed, u"フォルダーが見つかりません。", file("none/a.txt"))},
        {"a pipe", file("pipe.txt"), failure(kReadFailed, u"通常のファイルではありません。", file("pipe.txt"))},
        {"empty", "", u""},
    };
    start();
    type(u"keep");
    for (const auto& c : cases) {
        boxes.clear();
        // There for a row that gets as far as the save prompt. With No, the prompt cannot be what
        // keeps the document.
        boxAnswers.push_back(IDNO);
        // Called directly, without the Open command, so that no dialog stands between these paths
        // and the program.
        EXPECT_FALSE(app->openDocument(wide(c.path).c_str(), true, 0)) << c.what;
        // Nothing changed.
        EXPECT_EQ(title(), u"[無題 *] - Pennaro") << c.what;
        EXPECT_EQ(documentText(), u"keep") << c.what;
        // Stops the test when an expected box is absent, because back() below needs at least one
        // element.
        ASSERT_FALSE(boxes.empty() && !c.box.empty()) << c.what;
        if (!c.box.empty()) {
            // The last box is compared, since a prompt may have come before it.
            EXPECT_EQ(boxes.back().text, c.box) << c.what;
            EXPECT_EQ(boxes.back().type & MB_TYPEMASK, MB_OK) << c.what;
        }
    }
}

// The user has already agreed to lose the edits when the read fails, and still the old document
// must survive. So it may be given up only once the new file has been read to its end.
TEST_F(FileCommandsTest, AReadFailurePartWayRefusesTheFile) {
    // Larger than one buffer, so that the second read fails.
    std::string big;
    while (big.size() < 200000) big += "line of text\r\n";
    // Each line has 14 bytes, so the loop above stops after 14286 lines, at 200004 bytes.
    writeFile(file("big.txt"), big);
    writeFile(file("memo.txt"), "old");
    const struct {
        const char* what;
        const char* opened;  // the document before, in the scratch folder; null: untitled
        std::u16string title;
        std::u16string text;
    } cases[] = {
        {"an untitled modified document", nullptr, u"[無題 *] - Pennaro", u"keepx"},
        {"a titled document", "memo.txt", u"[memo.txt *] - Pennaro", u"xold"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // An empty path starts the program with an untitled document.
        start(c.opened ? wide(file(c.opened)) : u"");
        // The untitled row types "keep" and then x, giving "keepx". The titled one gets x in front
        // of "old".
        if (!c.opened) type(u"keep");
        type(u"x");
        boxAnswers.push_back(IDNO);
        dialogAnswers.push_back(wide(file("big.txt")));
        // The first read succeeds and the second fails, so part of the file has been taken in by
        // then.
        textfile::setReadFailure(1, 1);
        command(IDM_OPEN);
        textfile::setReadFailure(0, 0);
        // First the save prompt, answered No, and then the failure box.
        ASSERT_EQ(boxes.size(), 2u);
        EXPECT_EQ(boxes[1].text, failure(kReadFailed, u"ディスクの読み書きでエラーが起きました。", file("big.txt")));
        EXPECT_EQ(title(), c.title);
        EXPECT_EQ(documentText(), c.text);
        EXPECT_EQ(readFile(file("big.txt")), big);
        TearDown();
        SetUp();
        boxes.clear();
        writeFile(file("big.txt"), big);
        writeFile(file("memo.txt"), "old");
    }
}

// The name is taken over without a star or a complaint, and the file comes into being only with
// the first save, which needs no dialog because the name is known.
TEST_F(FileCommandsTest, AMissingFileNamedToTheProgramIsANewDocumentUnderItsName) {
    start(wide(file("new.txt")));
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(title(), u"[new.txt] - Pennaro");
    EXPECT_FALSE(exists(file("new.txt")));
    type(u"first");
    command(IDM_SAVE);
    EXPECT_TRUE(dialogs.empty());
    EXPECT_EQ(readFile(file("new.txt")), "first");
}

// Exit and the close command go through the prompt; a bare WM_CLOSE closes at once and loses the
// edit. The table pins down this difference.
TEST_F(FileCommandsTest, ExitAndCloseFollowThePrompt) {
    const struct {
        const char* what;
        bool modify;
        UINT message;
        WPARAM wParam;
        // Rows that expect no box have an answer too. In the first and the last it is Cancel, so
        // an unwanted prompt would also keep the window open.
        int answer;
        bool closed;
        size_t boxes;
        std::string fileAfter;
    } cases[] = {
        {"exit on a clean document", false, WM_COMMAND, IDM_EXIT, IDCANCEL, true, 0, "old"},
        {"exit, yes", true, WM_COMMAND, IDM_EXIT, IDYES, true, 1, "xold"},
        {"exit, no", true, WM_COMMAND, IDM_EXIT, IDNO, true, 1, "old"},
        {"exit, cancel", true, WM_COMMAND, IDM_EXIT, IDCANCEL, false, 1, "old"},
        {"close command, cancel", true, WM_SYSCOMMAND, SC_CLOSE, IDCANCEL, false, 1, "old"},
        {"close command, no", true, WM_SYSCOMMAND, SC_CLOSE, IDNO, true, 1, "old"},
        {"other system commands are the system's", true, WM_SYSCOMMAND, SC_MAXIMIZE, IDNO, false, 0, "old"},
        {"WM_CLOSE asks nothing", true, WM_CLOSE, 0, IDCANCEL, true, 0, "old"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        writeFile(file("memo.txt"), "old");
        start(wide(file("memo.txt")));
        if (c.modify) type(u"x");
        boxAnswers.push_back(c.answer);
        // Posted, so that the message reaches the window through the message loop that drive()
        // runs.
        PostMessageW(app->hwndMain, c.message, c.wParam, 0);
        drive();
        EXPECT_EQ(boxes.size(), c.boxes);
        // Tells Cancel, which keeps the window, from Yes and No, which both let it go.
        EXPECT_EQ(windowGone, c.closed);
        EXPECT_EQ(readFile(file("memo.txt")), c.fileAfter);
        TearDown();
        SetUp();
        boxes.clear();
        // Put back by hand, so that a window closed in one row is not counted as closed in the
        // next.
        windowGone = false;
    }
}

// The new contents go to a temporary file first, which is why a failing write can leave the old
// file whole.
TEST_F(FileCommandsTest, AFailedSaveShowsTheBoxAndKeepsTheOldFile) {
    titledModified();
    textfile::setWriteFailure(0, 1000);
    command(IDM_SAVE);
    textfile::setWriteFailure(0, 0);
    // A plain Save has no prompt, so the failure box is the only one.
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, failure(kFailed, kDiskFull, file("memo.txt")));
    EXPECT_EQ(boxes[0].type & MB_TYPEMASK, MB_OK);
    EXPECT_EQ(title(), u"[memo.txt *] - Pennaro");
    EXPECT_EQ(readFile(file("memo.txt")), "old");
    // Only the file itself is in the folder: the temporary one is gone.
    EXPECT_EQ(listing(), "memo.txt\n");
    // The next save works.
    command(IDM_SAVE);
    EXPECT_EQ(readFile(file("memo.txt")), "xold");
    EXPECT_EQ(title(), u"[memo.txt] - Pennaro");
}

// The chosen name may become the document's own only after the write has succeeded. Otherwise the
// plain Save at the end would go to new.txt.
TEST_F(FileCommandsTest, AFailedSaveAsKeepsTheDocumentsName) {
    titledModified();
    textfile::setWriteFailure(0, 1000);
    dialogAnswers.push_back(wide(file("new.txt")));
    command(IDM_SAVEAS);
    textfile::setWriteFailure(0, 0);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, failure(kFailed, kDiskFull, file("new.txt")));
    EXPECT_EQ(title(), u"[memo.txt *] - Pennaro");
    // The stored path is checked besides the title, because it is what the next Save uses.
    EXPECT_EQ(std::u16string(app->path), wide(file("memo.txt")));
    EXPECT_FALSE(exists(file("new.txt")));
    // Save then still goes to the document's own file.
    command(IDM_SAVE);
    EXPECT_EQ(readFile(file("memo.txt")), "xold");
}

TEST_F(FileCommandsTest, SaveWhereNoFileCanBeMadeFails) {
    // A name under a plain file, under a missing folder, the folder itself, and a file without any
    // write permission (refused for every user, the superuser too).
    const struct {
        // Relative to the scratch folder. The empty name stands for the folder itself.
        const char* name;
        std::u16string reason;
    } targets[] = {
        {"plain/new.txt", u"フォルダーが見つかりません。"},
        {"missing/new.txt", u"フォルダーが見つかりません。"},
        {"", u"フォルダーです。"},
        {"plain", u"書き込みの権限がありません。"},
    };
    for (const auto& [name, reason] : targets) {
        SCOPED_TRACE(name);
        writeFile(file("plain"), "a file, not a folder");
        // Mode 0444 has no write bit for anyone. It matters for the last row, where this file is
        // the target.
        ASSERT_EQ(::chmod(file("plain").c_str(), 0444), 0);
        titledModified();
        // The path is put straight into the program's buffer, since these targets should reach the
        // save itself and not a dialog. The copy brings no terminator, hence the zero written
        // after it.
        std::u16string w = wide(*name ? file(name) : dir);
        std::copy(w.begin(), w.end(), app->path);
        app->path[w.size()] = 0;
        command(IDM_SAVE);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, failure(kFailed, reason, *name ? file(name) : dir));
        EXPECT_EQ(boxes[0].type & MB_TYPEMASK, MB_OK);
        EXPECT_TRUE(app->modified);
        // The title still shows memo.txt although the path was swapped underneath it.
        EXPECT_EQ(title(), u"[memo.txt *] - Pennaro");
        // The read-only file must not be replaced, even though its folder would allow a new file
        // to be renamed over it.
        EXPECT_EQ(readFile(file("plain")), "a file, not a folder");
        TearDown();
        SetUp();
    }
}

TEST_F(FileCommandsTest, SavingOntoAFolderFails) {
    start();
    type(u"x");
    // The folder's name already ends in .txt, so the default extension adds nothing and the save
    // hits exactly this name.
    ASSERT_EQ(::mkdir(file("folder.txt").c_str(), 0755), 0);
    dialogAnswers.push_back(wide(file("folder.txt")));
    command(IDM_SAVEAS);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, failure(kFailed, u"フォルダーです。", file("folder.txt")));
    // The failed Save As gives the document no name.
    EXPECT_EQ(title(), u"[無題 *] - Pennaro");
}

}  // namespace

namespace {

// Runs the commands with dialogs taken from a library in a test folder. The variables that steer
// that library belong to the whole process, so TearDown has to remove them or they would reach
// later tests.
class DialogLibraryTest : public FileCommandsTest {
protected:
    void TearDown() override {
        setLibraryFolderForTesting(nullptr);
        ::unsetenv("PENNARO_TEST_DIALOG_CHOICE");
        ::unsetenv("PENNARO_TEST_DIALOG_CALLS");
        // The base class comes last, after this class has undone its own settings.
        FileCommandsTest::TearDown();
    }
};

TEST_F(DialogLibraryTest, TheLibrarysDialogsServeWhenItHasThem) {
    writeFile(file("other.txt"), "other");
    ::setenv("PENNARO_TEST_DIALOG_CALLS", file("calls.log").c_str(), 1);
    // CALLS names the log the library writes. CHOICE, set anew before each command, is the path
    // its dialog returns.
    setLibraryFolderForTesting(PENNARO_TEST_DIALOG_LIB_DIR);
    start();
    ::setenv("PENNARO_TEST_DIALOG_CHOICE", file("other.txt").c_str(), 1);
    command(IDM_OPEN);
    EXPECT_EQ(title(), u"[other.txt] - Pennaro");
    type(u"x");
    ::setenv("PENNARO_TEST_DIALOG_CHOICE", file("saved.txt").c_str(), 1);
    command(IDM_SAVEAS);
    EXPECT_EQ(title(), u"[saved.txt] - Pennaro");
    EXPECT_EQ(readFile(file("saved.txt")), "xother");
    // Cancelled in the library: nothing happens.
    ::setenv("PENNARO_TEST_DIALOG_CHOICE", "", 1);
    command(IDM_OPEN);
    EXPECT_EQ(title(), u"[saved.txt] - Pennaro");
    // This list holds the system's dialogs, so its being empty shows that all three commands went
    // to the library.
    EXPECT_TRUE(dialogs.empty());
    // One entry for each call in order, the cancelled one included.
    EXPECT_EQ(readFile(file("calls.log")), "open 4096\nsave 4096\nopen 4096\n");
}

// Whether the folder exists without usable dialogs or does not exist at all, the commands fall
// back to the system's dialogs without a word to the user.
TEST_F(DialogLibraryTest, TheSystemDialogsServeWithoutTheExports) {
    const char* folders[] = {PENNARO_TEST_DIALOG_EMPTY_DIR, "/nonexistent-folder"};
    for (const char* folder : folders) {
        SCOPED_TRACE(folder);
        // Set again on each pass, because the TearDown at the end of the loop takes it back.
        setLibraryFolderForTesting(folder);
        start();
        command(IDM_OPEN);
        command(IDM_SAVEAS);
        ASSERT_EQ(dialogs.size(), 2u);
        EXPECT_FALSE(dialogs[0].save);
        EXPECT_TRUE(dialogs[1].save);
        TearDown();
        SetUp();
    }
}

}  // namespace

namespace {

// Moves a single failed allocation one place further with each pass, so that the save is hit at
// different steps. Whatever the step, the file holds either all of the old text or all of the new.
TEST_F(FileCommandsTest, RunningOutOfMemoryWhileSavingKeepsTheOldFile) {
    titledModified();
    int failed = 0;
    for (int skip = 0; skip < 6; ++skip) {
        boxes.clear();
        // The program and the textfile code count their allocations separately, so both are told
        // to let `skip` of them pass and fail the next one.
        setAllocFailure(skip, 1);
        textfile::setAllocFailure(skip, 1);
        command(IDM_SAVE);
        // Both are switched off before the checks, which allocate memory themselves.
        setAllocFailure(0, 0);
        textfile::setAllocFailure(0, 0);
        std::string now = readFile(file("memo.txt"));
        // No box means the save got through, because the failure came too late or did not matter
        // to it.
        if (boxes.empty()) {
            EXPECT_EQ(now, "xold") << skip;
            EXPECT_FALSE(app->modified) << skip;  // (the title itself may have found no memory)
            // Sets up the next pass: typing marks the document as modified again, the file goes
            // back to "old", and Undo takes the extra x out, so that "xold" is once more the text
            // to save.
            type(u"x");
            writeFile(file("memo.txt"), "old");
            // Otherwise the next save would ask about overwriting, and that box would be taken for
            // a failed save.
            app->diskStamp.record(app->path);  // the reset above is no change of another program's
            command(IDM_UNDO);
        } else {
            ++failed;
            EXPECT_EQ(boxes[0].text, failure(kFailed, u"メモリが不足しています。", file("memo.txt"))) << skip;
            EXPECT_EQ(now, "old") << skip;
            EXPECT_EQ(title(), u"[memo.txt *] - Pennaro") << skip;
        }
        EXPECT_EQ(listing(), "memo.txt\n") << skip;  // no file for the new contents is left behind
    }
    // Guards the test itself: if the failures never reached the save, every pass would take the
    // first branch and prove nothing.
    EXPECT_GT(failed, 0);
}

}  // namespace
