#!/usr/bin/env bash
# Rates of right answers of `pennaro-conv --guess` and `nkf --guess` on short Japanese files in
# Shift-JIS (code page 932) and EUC-JP (EUC-JP-MS), two sets:
#   corpus    the detection test's texts (tests/textfile/data/detection: notes, mails, code
#             comments, CSV, logs, manual text, half-width katakana; LF and CR LF)
#   manpages  pieces of 1-12 lines of the Japanese manual pages (Debian package manpages-ja, roff
#             stripped), up to 2 KB each, half of them with CR LF; a set the detector was not tuned on
# Usage: bench/detect.sh   (environment: PIECES=N pieces of manual text, default 600)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
pieces=${PIECES:-600}

source bench/common/packages.sh
source bench/common/pennaro_conv.sh
source bench/common/manpages.sh
need_packages manpages-ja nkf libc-bin
build_conv

data=$build/detect-data
rm -rf "$data"
mkdir -p "$data/manpages/sjis" "$data/manpages/eucjp"
man_text > "$data/man.txt"
python3 - "$data" "$pieces" <<'PY'
import random, subprocess, sys
data, pieces = sys.argv[1], int(sys.argv[2])
lines = open(data + '/man.txt', encoding='utf-8', errors='replace').read().split('\n')
rng = random.Random(16)
made = 0
while made < pieces:
    start = rng.randrange(len(lines))
    part = lines[start:start + rng.randint(1, 12)]
    end = '\r\n' if made % 2 else '\n'
    text = end.join(part) + end
    if all(ord(c) < 0x80 for c in text) or '\ufffd' in text:
        continue
    text = text.encode('utf-8')[:2048].decode('utf-8', 'ignore')
    out = {}
    for enc, folder in (('CP932', 'sjis'), ('EUC-JP-MS', 'eucjp')):
        r = subprocess.run(['iconv', '-f', 'UTF-8', '-t', enc], input=text.encode('utf-8'), capture_output=True)
        if r.returncode != 0:
            break
        out[folder] = r.stdout
    if len(out) != 2:
        continue
    for folder, b in out.items():
        open('%s/manpages/%s/%04d.txt' % (data, folder, made), 'wb').write(b)
    made += 1
PY

# rate SET_FOLDER: one line per encoding with both programs' counts of right answers.
rate() {
  local set=$1 enc p n k total f g
  for enc in sjis eucjp; do
    p=0 k=0 total=0
    for f in "$set/$enc"/*.txt; do
      total=$((total + 1))
      g=$("$conv" --guess "$f" | awk '{print $1}')
      [ "$g" = "$enc" ] && p=$((p + 1))
      g=$(nkf --guess "$f")
      case "$enc:$g" in sjis:Shift_JIS*|eucjp:EUC-JP*) k=$((k + 1)) ;; esac
    done
    awk -v s="$(basename "$set")" -v e="$enc" -v p="$p" -v k="$k" -v t="$total" \
      'BEGIN { printf "%-9s %-6s files=%d pennaro=%d (%.1f%%) nkf=%d (%.1f%%)\n", s, e, t, p, 100*p/t, k, 100*k/t }'
  done
}

rate "$root/tests/textfile/data/detection"
rate "$data/manpages"
