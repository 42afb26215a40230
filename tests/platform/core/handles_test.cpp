// Handles of closed objects, of other kinds and made-up values are refused by every call, and never read
// as memory (the suite also runs under AddressSanitizer).
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>
#include <unistd.h>
#include <vector>

#include "platform/core/files.h"
#include "platform/core/handle_table.h"
#include "platform/core/heap.h"
#include "platform/core/process.h"
#include "textfile/Utf8.h"
#include "tests/platform/core/made_up_handles.h"

namespace {

// Makes a handle out of a bare number. The pointer is only passed on, not dereferenced here.
void* value(uintptr_t v) { return reinterpret_cast<void*>(v); }

TEST(HandleTable, AHandleNamesItsObjectUntilRemovedAndNeverAgain) {
    HandleTable<int> table(HandleKind::file);
    int a = 1, b = 2, c = 3;
    void* ha = table.add(&a);
    void* hb = table.add(&b);
    ASSERT_NE(ha, nullptr);
    ASSERT_NE(hb, nullptr);
    EXPECT_EQ(table.find(ha), &a);
    EXPECT_EQ(table.find(hb), &b);
    EXPECT_EQ(table.remove(ha), &a);
    EXPECT_EQ(table.find(ha), nullptr);
    EXPECT_EQ(table.remove(ha), nullptr);
    void* hc = table.add(&c);  // takes the freed slot
    // The slot is the same but the value must differ. Otherwise the stale handle ha would now find
    // c, an object its holder never opened.
    EXPECT_NE(hc, ha);
    EXPECT_EQ(table.find(ha), nullptr);
    EXPECT_EQ(table.find(hc), &c);
    EXPECT_EQ(table.find(hb), &b);
    // Three were added and one removed; the second remove of ha must not count again.
    EXPECT_EQ(table.count(), 2u);
}

TEST(HandleTable, RefusesValuesItDidNotGiveOut) {
    HandleTable<int> files(HandleKind::file);
    HandleTable<int> finds(HandleKind::find);
    int a = 1, b = 2;
    void* file = files.add(&a);
    void* find = finds.add(&b);  // same slot and generation, other kind
    uintptr_t v = reinterpret_cast<uintptr_t>(file);
    // Besides plain numbers this holds the address of a itself, since an object's address is not
    // its handle. The rows built from v each alter one part of a live handle, so a lookup that
    // skipped the check of that part would let its row through.
    const uintptr_t refused[] = {
        0, uintptr_t(-1), uintptr_t(-2), 1, 5, 31, 0x40000005, 0x10, uintptr_t(32512),
        reinterpret_cast<uintptr_t>(&a), reinterpret_cast<uintptr_t>(find),
        v + 1,                           // a slot never used
        v ^ (uintptr_t(1) << 24),        // another generation
        v | (uintptr_t(1) << 50),        // bits no handle has
        v & handlebits::indexMask,       // no kind, no generation
    };
    for (uintptr_t r : refused) {
        // Both lookups must refuse. A remove that took a wrong value could drop a live entry,
        // which the find of file after the loop would reveal.
        EXPECT_EQ(files.find(value(r)), nullptr) << std::hex << r;
        EXPECT_EQ(files.remove(value(r)), nullptr) << std::hex << r;
    }
    EXPECT_EQ(files.find(file), &a);
    // handleKind is given no table: it has to tell the kind from the value alone.
    EXPECT_EQ(handleKind(file), HandleKind::file);
    EXPECT_EQ(handleKind(find), HandleKind::find);
}

TEST(HandleTable, AGrowthTheHeapRefusesGivesNoHandle) {
    HandleTable<int> table(HandleKind::file);
    int a = 1;
    // Fails the very next allocation. The first add needs memory for the table, so it has to
    // return null.
    setAllocFailure(0, 1);
    EXPECT_EQ(table.add(&a), nullptr);
    setAllocFailure(0, 0);
    // The refused growth must leave the table usable: the same object goes in once memory is
    // available again.
    void* h = table.add(&a);
    EXPECT_EQ(table.find(h), &a);
}

// Every call that takes a kernel handle, as a check that it refuses `h` with ERROR_INVALID_HANDLE.
struct HandleCall {
    const char* name;
    std::function<bool(HANDLE)> refuses;
};

// The argument holds the outcome of the call, so that call has finished before GetLastError runs
// here and the error read is its own.
bool failedWithInvalidHandle(bool failed) { return failed && GetLastError() == ERROR_INVALID_HANDLE; }

// The calls that work on an open file. For the two that report a count, n starts at 7 and must be
// 0 after the refusal. fileDescriptor signals refusal by -1 alone, so no last error is checked for
// it.
std::vector<HandleCall> fileCalls() {
    return {
        {"ReadFile", [](HANDLE h) {
             char buffer[4];
             DWORD n = 7;
             return failedWithInvalidHandle(!ReadFile(h, buffer, sizeof buffer, &n, nullptr)) && n == 0;
         }},
        {"WriteFile", [](HANDLE h) {
             DWORD n = 7;
             return failedWithInvalidHandle(!WriteFile(h, "abc", 3, &n, nullptr)) && n == 0;
         }},
        {"SetFilePointer", [](HANDLE h) {
             return failedWithInvalidHandle(SetFilePointer(h, 0, nullptr, FILE_BEGIN) == INVALID_SET_FILE_POINTER);
         }},
        {"GetFileSize", [](HANDLE h) { return failedWithInvalidHandle(GetFileSize(h, nullptr) == INVALID_FILE_SIZE); }},
        {"FlushFileBuffers", [](HANDLE h) { return failedWithInvalidHandle(!FlushFileBuffers(h)); }},
        {"fileDescriptor", [](HANDLE h) { return fileDescriptor(h) == -1; }},
    };
}

// Kept apart from fileCalls because a live find or process handle is valid for some of these, and
// trying them would close the handle or end the process. The wait has a timeout of 0, so a handle
// wrongly accepted does not hang the test.
std::vector<HandleCall> closingCalls() {
    return {
        {"CloseHandle", [](HANDLE h) { return failedWithInvalidHandle(!CloseHandle(h)); }},
        {"FindClose", [](HANDLE h) { return failedWithInvalidHandle(!FindClose(h)); }},
        {"WaitForSingleObject", [](HANDLE h) { return failedWithInvalidHandle(WaitForSingleObject(h, 0) == WAIT_FAILED); }},
        {"GetExitCodeProcess", [](HANDLE h) {
             DWORD code = 0;
             return failedWithInvalidHandle(!GetExitCodeProcess(h, &code));
         }},
        {"TerminateProcess", [](HANDLE h) { return failedWithInvalidHandle(!TerminateProcess(h, 3)); }},
    };
}

class KernelHandles : public testing::Test {
protected:
    void SetUp() override {
        const char* tmp = std::getenv("TMPDIR");
        path = std::string(tmp && *tmp ? tmp : "/tmp") + "/pennaro-handles-XXXXXX";
        // Creates the file as well as the name, which openFile and findFile need because both
        // expect it to exist. The descriptor itself is not used.
        int fd = mkstemp(path.data());
        ASSERT_GE(fd, 0);
        ::close(fd);
    }
    void TearDown() override { ::unlink(path.c_str()); }
    HANDLE openFile() {
        return CreateFileW(utf8ToUtf16(path).c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    }
    HANDLE findFile() {
        WIN32_FIND_DATAW data;
        return FindFirstFileW(utf8ToUtf16(path).c_str(), &data);
    }
    // Returns the process handle, or null if the start failed. The thread handle has the same
    // value, so callers must call CloseHandle on the result twice.
    HANDLE startProcess() {
        PROCESS_INFORMATION info = {};
        // CreateProcessW takes a writable command line, hence a string of its own rather than the
        // literal.
        std::u16string line = u"/bin/true";
        if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, nullptr, &info))
            return nullptr;
        return info.hProcess;
    }
    std::string path;
};

TEST_F(KernelHandles, ClosedHandlesAreRefusedByEveryCall) {
    HANDLE file = openFile();
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    HANDLE find = findFile();
    ASSERT_NE(find, INVALID_HANDLE_VALUE);
    HANDLE process = startProcess();
    ASSERT_NE(process, nullptr);
    // Waits for the program to end first, so that what is refused later is the closed handle of a
    // finished process.
    EXPECT_EQ(WaitForSingleObject(process, INFINITE), WAIT_OBJECT_0);
    EXPECT_TRUE(CloseHandle(file));
    EXPECT_TRUE(FindClose(find));
    EXPECT_TRUE(CloseHandle(process));  // the process handle
    EXPECT_TRUE(CloseHandle(process));  // the thread handle, the same value
    // Each handle was valid a moment ago. Every call must now refuse it, including the calls meant
    // for its own kind.
    for (HANDLE stale : {file, find, process}) {
        for (const HandleCall& call : fileCalls()) EXPECT_TRUE(call.refuses(stale)) << call.name;
        for (const HandleCall& call : closingCalls()) EXPECT_TRUE(call.refuses(stale)) << call.name;
    }
}

TEST_F(KernelHandles, AHandleOfAnotherKindIsRefused) {
    HANDLE file = openFile();
    HANDLE find = findFile();
    HANDLE process = startProcess();
    ASSERT_NE(process, nullptr);
    // Only the file calls can be run over both handles in a loop. The closing calls accept one
    // kind or another, so their mismatches are picked one by one below.
    for (HANDLE other : {find, process})
        for (const HandleCall& call : fileCalls()) EXPECT_TRUE(call.refuses(other)) << call.name;
    EXPECT_TRUE(failedWithInvalidHandle(!FindClose(file)));
    EXPECT_TRUE(failedWithInvalidHandle(!FindClose(process)));
    EXPECT_TRUE(failedWithInvalidHandle(!CloseHandle(find)));
    EXPECT_TRUE(failedWithInvalidHandle(WaitForSingleObject(file, 0) == WAIT_FAILED));
    EXPECT_TRUE(failedWithInvalidHandle(!TerminateProcess(find, 1)));
    // Each still works as itself.
    DWORD written = 0;
    // The refused closes and the refused terminate must have had no effect: the file still takes 3
    // bytes, and the process still runs to its end and is closed twice.
    EXPECT_TRUE(WriteFile(file, "abc", 3, &written, nullptr));
    EXPECT_EQ(written, 3u);
    EXPECT_EQ(WaitForSingleObject(process, INFINITE), WAIT_OBJECT_0);
    EXPECT_TRUE(CloseHandle(file));
    EXPECT_TRUE(FindClose(find));
    EXPECT_TRUE(CloseHandle(process));
    EXPECT_TRUE(CloseHandle(process));
}

// Values near live handles and arbitrary ones, thrown at every call: each is refused unless it is one of
// the live handles of the kind the call takes.
TEST_F(KernelHandles, MadeUpValuesAreRefused) {
    HANDLE file = openFile();
    HANDLE find = findFile();
    std::vector<uintptr_t> live = {reinterpret_cast<uintptr_t>(file), reinterpret_cast<uintptr_t>(find)};
    // The generator behind this has a fixed seed, so the same live handles give the same 400
    // values again.
    std::vector<uintptr_t> values = handletest::madeUpValues(live, 400);
    for (uintptr_t v : values) {
        // A made-up value can coincide with a live handle, and the calls would then rightly accept
        // it and close it. TerminateProcess is among the calls, so -1 would be aimed at the test
        // itself.
        if (v == live[0] || v == live[1] || v == uintptr_t(-1)) continue;  // -1 is the current process
        HANDLE h = value(v);
        for (const HandleCall& call : fileCalls()) EXPECT_TRUE(call.refuses(h)) << call.name << std::hex << v;
        for (const HandleCall& call : closingCalls()) EXPECT_TRUE(call.refuses(h)) << call.name << std::hex << v;
    }
    // After all the refusals the live handles must still resolve and close normally.
    EXPECT_NE(fileDescriptor(file), -1);
    EXPECT_TRUE(CloseHandle(file));
    EXPECT_TRUE(FindClose(find));
}

}  // namespace
