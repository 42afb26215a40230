/*
 * Converts paths between UTF-16 and the file system's bytes, and finds the real file behind a path
 * whose undecodable bytes were lost to U+FFFD. pathOnDisk converts the shown path to bytes, then
 * walks it from the root one name at a time, listing a folder only where a name is not found as it
 * stands.
 */
#include "textfile/NativePath.h"

#include <dirent.h>
#include <sys/stat.h>

#include "textfile/Utf8.h"

bool nativeFromPath(const char16_t* s, size_t n, std::string& out) {
    out.clear();
    // A NUL or a lone surrogate other than an escape unit stands for no byte of a name.
    for (size_t i = 0; i < n; ++i) {
        uint32_t u = s[i];
        if (u == 0) return false;
        // Pairs are skipped whole before the lone-surrogate test, so the low half of a pair is not
        // judged by itself.
        if (utf8::isHighSurrogate(u) && i + 1 < n && utf8::isLowSurrogate(s[i + 1])) {
            ++i;
            continue;
        }
        if ((utf8::isHighSurrogate(u) || utf8::isLowSurrogate(u)) && !utf8::isEscape(u)) return false;
    }
    out = utf16ToUtf8Escaped(s, n);
    return true;
}

bool nativeFromPath(const char16_t* s, std::string& out) { return s && nativeFromPath(s, wideLength(s), out); }

std::u16string pathFromNative(const char* s, size_t n) { return utf8ToUtf16Escaped(s, n); }

std::u16string pathFromNative(const std::string& s) { return pathFromNative(s.data(), s.size()); }

namespace {

// `s` with each run of U+FFFD shortened to one: readers differ in how many a bad sequence gives.
std::u16string collapsed(std::u16string s) {
    // Compacts in place: `out` never passes `i`, and s[out - 1] is the last unit kept.
    size_t out = 0;
    for (size_t i = 0; i < s.size(); ++i)
        if (!(s[i] == u'\uFFFD' && out > 0 && s[out - 1] == u'\uFFFD')) s[out++] = s[i];
    s.resize(out);
    return s;
}

bool present(const std::string& path) {
    struct stat st;
    // lstat does not follow links, so a dangling symbolic link still counts as present.
    return ::lstat(path.c_str(), &st) == 0;
}

}  // namespace

std::u16string pathOnDisk(const std::u16string& shown) {
    std::string native;
    if (shown.empty() || shown[0] != u'/' || shown.find(u'\uFFFD') == std::u16string::npos ||
        !nativeFromPath(shown.data(), shown.size(), native) || present(native))
        return shown;
    std::string built;
    size_t start = 1;
    while (start <= native.size()) {
        size_t slash = native.find('/', start);
        if (slash == std::string::npos) slash = native.size();
        std::string part = native.substr(start, slash - start);
        start = slash + 1;
        if (part.empty()) continue;
        std::string candidate = built + "/" + part;
        // The three bytes are U+FFFD in UTF-8. `built` already holds the real bytes of the folders
        // above, so a damaged name inside another damaged folder can be found too.
        if (!present(candidate) && part.find("\xEF\xBF\xBD") != std::string::npos) {
            DIR* d = ::opendir(built.empty() ? "/" : built.c_str());
            if (!d) return shown;
            const std::u16string wanted = collapsed(utf8ToUtf16(part));
            int matches = 0;
            while (struct dirent* e = ::readdir(d)) {
                if (collapsed(utf8ToUtf16(std::string(e->d_name))) != wanted) continue;
                candidate = built + "/" + e->d_name;
                ++matches;
            }
            ::closedir(d);
            // With no match, or with two names that read alike, the choice would be a guess;
            // `candidate` is used only after exactly one match.
            if (matches != 1) return shown;
        }
        built = candidate;
    }
    return pathFromNative(built);
}
