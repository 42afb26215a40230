/*
 * Scans once from left to right; a quote counts only where an argument starts, so `"b c"` gives `b
 * c`, but `a"b c"` gives `a"b` and `c"`.
 */
#include "storage/ArgList.h"

std::vector<std::u16string> splitCommandLine(std::u16string_view s) {
    std::vector<std::u16string> args;
    size_t i = 0;
    while (i < s.size()) {
        if (s[i] == u' ') {
            ++i;
            continue;
        }
        if (s[i] == u'"') {
            size_t end = s.find(u'"', i + 1);
            if (end == std::u16string_view::npos) end = s.size();
            // A pair of quotes with nothing between them gives an empty argument.
            args.emplace_back(s.substr(i + 1, end - i - 1));
            i = end + 1;
        } else {
            size_t end = s.find(u' ', i);
            if (end == std::u16string_view::npos) end = s.size();
            args.emplace_back(s.substr(i, end - i));
            i = end;
        }
    }
    return args;
}
