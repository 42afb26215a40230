// Arbitrary system-code-page bytes written in every encoding, in two calls split on a character
// boundary, and read back. Where the encoding keeps every character the text comes back as written,
// apart from line ends becoming LF.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "FuzzFile.h"
#include "platform/core/codepage.h"
#include "textfile/CodeTables.h"
#include "textfile/TextFile.h"

namespace {

using Bytes = std::vector<BYTE>;
using Chars = std::vector<Bytes>;

bool isLead(BYTE b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }

// The text cut into characters: a lead byte takes the byte after it. Every boundary found so is also
// one of the code page converter's, so the two writeText calls see whole characters.
Chars characters(const Bytes& text) {
    Chars out;
    for (size_t i = 0; i < text.size();) {
        size_t n = isLead(text[i]) && i + 1 < text.size() ? 2 : 1;
        out.emplace_back(text.begin() + static_cast<long>(i), text.begin() + static_cast<long>(i + n));
        i += n;
    }
    return out;
}

// CR LF and lone CR become one LF, as the reader delivers them.
Bytes joinWithLf(const Chars& chars) {
    Bytes out;
    for (size_t i = 0; i < chars.size(); ++i) {
        const Bytes& c = chars[i];
        if (c.size() == 1 && c[0] == 0x0D) {
            out.push_back(0x0A);
            if (i + 1 < chars.size() && chars[i + 1].size() == 1 && chars[i + 1][0] == 0x0A) ++i;
        } else {
            out.insert(out.end(), c.begin(), c.end());
        }
    }
    return out;
}

Bytes readBack(const FuzzFile& file, Encoding e) {
    TextFile text;
    check(text.open(file.widePath(), 1, 0));
    text.beginRead(e);
    Bytes out;
    BYTE ch[2];
    for (int32_t n; (n = text.readChar(ch)) > 0;) out.insert(out.end(), ch, ch + n);
    return out;
}

// What the Unicode encodings give back: the code page's UTF-16 for the text, one unit at a time
// converted back, U+FEFF left out.
Bytes throughUnicode(const Bytes& text) {
    LPCSTR src = reinterpret_cast<LPCSTR>(text.data());
    int n = MultiByteToWideChar(CP_ACP, 0, src, static_cast<int>(text.size()), nullptr, 0);
    std::vector<WCHAR> units(static_cast<size_t>(n > 0 ? n : 0));
    if (n > 0) n = MultiByteToWideChar(CP_ACP, 0, src, static_cast<int>(text.size()), units.data(), n);
    Chars chars;
    for (int i = 0; i < n; ++i) {
        if (units[i] == 0xFEFF) continue;
        char b[2];
        int m = WideCharToMultiByte(CP_ACP, 0, &units[i], 1, b, 2, nullptr, nullptr);
        check(m == 1 || m == 2);
        chars.emplace_back(b, b + m);
    }
    return joinWithLf(chars);
}

// ISO 2022 keeps ASCII other than the shifts and ESC, half-width katakana and JIS X 0208 pairs.
bool iso2022Keeps(const Chars& chars) {
    for (const Bytes& c : chars) {
        BYTE b = c[0];
        if (c.size() == 1) {
            if (b == 0x0E || b == 0x0F || b == 0x1B) return false;
            if (b >= 0x80 && !(b >= 0xA1 && b <= 0xDF)) return false;
        } else if (!((b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xEF)) || c[1] < 0x40 || c[1] == 0x7F ||
                   c[1] > 0xFC) {
            return false;
        }
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static FuzzFile file;
    if (size == 0) return 0;
    const Bytes text(data + 1, data + size);
    const Chars chars = characters(text);
    // The first input byte places the split between the two writeText calls.
    size_t splitChar = chars.empty() ? 0 : data[0] % (chars.size() + 1);
    size_t split = 0;
    for (size_t i = 0; i < splitChar; ++i) split += chars[i].size();

    for (Encoding e = ENC_SJIS; e <= ENC_EBCDIC; ++e) {
        {
            TextFile out;
            check(out.open(file.widePath(), 0, 1));
            out.beginWrite(e);
            out.writeText(text.data(), static_cast<int32_t>(split));
            out.writeText(text.data() + split, static_cast<int32_t>(text.size() - split));
            out.endWrite();
            out.close();
            check(!out.writeFailed());
        }
        Bytes back = readBack(file, e);
        switch (e) {
            case ENC_SJIS:
                check(file.get() == text);
                break;
            case ENC_EBCDIC: {
                Chars mapped;
                for (BYTE b : text) mapped.push_back(Bytes{ebcdicToSjis(sjisToEbcdic(b))});
                check(back == joinWithLf(mapped));
                break;
            }
            case ENC_EUCJP:
            case ENC_JIS:
                if (iso2022Keeps(chars)) check(back == joinWithLf(chars));
                break;
            default:
                check(back == throughUnicode(text));
                break;
        }
    }
    return 0;
}
