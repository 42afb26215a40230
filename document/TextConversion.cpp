#include "document/TextConversion.h"

#include <unicode/ustring.h>

#include "document/Document.h"
#include "document/LineTexts.h"

namespace {

// Full-width forms of U+FF61-U+FF9F, the half-width katakana and their punctuation.
constexpr char16_t fullOfHalf[0x3F] = {
    u'。', u'「', u'」', u'、', u'・', u'ヲ', u'ァ', u'ィ', u'ゥ', u'ェ', u'ォ', u'ャ', u'ュ', u'ョ', u'ッ', u'ー',
    u'ア', u'イ', u'ウ', u'エ', u'オ', u'カ', u'キ', u'ク', u'ケ', u'コ', u'サ', u'シ', u'ス', u'セ', u'ソ', u'タ',
    u'チ', u'ツ', u'テ', u'ト', u'ナ', u'ニ', u'ヌ', u'ネ', u'ノ', u'ハ', u'ヒ', u'フ', u'ヘ', u'ホ', u'マ', u'ミ',
    u'ム', u'メ', u'モ', u'ヤ', u'ユ', u'ヨ', u'ラ', u'リ', u'ル', u'レ', u'ロ', u'ワ', u'ン', u'゛', u'゜',
};
constexpr char16_t HALF_FIRST = 0xFF61;
constexpr char16_t HALF_VOICED = 0xFF9E;       // ﾞ
constexpr char16_t HALF_SEMI_VOICED = 0xFF9F;  // ﾟ

bool isHalfKana(char16_t u) { return u >= HALF_FIRST && u <= HALF_SEMI_VOICED; }

// Whether the full-width katakana k takes the voiced mark (カ to チ and ツ to ト every other one,
// ハ to ホ every third, with the semi-voiced mark after the voiced form).
bool takesVoicedMark(char16_t k) {
    if (k >= u'カ' && k <= u'チ') return (k - u'カ') % 2 == 0;
    if (k >= u'ツ' && k <= u'ト') return (k - u'ツ') % 2 == 0;
    return k >= u'ハ' && k <= u'ホ' && (k - u'ハ') % 3 == 0;
}

// The full-width katakana `base` with a voiced (or semi-voiced) mark, or 0 when it takes none.
char16_t voicedOf(char16_t base, bool semi) {
    if (semi) return base >= u'ハ' && base <= u'ホ' && (base - u'ハ') % 3 == 0 ? base + 2 : 0;
    if (takesVoicedMark(base)) return base + 1;
    if (base == u'ウ') return u'ヴ';
    if (base == u'ワ') return u'ヷ';
    if (base == u'ヲ') return u'ヺ';
    return 0;
}

// The half-width form of one full-width character: up to two units (the letter and its mark), 0
// when it has none.
int halfOfFull(char16_t u, char16_t out[2]) {
    static char16_t table[0x100][2];  // U+3000-U+30FF
    static const bool built = [] {
        for (int i = 0; i < 0x3F; ++i) {
            const char16_t half = static_cast<char16_t>(HALF_FIRST + i);
            const char16_t full = fullOfHalf[i];
            table[full - 0x3000][0] = half;
            for (int semi = 0; semi < 2; ++semi) {
                const char16_t voiced = voicedOf(full, semi != 0);
                if (voiced) {
                    table[voiced - 0x3000][0] = half;
                    table[voiced - 0x3000][1] = semi ? HALF_SEMI_VOICED : HALF_VOICED;
                }
            }
        }
        // The combining marks too, as the spacing ones.
        table[0x3099 - 0x3000][0] = HALF_VOICED;
        table[0x309A - 0x3000][0] = HALF_SEMI_VOICED;
        return true;
    }();
    (void)built;
    if (u < 0x3000 || u > 0x30FF || table[u - 0x3000][0] == 0) return 0;
    out[0] = table[u - 0x3000][0];
    out[1] = table[u - 0x3000][1];
    return out[1] ? 2 : 1;
}

void toFullwidthAlphanumeric(std::u16string& s) {
    for (char16_t& u : s) {
        if (u > 0x20 && u < 0x7F) {
            u = static_cast<char16_t>(u + 0xFEE0);
        } else if (u == 0x20) {
            u = 0x3000;
        }
    }
}

void toHalfwidthAlphanumeric(std::u16string& s) {
    for (char16_t& u : s) {
        if (u >= 0xFF01 && u <= 0xFF5E) {
            u = static_cast<char16_t>(u - 0xFEE0);
        } else if (u == 0x3000) {
            u = 0x20;
        }
    }
}

std::u16string toFullwidthKatakana(std::u16string_view text) {
    std::u16string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char16_t u = text[i];
        if (!isHalfKana(u)) {
            out += u;
            continue;
        }
        const char16_t full = fullOfHalf[u - HALF_FIRST];
        if (i + 1 < text.size() && (text[i + 1] == HALF_VOICED || text[i + 1] == HALF_SEMI_VOICED)) {
            if (const char16_t voiced = voicedOf(full, text[i + 1] == HALF_SEMI_VOICED)) {
                out += voiced;
                ++i;
                continue;
            }
        }
        out += full;
    }
    return out;
}

std::u16string toHalfwidthKatakana(std::u16string_view text) {
    std::u16string out;
    out.reserve(text.size());
    for (const char16_t u : text) {
        char16_t half[2];
        const int n = halfOfFull(u, half);
        if (n == 0) {
            out += u;
        } else {
            out.append(half, static_cast<size_t>(n));
        }
    }
    return out;
}

// Hiragana U+3041-U+3096 and the iteration marks ゝゞ sit 0x60 below their katakana.
void toHiragana(std::u16string& s) {
    for (char16_t& u : s) {
        if ((u >= 0x30A1 && u <= 0x30F6) || u == 0x30FD || u == 0x30FE) u = static_cast<char16_t>(u - 0x60);
    }
}

void toKatakana(std::u16string& s) {
    for (char16_t& u : s) {
        if ((u >= 0x3041 && u <= 0x3096) || u == 0x309D || u == 0x309E) u = static_cast<char16_t>(u + 0x60);
    }
}

std::u16string mapCase(std::u16string_view text, bool upper) {
    if (text.empty()) return {};
    const auto mapper = upper ? u_strToUpper : u_strToLower;
    const auto* source = reinterpret_cast<const UChar*>(text.data());
    const auto length = static_cast<int32_t>(text.size());
    // Full mappings may lengthen the text (ß to SS); a second pass takes the length the first found.
    std::u16string out(text.size() + 16, u'\0');
    UErrorCode status = U_ZERO_ERROR;
    auto* target = reinterpret_cast<UChar*>(out.data());
    int32_t n = mapper(target, static_cast<int32_t>(out.size()), source, length, "", &status);
    if (status == U_BUFFER_OVERFLOW_ERROR) {
        out.assign(static_cast<size_t>(n), u'\0');
        status = U_ZERO_ERROR;
        n = mapper(reinterpret_cast<UChar*>(out.data()), n, source, length, "", &status);
    }
    if (U_FAILURE(status)) return std::u16string(text);
    out.resize(static_cast<size_t>(n));
    return out;
}

}  // namespace

std::u16string convertText(std::u16string_view text, TextConversion conversion) {
    std::u16string s;
    switch (conversion) {
        case TextConversion::FullwidthAlphanumeric:
            s = text;
            toFullwidthAlphanumeric(s);
            return s;
        case TextConversion::HalfwidthAlphanumeric:
            s = text;
            toHalfwidthAlphanumeric(s);
            return s;
        case TextConversion::FullwidthKatakana: return toFullwidthKatakana(text);
        case TextConversion::HalfwidthKatakana: return toHalfwidthKatakana(text);
        case TextConversion::Hiragana:
            s = text;
            toHiragana(s);
            return s;
        case TextConversion::Katakana:
            s = text;
            toKatakana(s);
            return s;
        case TextConversion::Uppercase: return mapCase(text, true);
        case TextConversion::Lowercase: return mapCase(text, false);
    }
    return std::u16string(text);
}

TextSpan convertSpan(Document& document, TextPosition from, TextPosition to, TextConversion conversion) {
    from = document.clamp(from);
    to = document.clamp(to);
    if (to < from) std::swap(from, to);
    if (from.line == to.line) {  // the span alone, however long its line
        const std::u16string part = document.text(from, to);
        const std::u16string converted = convertText(part, conversion);
        return {from, converted == part ? to : document.replace(from, to, converted)};
    }
    // Line by line (no conversion reaches across a line break), each changed line given its new text
    // whole, all of them in one step.
    LineTexts changed;
    std::u16string line;
    std::u16string text;
    int32_t endIndex = to.index;
    for (int64_t i = from.line; i <= to.line; ++i) {
        document.copyLine(i, line);
        const size_t begin = i == from.line ? static_cast<size_t>(from.index) : 0;
        const size_t end = i == to.line ? static_cast<size_t>(to.index) : line.size();
        const std::u16string_view part = std::u16string_view(line).substr(begin, end - begin);
        const std::u16string converted = convertText(part, conversion);
        if (i == to.line) endIndex = static_cast<int32_t>(begin + converted.size());
        if (converted == part) continue;
        text.assign(line, 0, begin);
        text += converted;
        text.append(line, end);
        changed.add(i, text);
    }
    changed.applyTo(document);
    return {from, {to.line, endIndex}};
}

TextSpan convertLine(Document& document, int64_t line, TextConversion conversion) {
    return convertSpan(document, {line, 0}, {line, document.lineLength(line)}, conversion);
}
