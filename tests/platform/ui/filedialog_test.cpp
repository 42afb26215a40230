/*
 * Checks how an OPENFILENAMEW request is turned into a dialog and how the chosen path comes back.
 * The first tests need no dialog: one converts filter lists directly, and the fixture installs a
 * hook that answers in place of the user, so that the checks on path, extension and buffer size
 * run alone. The last test has no hook and steers a real Qt dialog from a timer. The fixture
 * therefore has to remove its hook after each test.
 */
#include "platform/ui/filedialog.h"

#include <QApplication>
#include <QFileDialog>
#include <QTimer>
#include <fstream>
#include <gtest/gtest.h>
#include <string>

#include "textfile/Utf8.h"
#include "platform/ui/internal/window_object.h"
#include "shell_test_support.h"

namespace {

// Pairs of description and pattern, each ended by a zero. The literal's own terminator supplies
// the second zero, the empty string that ends the list.
const WCHAR filter[] = u"テキスト文書(*.txt)\0*.txt\0すべてのファイル\0*.*\0";

TEST(FileDialogFilter, PairsBecomeQtNameFilters) {
    struct Case {
        std::u16string list;  // with its zero separators and the final empty string
        std::u16string filters;
    };
    // The lengths are given because a string built from the bare literal would stop at its first
    // zero. The patterns in a description are replaced by the real ones, semicolons become spaces,
    // and *.* becomes *, since Qt would otherwise match only names with a dot.
    const Case cases[] = {
        {std::u16string(filter, sizeof filter / sizeof filter[0]), u"テキスト文書 (*.txt);;すべてのファイル (*)"},
        {std::u16string(u"C\0*.c; *.h\0\0", 12), u"C (*.c *.h)"},
        {std::u16string(u"Any (*.*)\0*.*\0\0", 16), u"Any (*)"},
        {std::u16string(u"Lone\0\0", 6), u""},  // a description without patterns
        {std::u16string(u"\0", 1), u""},
    };
    for (const Case& c : cases) EXPECT_EQ(fileDialogNameFilters(c.list.c_str()), c.filters) << utf16ToUtf8(c.filters.c_str());
    EXPECT_EQ(fileDialogNameFilters(nullptr), u"");
}

// Carries the answer to give into the hook (path, cancel) and what the hook was asked back out.
struct Choice {
    std::u16string path;
    bool cancel = false;
    bool sawSave = false;
    HWND owner = nullptr;
    DWORD flags = 0;
};

// Null stands for a cancelled dialog. Otherwise the pointer leads into the test's own Choice, so
// path must not change while the call is using it.
LPCWSTR choose(const OPENFILENAMEW* ofn, bool save, void* context) {
    auto* c = static_cast<Choice*>(context);
    c->sawSave = save;
    c->owner = ofn->hwndOwner;
    c->flags = ofn->Flags;
    return c->cancel ? nullptr : c->path.c_str();
}

class FileDialogHook : public ::testing::Test {
protected:
    void SetUp() override {
        folder = utf8ToUtf16(scratch.path());
        // The one file that exists in the folder, which the must-exist flags are tested against.
        std::ofstream(scratch.path() + "/memo.txt") << "x";
        setFileDialogHook(choose, &choice);
    }
    void TearDown() override { setFileDialogHook(nullptr, nullptr); }
    // The structure only points at the buffer and the extension, so both have to outlive it.
    OPENFILENAMEW ofnFor(WCHAR* buffer, DWORD size, DWORD flags, LPCWSTR defExt) {
        OPENFILENAMEW ofn = {};
        ofn.lStructSize = 76;
        ofn.lpstrFilter = filter;
        ofn.lpstrFile = buffer;
        ofn.nMaxFile = size;
        ofn.Flags = flags;
        ofn.lpstrDefExt = defExt;
        return ofn;
    }
    shelltest::ScratchFolder scratch;
    std::u16string folder;
    Choice choice;
};

TEST_F(FileDialogHook, ChosenPathIsCheckedCompletedAndMustFit) {
    const DWORD openFlags = OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST | OFN_LONGNAMES;
    const DWORD saveFlags = OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST | OFN_LONGNAMES;
    struct Case {
        bool save;
        std::u16string chosen;
        DWORD flags;
        LPCWSTR defExt;
        // The size of the buffer in units, with the terminator included.
        DWORD size;
        BOOL result;
        std::u16string expected;  // the buffer afterwards
    };
    const std::u16string memo = folder + u"/memo.txt";
    // On saving, "memo" gets the default extension while "notes.md" keeps its own, and a path
    // ending in a slash has no file name. In the last row "/memo" and its zero would just fit in
    // folder + 6 units, but "/memo.txt" needs folder + 10, so the size must be checked after the
    // extension is added.
    const Case cases[] = {
        {false, memo, openFlags, nullptr, MAX_PATH, TRUE, memo},
        {false, folder + u"/missing.txt", openFlags, nullptr, MAX_PATH, FALSE, u"start"},
        {true, folder + u"/memo", saveFlags, u"txt", MAX_PATH, TRUE, folder + u"/memo.txt"},
        {true, folder + u"/notes.md", saveFlags, u"txt", MAX_PATH, TRUE, folder + u"/notes.md"},
        {true, folder + u"/new.txt", saveFlags, u"txt", MAX_PATH, TRUE, folder + u"/new.txt"},
        {true, folder + u"/no-folder/new.txt", saveFlags, u"txt", MAX_PATH, FALSE, u"start"},
        {true, folder + u"/", saveFlags, u"txt", MAX_PATH, FALSE, u"start"},
        // Exactly fits with its terminator, then one unit too long: refused, buffer untouched.
        {false, memo, openFlags, nullptr, static_cast<DWORD>(memo.size() + 1), TRUE, memo},
        {false, memo, openFlags, nullptr, static_cast<DWORD>(memo.size()), FALSE, u"start"},
        {true, folder + u"/memo", saveFlags, u"txt", static_cast<DWORD>(folder.size() + 6), FALSE, u"start"},
    };
    for (const Case& c : cases) {
        // Four units more than the call is told about, all filled with #. The unit at c.size shows
        // whether it wrote past the end.
        std::u16string buffer(c.size + 4, u'#');
        std::u16string start = u"start";
        // One more than the length, so that the terminator is copied too.
        std::copy(start.c_str(), start.c_str() + start.size() + 1, buffer.begin());
        OPENFILENAMEW ofn = ofnFor(buffer.data(), c.size, c.flags, c.defExt);
        choice.path = c.chosen;
        BOOL r = c.save ? GetSaveFileNameW(&ofn) : GetOpenFileNameW(&ofn);
        EXPECT_EQ(r, c.result) << utf16ToUtf8(c.chosen.c_str()) << " in " << c.size;
        EXPECT_EQ(std::u16string(buffer.c_str()), c.expected) << utf16ToUtf8(c.chosen.c_str());
        EXPECT_EQ(buffer[c.size], u'#') << "written past the buffer";
        EXPECT_EQ(choice.sawSave, c.save);
        if (r) {
            // Both offsets count from the start of the buffer. For memo.txt the name begins at
            // folder + 1, behind the slash, and the extension at folder + 6, behind the dot.
            EXPECT_EQ(ofn.nFileOffset, folder.size() + 1);
            EXPECT_EQ(buffer[ofn.nFileExtension - 1], u'.');
        }
    }
}

TEST_F(FileDialogHook, CancelAndUnusableBuffers) {
    WCHAR buffer[MAX_PATH] = u"keep";
    OPENFILENAMEW ofn = ofnFor(buffer, MAX_PATH, OFN_FILEMUSTEXIST, nullptr);
    choice.cancel = true;
    EXPECT_FALSE(GetOpenFileNameW(&ofn));
    EXPECT_EQ(std::u16string(buffer), u"keep");
    // From here the hook offers a file that exists, so the refusals below come from the missing or
    // zero-length buffer and not from the choice.
    choice.cancel = false;
    choice.path = folder + u"/memo.txt";
    OPENFILENAMEW none = ofnFor(nullptr, MAX_PATH, 0, nullptr);
    EXPECT_FALSE(GetOpenFileNameW(&none));
    OPENFILENAMEW empty = ofnFor(buffer, 0, 0, nullptr);
    EXPECT_FALSE(GetSaveFileNameW(&empty));
    EXPECT_FALSE(GetOpenFileNameW(nullptr));
}

TEST(FileDialogShown, QtDialogWithTheFiltersTitleAndStartingName) {
    uilayer::ensureApplication();
    shelltest::ScratchFolder scratch;
    std::ofstream(scratch.path() + "/a.txt") << "x";
    std::u16string start = utf8ToUtf16(scratch.path() + "/a.txt");
    WCHAR buffer[MAX_PATH];
    std::copy(start.c_str(), start.c_str() + start.size() + 1, buffer);
    OPENFILENAMEW ofn = {};
    ofn.lStructSize = 76;
    ofn.lpstrFilter = filter;
    ofn.lpstrFile = buffer;
    ofn.nMaxFile = MAX_PATH;
    ofn.lpstrDefExt = u"txt";
    ofn.Flags = OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST;
    struct Seen {
        QString title;
        QStringList filters;
        QString selectedFilter;
        bool save = false;
        bool confirms = false;
        QString suffix;
    } seen;
    // Cancels first and then accepts with the same structure, so the second round also starts from
    // what a cancelled call left behind.
    for (bool accept : {false, true}) {
        // Queued before the call because GetSaveFileNameW returns only when the dialog is closed.
        // The timer fires inside the dialog's own event loop.
        QTimer::singleShot(0, [&seen, accept, &scratch] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!dialog) return;
            seen.title = dialog->windowTitle();
            seen.filters = dialog->nameFilters();
            seen.selectedFilter = dialog->selectedNameFilter();
            seen.save = dialog->acceptMode() == QFileDialog::AcceptSave;
            // Qt's option is the negative of OFN_OVERWRITEPROMPT, hence the inversion.
            seen.confirms = !dialog->testOption(QFileDialog::DontConfirmOverwrite);
            seen.suffix = dialog->defaultSuffix();
            if (!accept) {
                dialog->reject();
                return;
            }
            // Neither b nor b.txt exists, so no question about overwriting gets in the way.
            dialog->selectFile(QString::fromStdString(scratch.path() + "/b"));
            // accept() is protected in QFileDialog but public in QDialog. It is virtual, so the
            // file dialog's version still runs.
            static_cast<QDialog*>(dialog)->accept();
        });
        BOOL r = GetSaveFileNameW(&ofn);
        EXPECT_EQ(r, accept ? TRUE : FALSE);
        EXPECT_EQ(seen.title, QString::fromUtf16(u"名前を付けて保存"));
        EXPECT_EQ(seen.filters, (QStringList{QString::fromUtf16(u"テキスト文書 (*.txt)"), QString::fromUtf16(u"すべてのファイル (*)")}));
        EXPECT_EQ(seen.selectedFilter, seen.filters.value(0));
        EXPECT_TRUE(seen.save);
        EXPECT_TRUE(seen.confirms);
        EXPECT_EQ(seen.suffix, QStringLiteral("txt"));
    }
    // The name "b" was completed with the default suffix, and the starting name a.txt is
    // overwritten.
    EXPECT_EQ(std::u16string(buffer), utf8ToUtf16(scratch.path() + "/b.txt"));
    // Filters are counted from 1, so this is the first pair.
    EXPECT_EQ(ofn.nFilterIndex, 1u);
}

}  // namespace
