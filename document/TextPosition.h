// A place in the text of a Document: a line and a UTF-16 unit index within it.
#pragma once

#include <compare>
#include <cstdint>

struct TextPosition {
    int64_t line = 0;   // 0-based line index
    int32_t index = 0;  // UTF-16 units from the start of the line (never inside a surrogate pair)

    friend auto operator<=>(const TextPosition&, const TextPosition&) = default;
    friend bool operator==(const TextPosition&, const TextPosition&) = default;
};

// A stretch of text from one position up to another (from <= to unless a caller says otherwise).
struct TextSpan {
    TextPosition from;
    TextPosition to;

    bool empty() const { return from == to; }
    friend bool operator==(const TextSpan&, const TextSpan&) = default;
};
