/*
 * Copies the text in a single pass, writing each CR as LF and skipping an LF right behind it.
 */
#include "document/LineEnds.h"

std::u16string withLfBreaks(std::u16string_view text) {
    std::u16string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != u'\r') {
            out.push_back(text[i]);
            continue;
        }
        out.push_back(u'\n');
        if (i + 1 < text.size() && text[i + 1] == u'\n') ++i;
    }
    return out;
}
