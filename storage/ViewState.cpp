#include "storage/ViewState.h"

#include "storage/StateFile.h"

ViewState readViewState(const StateFile& state) {
    ViewState v;
    auto flag = [&](const char* key, bool fallback) { return state.getInt(key, fallback ? 1 : 0, 0, 1) != 0; };
    v.fontHeight = static_cast<int32_t>(
        state.getInt("view.fontHeight", ViewState::defaultFontHeight, ViewState::minFontHeight, ViewState::maxFontHeight));
    v.tabMarks = flag("view.tabMarks", true);
    v.lineEndMarks = flag("view.lineEndMarks", true);
    v.eofMark = flag("view.eofMark", true);
    v.wrap = static_cast<int32_t>(state.getInt("view.wrap", ViewState::none, ViewState::none, ViewState::column));
    v.wrapColumn = static_cast<int32_t>(state.getInt("view.wrapColumn", ViewState::defaultWrapColumn,
                                                     ViewState::minWrapColumn, ViewState::maxWrapColumn));
    v.lineNumbers = flag("view.lineNumbers", false);
    v.fullwidthSpaceMark = flag("view.fullwidthSpaceMark", true);
    v.autoIndent = flag("view.autoIndent", true);
    v.caretLine = flag("view.caretLine", true);
    return v;
}

void writeViewState(StateFile& state, const ViewState& v) {
    state.update([&v](std::map<std::string, std::string>& entries) {
        entries["view.fontHeight"] = std::to_string(v.fontHeight);
        entries["view.tabMarks"] = v.tabMarks ? "1" : "0";
        entries["view.lineEndMarks"] = v.lineEndMarks ? "1" : "0";
        entries["view.eofMark"] = v.eofMark ? "1" : "0";
        entries["view.wrap"] = std::to_string(v.wrap);
        entries["view.wrapColumn"] = std::to_string(v.wrapColumn);
        entries["view.lineNumbers"] = v.lineNumbers ? "1" : "0";
        entries["view.fullwidthSpaceMark"] = v.fullwidthSpaceMark ? "1" : "0";
        entries["view.autoIndent"] = v.autoIndent ? "1" : "0";
        entries["view.caretLine"] = v.caretLine ? "1" : "0";
    });
}
