#include "document/AutoIndent.h"

#include <algorithm>
#include <string>

#include "document/Document.h"

std::u16string_view leadingBlanks(std::u16string_view line) {
    size_t n = 0;
    while (n < line.size() && isIndentBlank(line[n])) ++n;
    return line.substr(0, n);
}

TextPosition breakLineWithIndent(Document& document, TextPosition at) {
    at = document.clamp(at);
    // Only the start of the line is read: a line of blanks alone may be long.
    int32_t n = 0;
    while (n < at.index && isIndentBlank(document.unitAt({at.line, n}))) ++n;
    std::u16string text(1, u'\n');
    if (n > 0) text += document.text({at.line, 0}, {at.line, n});
    return document.insert(at, text);
}
