// UTF-16, UTF-32, UTF-8 and UTF-7 read as one UTF-16 unit per character.
#include "textfile/CodeTables.h"
#include "textfile/TextFile.h"

namespace {
constexpr int32_t BOM = 0xFEFF;

// Six bits of a base64 character; a byte outside the alphabet counts as 63.
inline uint32_t sixBits(int b) { return base64Value(static_cast<BYTE>(b)) & 0x3F; }
}  // namespace

int32_t TextFile::readUnicodeUnit() {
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
                if (k == 3) {
                    int t = readByte();
                    if (t < 0) return -1;
                    unit = (lead & 0x1F) << 6 | (t & 0x3F);
                } else if (k >= 4 && k <= 7) {
                    // The unit is made of the last three bytes of the sequence; bytes before them only
                    // count for its length.
                    int x = 0, y = 0, z = lead;
                    int follow = k - 2;
                    for (int i = 0; i < follow; ++i) {
                        int c = readByte();
                        if (c < 0) return -1;
                        x = y;
                        y = z;
                        z = c;
                    }
                    unit = (x & 0x0F) << 12 | (y & 0x3F) << 6 | (z & 0x3F);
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
                    } else if (utf7State == 0) {
                        int f = readByte(), g = f < 0 ? -1 : readByte();
                        if (g < 0) return -1;
                        uint32_t gv = sixBits(g);
                        unit = static_cast<int32_t>(v << 10 | sixBits(f) << 4 | gv >> 2);
                        utf7Bits = static_cast<uint16_t>((gv & 3) << 14);
                        utf7State = 3;
                        break;
                    } else if (utf7State == 3) {
                        int f = readByte(), g = f < 0 ? -1 : readByte();
                        if (g < 0) return -1;
                        uint32_t gv = sixBits(g);
                        unit = static_cast<int32_t>((utf7Bits + (v << 8) + (sixBits(f) << 2) + (gv >> 4)) & 0xFFFF);
                        utf7Bits = static_cast<uint16_t>((gv & 0x0F) << 12);
                        utf7State = 2;
                        break;
                    } else {
                        int f = readByte();
                        if (f < 0) return -1;
                        unit = static_cast<int32_t>((utf7Bits + (v << 6) + sixBits(f)) & 0xFFFF);
                        utf7State = 0;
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
