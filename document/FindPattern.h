// A search string with a match-case flag, found in a run of UTF-16 text; optionally whole words
// only, or an ICU regular expression.
#pragma once

#include <unicode/regex.h>
#include <unicode/unistr.h>

#include <cstdint>
#include <memory>
#include <string>


class FindPattern {
public:
    uint8_t matchCase = 1;     // compare with case distinctions
    uint8_t wholeWord = 0;     // a match must begin and end at word boundaries
    uint8_t regex = 0;         // the pattern is an ICU regular expression

    // Why the last prepare or find failed.
    enum Status { Ok, NoPattern, BadPattern, BadReplacement, TooComplex };

    FindPattern() = default;
    virtual ~FindPattern();
    FindPattern(const FindPattern&) = delete;
    FindPattern& operator=(const FindPattern&) = delete;

    // Replaces the pattern with a copy of the zero-terminated string (null clears it).
    bool setPattern(const char16_t* text);
    void setPattern(std::u16string_view text) {
        hasPattern = true;
        pattern = std::u16string(text);
    }
    // The pattern, zero-terminated; null when none was set.
    const char16_t* getPattern() const { return hasPattern ? pattern.c_str() : nullptr; }
    uint8_t& matchCaseFlag() { return matchCase; }
    int32_t patternLength() const;

    // Index of the first match within the run of `count` units, or -1. Without a pattern,
    // and with an empty one, nothing matches. Plain text only: the flags other than matchCase
    // are not looked at.
    int32_t search(const char16_t* chars, int32_t count) const;

    // Makes the pattern ready for the flags as they are now and starts a new search, whose
    // regular-expression work is bounded as a whole. False when there is no pattern or the regular
    // expression is bad (status(), errorOffset()).
    bool prepare();
    Status status() const { return lastStatus; }
    // For the highlighting of a paint pass: as prepare, with a small share of the work bound; false
    // too for a regular expression that has once run out of its bound.
    bool prepareForPaint();
    // Where in the pattern a bad regular expression went wrong (0-based unit index).
    int32_t errorOffset() const { return badOffset; }

    // The first match in the line that starts at or after `from`, forward; the last one that ends
    // at or before `from` and starts before it, backward. The start, or -1 for none and -2 when the
    // search failed (status()); `matchEnd` gets the end. Empty matches are skipped. Only after prepare.
    int32_t findIn(const char16_t* text, int32_t count, int32_t from, bool backward, int32_t& matchEnd);
    // Whether text[start, end) is a match, as findIn would find it.
    bool matchesAt(const char16_t* text, int32_t count, int32_t start, int32_t end);
    // The replacement for the match text[start, end): the text itself, or for a regular
    // expression with $1-style groups put in. False when it cannot be made (status()).
    bool replacementFor(const char16_t* text, int32_t count, int32_t start, int32_t end, const char16_t* replacement,
                        icu::UnicodeString& out);
    // Appends the line with every match from `from` on replaced to `out`, and nothing when there
    // is none; the number of matches replaced, or -1 when that failed (status()). Regular
    // expressions replace empty matches too.
    int64_t replaceInLine(const char16_t* text, int32_t count, int32_t from, const char16_t* replacement,
                          icu::UnicodeString& out);

    // Work bound of one regular-expression match, in the matcher's steps (about a millisecond
    // each), and of all the matches of one search.
    static constexpr int32_t matchStepLimit = 500;
    static constexpr int32_t searchStepLimit = 4000;
    static constexpr int32_t paintStepLimit = 50;
    int32_t searchSteps = 0;  // steps the running search has used

private:
    bool sameAt(const char16_t* at) const;
    bool plainAt(const char16_t* text, int32_t count, int32_t at) const;
    int32_t plainNext(const char16_t* text, int32_t count, int32_t from) const;
    // Whether a match may begin and end where it does: not inside a pair, at word boundaries when asked.
    bool edgesFit(const char16_t* text, int32_t count, int32_t start, int32_t end) const;
    // Points the matcher at the line; false when that failed.
    bool matchLine(const char16_t* text, int32_t count);
    // The next regular-expression match from `from`: true with its span, false at the end or on
    // failure (lastStatus).
    bool regexNext(int32_t from, int32_t& start, int32_t& end);

    std::u16string pattern;
    bool hasPattern = false;
    Status lastStatus = NoPattern;
    int32_t length = 0;               // the pattern's length as prepare found it
    bool ranOut = false;              // the compiled regular expression once ran out of its work bound
    int32_t badOffset = 0;
    std::unique_ptr<icu::RegexPattern> compiled;
    std::unique_ptr<icu::RegexMatcher> matcher;
    icu::UnicodeString compiledText;  // the pattern and flags the compiled form was made for
    uint8_t compiledCase = 2;
    icu::UnicodeString line;          // read-only alias of the line the matcher works on
};
