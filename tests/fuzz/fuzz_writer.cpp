// Arbitrary UTF-16 units written in every encoding, in two calls split on a character boundary, and
// read back. The writer never writes what its own reader takes for invalid input (but the bytes of
// escape units into UTF-8), counts every character it had no form for, and the Unicode encodings
// give the text back as written, line ends becoming LF.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzFile.h"
#include "textfile/Utf8.h"
#include "textfile/JisCodes.h"
#include "textfile/TextFile.h"

namespace {

using Units = std::vector<char16_t>;

// CR LF and lone CR become one LF, as the reader delivers them.
Units foldLineEnds(const Units& in) {
    Units out;
    for (size_t i = 0; i < in.size(); ++i) {
        if (in[i] == 0x0D) {
            out.push_back(0x0A);
            if (i + 1 < in.size() && in[i + 1] == 0x0A) ++i;
        } else {
            out.push_back(in[i]);
        }
    }
    return out;
}

bool isLoneAt(const Units& u, size_t i) {
    if (utf8::isHighSurrogate(u[i])) return !(i + 1 < u.size() && utf8::isLowSurrogate(u[i + 1]));
    if (utf8::isLowSurrogate(u[i])) return !(i > 0 && utf8::isHighSurrogate(u[i - 1]));
    return false;
}

// What each Unicode encoding gives back for the units.
Units expectedBack(const Units& in, Encoding e) {
    if (e == ENC_UTF8) {
        // The reference codec of the program: escape units as their bytes, other lone surrogates U+FFFD.
        std::string bytes = utf16ToUtf8Escaped(in.data(), in.size());
        std::u16string back = utf8ToUtf16Escaped(bytes.data(), bytes.size());
        return foldLineEnds(Units(back.begin(), back.end()));
    }
    Units out;
    for (size_t i = 0; i < in.size(); ++i) {
        bool lone = isLoneAt(in, i);
        if (lone && utf8::isEscape(in[i])) {
            // One U+FFFD for each maximal subpart of the invalid UTF-8 the escape units stand for.
            const uint8_t lead = static_cast<uint8_t>(in[i]);
            size_t n = 1;
            while (static_cast<int>(n) < utf8::sequenceLength(lead) && i + n < in.size() && utf8::isEscape(in[i + n]) &&
                   isLoneAt(in, i + n) && utf8::continues(lead, static_cast<int>(n), static_cast<uint8_t>(in[i + n])))
                ++n;
            out.push_back(0xFFFD);
            i += n - 1;
        } else if (lone && (e == ENC_UTF32LE || e == ENC_UTF32BE)) {
            out.push_back(0xFFFD);  // UTF-32 has no surrogates at all; the others keep them
        } else {
            out.push_back(in[i]);
        }
    }
    return foldLineEnds(out);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static FuzzFile file;
    if (size == 0) return 0;
    Units units;
    for (size_t i = 1; i + 1 < size; i += 2) {
        char16_t u = static_cast<char16_t>(data[i] | data[i + 1] << 8);
        // Code page 932's units for bytes without a character write back as those bytes, which may
        // join the next ones, and ISO-2022-JP's kept ESC as an ESC that its reader counts again:
        // they are left out here.
        if (jis::isMendUnit(u) || u == jis::escapeUnit) u = 'x';
        units.push_back(u);
    }
    size_t split = units.empty() ? 0 : data[0] % (units.size() + 1);
    if (split > 0 && split < units.size() && utf8::isLowSurrogate(units[split]) &&
        utf8::isHighSurrogate(units[split - 1]))
        --split;
    size_t chars = 0;
    for (size_t i = 0; i < units.size(); ++i) chars += !(i > 0 && utf8::isLowSurrogate(units[i]) && utf8::isHighSurrogate(units[i - 1]));

    for (Encoding e = ENC_SJIS; e <= ENC_EBCDIC; ++e) {
        {
            TextFile out;
            check(out.open(file.widePath(), 0, 1));
            out.beginWrite(e, true);
            out.writeUnits(units.data(), static_cast<int32_t>(split));
            out.writeUnits(units.data() + split, static_cast<int32_t>(units.size() - split));
            out.endWrite();
            out.close();
            check(!out.writeFailed());
            int64_t lost = out.unmappable.count;
            check(lost >= 0 && static_cast<size_t>(lost) <= chars);
            check((lost == 0) == (out.unmappable.line == 0));
        }
        if (e == ENC_UTF8) {
            // The writer's word-at-a-time loops give what the one UTF-8 codec gives.
            const std::string expected = "\xEF\xBB\xBF" + utf16ToUtf8Escaped(units.data(), units.size());
            const std::vector<uint8_t> written = file.get();
            check(std::string(written.begin(), written.end()) == expected);
        }
        TextFile in;
        check(in.open(file.widePath(), 1, 0));
        in.beginRead(e);
        Units back;
        char16_t u[2];
        for (int32_t n; (n = in.readUnits(u)) > 0;) back.insert(back.end(), u, u + n);
        bool escapes = false;
        for (char16_t c : units) escapes |= utf8::isEscape(c);
        if (!(e == ENC_UTF8 && escapes)) check(in.invalidInput.count == 0);
        if (e >= ENC_UTF16LE && e <= ENC_UTF32BE) check(back == expectedBack(units, e));
    }
    return 0;
}
