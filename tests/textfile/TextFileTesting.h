// Shared helpers of the text-file tests: a temporary directory, hex byte strings and
// whole-file reading (as characters or as units) and writing through TextFile.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "textfile/Utf8.h"
#include "textfile/TextFile.h"

using Bytes = std::vector<uint8_t>;

// "82 A0 41" -> {0x82, 0xA0, 0x41}; "'abc'" parts are taken as ASCII.
inline Bytes hex(const std::string& text) {
    Bytes out;
    size_t i = 0;
    while (i < text.size()) {
        char c = text[i];
        if (c == ' ') {
            ++i;
        } else if (c == '\'') {
            size_t end = text.find('\'', i + 1);
            for (size_t k = i + 1; k < end; ++k) out.push_back(static_cast<uint8_t>(text[k]));
            i = end + 1;
        } else {
            out.push_back(static_cast<uint8_t>(std::stoul(text.substr(i, 2), nullptr, 16)));
            i += 2;
        }
    }
    return out;
}

inline std::string toHex(const Bytes& b) {
    std::string s;
    // Room for the longest piece: a space, two digits and the terminating NUL.
    char buf[4];
    for (size_t i = 0; i < b.size(); ++i) {
        std::snprintf(buf, sizeof buf, i ? " %02X" : "%02X", b[i]);
        s += buf;
    }
    return s;
}

// A directory of its own under $TMPDIR (or /tmp), removed with everything in it afterwards.
class TempDirTest : public ::testing::Test {
public:
    struct ReadResult {
        Bytes bytes;                   // every character's bytes in turn
        std::vector<int32_t> results;  // readChar's result per character
        Encoding encoding;
        int32_t crCount, lfCount, crlfCount;
    };

protected:
    void SetUp() override {
        const char* base = std::getenv("TMPDIR");
        std::string pattern = std::string(base && *base ? base : "/tmp") + "/pennaro-textfile-XXXXXX";
        std::vector<char> buf(pattern.begin(), pattern.end());
        buf.push_back(0);
        // mkdtemp replaces the XXXXXX in place, hence the writable, NUL-terminated copy. On
        // failure the assertion returns with dir still empty, which TearDown checks before it
        // removes anything.
        ASSERT_NE(mkdtemp(buf.data()), nullptr);
        dir = buf.data();
    }
    void TearDown() override {
        std::error_code error;
        if (!dir.empty()) std::filesystem::remove_all(dir, error);
        EXPECT_FALSE(error) << error.message();
    }

    std::string path(const std::string& name = "file.txt") const { return dir + "/" + name; }
    std::u16string widePath(const std::string& name = "file.txt") const { return utf8ToUtf16(path(name)); }

    void putFile(const Bytes& bytes, const std::string& name = "file.txt") const {
        FILE* f = std::fopen(path(name).c_str(), "wb");
        ASSERT_NE(f, nullptr);
        if (!bytes.empty()) {
            ASSERT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), f), bytes.size());
        }
        std::fclose(f);
    }
    Bytes getFile(const std::string& name = "file.txt") const {
        Bytes out;
        FILE* f = std::fopen(path(name).c_str(), "rb");
        if (!f) return out;
        int c;
        while ((c = std::fgetc(f)) != EOF) out.push_back(static_cast<uint8_t>(c));
        std::fclose(f);
        return out;
    }

    // Reads the whole of `input` with beginRead(e) and readChar until 0.
    ReadResult readAll(const Bytes& input, Encoding e) const {
        putFile(input);
        TextFile file;
        ReadResult r{};
        if (!file.open(widePath().c_str(), 1, 0)) {
            ADD_FAILURE() << "cannot open";
            return r;
        }
        file.beginRead(e);
        uint8_t out[2];
        for (size_t guard = 0; guard <= input.size() + 1; ++guard) {
            int32_t n = file.readChar(out);
            if (n == 0) break;
            r.results.push_back(n);
            r.bytes.insert(r.bytes.end(), out, out + n);
        }
        EXPECT_EQ(file.readChar(out), 0) << "the end stays the end";
        r.encoding = file.encoding;
        r.crCount = file.crCount;
        r.lfCount = file.lfCount;
        r.crlfCount = file.crlfCount;
        return r;
    }

    // Puts `input` in the file and reads all of it into `units` through `file`, which keeps the counts:
    // beginRead(e), then readUnits until 0 (a read that does not come to an end fails).
    void readUnitsOf(TextFile& file, const Bytes& input, Encoding e, std::u16string& units) const {
        putFile(input);
        ASSERT_TRUE(file.open(widePath().c_str(), 1, 0));
        file.beginRead(e);
        char16_t u[2];
        for (size_t guard = 0;; ++guard) {
            ASSERT_LE(guard, 2 * input.size() + 1) << "readUnits does not come to an end";
            const int32_t n = file.readUnits(u);
            if (n == 0) break;
            units.append(u, static_cast<size_t>(n));
        }
    }

    // Writes the pieces with beginWrite(e), one writeText per piece, endWrite, and returns the file.
    Bytes writeAll(Encoding e, const std::vector<Bytes>& pieces) const {
        TextFile file;
        EXPECT_TRUE(file.open(widePath("out.txt").c_str(), 0, 1));
        file.beginWrite(e);
        for (const Bytes& p : pieces) file.writeText(p.data(), static_cast<int32_t>(p.size()));
        file.endWrite();
        // Closing comes before the check and the reading back, so that text still held in a buffer
        // has reached the file and a late failure is seen.
        file.close();
        EXPECT_FALSE(file.writeFailed());
        return getFile("out.txt");
    }

    std::string dir;
};
