/*
 * Exercises the Win32-style file calls on real files in a scratch directory, comparing results,
 * last errors and the bytes left on disk. Files are prepared and checked with POSIX calls and
 * standard streams, so a fault in one of the tested calls is not hidden by another. The fixture
 * makes the directory before each test and removes it afterwards. It also switches off the read
 * and write failure hooks, which are not tied to a handle and would otherwise carry over into the
 * next test.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/core/files.h"
#include "textfile/Utf8.h"

namespace {

// A fresh directory for each test, removed with everything in it afterwards.
class FilesTest : public testing::Test {
protected:
    void SetUp() override {
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/pennaro-files-XXXXXX";
        // mkdtemp writes the chosen name over the X's in place, so it needs the writable string.
        // dir is set only once the directory exists.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
    }
    void TearDown() override {
        setWriteFailure(0, 0);
        setReadFailure(0, 0);
        std::string cmd = "rm -rf '" + dir + "'";
        EXPECT_EQ(std::system(cmd.c_str()), 0);
    }
    std::string native(const std::string& name) const { return dir + "/" + name; }
    std::u16string path(const std::string& name) const { return utf8ToUtf16(native(name)); }
    // The temporary stream is destroyed at the end of the statement, so the content is flushed and
    // closed before the next call looks at the file. An existing file is replaced.
    void put(const std::string& name, const std::string& content) const {
        std::ofstream(native(name), std::ios::binary) << content;
    }
    // A missing file reads as an empty string, just like an empty one. Where the difference
    // matters, exists() has to be asked.
    std::string get(const std::string& name) const {
        std::ifstream in(native(name), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    bool exists(const std::string& name) const { return ::access(native(name).c_str(), F_OK) == 0; }

    std::string dir;
};

// One row per starting state: what CreateFileW must return, report and leave behind for a
// disposition.
struct DispositionCase {
    DWORD disposition;
    bool fileExists;
    bool opens;
    DWORD error;            // last error after the call
    const char* content;    // content afterwards; null: no file
};

// The five dispositions run from 1 to 5, each with and without the file, and 0 and 6 lie just
// outside. Success does not always mean ERROR_SUCCESS: CREATE_ALWAYS and OPEN_ALWAYS on an
// existing file open it and still report ERROR_ALREADY_EXISTS.
const DispositionCase kDispositions[] = {
    {CREATE_NEW, false, true, ERROR_SUCCESS, ""},
    {CREATE_NEW, true, false, ERROR_FILE_EXISTS, "old"},
    {CREATE_ALWAYS, false, true, ERROR_SUCCESS, ""},
    {CREATE_ALWAYS, true, true, ERROR_ALREADY_EXISTS, ""},
    {OPEN_EXISTING, false, false, ERROR_FILE_NOT_FOUND, nullptr},
    {OPEN_EXISTING, true, true, ERROR_SUCCESS, "old"},
    {OPEN_ALWAYS, false, true, ERROR_SUCCESS, ""},
    {OPEN_ALWAYS, true, true, ERROR_ALREADY_EXISTS, "old"},
    {TRUNCATE_EXISTING, false, false, ERROR_FILE_NOT_FOUND, nullptr},
    {TRUNCATE_EXISTING, true, true, ERROR_SUCCESS, ""},
    {0, true, false, ERROR_INVALID_PARAMETER, "old"},
    {6, false, false, ERROR_INVALID_PARAMETER, nullptr},
};

TEST_F(FilesTest, CreateFileDispositions) {
    for (const DispositionCase& c : kDispositions) {
        SCOPED_TRACE(testing::Message() << "disposition " << c.disposition << (c.fileExists ? " existing" : " new"));
        ::unlink(native("f").c_str());
        if (c.fileExists) put("f", "old");
        HANDLE h = CreateFileW(path("f").c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr, c.disposition,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
        // Read straight after the call, before CloseHandle or another call can change the last
        // error.
        EXPECT_EQ(GetLastError(), c.error);
        EXPECT_EQ(h != INVALID_HANDLE_VALUE, c.opens);
        if (h != INVALID_HANDLE_VALUE) {
            EXPECT_TRUE(CloseHandle(h));
        }
        // An empty string means the file must exist with no bytes. Null means it must not have
        // been created, which get() alone could not tell.
        if (c.content) {
            EXPECT_EQ(get("f"), c.content);
        } else {
            EXPECT_FALSE(exists("f"));
        }
    }
}

TEST_F(FilesTest, CreateFileRefusals) {
    put("f", "old");
    // Truncating needs the right to write: a read handle must not empty the file.
    EXPECT_EQ(CreateFileW(path("f").c_str(), GENERIC_READ, 0, nullptr, TRUNCATE_EXISTING, 0, nullptr), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    // The old content proves that the refusal comes before any truncation.
    EXPECT_EQ(get("f"), "old");

    ASSERT_EQ(::mkdir(native("d").c_str(), 0777), 0);
    // OPEN_ALWAYS and CREATE_ALWAYS may create a file, but a directory already holding the name
    // refuses them as well.
    for (DWORD disposition : {OPEN_EXISTING, OPEN_ALWAYS, CREATE_ALWAYS}) {
        EXPECT_EQ(CreateFileW(path("d").c_str(), GENERIC_READ, 0, nullptr, disposition, 0, nullptr), INVALID_HANDLE_VALUE);
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    }
    // A FIFO with no writer: refused at once rather than waited on.
    ASSERT_EQ(::mkfifo(native("fifo").c_str(), 0666), 0);
    EXPECT_EQ(CreateFileW(path("fifo").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr), INVALID_HANDLE_VALUE);
    // The other direction: a blocking open for writing would wait for a reader that never comes.
    EXPECT_EQ(CreateFileW(path("fifo").c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr), INVALID_HANDLE_VALUE);

    EXPECT_EQ(CreateFileW(u"", GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_NAME));
    EXPECT_EQ(CreateFileW(nullptr, GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr), INVALID_HANDLE_VALUE);
    // CREATE_ALWAYS creates the file but not the folder it should lie in.
    EXPECT_EQ(CreateFileW(path("missing/f").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr),
              INVALID_HANDLE_VALUE);
}

TEST_F(FilesTest, ReadWriteSeekAndSize) {
    HANDLE h = CreateFileW(path("f").c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    // Starts at a value the call would not give, so a count left unwritten shows up. The high half
    // of the size below does the same with 7.
    DWORD n = 99;
    EXPECT_TRUE(WriteFile(h, "hello world", 11, &n, nullptr));
    EXPECT_EQ(n, 11u);
    DWORD high = 7;
    EXPECT_EQ(GetFileSize(h, &high), 11u);
    EXPECT_EQ(high, 0u);

    // The rows run in order on one handle, and FILE_CURRENT builds on the row before. With 11
    // bytes, -3 from the end gives 8, then -2 from there gives 6. Position 20 is past the end and
    // still allowed.
    struct Seek {
        LONG distance;
        DWORD method;
        DWORD result;
    } seeks[] = {{6, FILE_BEGIN, 6}, {-3, FILE_END, 8}, {-2, FILE_CURRENT, 6}, {0, FILE_CURRENT, 6}, {20, FILE_BEGIN, 20}};
    for (const Seek& s : seeks) EXPECT_EQ(SetFilePointer(h, s.distance, nullptr, s.method), s.result);
    // A position before the start and an unknown method are both refused. The position stays at 20
    // from the last row, which the query after them confirms.
    EXPECT_EQ(SetFilePointer(h, -1, nullptr, FILE_BEGIN), INVALID_SET_FILE_POINTER);
    EXPECT_NE(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS));
    EXPECT_EQ(SetFilePointer(h, 0, nullptr, 7), INVALID_SET_FILE_POINTER);
    EXPECT_EQ(SetFilePointer(h, 0, nullptr, FILE_CURRENT), 20u);  // a failed seek leaves the position

    // Past the end: success with nothing read.
    char buf[32];
    n = 99;
    EXPECT_TRUE(ReadFile(h, buf, sizeof buf, &n, nullptr));
    EXPECT_EQ(n, 0u);
    // A read asks for more than is left and gets the rest.
    EXPECT_EQ(SetFilePointer(h, 6, nullptr, FILE_BEGIN), 6u);
    // From position 6 only 5 of the 11 bytes remain, so n becomes 5 although 32 were asked for.
    EXPECT_TRUE(ReadFile(h, buf, sizeof buf, &n, nullptr));
    EXPECT_EQ(std::string(buf, n), "world");

    // A 64-bit position in two halves.
    LONG hi = 1;
    // The position is 1 * 2^32 + 5 = 4294967301. The low half is returned and the high half comes
    // back through hi.
    EXPECT_EQ(SetFilePointer(h, 5, &hi, FILE_BEGIN), 5u);
    EXPECT_EQ(hi, 1);
    // A low half of 0xFFFFFFFF equals INVALID_SET_FILE_POINTER, so callers can tell success only
    // by the last error. A good seek therefore has to clear it.
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS));
    EXPECT_TRUE(CloseHandle(h));
    // Seeking beyond the end without writing must not lengthen the file.
    EXPECT_EQ(get("f"), "hello world");
}

TEST_F(FilesTest, HandlesOfTheWrongKindFail) {
    put("f", "x");
    // Only the handle is wanted here, and the call accepts a null result structure.
    HANDLE find = FindFirstFileW(path("f").c_str(), nullptr);
    ASSERT_NE(find, INVALID_HANDLE_VALUE);
    char buf[4];
    DWORD n = 99;
    for (HANDLE h : {static_cast<HANDLE>(nullptr), INVALID_HANDLE_VALUE, find}) {
        EXPECT_FALSE(ReadFile(h, buf, 4, &n, nullptr));
        // n starts at 99, so the first round proves that a refused read writes 0 to the count.
        EXPECT_EQ(n, 0u);
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
        EXPECT_FALSE(WriteFile(h, buf, 4, &n, nullptr));
        EXPECT_EQ(SetFilePointer(h, 0, nullptr, FILE_BEGIN), INVALID_SET_FILE_POINTER);
        EXPECT_EQ(GetFileSize(h, nullptr), INVALID_FILE_SIZE);
        EXPECT_FALSE(CloseHandle(h));
    }
    EXPECT_TRUE(FindClose(find));

    HANDLE ro = CreateFileW(path("f").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(ro, INVALID_HANDLE_VALUE);
    EXPECT_FALSE(WriteFile(ro, "y", 1, &n, nullptr));
    EXPECT_TRUE(CloseHandle(ro));
    EXPECT_EQ(get("f"), "x");
}

TEST_F(FilesTest, WriteFailureHook) {
    HANDLE h = CreateFileW(path("f").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    // Lets one write through, fails the next two, then works again, as the ok table spells out.
    setWriteFailure(1, 2);
    const char* parts[] = {"a", "b", "c", "d"};
    const bool ok[] = {true, false, false, true};
    for (int i = 0; i < 4; ++i) {
        DWORD n = 99;
        EXPECT_EQ(WriteFile(h, parts[i], 1, &n, nullptr), ok[i] ? TRUE : FALSE) << i;
        EXPECT_EQ(n, ok[i] ? 1u : 0u);
        if (!ok[i]) {
            EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_DISK_FULL));
        }
    }
    EXPECT_TRUE(CloseHandle(h));
    // A failed write neither stores its byte nor moves the position: "a" lands at 0 and "d"
    // directly after it at 1.
    EXPECT_EQ(get("f"), "ad");
}

TEST_F(FilesTest, ReadFailureHook) {
    put("f", "abcd");
    HANDLE h = CreateFileW(path("f").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    // The same pattern for reads: one passes, two fail, the fourth passes.
    setReadFailure(1, 2);
    const bool ok[] = {true, false, false, true};
    std::string got;
    for (int i = 0; i < 4; ++i) {
        char c = 0;
        DWORD n = 99;
        EXPECT_EQ(ReadFile(h, &c, 1, &n, nullptr), ok[i] ? TRUE : FALSE) << i;
        EXPECT_EQ(n, ok[i] ? 1u : 0u);
        if (ok[i]) got += c;
        else EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_IO_DEVICE));
    }
    EXPECT_TRUE(CloseHandle(h));
    // Failed reads consume nothing, so the fourth call returns "b" and not "d".
    EXPECT_EQ(got, "ab");
}

TEST_F(FilesTest, FileAttributes) {
    put("f", "x");
    put("ro", "x");
    // Mode 0444 has no write bit, which must come out as the read-only attribute alone.
    ASSERT_EQ(::chmod(native("ro").c_str(), 0444), 0);
    ASSERT_EQ(::mkdir(native("d").c_str(), 0777), 0);
    EXPECT_EQ(GetFileAttributesW(path("f").c_str()), FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ(GetFileAttributesW(path("ro").c_str()), FILE_ATTRIBUTE_READONLY);
    EXPECT_EQ(GetFileAttributesW(path("d").c_str()), FILE_ATTRIBUTE_DIRECTORY);  // exactly: callers compare it whole
    EXPECT_EQ(GetFileAttributesW(path("missing").c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
    // f is a plain file, so nothing can lie beneath it.
    EXPECT_EQ(GetFileAttributesW(path("f/x").c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(GetFileAttributesW(u""), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_NAME));
    EXPECT_EQ(GetFileAttributesW(nullptr), INVALID_FILE_ATTRIBUTES);
}

TEST_F(FilesTest, FindFirstFileGivesTheStoredName) {
    put("\xE6\x97\xA5\xE6\x9C\xAC.txt", "12345");  // 日本.txt
    WIN32_FIND_DATAW data;
    HANDLE h = FindFirstFileW(path("\xE6\x97\xA5\xE6\x9C\xAC.txt").c_str(), &data);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    // The name comes back without its directory and as UTF-16, although the file was created under
    // UTF-8 bytes.
    EXPECT_EQ(std::u16string(data.cFileName), u"\u65E5\u672C.txt");
    EXPECT_EQ(data.nFileSizeLow, 5u);
    EXPECT_EQ(data.nFileSizeHigh, 0u);
    EXPECT_EQ(data.dwFileAttributes, FILE_ATTRIBUTE_NORMAL);
    EXPECT_TRUE(FindClose(h));
    EXPECT_EQ(FindFirstFileW(path("missing").c_str(), &data), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
    // The asterisk is taken as a literal name, and no file is called that.
    EXPECT_EQ(FindFirstFileW(path("*").c_str(), &data), INVALID_HANDLE_VALUE);  // no wildcards
    EXPECT_FALSE(FindClose(INVALID_HANDLE_VALUE));
}

TEST_F(FilesTest, DeleteFile) {
    put("f", "x");
    EXPECT_TRUE(DeleteFileW(path("f").c_str()));
    EXPECT_FALSE(exists("f"));
    EXPECT_FALSE(DeleteFileW(path("f").c_str()));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
    EXPECT_FALSE(DeleteFileW(u""));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_NAME));
}

}  // namespace
