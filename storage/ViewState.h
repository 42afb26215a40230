// The view's display options kept between runs in the state file: wrapping and its column, line
// numbers, the font height, the markers (tab, line end, end of file, full-width space), auto-indent
// and the caret line's highlight.
#pragma once

#include <cstdint>

class StateFile;

struct ViewState {
    enum Wrap : int32_t { none = 0, window = 1, column = 2 };

    static constexpr int32_t minFontHeight = 8;
    static constexpr int32_t maxFontHeight = 72;
    static constexpr int32_t defaultFontHeight = 14;
    static constexpr int32_t minWrapColumn = 8;
    static constexpr int32_t maxWrapColumn = 1000;
    static constexpr int32_t defaultWrapColumn = 80;

    int32_t fontHeight = defaultFontHeight;  // pixels
    bool tabMarks = true;
    bool lineEndMarks = true;
    bool eofMark = true;
    int32_t wrap = none;
    int32_t wrapColumn = defaultWrapColumn;
    bool lineNumbers = false;
    bool fullwidthSpaceMark = true;
    bool autoIndent = true;
    bool caretLine = true;  // the caret's line highlighted
};

// The options the state holds; what is missing, malformed or out of range keeps the default above.
ViewState readViewState(const StateFile& state);
// Writes all the options at once (one locked update).
void writeViewState(StateFile& state, const ViewState& view);
