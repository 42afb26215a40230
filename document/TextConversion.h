// Conversions of text between the forms Japanese writing mixes: full-width and half-width letters,
// digits and symbols, full-width and half-width katakana, hiragana and katakana, upper and lower case.
//
// The width and kana conversions go by tables of their own: ICU's Fullwidth-Halfwidth transform turns
// every width form at once (kana, Hangul and symbols with the letters), and its Katakana-Hiragana one
// writes ヷ as わ with a combining voiced mark. The case conversions are ICU's full case mappings of
// the root locale (u_strToUpper, u_strToLower), which take the full-width letters too. Every character
// a conversion has no rule for stays as it is: surrogate pairs, lone surrogates, line breaks.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "document/TextPosition.h"

class Document;

enum class TextConversion : uint8_t {
    FullwidthAlphanumeric,  // ASCII letters, digits, symbols and the space to their full-width forms
    HalfwidthAlphanumeric,  // and back (U+FF01-U+FF5E, U+3000 to ASCII)
    FullwidthKatakana,      // half-width katakana to full width; ｶﾞ and ﾊﾟ become one character
    HalfwidthKatakana,      // full-width katakana and 。「」、・゛゜ to half width; ガ becomes ｶﾞ
    Hiragana,               // katakana to hiragana (ヴ to ゔ); ヷヸヹヺ, without hiragana, stay
    Katakana,               // hiragana to katakana
    Uppercase,
    Lowercase,
};

// The text converted; LFs stay where they are.
std::u16string convertText(std::u16string_view text, TextConversion conversion);

// Converts the text of [from, to) (positions in the text) as one undo step and returns the span of
// the converted text, for the selection. Text the conversion leaves as it is makes no step.
TextSpan convertSpan(Document& document, TextPosition from, TextPosition to, TextConversion conversion);
// The same for the whole of one line (a command given without a selection acts on the caret's line).
TextSpan convertLine(Document& document, int64_t line, TextConversion conversion);
