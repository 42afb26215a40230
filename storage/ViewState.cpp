/*
 * Turns the view's options into text entries and back, flags as 1 or 0 and numbers in decimal.
 * Reading checks the values against their ranges, while writing stores what it is given. Both
 * directions must spell a key the same way, or the option would read as missing and fall back to
 * its default.
 */
#include "storage/ViewState.h"

#include "storage/StateFile.h"

namespace {

// "1" or "0", made whole: GCC 12 takes the assignment of a literal for an overlapping copy
// (-Wrestrict).
std::string onOff(bool on) { return std::string(1, on ? '1' : '0'); }

}  // namespace

ViewState readViewState(const StateFile& state) {
    ViewState v;
    // A flag stored as 2 is out of range and gives the fallback, not true.
    auto flag = [&](const char* key, bool fallback) { return state.getInt(key, fallback ? 1 : 0, 0, 1) != 0; };
    // Out of range means the default, not the nearest limit: a stored 100 gives 14, not 72.
    v.fontHeight = static_cast<int32_t>(state.getInt("view.fontHeight", ViewState::defaultFontHeight,
                                                     ViewState::minFontHeight, ViewState::maxFontHeight));
    v.tabMarks = flag("view.tabMarks", true);
    v.lineEndMarks = flag("view.lineEndMarks", true);
    v.eofMark = flag("view.eofMark", true);
    v.wrap = static_cast<int32_t>(state.getInt("view.wrap", ViewState::none, ViewState::none, ViewState::column));
    v.wrapColumn = static_cast<int32_t>(state.getInt("view.wrapColumn", ViewState::defaultWrapColumn,
                                                     ViewState::minWrapColumn, ViewState::maxWrapColumn));
    v.lineNumbers = flag("view.lineNumbers", false);
    return v;
}

void writeViewState(StateFile& state, const ViewState& v) {
    state.update([&v](std::map<std::string, std::string>& entries) {
        entries["view.fontHeight"] = std::to_string(v.fontHeight);
        entries["view.tabMarks"] = onOff(v.tabMarks);
        entries["view.lineEndMarks"] = onOff(v.lineEndMarks);
        entries["view.eofMark"] = onOff(v.eofMark);
        entries["view.wrap"] = std::to_string(v.wrap);
        entries["view.wrapColumn"] = std::to_string(v.wrapColumn);
        entries["view.lineNumbers"] = onOff(v.lineNumbers);
    });
}
