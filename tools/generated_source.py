"""What the table generators share: writing the generated source, or with --check, failing when
the committed one differs from it."""

import sys


def write_or_check(path, text, fail):
    """With --check among the arguments, calls `fail` unless `path` holds `text` and returns False;
    otherwise writes `text` to `path` and returns True."""
    if '--check' in sys.argv[1:]:
        with open(path, encoding='ascii') as f:
            if f.read() != text:
                fail(path + ' is not what this script generates')
        return False
    with open(path, 'w', encoding='ascii') as f:
        f.write(text)
    return True
