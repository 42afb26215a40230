# The sample files of the open benchmarks (sourced by bench/open.sh and bench/kate.sh, from the
# project root, with $data set): a megabyte or so of each kind of text, repeated up to a size.

# make_chunks: chunk.utf8 (Japanese prose), chunk.sjis (its code page 932 form), chunk.log (an ASCII
# log, lines of 55 to 80 bytes), made once.
make_chunks() {
  mkdir -p "$data"
  if [ -s "$data/chunk.utf8" ] && [ -s "$data/chunk.sjis" ] && [ -s "$data/chunk.log" ]; then return; fi
  cp tests/tools/data/ja_prose.txt "$data/chunk.utf8"
  while [ "$(stat -c %s "$data/chunk.utf8")" -lt 1000000 ]; do
    cat "$data/chunk.utf8" "$data/chunk.utf8" > "$data/chunk.next" && mv "$data/chunk.next" "$data/chunk.utf8"
  done
  iconv -c -f UTF-8 -t CP932 "$data/chunk.utf8" > "$data/chunk.sjis" || true
  awk 'BEGIN { for (i = 0; i < 15000; i++) {
         line = sprintf("2027-01-03 12:%02d:%02d.%03d INFO worker-%d request %d served in %d ms",
                        i % 60, (i * 7) % 60, i % 1000, i % 16, i, (i * 13) % 997);
         while (length(line) < 55 + i % 26) line = line " ok"; print substr(line, 1, 55 + i % 26) } }' \
      > "$data/chunk.log"
}

# repeat CHUNK OUT MEGABYTES: the chunk repeated until OUT holds at least that many megabytes.
repeat() {
  local chunk=$1 out=$2 want=$(($3 * 1000000))
  if [ -s "$out" ] && [ "$(stat -c %s "$out")" -ge "$want" ]; then return; fi
  local size count i
  size=$(stat -c %s "$chunk")
  count=$(((want + size - 1) / size))
  for ((i = 0; i < count; i++)); do cat "$chunk"; done > "$out.part"
  mv "$out.part" "$out"
}
