# man_text: the text lines of every Japanese manual page (Debian package manpages-ja) on standard
# output, as UTF-8, without comments, request names, font changes and blank lines.
man_text() {
  find /usr/share/man/ja -name '*.gz' -print0 | sort -z | xargs -0 zcat 2>/dev/null |
    sed -e '/^\.\\"/d' -e "/^'/d" -e 's/^\.[A-Za-z][A-Za-z]*[[:space:]]*//' -e '/^\./d' \
        -e 's/\\f[BIRP1-4]//g' -e 's/\\f([A-Z][A-Z]//g' -e 's/\\(..//g' -e 's/\\-/-/g' -e 's/\\e/\\/g' \
        -e 's/\\&//g' -e '/^[[:space:]]*$/d'
}
