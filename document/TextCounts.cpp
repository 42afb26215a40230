/*
 * Counts the user-perceived characters and lines of a string, a span or a whole document, and
 * works out how many bytes a document would take in a given file form. The character counts go
 * line by line through one ClusterCounter per call, so line breaks are never counted as
 * characters. The byte size comes from driving a TextFile opened as a counter through the same
 * lines with the form's line end between them.
 */
#include "document/TextCounts.h"

#include <unicode/brkiter.h>
#include <unicode/utext.h>

#include <algorithm>
#include <memory>
#include <string>

#include "document/Document.h"
#include "textfile/Cp932Tables.h"
#include "textfile/TextFile.h"

namespace {

// A unit that is one grapheme cluster whatever its neighbours, when they are of the same kind: Latin
// before the combining marks, kana but the combining voiced marks, the CJK ideographs, the full-width
// forms and half-width katakana but the half-width voiced marks (which extend the letter before).
bool isPlainUnit(char16_t u) {
    return u < 0x0300 || (u >= 0x3000 && u < 0x302A) || (u >= 0x3041 && u < 0x3099) || (u > 0x309A && u <= 0x30FF) ||
           (u >= 0x4E00 && u <= 0x9FFF) || (u >= 0xFF01 && u < 0xFF9E);
}

class ClusterCounter {
public:
    // Creating the iterator is done once per counter and reused for each piece; if ICU cannot make
    // it, count falls back to the number of UTF-16 units.
    ClusterCounter() {
        UErrorCode status = U_ZERO_ERROR;
        breaks.reset(icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
        if (U_FAILURE(status)) breaks.reset();
    }
    // The clusters of a piece of text without LF.
    int64_t count(std::u16string_view text) {
        // Text of plain units alone needs no segmentation: "abc" gives 3 at once. One other unit
        // sends the whole piece to ICU.
        if (std::all_of(text.begin(), text.end(), isPlainUnit)) return static_cast<int64_t>(text.size());
        if (!breaks) return static_cast<int64_t>(text.size());
        UErrorCode status = U_ZERO_ERROR;
        // The UText reads the caller's units in place, so they must stay alive until the loop
        // below is done.
        UText* ut = utext_openUChars(nullptr, reinterpret_cast<const UChar*>(text.data()),
                                     static_cast<int64_t>(text.size()), &status);
        if (U_FAILURE(status)) return static_cast<int64_t>(text.size());
        breaks->setText(ut, status);
        int64_t n = 0;
        if (U_SUCCESS(status)) {
            // first() stands on boundary 0, and each next() ends one cluster: e followed by U+0301
            // has boundaries 0 and 2, so n is 1.
            breaks->first();
            while (breaks->next() != icu::BreakIterator::DONE) ++n;
        }
        utext_close(ut);
        return n;
    }

private:
    std::unique_ptr<icu::BreakIterator> breaks;
};

int64_t countPieces(ClusterCounter& counter, std::u16string_view text) {
    int64_t n = 0;
    size_t start = 0;
    for (;;) {
        const size_t lf = text.find(u'\n', start);
        // With no LF left, npos as the length takes the rest; empty text is one empty piece and
        // counts 0.
        n += counter.count(text.substr(start, lf == std::u16string_view::npos ? lf : lf - start));
        if (lf == std::u16string_view::npos) return n;
        start = lf + 1;
    }
}

}  // namespace

int64_t countCharacters(std::u16string_view text) {
    ClusterCounter counter;
    return countPieces(counter, text);
}

TextCount countSpan(const Document& document, TextPosition from, TextPosition to) {
    from = document.clamp(from);
    to = document.clamp(to);
    if (to < from) std::swap(from, to);
    if (from == to) return {};
    ClusterCounter counter;
    TextCount count;
    count.lines = to.line - from.line + 1 - (to.line > from.line && to.index == 0 ? 1 : 0);
    for (int64_t i = from.line; i <= to.line; ++i) {
        const int32_t begin = i == from.line ? from.index : 0;
        const int32_t end = i == to.line ? to.index : document.lineLength(i);
        count.characters += counter.count(document.text({i, begin}, {i, end}));
    }
    return count;
}

TextCount countDocument(const Document& document) {
    ClusterCounter counter;
    TextCount count;
    count.lines = document.lineCount();
    std::u16string line;
    for (int64_t i = 0; i < count.lines; ++i) {
        document.copyLine(i, line);
        count.characters += counter.count(line);
    }
    return count;
}

namespace {

// Byte units written as the given unit, as a save into another encoding writes them.
void settleByteUnits(std::u16string& text, char16_t as) {
    for (char16_t& u : text) {
        // The cast wraps units below mendFirst to large values, so one comparison tests both ends
        // of the range.
        if (static_cast<char16_t>(u - cp932::mendFirst) <= cp932::mendLast - cp932::mendFirst) u = as;
    }
}

}  // namespace

int64_t encodedSize(const Document& document, const FileForm& form) {
    TextFile file;
    if (!file.openCounter()) return -1;
    file.beginWrite(form.encoding, form.signature);
    std::u16string line;
    std::u16string lineEnd(form.lineEnd);
    const int64_t lines = document.lineCount();
    for (int64_t i = 0; i < lines; ++i) {
        document.copyLine(i, line);
        if (form.byteUnitsAs) settleByteUnits(line, form.byteUnitsAs);
        file.writeUnits(line.data(), static_cast<int32_t>(line.size()));
        // Line ends go between lines only: three lines get two.
        if (i + 1 < lines) file.writeUnits(lineEnd.data(), static_cast<int32_t>(lineEnd.size()));
    }
    file.endWrite();
    file.close();
    return file.bytesCounted();
}
