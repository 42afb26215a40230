#!/usr/bin/env bash
# Times pennaro-conv against iconv and nkf on 20 MB of real Japanese text (the Japanese manual pages
# with their roff markup stripped), side by side in one run:
#   sjis_to_utf8   pennaro-conv -f sjis -t utf8 --no-bom   iconv -f CP932 -t UTF-8    nkf -S -w
#   utf8_to_sjis   pennaro-conv -f utf8 -t sjis            iconv -f UTF-8 -t CP932    nkf -W -s
#   eucjp_to_utf8  pennaro-conv -f eucjp -t utf8 --no-bom  iconv -f EUC-JP -t UTF-8   nkf -E -w
#   utf8_to_utf16le pennaro-conv -f utf8 -t utf16le --no-bom iconv -f UTF-8 -t UTF-16LE nkf -W -w16L0
#   utf16le_to_utf8 pennaro-conv -f utf16le -t utf8 --no-bom iconv -f UTF-16LE -t UTF-8 nkf --ic=UTF-16LE -w
#   utf8_emoji     pennaro-conv -f utf8 -t utf8 --no-bom   iconv -f UTF-8 -t UTF-8    nkf -W -w
#                  (the UTF-8 text with an emoji after every full stop)
#   jis_to_utf8    pennaro-conv -f jis -t utf8 --no-bom    iconv -f ISO-2022-JP -t UTF-8 nkf -J -w
#   jis_dict_to_utf8  the same on a dictionary CSV in ISO-2022-JP that switches sets at every field
#   guess_16k      pennaro-conv --guess (200 runs)         -                          nkf --guess (200 runs)
#   pipe_2gb       the Shift-JIS text repeated to PIPE_MB megabytes (default 2000) through a pipe into
#                  pennaro-conv -f sjis -t utf8 (and detected, without -f) and iconv -f CP932 -t UTF-8:
#                  wall-clock time and peak resident memory (/usr/bin/time), once each
# The programs take turns; each time is the best of RUNS runs (default 5), output to a file.
# ratio = pennaro / iconv.
# Usage: bench/conv.sh   (environment: RUNS=N, SIZE_MB=N, PIPE_MB=N; PIPE_MB=0 leaves pipe_2gb out)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
runs=${RUNS:-5}
size_mb=${SIZE_MB:-20}

# The corpus and the peers come from Debian packages.
source bench/common/packages.sh
source bench/common/pennaro_conv.sh
source bench/common/manpages.sh
need_packages manpages-ja nkf libc-bin time
build_conv

data=$build/conv-data
mkdir -p "$data"
sjis=$data/text.sjis
if [ ! -s "$sjis" ] || [ "$(stat -c %s "$sjis")" -lt $((size_mb * 1000000)) ]; then
  # Text lines of every Japanese manual page, without comments, request names and font changes,
  # with CR LF line ends as Shift-JIS files usually have them.
  man_text | iconv -c -f UTF-8 -t CP932 | sed 's/$/\r/' > "$data/base.sjis"
  : > "$data/repeated.sjis"
  while [ "$(stat -c %s "$data/repeated.sjis")" -lt $((size_mb * 1000000)) ]; do
    cat "$data/base.sjis" >> "$data/repeated.sjis"
  done
  # Cut at the first line end after SIZE_MB megabytes.
  head -c $((size_mb * 1000000)) "$data/repeated.sjis" > "$sjis"
  tail -c +$((size_mb * 1000000 + 1)) "$data/repeated.sjis" | sed -n '1p' >> "$sjis"
  rm -f "$data/base.sjis" "$data/repeated.sjis"
  iconv -f CP932 -t UTF-8 "$sjis" > "$data/text.utf8"
  # EUC-JP as such files are: JIS X 0208 only, without the three-byte JIS X 0212 characters that
  # iconv picks for a few code page 932 symbols.
  iconv -c -f CP932 -t EUC-JP "$sjis" | perl -0777 -pe 's/\x8f[\xa1-\xfe]{2}//g' > "$data/text.eucjp"
  head -c 16384 "$sjis" > "$data/sample.sjis"
fi
if [ ! -s "$data/text.utf16le" ] || [ "$data/text.utf16le" -ot "$sjis" ]; then
  iconv -f CP932 -t UTF-16LE "$sjis" > "$data/text.utf16le"
  sed 's/\xe3\x80\x82/\xe3\x80\x82\xf0\x9f\x98\x80/g' "$data/text.utf8" > "$data/emoji.utf8"
fi
if [ ! -s "$data/dict.jis" ] || [ "$data/dict.jis" -ot "$sjis" ]; then
  # ISO-2022-JP as iconv writes it (the characters it has no form for left out), and a dictionary
  # in the shape of a morphological analyser's CSV (surface form, three numbers, part of speech,
  # readings), made of the words of the text: ASCII and kanji switch at every field.
  iconv -c -f CP932 -t ISO-2022-JP "$sjis" > "$data/text.jis"
  python3 - "$data/text.utf8" "$data/dict.utf8" "$size_mb" <<'PY'
import random, re, sys
words = re.findall(r'[\u3040-\u30ff\u4e00-\u9fff]{2,6}', open(sys.argv[1], encoding='utf-8').read())
rng = random.Random(4)
lines, size = [], 0
while size < int(sys.argv[3]) * 1000000:
    w, r = rng.choice(words), rng.choice(words)
    line = '%s,%d,%d,%d,名詞,一般,*,*,*,*,%s,%s,%s\n' % (w, rng.randrange(2000), rng.randrange(2000),
                                                   rng.randrange(10000), w, r, r)
    lines.append(line)
    size += len(line.encode('utf-8'))
open(sys.argv[2], 'w', encoding='utf-8').write(''.join(lines))
PY
  iconv -c -f UTF-8 -t ISO-2022-JP "$data/dict.utf8" > "$data/dict.jis"
fi

# Wall-clock nanoseconds of one run of the command, its output sent to $data/out.
once() {
  local start end
  start=$(date +%s%N)
  "$@" > "$data/out"
  end=$(date +%s%N)
  echo $((end - start))
}

seconds() { awk -v ns="$1" 'BEGIN { printf "%.3f", ns / 1e9 }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", (b > 0 ? a / b : 0) }'; }

# Same output as iconv? Otherwise the number of lines that differ. (nkf is only timed.)
agree() {
  "$@" > "$data/out.pennaro"
  if cmp -s "$data/out.pennaro" "$data/out.iconv"; then
    echo same
  else
    echo "differs($(diff "$data/out.pennaro" "$data/out.iconv" | grep -c '^<') lines)"
  fi
}

# The three programs take turns, so that a change in the machine's load hits all of them alike;
# each keeps its best time.
compare() {
  local name=$1 in=$2 from=$3 to=$4 iconv_from=$5 iconv_to=$6 nkf_args=$7 bom=$8
  local p="" i="" n="" t
  for _ in $(seq "$runs"); do
    t=$(once "$conv" -f "$from" -t "$to" $bom "$in"); if [ -z "$p" ] || [ "$t" -lt "$p" ]; then p=$t; fi
    t=$(once iconv -f "$iconv_from" -t "$iconv_to" "$in"); if [ -z "$i" ] || [ "$t" -lt "$i" ]; then i=$t; fi
    t=$(once nkf $nkf_args "$in"); if [ -z "$n" ] || [ "$t" -lt "$n" ]; then n=$t; fi
  done
  iconv -f "$iconv_from" -t "$iconv_to" "$in" > "$data/out.iconv"
  printf '%-16s pennaro=%ss iconv=%ss nkf=%ss ratio=%s output=%s\n' "$name" "$(seconds "$p")" "$(seconds "$i")" \
    "$(seconds "$n")" "$(ratio "$p" "$i")" "$(agree "$conv" -f "$from" -t "$to" $bom "$in")"
}

guess_loop() {
  local k
  for k in $(seq 200); do "$@" "$data/sample.sjis"; done
}

echo "corpus: $(stat -c %s "$sjis") bytes of Shift-JIS, best of $runs runs"
compare sjis_to_utf8 "$sjis" sjis utf8 CP932 UTF-8 "-S -w" --no-bom
compare utf8_to_sjis "$data/text.utf8" utf8 sjis UTF-8 CP932 "-W -s" ""
compare eucjp_to_utf8 "$data/text.eucjp" eucjp utf8 EUC-JP UTF-8 "-E -w" --no-bom
compare utf8_to_utf16le "$data/text.utf8" utf8 utf16le UTF-8 UTF-16LE "-W -w16L0" --no-bom
compare utf16le_to_utf8 "$data/text.utf16le" utf16le utf8 UTF-16LE UTF-8 "--ic=UTF-16LE -w" --no-bom
compare utf8_emoji "$data/emoji.utf8" utf8 utf8 UTF-8 UTF-8 "-W -w" --no-bom
compare jis_to_utf8 "$data/text.jis" jis utf8 ISO-2022-JP UTF-8 "-J -w" --no-bom
compare jis_dict_to_utf8 "$data/dict.jis" jis utf8 ISO-2022-JP UTF-8 "-J -w" --no-bom
gp="" gn=""
for _ in $(seq "$runs"); do
  t=$(once guess_loop "$conv" --guess); if [ -z "$gp" ] || [ "$t" -lt "$gp" ]; then gp=$t; fi
  t=$(once guess_loop nkf --guess); if [ -z "$gn" ] || [ "$t" -lt "$gn" ]; then gn=$t; fi
done
printf '%-14s pennaro=%ss nkf=%ss (200 runs each) ratio_to_nkf=%s\n' guess_16k "$(seconds "$gp")" \
  "$(seconds "$gn")" "$(ratio "$gp" "$gn")"

# A stream far larger than any buffer: the converter's memory must not grow with it.
pipe_mb=${PIPE_MB:-2000}
if [ "$pipe_mb" -gt 0 ]; then
  repeats=$(( pipe_mb * 1000000 / $(stat -c %s "$sjis") + 1 ))
  stream() { local k; for k in $(seq "$repeats"); do cat "$sjis"; done; }
  # "SECONDS MAX_RSS_KB" of the command reading the stream on its standard input.
  piped() {
    stream | /usr/bin/time -f '%e %M' -o "$data/time" "$@" > /dev/null
    cat "$data/time"
  }
  read -r pt pm < <(piped "$conv" -f sjis -t utf8)
  read -r dt dm < <(piped "$conv" -t utf8)
  read -r it im < <(piped iconv -f CP932 -t UTF-8)
  printf '%-16s bytes=%s pennaro=%ss,%sKB detected=%ss,%sKB iconv=%ss,%sKB\n' pipe_2gb \
    "$((repeats * $(stat -c %s "$sjis")))" "$pt" "$pm" "$dt" "$dm" "$it" "$im"
fi
rm -f "$data/out" "$data/out.pennaro" "$data/out.iconv" "$data/time"
