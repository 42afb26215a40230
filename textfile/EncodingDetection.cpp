// Choosing the encoding of a file from its signature and a sample of its first bytes, or of the
// bytes after a plain ASCII start.
#include <cstring>

#include "textfile/FailureHooks.h"
#include "textfile/CodeTables.h"
#include "textfile/TextFile.h"

namespace {
constexpr int32_t SAMPLE_SIZE = 0x4000;
// Eight half-width katakana in Shift-JIS that also read as four valid EUC-JP characters.
constexpr uint8_t KATAKANA_WORD[8] = {0xC3, 0xDE, 0xBD, 0xB8, 0xC4, 0xAF, 0xCC, 0xDF};
}  // namespace

Encoding TextFile::detectEncoding() {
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
    if (count <= 1) {
        delete[] sample;
        return ENC_SJIS;
    }

    bool shortSample = count <= 3;
    bool utf32be = !shortSample, utf32le = !shortSample, sevenBit = !shortSample, utf7 = !shortSample;
    bool eucjp = true, utf8 = count != 2, sjis = true;
    bool escSeen = false, plusSeen = false, crSeen = false;
    bool inBase64 = false;
    int continuation = 0;
    bool utf8Sequence = false;  // a whole multi-byte UTF-8 sequence was seen
    bool trailExpected = false;
    int remaining = 7;

    // Narrows the candidates by the `n` bytes at `bytes` until one is left; true when the katakana
    // word shows while Shift-JIS is still a candidate, which decides for Shift-JIS.
    auto scan = [&](const uint8_t* bytes, int32_t n) {
        for (int32_t i = 0; i < n && remaining > 1; ++i) {
            uint8_t b = bytes[i];
            if (b == 0x1B) escSeen = true;
            if (b == '+') plusSeen = true;
            if (b == 0x0D) crSeen = true;
            if (b == 0xC3 && sjis && n - i >= 8 && std::memcmp(bytes + i, KATAKANA_WORD, 8) == 0) return true;
            // Drops a candidate; false when the scan is over.
            auto drop = [&remaining](bool& candidate) {
                candidate = false;
                return --remaining > 1;
            };
            if (utf32be && b != 0 && (i & 2) == 0 && !drop(utf32be)) break;
            if (utf32le && b != 0 && (i & 2) != 0 && !drop(utf32le)) break;
            if (sevenBit && b >= 0x7F && !drop(sevenBit)) break;
            if (utf7 && b >= 0x7F && !drop(utf7)) break;
            if (eucjp && ((b >= 0x80 && b <= 0x8D) || (b >= 0x90 && b <= 0x9F)) && !drop(eucjp)) break;
            if (utf7) {
                if (!inBase64) {
                    if (b == '+') inBase64 = true;
                } else if (b == '-' || b == 0x0A || b == 0x0D) {
                    inBase64 = false;
                } else if (base64Value(b) == 0xFF && !drop(utf7)) {
                    break;
                }
            }
            if (utf8) {
                int k = utf8ByteClass(b);
                if (continuation == 0) {
                    if ((k == 2 || k == 8 || k == 9) && !drop(utf8)) break;
                    if (k >= 3 && k <= 7) continuation = k - 2;
                } else {
                    if (k != 2 && !drop(utf8)) break;
                    if (--continuation == 0) utf8Sequence = true;
                }
            }
            if (sjis) {
                if (!trailExpected) {
                    if ((b == 0x80 || b == 0xFE || b == 0xFF) && !drop(sjis)) break;
                    if (!(b < 0x80 || (b >= 0xA0 && b <= 0xDF) || b == 0x80 || b == 0xFE || b == 0xFF)) trailExpected = true;
                } else {
                    if ((b < 0x40 || b > 0xFC) && !drop(sjis)) break;
                    trailExpected = false;
                }
            }
        }
        return false;
    };
    bool katakanaWord = scan(sample, count);
    int32_t scanned = count;  // bytes in the last sample scanned

    // A sample of plain ASCII says nothing of the rest: a log or a source file may hold its first
    // Japanese far on. Reads on to the first byte that is not ASCII and goes on with the scan from
    // there, on up to a sample's length of bytes so that no sequence is cut short. What the ASCII
    // start ruled out stays ruled out; the short-file rule does not apply, the file being long.
    if (!katakanaWord && count == SAMPLE_SIZE && sevenBit && !utf32be && !utf32le && !escSeen && !(utf7 && plusSeen)) {
        int32_t n = 0, at = -1;
        while (at < 0 && (n = static_cast<int32_t>(read(sample, SAMPLE_SIZE))) > 0) {
            for (int32_t i = 0; i < n; ++i) {
                if (sample[i] >= 0x80 || sample[i] == 0x1B) {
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
        }
    }
    delete[] sample;
    if (katakanaWord) return ENC_SJIS;

    if (utf32be) return ENC_UTF32BE;
    if (utf32le) return ENC_UTF32LE;
    if (sevenBit) return escSeen ? ENC_JIS : (utf7 && plusSeen) ? ENC_UTF7 : ENC_SJIS;
    // A sample that holds whole multi-byte UTF-8 sequences and nothing UTF-8 refuses is UTF-8.
    // Japanese text in Shift-JIS or EUC-JP is almost never valid UTF-8 beyond a character or two,
    // while a short UTF-8 file with CR LF line ends also passes as Shift-JIS, and Latin letters
    // such as é (C3 A9) are valid EUC-JP pairs: without this both opened as mojibake.
    // A sequence cut short by the end of a full sample goes on in the file: it counts as whole.
    if (continuation > 0 && scanned == SAMPLE_SIZE) utf8Sequence = true;
    if (utf8 && utf8Sequence) return ENC_UTF8;
    if (count <= 2048 && crSeen && sjis) return ENC_SJIS;
    if (eucjp) return ENC_EUCJP;
    if (utf8) return ENC_UTF8;
    return ENC_SJIS;
}
