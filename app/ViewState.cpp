/*
 * Carries the view's options between the TextView and the state file, both ways under the same
 * keys. Each one is read with a default, a lowest and a highest value and passed to a setter of
 * the view; saving writes them together in one update.
 */
#include "app/ViewState.h"

#include "app/App.h"
#include "app/StateFile.h"

namespace {
bool restoring = false;  // the options being set are the ones the file holds
}  // namespace

void restoreViewState(App& app) {
    restoring = true;
    StateFile& state = StateFile::instance();
    TextView& view = app.view;
    view.setFontHeight(static_cast<int32_t>(
        state.getInt("view.fontHeight", TextView::defaultFontHeight, TextView::minFontHeight, TextView::maxFontHeight)));
    view.setMarkers(state.getInt("view.tabMarks", 1, 0, 1) != 0, state.getInt("view.lineEndMarks", 1, 0, 1) != 0,
                    state.getInt("view.eofMark", 1, 0, 1) != 0);
    view.setWrap(static_cast<int32_t>(state.getInt("view.wrap", WRAP_NONE, WRAP_NONE, WRAP_COLUMN)),
                 static_cast<int32_t>(state.getInt("view.wrapColumn", TextView::defaultWrapColumn,
                                                   TextView::minWrapColumn, TextView::maxWrapColumn)));
    view.setLineNumbers(state.getInt("view.lineNumbers", 0, 0, 1) != 0);
    restoring = false;
}

void saveViewState(const App& app) {
    // A save reached from one of the setters would otherwise write options not yet restored over
    // the stored ones: with a stored wrap column of 100, setFontHeight could cause the view's
    // current column to replace it before it is read.
    if (restoring) return;
    const TextView& view = app.view;
    StateFile::instance().update([&view](std::map<std::string, std::string>& entries) {
        entries["view.fontHeight"] = std::to_string(view.fontHeight());
        entries["view.tabMarks"] = std::string(1, view.showTabMarks ? '1' : '0');
        entries["view.lineEndMarks"] = std::string(1, view.showLineEndMarks ? '1' : '0');
        entries["view.eofMark"] = std::string(1, view.showEofMark ? '1' : '0');
        entries["view.wrap"] = std::to_string(view.wrapMode);
        entries["view.wrapColumn"] = std::to_string(view.wrapColumn);
        entries["view.lineNumbers"] = std::string(1, view.lineNumbers ? '1' : '0');
    });
}
