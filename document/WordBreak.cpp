/*
 * Finds word boundaries in one line of UTF-16 text, through a shared ICU iterator or, when that
 * can't be had, by walking runs of characters of the same kind. The exported functions clamp or
 * check the index, then ask the helpers following, preceding and isBoundary, which each choose
 * between the two ways. Stops for the caret also pass over a blank segment next to the boundary.
 * The iterator is pointed at the given text on each request, so nothing is carried over from one
 * line to the next.
 */
#include "document/WordBreak.h"

#include <unicode/brkiter.h>
#include <unicode/uchar.h>
#include <unicode/utext.h>

#include <memory>

#include "document/CharStep.h"

namespace wordbreak {
namespace {

// One iterator serves every line: making one loads the rules and the dictionaries.
icu::BreakIterator* iteratorOver(const char16_t* text, int32_t length) {
    static std::unique_ptr<icu::BreakIterator> iterator;
    // A failed creation is not tried again: later calls return null at once and the callers fall
    // back to kinds.
    static bool tried = false;
    UErrorCode status = U_ZERO_ERROR;
    if (!tried) {
        tried = true;
        iterator.reset(icu::BreakIterator::createWordInstance(icu::Locale::getJapanese(), status));
        if (U_FAILURE(status)) iterator.reset();
    }
    if (!iterator) return nullptr;
    static const UChar empty[1] = {0};
    UText ut = UTEXT_INITIALIZER;
    status = U_ZERO_ERROR;
    utext_openUChars(&ut, length > 0 ? reinterpret_cast<const UChar*>(text) : empty, length > 0 ? length : 0, &status);
    if (U_FAILURE(status)) return nullptr;
    // The iterator keeps a shallow clone of the UText, so this one may be closed, but the clone
    // still reads the caller's units: they must outlive the use of the returned iterator.
    iterator->setText(&ut, status);
    utext_close(&ut);
    return U_SUCCESS(status) ? iterator.get() : nullptr;
}

int32_t clampIndex(int32_t index, int32_t length) { return index < 0 ? 0 : (index > length ? length : index); }

// Without ICU's iterator, a boundary is a change of kind (a pair stays whole).
int32_t fallbackNext(const char16_t* text, int32_t length, int32_t i) {
    if (i >= length) return length;
    int32_t units;
    const CharKind k = kindOf(static_cast<int32_t>(codePointAt(text, length, i, units)));
    // A run of word characters or blanks goes on while the kind stays the same, but each
    // punctuation character stands alone: "a--b" has boundaries at 1, 2, 3 and 4.
    i += units;
    while (i < length && kindOf(static_cast<int32_t>(codePointAt(text, length, i, units))) == k && k != CharKind::Punctuation) i += units;
    return i;
}

int32_t following(const char16_t* text, int32_t length, int32_t index) {
    if (index >= length) return length;
    if (icu::BreakIterator* it = iteratorOver(text, length)) {
        const int32_t b = it->following(index);
        return b == icu::BreakIterator::DONE ? length : b;
    }
    // Walks from the line's start and takes the first boundary past index; index is below length
    // here, so the walk ends.
    int32_t at = 0;
    while (at <= index) at = fallbackNext(text, length, at);
    return at;
}

int32_t preceding(const char16_t* text, int32_t length, int32_t index) {
    if (index <= 0) return 0;
    if (icu::BreakIterator* it = iteratorOver(text, length)) {
        const int32_t b = it->preceding(index);
        return b == icu::BreakIterator::DONE ? 0 : b;
    }
    int32_t at = 0, last = 0;
    while (at < index) {
        last = at;
        at = fallbackNext(text, length, at);
    }
    return last;
}

bool blankRun(const char16_t* text, int32_t from, int32_t to) {
    if (from >= to) return false;
    for (int32_t i = from; i < to; ++i)
        if (kindOf(text[i]) != CharKind::Blank) return false;
    return true;
}

}  // namespace

CharKind kindOf(int32_t c) {
    if (c >= 0xD800 && c <= 0xDFFF) return CharKind::Word;
    if (u_isUWhiteSpace(c)) return CharKind::Blank;
    // Nonspacing marks count as word characters so that an accent stays with its letter, and the
    // underscore so that foo_bar is one run.
    if (u_isalnum(c) || u_hasBinaryProperty(c, UCHAR_ALPHABETIC) || u_hasBinaryProperty(c, UCHAR_IDEOGRAPHIC) ||
        u_getIntPropertyValue(c, UCHAR_GENERAL_CATEGORY) == U_NON_SPACING_MARK || c == u'_')
        return CharKind::Word;
    return CharKind::Punctuation;
}

int32_t nextStop(const char16_t* text, int32_t length, int32_t index) {
    index = clampIndex(index, length);
    if (!text || index >= length) return length;
    int32_t b = following(text, length, index);
    // In "ab  cd" from 0 the boundary is 2, the segment 2 to 4 is blank, and the stop becomes 4.
    if (b < length) {
        const int32_t after = following(text, length, b);
        if (blankRun(text, b, after)) b = after;
    }
    return b;
}

int32_t previousStop(const char16_t* text, int32_t length, int32_t index) {
    index = clampIndex(index, length);
    if (!text || index <= 0) return 0;
    int32_t b = preceding(text, length, index);
    // In "ab  cd" from 4 the boundary is 2, only blanks lie between, and the stop becomes 0.
    if (b > 0 && blankRun(text, b, index)) b = preceding(text, length, b);
    return b;
}

void segmentAt(const char16_t* text, int32_t length, int32_t index, int32_t& start, int32_t& end) {
    index = clampIndex(index, length);
    if (!text || length <= 0) {
        start = end = 0;
        return;
    }
    if (index >= length) index = length - 1;
    // Between the halves of a pair, the search starts from the high unit, so the whole character
    // is covered.
    if (isLowSurrogate(text[index]) && index > 0 && isHighSurrogate(text[index - 1])) --index;
    end = following(text, length, index);
    // preceding looks strictly before index, so an index already on a boundary must be taken as
    // the start itself, or the segment before would be included.
    start = isBoundary(text, length, index) ? index : preceding(text, length, index);
}

bool isBoundary(const char16_t* text, int32_t length, int32_t index) {
    if (index <= 0 || index >= length || !text) return true;
    if (icu::BreakIterator* it = iteratorOver(text, length)) return it->isBoundary(index) != 0;
    int32_t at = 0;
    while (at < index) at = fallbackNext(text, length, at);
    return at == index;
}

}  // namespace wordbreak
