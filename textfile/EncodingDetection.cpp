// Choosing the encoding of a file from its signature and a sample of its first bytes, or of the
// bytes after a plain ASCII start.
#include <algorithm>
#include <cstring>

#include "textfile/FailureHooks.h"
#include "textfile/CodeTables.h"
#include "textfile/JapaneseScore.h"
#include "textfile/SampleChecks.h"
#include "textfile/TextFile.h"

namespace {
constexpr int32_t SAMPLE_SIZE = 0x4000;
// Eight half-width katakana in Shift-JIS that also read as four valid EUC-JP characters.
constexpr uint8_t KATAKANA_WORD[8] = {0xC3, 0xDE, 0xBD, 0xB8, 0xC4, 0xAF, 0xCC, 0xDF};
}  // namespace

Encoding TextFile::detectEncoding() {
    binary = false;
    rewind();
    uint8_t sig[4] = {0x01, 0x01, 0x01, 0x01};
    read(sig, 4);
    if (sig[0] == 0xFF && sig[1] == 0xFE && sig[2] == 0x00 && sig[3] == 0x00) return ENC_UTF32LE;
    if (sig[0] == 0x00 && sig[1] == 0x00 && sig[2] == 0xFE && sig[3] == 0xFF) return ENC_UTF32BE;
    if (sig[0] == 0xFF && sig[1] == 0xFE) return ENC_UTF16LE;
    if (sig[0] == 0xFE && sig[1] == 0xFF) return ENC_UTF16BE;
    if (sig[0] == 0xEF && sig[1] == 0xBB && sig[2] == 0xBF) return ENC_UTF8;

    uint8_t* sample = textfile::allocateArray<uint8_t>(SAMPLE_SIZE);
    if (!sample) return ENC_SJIS;
    rewind();
    int32_t count = static_cast<int32_t>(read(sample, SAMPLE_SIZE));
    // An empty file is plain ASCII; a single byte other than ASCII is taken as half-width katakana.
    if (count <= 1 && (count == 0 || (sample[0] >= 0x80))) {
        delete[] sample;
        return count == 0 ? ENC_UTF8 : ENC_SJIS;
    }
    // UTF-32 without a signature: whole units, each a scalar value other than U+0000.
    const bool cut = count == SAMPLE_SIZE;
    if (wholeUtf32Units(sample, count, true, cut) || wholeUtf32Units(sample, count, false, cut)) {
        bool big = wholeUtf32Units(sample, count, true, cut);
        delete[] sample;
        return big ? ENC_UTF32BE : ENC_UTF32LE;
    }

    bool sevenBit = true, utf7 = true, eucjp = true, utf8 = true, sjis = true;
    bool escSeen = false, crSeen = false;
    bool inBase64 = false;
    int32_t base64Run = 0;   // base64 characters in the UTF-7 run that is open
    bool utf7Units = false;  // a whole run of base64 characters was seen (not only "+-")
    // Whether a run of `n` base64 characters holds whole UTF-16 units, with fewer than six bits left.
    auto wholeUnits = [](int32_t n) { return n >= 3 && n * 6 % 16 < 6; };
    int continuation = 0;
    bool utf8Sequence = false;  // a whole multi-byte UTF-8 sequence was seen
    // ...of three or four bytes, or a Latin, Greek or Cyrillic letter of two, which Japanese text in
    // Shift-JIS or EUC-JP hardly ever makes
    bool utf8Decisive = false;
    uint8_t utf8Lead = 0;
    int utf8Index = 0;
    bool trailExpected = false;
    int remaining = 5;

    // Narrows the candidates by the `n` bytes at `bytes` until one is left; true when the katakana
    // word shows while Shift-JIS is still a candidate, which decides for Shift-JIS.
    auto scan = [&](const uint8_t* bytes, int32_t n) {
        for (int32_t i = 0; i < n && remaining > 1; ++i) {
            uint8_t b = bytes[i];
            if (b == 0x1B) escSeen = true;
            if (b == 0x0D) crSeen = true;
            if (b == 0xC3 && sjis && n - i >= 8 && std::memcmp(bytes + i, KATAKANA_WORD, 8) == 0) return true;
            // Drops a candidate; false when the scan is over.
            auto drop = [&remaining](bool& candidate) {
                candidate = false;
                return --remaining > 1;
            };
            if (sevenBit && b >= 0x7F && !drop(sevenBit)) break;
            if (utf7 && b >= 0x7F && !drop(utf7)) break;
            if (eucjp && ((b >= 0x80 && b <= 0x8D) || (b >= 0x90 && b <= 0x9F)) && !drop(eucjp)) break;
            if (utf7) {
                if (!inBase64) {
                    if (b == '+') {
                        inBase64 = true;
                        base64Run = 0;
                    }
                } else if (base64Value(b) != 0xFF) {
                    ++base64Run;
                } else {
                    // A run ends at '-', CR or LF, and holds whole units ("+-" is a plus sign).
                    inBase64 = false;
                    bool ends = b == '-' || b == 0x0A || b == 0x0D;
                    bool whole = base64Run == 0 ? b == '-' : wholeUnits(base64Run);
                    if (!(ends && whole) && !drop(utf7)) break;
                    utf7Units |= base64Run > 0;
                }
            }
            if (utf8) {
                if (continuation == 0) {
                    if (b >= 0x80) {
                        int length = utf8::sequenceLength(b);
                        if (length == 0 && !drop(utf8)) break;
                        continuation = length - 1;
                        utf8Lead = b;
                        utf8Index = 1;
                    }
                } else if (!utf8::continues(utf8Lead, utf8Index, b)) {
                    if (!drop(utf8)) break;
                } else {
                    ++utf8Index;
                    if (--continuation == 0) {
                        utf8Sequence = true;
                        utf8Decisive |= utf8Index > 2 || utf8Lead <= 0xC5 || (utf8Lead >= 0xCE && utf8Lead <= 0xD3);
                    }
                }
            }
            if (sjis) {
                if (!trailExpected) {
                    if ((b == 0x80 || b == 0xFE || b == 0xFF) && !drop(sjis)) break;
                    if (!(b < 0x80 || (b >= 0xA0 && b <= 0xDF) || b == 0x80 || b == 0xFE || b == 0xFF))
                        trailExpected = true;
                } else {
                    if ((b < 0x40 || b > 0xFC) && !drop(sjis)) break;
                    trailExpected = false;
                }
            }
        }
        return false;
    };
    bool katakanaWord = scan(sample, count);
    int32_t scanned = count;  // bytes in the last sample scanned, at `sample`

    // A sample of plain ASCII says nothing of the rest: a log or a source file may hold its first
    // Japanese far on. Reads on to the first byte that is not ASCII and goes on with the scan from
    // there, on up to a sample's length of bytes so that no sequence is cut short. What the ASCII
    // start ruled out stays ruled out; the short-file rule does not apply, the file being long.
    bool nul = holdsNul(sample, count);
    if (!nul && !katakanaWord && count == SAMPLE_SIZE && sevenBit && !escSeen &&
        !(utf7 && (utf7Units || base64Run > 0))) {
        int32_t n = 0, at = -1;
        while (at < 0 && (n = static_cast<int32_t>(read(sample, SAMPLE_SIZE))) > 0) {
            for (int32_t i = 0; i < n; ++i) {
                if (sample[i] >= 0x80 || sample[i] == 0x1B || sample[i] == 0) {
                    at = i;
                    break;
                }
            }
            if (n < SAMPLE_SIZE) break;  // the end of the file, or a read failure taken as one
        }
        if (at >= 0) {
            int32_t kept = n - at;
            std::memmove(sample, sample + at, static_cast<size_t>(kept));
            kept += static_cast<int32_t>(read(sample + kept, SAMPLE_SIZE - kept));
            katakanaWord = scan(sample, kept);
            scanned = kept;
            nul = holdsNul(sample, kept);
        }
    }
    // NUL bytes, or bytes that are no text in any of the encodings: a binary file, kept as UTF-8,
    // whose escape units give every byte back.
    if (nul || (!sevenBit && !(utf8 && utf8Sequence) && mostlyInvalid(sample, scanned))) {
        delete[] sample;
        binary = true;
        return ENC_UTF8;
    }
    if (katakanaWord) {
        delete[] sample;
        return ENC_SJIS;
    }
    // A run open at the end of the file must hold whole units too.
    if (utf7 && inBase64) {
        if (scanned < SAMPLE_SIZE && !wholeUnits(base64Run)) utf7 = false;
        utf7Units |= base64Run > 0;
    }
    if (!utf7Units) utf7 = false;
    // Plain ASCII is UTF-8, as a new document is; but for escape sequences and UTF-7 runs.
    if (sevenBit) {
        delete[] sample;
        return escSeen ? ENC_JIS : utf7 ? ENC_UTF7 : ENC_UTF8;
    }
    // A sample that holds whole multi-byte UTF-8 sequences and nothing UTF-8 refuses is UTF-8.
    // Japanese text in Shift-JIS or EUC-JP is almost never valid UTF-8 beyond a character or two,
    // while a short UTF-8 file with CR LF line ends also passes as Shift-JIS, and Latin letters
    // such as é (C3 A9) are valid EUC-JP pairs: without this both opened as mojibake.
    // A sequence cut short by the end of a full sample goes on in the file: it counts as whole.
    if (continuation > 0 && scanned == SAMPLE_SIZE) {
        utf8Sequence = true;
        utf8Decisive |= utf8Lead >= 0xE0;
    }
    if (utf8 && utf8Sequence) {
        // Only two-byte sequences of other scripts (IPA, modifier letters, combining marks, Hebrew,
        // Arabic...), which EUC-JP kanji such as 名前 (CC BE C1 B0) also make: UTF-8 unless the sample
        // reads well as Japanese, at 2 points a byte (kana score 4, common kanji 3, other scripts'
        // bytes read as half-width katakana hardly 1).
        int64_t japanese = -1;
        if (!utf8Decisive) {
            int64_t high = 0;
            for (int32_t i = 0; i < scanned; ++i) high += sample[i] >= 0x80;
            if (sjis) japanese = japaneseScore(sample, scanned, ENC_SJIS);
            if (eucjp) japanese = std::max(japanese, japaneseScore(sample, scanned, ENC_EUCJP));
            if (japanese < 2 * high) japanese = -1;
        }
        if (japanese < 0) {
            delete[] sample;
            return ENC_UTF8;
        }
    }
    // Valid as both Shift-JIS and EUC-JP: the reading that looks more like Japanese text wins, by
    // japaneseScore (kana, common kanji and Japanese punctuation for, rare and unassigned codes
    // against). Only when both score the same does the file's shape decide: a short file with CR
    // LF line ends is taken as Shift-JIS, the line end of the systems that write it, any other as
    // EUC-JP.
    if (sjis && eucjp) {
        int64_t asSjis = japaneseScore(sample, scanned, ENC_SJIS);
        int64_t asEuc = japaneseScore(sample, scanned, ENC_EUCJP);
        delete[] sample;
        if (asSjis != asEuc) return asSjis > asEuc ? ENC_SJIS : ENC_EUCJP;
        return count <= 2048 && crSeen ? ENC_SJIS : ENC_EUCJP;
    }
    delete[] sample;
    if (eucjp) return ENC_EUCJP;
    if (sjis) return ENC_SJIS;
    if (utf8) return ENC_UTF8;
    return ENC_SJIS;
}
