// UTF-16, UTF-32, UTF-8 and UTF-7 read as one UTF-16 unit per character.
#include "textfile/CodeTables.h"
#include "textfile/TextFile.h"

namespace {
constexpr int32_t BOM = 0xFEFF;
}  // namespace

int32_t TextFile::readUnicodeUnit() {
    // Common case first: UTF-8 ASCII and whole two- and three-byte sequences inside the buffer.
    if (encoding == ENC_UTF8 && buffer && reading && filled - static_cast<DWORD>(pos) > 3) {
        const BYTE* p = buffer + pos;
        if (p[0] < 0x80) {
            ++pos;
            return p[0];
        }
        if ((p[1] & 0xC0) == 0x80) {
            if ((p[0] & 0xE0) == 0xC0) {
                pos += 2;
                return (p[0] & 0x1F) << 6 | (p[1] & 0x3F);
            }
            if ((p[0] & 0xF0) == 0xE0 && (p[2] & 0xC0) == 0x80) {
                int32_t unit = (p[0] & 0x0F) << 12 | (p[1] & 0x3F) << 6 | (p[2] & 0x3F);
                if (unit != BOM) {
                    pos += 3;
                    return unit;
                }
            }
        }
    }
    for (;;) {
        int32_t unit;
        BYTE b[4];
        switch (encoding) {
            case ENC_UTF16LE:
                if (read(b, 2) != 2) return -1;
                unit = b[0] | b[1] << 8;
                break;
            case ENC_UTF16BE:
                if (read(b, 2) != 2) return -1;
                unit = b[1] | b[0] << 8;
                break;
            case ENC_UTF32LE:
                if (read(b, 4) != 4) return -1;
                unit = b[0] | b[1] << 8;
                break;
            case ENC_UTF32BE:
                if (read(b, 4) != 4) return -1;
                unit = b[3] | b[2] << 8;
                break;
            case ENC_UTF8: {
                int lead = readByte();
                if (lead < 0) return -1;
                int k = utf8ByteClass(static_cast<BYTE>(lead));
                if (k >= 3 && k <= 7) {
                    // A sequence of k - 1 bytes; the unit is made of its last three (for a two-byte
                    // sequence, of both). A byte that is not a continuation byte cuts the sequence
                    // short: the unit is U+FFFD and that byte, often a CR or LF, is read next.
                    int x = 0, y = 0, z = lead;
                    int follow = k - 2;
                    bool cut = false;
                    for (int i = 0; i < follow; ++i) {
                        int c = peekByte();
                        if (c < 0) return -1;
                        if (utf8ByteClass(static_cast<BYTE>(c)) != 2) {
                            cut = true;
                            break;
                        }
                        readByte();
                        x = y;
                        y = z;
                        z = c;
                    }
                    if (cut) unit = 0xFFFD;
                    else if (k == 3) unit = (y & 0x1F) << 6 | (z & 0x3F);
                    else unit = (x & 0x0F) << 12 | (y & 0x3F) << 6 | (z & 0x3F);
                } else {
                    unit = lead;
                }
                break;
            }
            case ENC_UTF7: {
                int c = readByte();
                if (c < 0) return -1;
                if (utf7State != -1) {
                    if (c == '-') {
                        unit = utf7State == 4 ? '+' : BOM;
                        utf7State = -1;
                        break;
                    }
                    if (utf7State == 4) utf7State = 0;
                    BYTE v = base64Value(static_cast<BYTE>(c));
                    if (v == 0xFF) {
                        utf7State = -1;  // the run ends without '-'; the byte is read as outside one
                    } else {
                        // The further characters of the step. A byte outside the alphabet ends the run
                        // and the bits of the unfinished unit are dropped; a '-' is taken as the end of
                        // the run, any other byte (CR and LF among them) is read again outside it.
                        int wanted = utf7State == 2 ? 1 : 2;
                        uint32_t more[2] = {0, 0};
                        bool cut = false;
                        for (int i = 0; i < wanted; ++i) {
                            int next = peekByte();
                            if (next < 0) return -1;
                            BYTE value = base64Value(static_cast<BYTE>(next));
                            if (value == 0xFF) {
                                if (next == '-') readByte();
                                cut = true;
                                break;
                            }
                            readByte();
                            more[i] = value;
                        }
                        if (cut) {
                            utf7State = -1;
                            continue;
                        }
                        if (utf7State == 0) {
                            unit = static_cast<int32_t>(v << 10 | more[0] << 4 | more[1] >> 2);
                            utf7Bits = static_cast<uint16_t>((more[1] & 3) << 14);
                            utf7State = 3;
                        } else if (utf7State == 3) {
                            unit = static_cast<int32_t>((utf7Bits + (v << 8) + (more[0] << 2) + (more[1] >> 4)) & 0xFFFF);
                            utf7Bits = static_cast<uint16_t>((more[1] & 0x0F) << 12);
                            utf7State = 2;
                        } else {
                            unit = static_cast<int32_t>((utf7Bits + (v << 6) + more[0]) & 0xFFFF);
                            utf7State = 0;
                        }
                        break;
                    }
                }
                if (c == '+') {
                    utf7State = 4;
                    continue;
                }
                unit = c;
                break;
            }
            default:
                return -1;
        }
        if (unit != BOM) return unit;
    }
}
