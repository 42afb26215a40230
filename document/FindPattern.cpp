/*
 * Finds and replaces one search string inside one line of UTF-16 text, either by comparing units
 * directly or through an ICU regular expression. prepare() comes first: it fixes the pattern
 * length, resets the work counter and compiles the expression, and the find and replace calls rely
 * on what it left. Plain searches go through plainNext and plainAt, regular expressions through
 * matchLine and then regexNext, and edgesFit filters the candidates of both. A failure stays in
 * lastStatus, so findIn, matchesAt and replaceInLine keep refusing until prepare() succeeds again.
 */
#include "document/FindPattern.h"

#include <cstring>

#include <unicode/uchar.h>

#include "document/CharStep.h"
#include "document/WordBreak.h"

namespace {

// Counts the work of a whole search; stops it once the search's bound is used up.
UBool countSteps(const void* context, int32_t) {
    auto* find = static_cast<FindPattern*>(const_cast<void*>(context));
    // Returning false makes ICU abandon the match with an error, which regexNext turns into
    // TooComplex. With a limit of 4000, the first 3999 calls pass and the next one stops the
    // search.
    return ++find->searchSteps < FindPattern::searchStepLimit;
}

const UChar* uchars(const char16_t* p) { return reinterpret_cast<const UChar*>(p); }

// Whether n units compare equal with the simple case folding of each unit (a surrogate as itself).
bool equalIgnoringCase(const char16_t* a, const char16_t* b, int32_t n) {
    // Folding is unit by unit, so both sides keep the same length: "ß" does not match "ss". Equal
    // surrogates pass the first test; differing ones are unequal, so letters outside the BMP are
    // compared with case.
    for (int32_t i = 0; i < n; ++i) {
        if (a[i] == b[i]) continue;
        if (isHighSurrogate(a[i]) || isLowSurrogate(a[i]) || isHighSurrogate(b[i]) || isLowSurrogate(b[i])) return false;
        if (u_foldCase(a[i], U_FOLD_CASE_DEFAULT) != u_foldCase(b[i], U_FOLD_CASE_DEFAULT)) return false;
    }
    return true;
}

}  // namespace

FindPattern::~FindPattern() = default;

// The compiled expression and `length` are left as they were, so prepare() has to run again before
// the next find.
bool FindPattern::setPattern(const char16_t* text) {
    hasPattern = text != nullptr;
    pattern = text ? std::u16string(text) : std::u16string();
    return true;
}

int32_t FindPattern::patternLength() const { return static_cast<int32_t>(pattern.size()); }

bool FindPattern::sameAt(const char16_t* at) const {
    const int32_t n = patternLength();
    if (matchCase) return std::memcmp(at, pattern.data(), static_cast<size_t>(n) * sizeof(char16_t)) == 0;
    return equalIgnoringCase(pattern.data(), at, n);
}

int32_t FindPattern::search(const char16_t* chars, int32_t count) const {
    const int32_t n = patternLength();
    if (n == 0 || !chars) return -1;
    for (int32_t i = 0; count - i >= n;) {
        if (sameAt(chars + i)) return i;
        // Stepping over a whole pair keeps a match from starting at its second half.
        i += (isHighSurrogate(chars[i]) && i + 1 < count && isLowSurrogate(chars[i + 1])) ? 2 : 1;
    }
    return -1;
}

bool FindPattern::prepare() {
    // Reset even when the compiled form is reused below, since the bound belongs to one search and
    // not to one pattern.
    searchSteps = 0;
    const int32_t n = patternLength();
    length = n;
    if (n == 0) {
        lastStatus = NoPattern;
        return false;
    }
    if (!regex) {
        lastStatus = Ok;
        return true;
    }
    const icu::UnicodeString text(uchars(pattern.data()), n);
    // wholeWord is not part of this key because edgesFit applies it after matching. compiledCase
    // starts at 2, which is neither flag value.
    if (compiled && matcher && compiledCase == matchCase && compiledText == text) {
        lastStatus = Ok;
        return true;
    }
    // The matcher refers to the compiled pattern, so it has to go first.
    matcher.reset();
    compiled.reset();
    ranOut = false;
    UParseError where = {};
    UErrorCode status = U_ZERO_ERROR;
    compiled.reset(icu::RegexPattern::compile(text, matchCase ? 0 : UREGEX_CASE_INSENSITIVE, where, status));
    if (U_FAILURE(status) || !compiled) {
        compiled.reset();
        lastStatus = BadPattern;
        badOffset = where.offset >= 0 ? where.offset : 0;
        compiledText.remove();
        return false;
    }
    matcher.reset(compiled->matcher(status));
    if (matcher && U_SUCCESS(status)) matcher->setTimeLimit(matchStepLimit, status);
    // The time limit applies to each match on its own, while the callback adds up over all of
    // them. The matcher keeps `this`, which stays valid because the object owns the matcher and
    // cannot be copied.
    if (matcher && U_SUCCESS(status)) matcher->setMatchCallback(countSteps, this, status);
    if (!matcher || U_FAILURE(status)) {
        matcher.reset();
        compiled.reset();
        lastStatus = BadPattern;
        badOffset = 0;
        return false;
    }
    compiledText = text;
    compiledCase = matchCase;
    lastStatus = Ok;
    return true;
}

bool FindPattern::prepareForPaint() {
    if (!prepare() || (regex && ranOut)) return false;
    // Has to follow prepare(), which zeroes the counter. Starting at 4000 - 50 = 3950 leaves a
    // paint pass 50 steps before countSteps stops it.
    searchSteps = searchStepLimit - paintStepLimit;
    return true;
}

bool FindPattern::plainAt(const char16_t* text, int32_t count, int32_t at) const {
    const int32_t n = length;
    if (at < 0 || count - at < n) return false;
    // A candidate never starts or ends inside a surrogate pair.
    if (at > 0 && isLowSurrogate(text[at]) && isHighSurrogate(text[at - 1])) return false;
    const int32_t end = at + n;
    if (end > 0 && end < count && isLowSurrogate(text[end]) && isHighSurrogate(text[end - 1])) return false;
    return sameAt(text + at);
}

int32_t FindPattern::plainNext(const char16_t* text, int32_t count, int32_t from) const {
    const int32_t n = length;
    if (from < 0) from = 0;
    if (matchCase) {
        // The library's byte scan finds the candidates: the bytes equal to one byte of the first
        // unit, at that byte's place in a unit; only there are the units compared.
        const char16_t first = pattern[0];
        const unsigned char* bytes = reinterpret_cast<const unsigned char*>(text);
        unsigned char key;
        size_t place;
        std::memcpy(&key, &first, 1);
        place = 0;
        const size_t last = static_cast<size_t>(count - n);  // the last index a match can start at
        if (count < n) return -1;
        size_t at = static_cast<size_t>(from) * sizeof(char16_t) + place;
        // One past the first byte of the last possible start. For "ab" in "xab", last is 1 and end
        // is 3; on a little-endian machine the scan for 0x61 hits offset 2, which gives index 1.
        const size_t end = last * sizeof(char16_t) + place + 1;
        while (at < end) {
            const void* hit = std::memchr(bytes + at, key, end - at);
            if (!hit) return -1;
            const size_t offset = static_cast<size_t>(static_cast<const unsigned char*>(hit) - bytes);
            at = offset + 1;
            // An odd offset is the second byte of some unit that happens to equal the key, so the
            // scan goes on from the next byte.
            if ((offset - place) % sizeof(char16_t) != 0) continue;
            const int32_t i = static_cast<int32_t>((offset - place) / sizeof(char16_t));
            if (text[i] == first && plainAt(text, count, i)) return i;
        }
        return -1;
    }
    // Without case the first unit has several possible values, so no single byte can be scanned
    // for and each index is tried.
    for (int32_t i = from; count - i >= n; ++i)
        if (plainAt(text, count, i)) return i;
    return -1;
}

bool FindPattern::edgesFit(const char16_t* text, int32_t count, int32_t start, int32_t end) const {
    // Neither end between the halves of a pair (a regular expression may name a lone half).
    auto inPair = [&](int32_t at) { return at > 0 && at < count && isLowSurrogate(text[at]) && isHighSurrogate(text[at - 1]); };
    if (inPair(start) || inPair(end)) return false;
    return !wholeWord || (wordbreak::isBoundary(text, count, start) && wordbreak::isBoundary(text, count, end));
}

bool FindPattern::matchLine(const char16_t* text, int32_t count) {
    if (!matcher) return false;
    static const UChar empty[1] = {0};
    // The alias copies nothing, and the matcher keeps a reference to `line`. The caller's text
    // must therefore stay alive and unchanged until matching on this line is done.
    line.setTo(false, text && count > 0 ? uchars(text) : empty, text && count > 0 ? count : 0);
    matcher->reset(line);
    return true;
}

bool FindPattern::regexNext(int32_t from, int32_t& start, int32_t& end) {
    UErrorCode status = U_ZERO_ERROR;
    // From a position the matcher starts over; from -1 it goes on after its last match.
    bool found;
    if (from >= 0) {
        // ICU reports a start past the end as an error, which would be taken for TooComplex below.
        // A start equal to the length is let through, as an empty match can lie there.
        if (from > line.length()) return false;
        found = matcher->find(from, status);
    } else {
        found = matcher->find(status);
    }
    if (U_FAILURE(status)) {
        lastStatus = TooComplex;
        // Stays set until the expression is compiled anew: prepareForPaint then refuses it, while
        // an ordinary search may try again after prepare().
        ranOut = true;
        return false;
    }
    if (!found) return false;
    start = matcher->start(status);
    end = matcher->end(status);
    return U_SUCCESS(status);
}

int32_t FindPattern::findIn(const char16_t* text, int32_t count, int32_t from, bool backward, int32_t& matchEnd) {
    matchEnd = -1;
    if (lastStatus != Ok) return -2;
    if (!text) count = 0;
    const int32_t n = length;
    int32_t best = -1, bestEnd = -1;
    if (!regex) {
        // Backward also scans from the line's start and keeps the last fit. Stepping by one unit
        // lets candidates overlap: "aa" in "aaaa" backward from 4 tries 0, 1 and 2 and returns 2.
        for (int32_t at = plainNext(text, count, backward ? 0 : from); at >= 0; at = plainNext(text, count, at + 1)) {
            if (backward && at + n > from) break;
            if (!edgesFit(text, count, at, at + n)) continue;
            best = at;
            bestEnd = at + n;
            if (!backward) break;
        }
        matchEnd = bestEnd;
        return best;
    }
    if (!matchLine(text, count)) return -2;
    int32_t start, end;
    for (bool more = regexNext(backward ? 0 : from, start, end); more; more = regexNext(-1, start, end)) {
        // Matches come in ascending order, so once one reaches past `from` no later one can
        // qualify.
        if (backward && (start >= from || end > from)) break;
        if (end > start && edgesFit(text, count, start, end)) {
            best = start;
            bestEnd = end;
            if (!backward) break;
        }
    }
    // A search that was stopped part way drops the match it had, because a later one might have
    // been the right answer.
    if (lastStatus != Ok) return -2;
    matchEnd = bestEnd;
    return best;
}

bool FindPattern::matchesAt(const char16_t* text, int32_t count, int32_t start, int32_t end) {
    if (lastStatus != Ok || start < 0 || end > count || end <= start) return false;
    if (!regex) return end - start == length && plainAt(text, count, start) && edgesFit(text, count, start, end);
    if (!matchLine(text, count)) return false;
    int32_t s, e;
    // The expression is run from `start` and must give exactly this span: for "a+" in "aaa", [0,
    // 2) is refused because the match is [0, 3).
    return regexNext(start, s, e) && s == start && e == end && edgesFit(text, count, start, end);
}

bool FindPattern::replacementFor(const char16_t* text, int32_t count, int32_t start, int32_t end, const char16_t* replacement,
                                 icu::UnicodeString& out) {
    out.remove();
    const icu::UnicodeString with(replacement ? uchars(replacement) : u"", -1);
    if (!regex) {
        out = with;
        return true;
    }
    int32_t s, e;
    // Matching again sets the matcher's groups to this match, which appendReplacement reads.
    if (!matchLine(text, count) || !regexNext(start, s, e) || s != start || e != end) return false;
    UErrorCode status = U_ZERO_ERROR;
    icu::UnicodeString all;
    matcher->appendReplacement(all, with, status);
    if (U_FAILURE(status)) {
        lastStatus = BadReplacement;
        return false;
    }
    // appendReplacement also copied the text before the match, so that is cut off. For "ab12" with
    // match [2, 4) and replacement "<$0>", `all` is "ab<12>" and `out` becomes "<12>".
    out.setTo(all, start);
    return true;
}

int64_t FindPattern::replaceInLine(const char16_t* text, int32_t count, int32_t from, const char16_t* replacement,
                                   icu::UnicodeString& out) {
    if (lastStatus != Ok) return -1;
    if (!text) count = 0;
    int64_t replaced = 0;
    if (!regex) {
        const int32_t n = length;
        int32_t copied = 0;
        int32_t at = plainNext(text, count, from);
        if (at < 0) return 0;
        const icu::UnicodeString with(replacement ? uchars(replacement) : u"", -1);
        while (at >= 0) {
            if (!edgesFit(text, count, at, at + n)) {
                at = plainNext(text, count, at + 1);
                continue;
            }
            out.append(uchars(text), copied, at - copied);
            out.append(with);
            copied = at + n;
            ++replaced;
            // Going on after the match keeps replacements from overlapping: "aaa" with "aa"
            // replaced by "b" gives "ba". A candidate refused above advances by one unit only.
            at = plainNext(text, count, at + n);
        }
        if (replaced > 0) out.append(uchars(text), copied, count - copied);
        return replaced;
    }
    if (!matchLine(text, count)) return -1;
    const icu::UnicodeString with(replacement ? uchars(replacement) : u"", -1);
    UErrorCode status = U_ZERO_ERROR;
    // The matcher copies the text between the matches itself, from the start of the line.
    icu::UnicodeString built;
    int32_t start, end;
    for (bool more = regexNext(from, start, end); more; more = regexNext(-1, start, end)) {
        // The skipped match is not lost: the matcher's append position has not moved, so the next
        // appendReplacement or appendTail copies its text unchanged.
        if (!edgesFit(text, count, start, end)) continue;
        matcher->appendReplacement(built, with, status);
        if (U_FAILURE(status)) {
            lastStatus = BadReplacement;
            return -1;
        }
        ++replaced;
    }
    // regexNext returns false both at the end and on failure; only the status tells them apart. As
    // the result is collected in `built`, `out` is untouched when this fails.
    if (lastStatus != Ok) return -1;
    if (replaced == 0) return 0;
    matcher->appendTail(built);
    out.append(built);
    return replaced;
}
