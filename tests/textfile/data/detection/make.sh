#!/usr/bin/env bash
# Makes the detection corpus from texts.txt: every text whole, its first line and its first three
# lines, each with LF and with CR LF line ends, in Shift-JIS (iconv's CP932) and in EUC-JP (iconv's
# EUC-JP-MS), as sjis/NAME-VARIANT.txt and eucjp/NAME-VARIANT.txt. Pieces of plain ASCII are left
# out: they are UTF-8 to any detector.
set -euo pipefail
cd "$(dirname "$0")"
rm -rf sjis eucjp
mkdir -p sjis eucjp
python3 - <<'PY'
import re, subprocess
texts = {}
name = None
for line in open('texts.txt', encoding='utf-8'):
    m = re.match(r'=== (\S+)$', line.rstrip('\n'))
    if m:
        name = m.group(1)
        texts[name] = []
    else:
        texts[name].append(line.rstrip('\n'))
for name, lines in texts.items():
    while lines and not lines[-1]:
        lines.pop()
    pieces = {'all': lines, 'line1': lines[:1], 'lines3': lines[:3]}
    seen = set()
    for variant, part in pieces.items():
        key = tuple(part)
        if key in seen or all(ord(c) < 0x80 for c in ''.join(part)):
            continue
        seen.add(key)
        for end, tag in (('\n', 'lf'), ('\r\n', 'crlf')):
            text = end.join(part) + end
            for enc, folder in (('CP932', 'sjis'), ('EUC-JP-MS', 'eucjp')):
                data = subprocess.run(['iconv', '-f', 'UTF-8', '-t', enc], input=text.encode('utf-8'),
                                      capture_output=True, check=True).stdout
                open('%s/%s-%s-%s.txt' % (folder, name, variant, tag), 'wb').write(data)
PY
echo "$(ls sjis | wc -l) texts in each encoding"
