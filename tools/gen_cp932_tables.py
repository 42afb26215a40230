#!/usr/bin/env python3
"""Generates textfile/Cp932Tables.cpp, the code page 932 (Windows-31J) tables.

Run:  python3 tools/gen_cp932_tables.py          (rewrites the table source)
      python3 tools/gen_cp932_tables.py --check  (fails when the committed source is stale)
The output is committed; the build never runs this script.

Source: Python's built-in 'cp932' codec, which decodes with Microsoft's table. The script
checks the special assignments the converter relies on and adds what the codec lacks:

* Encoding of characters with two or three codes follows Windows-31J, not the codec:
  JIS X 0208 rows first, then NEC row 13 (lead 0x87), then the IBM extensions (0xFA-0xFC),
  then the NEC-selected IBM extensions (0xED-0xEE), which therefore never come out of the
  encoder. (The codec encodes U+2170..U+2179 as EEEF..EEF8; Windows-31J gives FA40..FA49.)
* Byte sequences the code page leaves without a character get private-use units of their
  own so that any byte string survives a decode/encode round trip:
    - the 1,676 unassigned pairs whose trail byte lies in 0x40-0xFC (0x7F excluded),
    - the 240 pairs whose trail byte is 0x7F or 0xFD-0xFF (60 lead bytes x 4),
    - the 60 lead bytes that stand alone (at the end of the input or before a byte < 0x40),
  1,976 units from U+E758 on, in that order and in byte order within each group.
"""

import os
import sys

sys.dont_write_bytecode = True  # no __pycache__ beside the sources
from generated_source import write_or_check  # noqa: E402

LEADS = list(range(0x81, 0xA0)) + list(range(0xE0, 0xFD))
MEND_FIRST = 0xE758
MEND_UNASSIGNED = 1676
MEND_BAD_TRAIL = 240
MEND_LONE_LEAD = 60


def decode(bs):
    try:
        s = bytes(bs).decode('cp932')
    except UnicodeDecodeError:
        return None
    assert len(s) == 1, (bs, s)
    return ord(s)


def priority(code):
    """Lower wins when one character has several codes."""
    if code < 0x100:
        return 0
    lead = code >> 8
    if lead == 0x87:
        return 2                     # NEC row 13
    if 0xFA <= lead <= 0xFC:
        return 3                     # IBM extensions
    if 0xED <= lead <= 0xEE:
        return 4                     # NEC-selected IBM extensions
    return 1                         # JIS X 0208 rows and the user-defined area


def fail(msg):
    sys.exit('gen_cp932_tables: ' + msg)


def build():
    single = [0] * 256
    double = {}          # (lead, trail) -> unit
    for b in range(256):
        if b in LEADS:
            continue
        u = decode([b])
        if u is None:
            fail('single byte %02X has no character' % b)
        single[b] = u
    unassigned, bad_trail = [], []
    for lead in LEADS:
        for trail in range(0x40, 0x100):
            u = decode([lead, trail])
            if u is not None:
                if trail == 0x7F or trail > 0xFC:
                    fail('pair %02X%02X unexpectedly assigned' % (lead, trail))
                double[(lead, trail)] = u
            elif trail == 0x7F or trail > 0xFC:
                bad_trail.append((lead, trail))
            else:
                unassigned.append((lead, trail))
        for trail in range(0x40):
            if decode([lead, trail]) is not None:
                fail('pair %02X%02X with a low trail byte is assigned' % (lead, trail))

    if len(unassigned) != MEND_UNASSIGNED:
        fail('%d unassigned pairs, expected %d' % (len(unassigned), MEND_UNASSIGNED))
    if len(bad_trail) != MEND_BAD_TRAIL:
        fail('%d bad-trail pairs, expected %d' % (len(bad_trail), MEND_BAD_TRAIL))
    if len(LEADS) != MEND_LONE_LEAD:
        fail('%d lead bytes, expected %d' % (len(LEADS), MEND_LONE_LEAD))

    used = set(single) | set(double.values())
    unit = MEND_FIRST
    for pair in unassigned + bad_trail:
        if unit in used:
            fail('mend unit %04X collides' % unit)
        double[pair] = unit
        unit += 1
    for lead in LEADS:
        if unit in used:
            fail('mend unit %04X collides' % unit)
        single[lead] = unit
        unit += 1
    mend_last = unit - 1

    # Encoder: every unit to its preferred code.
    encode = {}
    codes = [(b, single[b]) for b in range(256)] + [((l << 8) | t, u) for (l, t), u in double.items()]
    for code, u in codes:
        if u in encode and priority(encode[u]) <= priority(code):
            if priority(encode[u]) == priority(code) and code >= 0x100 and encode[u] >= 0x100:
                fail('two codes of equal rank for U+%04X: %04X %04X' % (u, encode[u], code))
            continue
        encode[u] = code

    check(single, double, encode, mend_last)
    return single, double, encode, mend_last


def check(single, double, encode, mend_last):
    def dec(code):
        return single[code] if code < 0x100 else double[(code >> 8, code & 0xFF)]

    expect_decode = {0x5C: 0x5C, 0x7E: 0x7E, 0x80: 0x80, 0xA0: 0xF8F0, 0xFD: 0xF8F1, 0xFE: 0xF8F2,
                     0xFF: 0xF8F3, 0xA1: 0xFF61, 0xDF: 0xFF9F, 0x82A0: 0x3042, 0x8140: 0x3000,
                     0x815F: 0xFF3C, 0x8160: 0xFF5E, 0x817C: 0xFF0D, 0x8740: 0x2460, 0x8754: 0x2160,
                     0xF040: 0xE000, 0xF9FC: 0xE757, 0xED40: 0x7E8A, 0xFA40: 0x2170, 0xFC4B: 0x9ED1}
    for code, u in expect_decode.items():
        if dec(code) != u:
            fail('%X decodes to U+%04X, expected U+%04X' % (code, dec(code), u))
    for b in range(0x80):
        if single[b] != b:
            fail('byte %02X is not ASCII' % b)
    for b in range(0xA1, 0xE0):
        if single[b] != 0xFF61 + b - 0xA1:
            fail('half-width katakana %02X' % b)
    for i in range(0xF040, 0xF9FD):
        if (i & 0xFF) >= 0x40 and (i & 0xFF) != 0x7F and (i & 0xFF) <= 0xFC:
            if dec(i) != 0xE000 + ((i >> 8) - 0xF0) * 188 + (i & 0xFF) - 0x40 - ((i & 0xFF) > 0x7F):
                fail('user-defined area at %04X' % i)
    expect_encode = {0x2252: 0x81E0, 0x2170: 0xFA40, 0x2179: 0xFA49, 0x2160: 0x8754, 0xFFE2: 0x81CA,
                     0x2235: 0x81E6, 0x7E8A: 0xFA5C, 0x9ED1: 0xFC4B, 0x2116: 0x8782, 0x3231: 0x878A,
                     0x2121: 0x8784, 0x0080: 0x80, 0xF8F0: 0xA0, 0xF8F3: 0xFF, 0x005C: 0x5C,
                     0x007E: 0x7E, 0xFF3C: 0x815F, 0xE757: 0xF9FC}
    for u, code in expect_encode.items():
        if encode.get(u) != code:
            fail('U+%04X encodes to %s, expected %X' % (u, encode.get(u), code))
    # No NEC-selected IBM extension survives in the encoder (its mend units aside).
    if any(0xED00 <= c < 0xEF00 and not MEND_FIRST <= u <= mend_last for u, c in encode.items()):
        fail('an ED/EE code is an encoder result')
    if mend_last != MEND_FIRST + MEND_UNASSIGNED + MEND_BAD_TRAIL + MEND_LONE_LEAD - 1 or mend_last >= 0xF8F0:
        fail('mend range ends at %04X' % mend_last)
    # Everything Python's encoder knows agrees with ours except the priority fixes.
    for u, code in encode.items():
        if MEND_FIRST <= u <= mend_last or u == 0:
            continue
        try:
            theirs = int.from_bytes(chr(u).encode('cp932'), 'big')
        except UnicodeEncodeError:
            fail('U+%04X unknown to the codec' % u)
        if theirs != code and not (0xED00 <= theirs < 0xEF00 or (0xFA00 <= theirs and code < 0xFA00)):
            fail('U+%04X: codec %X, table %X' % (u, theirs, code))


def emit(single, double, encode, mend_last, path):
    lines = []
    w = lines.append
    w('// Code page 932 (Windows-31J) tables. Generated by tools/gen_cp932_tables.py; do not edit.')
    w('#include "textfile/Cp932Tables.h"')
    w('')
    w('namespace cp932 {')
    w('')
    w('const uint16_t singleByte[256] = {')
    for i in range(0, 256, 16):
        w('    ' + ' '.join('0x%04X,' % single[b] for b in range(i, i + 16)))
    w('};')
    w('')
    w('const uint16_t doubleByte[leadCount][256] = {')
    for lead in LEADS:
        w('    {  // lead %02X' % lead)
        for i in range(0, 256, 16):
            w('        ' + ' '.join('0x%04X,' % double.get((lead, t), 0) for t in range(i, i + 16)))
        w('    },')
    w('};')
    w('')
    pages = sorted({u >> 8 for u in encode})
    page_index = {p: i + 1 for i, p in enumerate(pages)}
    w('const uint8_t encodePage[256] = {')
    for i in range(0, 256, 16):
        w('    ' + ' '.join('%d,' % page_index.get(p, 0) for p in range(i, i + 16)))
    w('};')
    w('')
    w('const uint16_t encodeBlock[%d][256] = {' % (len(pages) + 1))
    w('    {},  // no character of these pages has a form')
    for p in pages:
        w('    {  // U+%02X00' % p)
        for i in range(0, 256, 16):
            w('        ' + ' '.join('0x%04X,' % encode.get((p << 8) | c, 0) for c in range(i, i + 16)))
        w('    },')
    w('};')
    w('')
    w('}  // namespace cp932')
    if len(pages) + 1 > 255:
        fail('too many encoder pages')
    return '\n'.join(lines) + '\n', len(pages) + 1


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    single, double, encode, mend_last = build()
    path = os.path.join(root, 'textfile', 'Cp932Tables.cpp')
    text, n = emit(single, double, encode, mend_last, path)
    if not write_or_check(path, text, fail):
        return
    print('cp932: %d pairs, %d encodable units, %d encoder blocks, mend U+%04X-U+%04X'
          % (len(double), len(encode), n, MEND_FIRST, mend_last))


if __name__ == '__main__':
    main()
