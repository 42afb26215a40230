/*
 * Checks that a library given by bare name loads only from the program's folder, and that an
 * absolute path does not depend on that folder. Tests that redirect the folder restore it with a
 * null, since the setting outlasts a single test.
 */
#include "platform/core/library.h"

#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

#include "textfile/Utf8.h"
#include "shell_test_support.h"

namespace {

typedef int (*DialogCall)(void*);

// The stand-in dialog library lies in helpers/ as gsgetfile.so; the tests make that folder the
// program's folder.
class LibraryFolder : public ::testing::Test {
protected:
    void SetUp() override { setLibraryFolderForTesting(shelltest::helperFolder().c_str()); }
    void TearDown() override { setLibraryFolderForTesting(nullptr); }
};

TEST_F(LibraryFolder, DialogLibraryLoadsFromTheProgramFolderByItsDllName) {
    const char16_t* names[] = {u"gsgetfile.dll", u"gsgetfile.DLL", u"gsgetfile.so"};
    for (const char16_t* name : names) {
        HMODULE lib = LoadLibraryW(name);
        ASSERT_NE(lib, nullptr) << utf16ToUtf8(name);
        auto open = reinterpret_cast<DialogCall>(reinterpret_cast<void*>(GetProcAddressW(lib, u"gsGetOpenFileName")));
        auto save = reinterpret_cast<DialogCall>(reinterpret_cast<void*>(GetProcAddress(lib, "gsGetSaveFileName")));
        ASSERT_NE(open, nullptr);
        ASSERT_NE(save, nullptr);
        // The two functions return different numbers, so a lookup that mixed them up would show.
        EXPECT_EQ(open(nullptr), 41);
        EXPECT_EQ(save(nullptr), 42);
        EXPECT_EQ(GetProcAddressW(lib, u"gsNoSuchCall"), nullptr);
        EXPECT_EQ(GetProcAddressW(lib, nullptr), nullptr);
        EXPECT_TRUE(FreeLibrary(lib));
    }
}

TEST_F(LibraryFolder, AbsolutePathIsTakenAsItIs) {
    std::u16string path = utf8ToUtf16(shelltest::helperFolder() + "/gsgetfile.so");
    // With a program folder that does not exist, success can only come from the path itself.
    setLibraryFolderForTesting("/nonexistent");
    HMODULE lib = LoadLibraryW(path.c_str());
    ASSERT_NE(lib, nullptr);
    EXPECT_TRUE(FreeLibrary(lib));
}

TEST(LibrarySearch, BareNameIsNeverLookedForOutsideTheProgramFolder) {
    shelltest::ScratchFolder empty;
    setLibraryFolderForTesting(empty.path().c_str());
    // A system library on the library path, and the dialog library in the current folder.
    char cwd[4096];
    // The current folder belongs to the whole process, so it is saved here and restored below for
    // later tests.
    ASSERT_NE(::getcwd(cwd, sizeof cwd), nullptr);
    ASSERT_EQ(::chdir(shelltest::helperFolder().c_str()), 0);
    // Null is listed because dlopen answers it with a handle to the program itself, which must not
    // come out here.
    const char16_t* names[] = {u"libm.so.6", u"libc.so.6", u"gsgetfile.dll", u"gsgetfile.so", u"", nullptr};
    for (const char16_t* name : names) EXPECT_EQ(LoadLibraryW(name), nullptr) << (name ? utf16ToUtf8(name) : "null");
    ASSERT_EQ(::chdir(cwd), 0);
    setLibraryFolderForTesting(nullptr);
}

TEST(LibrarySearch, ProgramHandleAndNullAreNoLibraries) {
    // The process does contain malloc, and dlsym with a null handle would search the whole program
    // for it, so the null handle has to be refused beforehand.
    EXPECT_EQ(GetProcAddress(nullptr, "malloc"), nullptr);
    EXPECT_FALSE(FreeLibrary(nullptr));
}

}  // namespace
