#!/usr/bin/env python3
"""Runs pennaro-conv on every code point of the BMP and of the other planes, and on invalid input,
and compares what it gives with Python's codecs.

Usage: compare_with_python.py PENNARO_CONV   (exit status 0 when everything agrees)
"""

import os
import random
import subprocess
import sys
import tempfile

CONV = sys.argv[1]
failures = []


def conv(data, *args):
    r = subprocess.run([CONV, *args], input=data, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    return r.returncode, r.stdout, r.stderr.decode('utf-8', 'replace')


def expect(name, got, want):
    if got != want:
        at = next((i for i in range(min(len(got), len(want))) if got[i] != want[i]), min(len(got), len(want)))
        failures.append('%s: differs at byte %d: %r / %r' % (name, at, got[at:at + 12], want[at:at + 12]))


# Every code point but the surrogates, CR (line ends are folded) and a U+FEFF at the very start,
# in lines of 64.
chars = [chr(c) for c in range(0x110000) if not 0xD800 <= c < 0xE000 and c != 0x0D]
text = ''.join(c + ('\n' if i % 64 == 63 else '') for i, c in enumerate(chars))
PYTHON = {'utf8': 'utf-8', 'utf16le': 'utf-16-le', 'utf16be': 'utf-16-be', 'utf32le': 'utf-32-le',
          'utf32be': 'utf-32-be', 'utf7': 'utf-7'}

for name, codec in PYTHON.items():
    encoded = text.encode(codec)
    # Reading: into UTF-32LE, compared with Python's decoding.
    status, out, err = conv(encoded, '-f', name, '-t', 'utf32le', '--no-bom', '-n', 'lf')
    expect('%s read' % name, out, text.encode('utf-32-le'))
    if status != 0 or err:
        failures.append('%s read: status %d, %s' % (name, status, err))
    # Writing: from UTF-32LE; UTF-7 has several valid forms, so Python decodes what was written.
    status, out, err = conv(text.encode('utf-32-le'), '-f', 'utf32le', '-t', name, '--no-bom', '-n', 'lf')
    if name == 'utf7':
        expect('utf7 written, as Python reads it', out.decode('utf-7').encode('utf-32-le'), text.encode('utf-32-le'))
    else:
        expect('%s written' % name, out, encoded)

# Any bytes convert UTF-8 to UTF-8 unchanged; into UTF-16 each maximal subpart of invalid input is
# one U+FFFD, as Python's 'replace' makes it.
rng = random.Random(7)
for round_ in range(20):
    data = bytes(rng.choice([rng.randrange(256), rng.randrange(0x80, 0x100), 0xE3, 0x81, 0xF0, 0x9F, 0x41])
                 for _ in range(rng.randrange(1, 4000))).replace(b'\r', b'')
    status, out, err = conv(data, '-f', 'utf8', '-t', 'utf8', '--no-bom', '-n', 'lf')
    if data.startswith(b'\xef\xbb\xbf'):
        data = data[3:]
    expect('random bytes utf8 to utf8 (%d)' % round_, out, data)
    status, out, err = conv(data, '-f', 'utf8', '-t', 'utf16le', '--no-bom', '-n', 'lf')
    want = data.decode('utf-8', 'replace').encode('utf-16-le')
    expect('random bytes utf8 to utf16le (%d)' % round_, out, want)

# EUC-JP: JIS X 0208 and JIS X 0212 as Python reads them (Python has neither NEC row 13 nor the
# user-defined rows, which code page 932 and eucJP-ms add).
euc = bytearray()
for lead in range(0xA1, 0xFF):
    if lead == 0xAD or lead >= 0xF5:
        continue
    for trail in range(0xA1, 0xFF):
        try:
            (bytes([lead, trail])).decode('euc_jp')
        except UnicodeDecodeError:
            continue
        euc += bytes([lead, trail])
    euc += b'\n'
for row in range(0xA1, 0xFF):
    for cell in range(0xA1, 0xFF):
        try:
            bytes([0x8F, row, cell]).decode('euc_jp')
        except UnicodeDecodeError:
            continue
        euc += bytes([0x8F, row, cell])
euc = bytes(euc)
status, out, err = conv(euc, '-f', 'eucjp', '-t', 'utf32le', '--no-bom', '-n', 'lf')
# Code page 932 reads a few JIS X 0208 symbols as other characters than Python's euc_jp does.
CP932_CHOICES = {'\u301c': '\uff5e', '\u2016': '\u2225', '\u2212': '\uff0d', '\u00a2': '\uffe0', '\u00a3': '\uffe1',
                 '\u00ac': '\uffe2'}
want = ''.join(CP932_CHOICES.get(c, c) for c in euc.decode('euc_jp')).encode('utf-32-le')
expect('eucjp read', out, want)
if err:
    failures.append('eucjp read: ' + err)

# Written into EUC-JP, the characters of JIS X 0212 that code page 932 lacks take Python's codes.
supplement = []
for row in range(0xA1, 0xFF):
    for cell in range(0xA1, 0xFF):
        try:
            c = bytes([0x8F, row, cell]).decode('euc_jp')
        except UnicodeDecodeError:
            continue
        try:
            c.encode('cp932')
        except UnicodeEncodeError:
            supplement.append(c)
status, out, err = conv(''.join(supplement).encode('utf-8'), '-f', 'utf8', '-t', 'eucjp')
expect('JIS X 0212 written', out, ''.join(supplement).encode('euc_jp'))
# ISO-2022-JP with JIS X 0212 (ESC $ ( D), as Python's iso2022_jp_1 writes it.
jis = ('\u3042' + ''.join(supplement[::50]) + 'a\n').encode('iso2022_jp_1')
status, out, err = conv(jis, '-f', 'jis', '-t', 'utf8', '--no-bom')
expect('ESC $ ( D read', out, jis.decode('iso2022_jp_1').encode('utf-8'))

for f in failures:
    print(f)
print('%d failures' % len(failures))
sys.exit(1 if failures else 0)
