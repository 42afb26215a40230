/*
 * Keeps a text in a LineStore together with its undo history and tells listeners of changes. An
 * edit saves the text it removes, changes the store, puts its record into the history or joins it
 * to the last one, and then notifies. Undo and redo move a step between two stacks and apply its
 * records to the same store. Loading goes around the history: beginLoad, appendLoaded as often as
 * needed, then finishLoad, which marks the text clean.
 */
#include "document/Document.h"

#include <algorithm>
#include <chrono>
#include <utility>

#include "document/LineStore.h"
#include "document/UndoHistory.h"
#include "document/WordBreak.h"

namespace {

// A pause this long between two edits of a run ends the step.
constexpr uint64_t runPause = 1000;

uint64_t steadyClock() {
    return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                     std::chrono::steady_clock::now().time_since_epoch())
                                     .count());
}

bool isHigh(char16_t u) { return u >= 0xD800 && u <= 0xDBFF; }
bool isLow(char16_t u) { return u >= 0xDC00 && u <= 0xDFFF; }
bool isBreak(int32_t c) { return c == 0x000D || c == 0x000A; }

// The first (or last) code point of a text, a pair whole; -1 for none.
int32_t codePointOf(std::u16string_view text, bool last) {
    if (text.empty()) return -1;
    size_t at = last ? text.size() - 1 : 0;
    if (last && at > 0 && isLow(text[at]) && isHigh(text[at - 1])) --at;
    if (isHigh(text[at]) && at + 1 < text.size() && isLow(text[at + 1]))
        return 0x10000 + ((text[at] - 0xD800) << 10) + (text[at + 1] - 0xDC00);
    return text[at];
}

// Where a text put in at `from` ends.
TextPosition endOf(TextPosition from, std::u16string_view text) {
    const size_t lf = text.rfind(u'\n');
    if (lf == std::u16string_view::npos) return {from.line, from.index + static_cast<int32_t>(text.size())};
    const auto lines = std::count(text.begin(), text.end(), u'\n');
    return {from.line + lines, static_cast<int32_t>(text.size() - lf - 1)};
}

}  // namespace

struct Document::Impl {
    LineStore store;
    UndoHistory history;
    std::vector<DocumentListener*> listeners;
    uint64_t& revision;  // the owner's
    explicit Impl(uint64_t& ownerRevision) : revision(ownerRevision) {}
    uint64_t (*clock)() = steadyClock;

    // The run going on: its kind, the kind of its last character, when it was last made.
    bool running = false;
    Run runKind = Run::Typing;
    wordbreak::CharKind runClass = wordbreak::CharKind::Word;
    uint64_t runTime = 0;

    void changed(const DocumentChange& change) {
        ++revision;
        // The loop runs over a copy, so a listener may add or remove listeners during its call;
        // one removed meanwhile is still called in this round.
        for (DocumentListener* l : std::vector<DocumentListener*>(listeners)) l->documentChanged(change);
    }
    void reset() { changed(DocumentChange{0, 0, 0, true}); }
    // `before` is the clean state from ahead of the operation; listeners hear of it only when it
    // has flipped.
    void cleanMayChange(bool before) {
        const bool now = history.isClean();
        if (now != before)
            for (DocumentListener* l : std::vector<DocumentListener*>(listeners)) l->cleanChanged(now);
    }

    // A position within the lines and their lengths (an edit may well start between the halves of
    // a pair: a low surrogate typed after a high one).
    TextPosition inText(TextPosition at) const {
        at.line = std::clamp<int64_t>(at.line, 0, store.lineCount() - 1);
        at.index = std::clamp<int32_t>(at.index, 0, store.lineLength(at.line));
        return at;
    }

    std::u16string textOf(TextPosition from, TextPosition to) const {
        std::u16string out;
        if (to.line > from.line) out.reserve(static_cast<size_t>(store.offsetOf(to) - store.offsetOf(from)));
        for (int64_t line = from.line; line <= to.line; ++line) {
            if (line > from.line) out.push_back(u'\n');
            const int32_t a = line == from.line ? from.index : 0;
            const int32_t b = line == to.line ? to.index : store.lineLength(line);
            store.appendUnits(line, a, b, out);
        }
        return out;
    }

    // Changes the text; the listeners are told by the caller.
    DocumentChange apply(TextPosition from, TextPosition to, std::u16string_view text, TextPosition& end) {
        end = store.replace(from, to, text);
        return DocumentChange{from.line, to.line - from.line, end.line - from.line, false};
    }

    // An edit with its record: `join` may take the record into the step on top (true), or it
    // becomes a step of its own. Then the listeners hear of it.
    template <typename Join>
    TextPosition edit(TextPosition from, TextPosition to, std::u16string_view text, Join join) {
        // An edit that changes nothing leaves no record, raises no revision and calls no listener.
        if (from == to && text.empty()) return from;
        const bool clean = history.isClean();
        UndoRecord r;
        r.from = from;
        // Must be read before apply, which overwrites the span.
        r.removed = textOf(from, to);
        r.inserted = std::u16string(text);
        TextPosition end;
        const DocumentChange change = apply(from, to, text, end);
        // The history is brought up to date before the listeners are told, so one that asks
        // canUndo or isClean gets the new state.
        if (!join(r)) history.push(std::move(r));
        changed(change);
        cleanMayChange(clean);
        return end;
    }
    TextPosition edit(TextPosition from, TextPosition to, std::u16string_view text) {
        running = false;
        return edit(from, to, text, [](UndoRecord&) { return false; });
    }

    // Swaps the texts of a line-set record with those of its lines.
    DocumentChange swapLines(UndoRecord& r) {
        std::u16string old;
        std::vector<int32_t> oldLengths;
        oldLengths.reserve(r.lines.size());
        for (int64_t line : r.lines) {
            const int32_t n = store.lineLength(line);
            store.appendUnits(line, 0, n, old);
            oldLengths.push_back(n);
        }
        // The texts lie end to end without breaks and are told apart by their lengths. After the
        // swaps the record holds what the lines held before, so the same call serves undo and redo
        // alike.
        store.setLines(r.lines, r.inserted, r.lengths);
        r.inserted.swap(old);
        r.lengths.swap(oldLengths);
        const int64_t first = r.lines.front(), last = r.lines.back();
        return DocumentChange{first, last - first, last - first, false, &r.lines};
    }

    // Applies a record backward (undo) or forward (redo); the span it leaves.
    DocumentChange applyRecord(UndoRecord& r, bool backward, TextPosition& from, TextPosition& to) {
        if (r.isLineSet()) {
            from = to = TextPosition{r.lines.front(), 0};
            return swapLines(r);
        }
        // `out` is what stands in the text now, and it gives the span to replace. With "ab"
        // replaced by "x" at index 3, undo takes 3 to 4 and puts "ab" back, ending at 5.
        const std::u16string& out = backward ? r.inserted : r.removed;
        const std::u16string& in = backward ? r.removed : r.inserted;
        from = r.from;
        return apply(r.from, endOf(r.from, out), in, to);
    }

    bool move(std::vector<UndoStep>& source, std::vector<UndoStep>& target, bool backward, TextPosition& from,
              TextPosition& to) {
        running = false;
        if (source.empty() || history.depth > 0) return false;
        const bool clean = history.isClean();
        target.push_back(std::move(source.back()));
        source.pop_back();
        UndoStep& step = target.back();
        const size_t n = step.records.size();
        for (size_t i = 0; i < n; ++i) {
            // Each record's position holds for the text its predecessors left, so undo goes from
            // the last record to the first. The caller gets the span of the record applied last.
            UndoRecord& r = step.records[backward ? n - 1 - i : i];
            changed(applyRecord(r, backward, from, to));
        }
        cleanMayChange(clean);
        return true;
    }

    // Whether an edit of `kind` may join the step on top.
    bool runGoesOn(Run kind) {
        if (!running || runKind != kind || history.depth > 0) return false;
        const UndoStep* top = history.top();
        // The step marked clean takes no more text: it would keep its serial, and the changed text
        // would still pass for the saved one.
        if (!top || top->records.size() != 1 || top->serial == history.cleanSerial) return false;
        if (top->records[0].isLineSet()) return false;
        // A pause of 999 ms goes on, one of 1000 does not.
        return clock() - runTime < runPause;
    }
    bool classGoesOn(int32_t c) const {
        // A run of word characters ends at the first other one, while a run of others may go over
        // into a word. With a space not of kind Word, typing "foo bar" makes the steps "foo" and "
        // bar".
        return !isBreak(c) && !(runClass == wordbreak::CharKind::Word && wordbreak::kindOf(c) != wordbreak::CharKind::Word);
    }
    void runMade(Run kind, int32_t c) {
        // After a line break, or when there was no character (-1), the next edit starts a new
        // step.
        running = !(isBreak(c) || c < 0);
        runKind = kind;
        if (running) runClass = wordbreak::kindOf(c);
        runTime = clock();
    }
};

Document::Document() : d(std::make_unique<Impl>(revision_)) {}

Document::~Document() = default;

int64_t Document::lineCount() const { return d->store.lineCount(); }

int32_t Document::lineLength(int64_t line) const { return d->store.lineLength(line); }

std::u16string Document::lineText(int64_t line) const {
    std::u16string out;
    d->store.copyLine(line, out);
    return out;
}

void Document::copyLine(int64_t line, std::u16string& out) const { d->store.copyLine(line, out); }

std::u16string_view Document::lineView(int64_t line, std::u16string& scratch) const {
    return d->store.view(line, scratch);
}

char16_t Document::unitAt(TextPosition at) const { return d->store.unitAt(at.line, at.index); }

TextPosition Document::end() const {
    const int64_t last = lineCount() - 1;
    return {last, lineLength(last)};
}

std::u16string Document::text(TextPosition from, TextPosition to) const {
    from = clamp(from);
    to = clamp(to);
    if (to < from) std::swap(from, to);
    return d->textOf(from, to);
}

int32_t Document::widestLine(int64_t from, int64_t to, int32_t tabWidth, int32_t atLeast) const {
    return d->store.widestLine(from, to, tabWidth, atLeast);
}

int32_t Document::widestLine(const std::vector<int64_t>& lines, int32_t tabWidth, int32_t atLeast) const {
    return d->store.widestLine(lines, tabWidth, atLeast);
}

int64_t Document::unitCount() const { return d->store.unitCount(); }

TextPosition Document::clamp(TextPosition at) const {
    at.line = std::clamp<int64_t>(at.line, 0, lineCount() - 1);
    at.index = std::clamp<int32_t>(at.index, 0, lineLength(at.line));
    // A position at 5, between a high half at 4 and a low one at 5, moves to 4. The bounds are
    // tested first, so that unitAt reads within the line.
    if (at.index > 0 && at.index < lineLength(at.line) && isLow(unitAt(at)) &&
        isHigh(unitAt({at.line, at.index - 1})))
        --at.index;
    return at;
}

int64_t Document::offsetOf(TextPosition at) const { return d->store.offsetOf(d->inText(at)); }

TextPosition Document::positionAt(int64_t offset) const { return d->store.positionOf(offset); }

// Listeners get no documentChanged until finishLoad; just the revision rises here and in
// appendLoaded, so whoever compares revisions still sees that the text moved.
void Document::beginLoad() {
    const bool clean = d->history.isClean();
    d->store.clear();
    d->history.clear();
    d->running = false;
    ++d->revision;
    d->cleanMayChange(clean);
}

void Document::appendLoaded(const char16_t* units, size_t count) {
    d->store.append(units, count);
    ++d->revision;
}

void Document::finishLoad() {
    d->store.finishAppend();
    const bool clean = d->history.isClean();
    // The top serial becomes the clean one, so that a text just loaded counts as saved.
    d->history.cleanSerial = d->history.topSerial();
    d->reset();
    d->cleanMayChange(clean);
}

void Document::swapText(Document& other) {
    const bool clean = d->history.isClean();
    // The contents are exchanged and not the Impl objects, as each Impl is bound to its owner's
    // revision and listeners. Only this document's listeners are told; the other document just
    // gets a new revision.
    d->store.swap(other.d->store);
    std::swap(d->history, other.d->history);
    d->running = other.d->running = false;
    d->reset();
    d->cleanMayChange(clean);
    ++other.d->revision;
}

void Document::clear() {
    beginLoad();
    d->reset();
}

TextPosition Document::insert(TextPosition at, std::u16string_view text) {
    at = d->inText(at);
    return d->edit(at, at, text);
}

TextPosition Document::remove(TextPosition from, TextPosition to) {
    from = d->inText(from);
    to = d->inText(to);
    if (to < from) std::swap(from, to);
    return d->edit(from, to, u"");
}

TextPosition Document::replace(TextPosition from, TextPosition to, std::u16string_view text) {
    from = d->inText(from);
    to = d->inText(to);
    if (to < from) std::swap(from, to);
    return d->edit(from, to, text);
}

void Document::replaceLines(const std::vector<int64_t>& lines, std::u16string_view texts,
                            const std::vector<int32_t>& lengths) {
    // Anything but ascending lines of the text with their texts is refused whole.
    if (lines.empty() || lines.size() != lengths.size() || texts.find(u'\n') != std::u16string_view::npos) return;
    size_t total = 0;
    for (size_t k = 0; k < lines.size(); ++k) {
        if (lines[k] < 0 || lines[k] >= lineCount() || (k > 0 && lines[k] <= lines[k - 1]) || lengths[k] < 0) return;
        total += static_cast<size_t>(lengths[k]);
    }
    if (total != texts.size()) return;
    d->running = false;
    const bool clean = d->history.isClean();
    UndoRecord r;
    r.lines = lines;
    r.inserted = std::u16string(texts);
    r.lengths = lengths;
    // From here on r holds the old texts, which is what undo has to put back.
    DocumentChange change = d->swapLines(r);
    change.lines = &lines;  // r's own list moves into the history
    d->history.push(std::move(r));
    d->changed(change);
    d->cleanMayChange(clean);
}

TextPosition Document::insertRun(TextPosition at, std::u16string_view character, Run run) {
    at = d->inText(at);
    const int32_t c = character.find(u'\n') != std::u16string_view::npos ? 0x0A : codePointOf(character, false);
    const bool goesOn = d->runGoesOn(Run::Typing) && d->classGoesOn(c);
    const TextPosition end = d->edit(at, at, character, [&](UndoRecord& r) {
        if (!goesOn) return false;
        UndoRecord& top = d->history.top()->records[0];
        // Joins only a record that is pure insertion and ends where this character goes: "ab" put
        // in at index 3 ends at 5, so only an insertion at 5 continues it.
        if (!top.removed.empty() || endOf(top.from, top.inserted) != at) return false;
        top.inserted += r.inserted;
        return true;
    });
    d->runMade(Run::Typing, c);
    return end;
}

TextPosition Document::removeRun(TextPosition from, TextPosition to, Run run) {
    from = d->inText(from);
    to = d->inText(to);
    if (to < from) std::swap(from, to);
    const bool backward = run == Run::Backspace;
    // The point where the run left off has to meet this removal: Backspace takes text that ends
    // there, the other direction text that starts there.
    const TextPosition before = backward ? to : from;
    const bool runs = d->runGoesOn(run);
    int32_t c = -1;
    const TextPosition end = d->edit(from, to, u"", [&](UndoRecord& r) {
        // The character that went decides, and a joined line ends the step.
        c = r.removed.find(u'\n') != std::u16string::npos ? 0x0A : codePointOf(r.removed, backward);
        if (!runs || !d->classGoesOn(c)) return false;
        UndoRecord& top = d->history.top()->records[0];
        if (!top.inserted.empty() || top.from != before) return false;
        // After Backspace has taken 4 to 5, the record starts at 4; the next one takes 3 to 4, so
        // its text goes in front and the start moves to 3.
        if (backward) {
            top.removed.insert(0, r.removed);
            top.from = from;
        } else {
            top.removed += r.removed;
        }
        return true;
    });
    // With an empty span edit returns before the lambda runs and c stays -1, which runMade would
    // take as the end of the run.
    if (from == to) return end;
    d->runMade(run, c);
    return end;
}

void Document::breakRun() { d->running = false; }

void Document::beginStep() {
    d->running = false;
    // Steps nest by this count. While it is above 0, undo and redo refuse and no run is continued.
    ++d->history.depth;
}

void Document::endStep() {
    // An end without a beginning is ignored, and only the outermost one closes the step.
    if (d->history.depth == 0) return;
    if (--d->history.depth > 0) return;
    const bool clean = d->history.isClean();
    d->history.close();
    d->cleanMayChange(clean);
}

bool Document::canUndo() const { return !d->history.undo.empty(); }

bool Document::canRedo() const { return !d->history.redo.empty(); }

bool Document::undo(TextPosition& from, TextPosition& to) {
    return d->move(d->history.undo, d->history.redo, true, from, to);
}

bool Document::redo(TextPosition& from, TextPosition& to) {
    return d->move(d->history.redo, d->history.undo, false, from, to);
}

void Document::markClean() {
    const bool clean = d->history.isClean();
    d->history.cleanSerial = d->history.topSerial();
    d->running = false;
    d->cleanMayChange(clean);
}

bool Document::isClean() const { return d->history.isClean(); }

void Document::clearHistory() {
    const bool clean = d->history.isClean();
    d->history.clear();
    // A text that differs from the saved one stays unsaved with no way back to it.
    if (!clean) d->history.cleanSerial = UINT64_MAX;
    d->running = false;
}

// Null brings the steady clock back. A replacement has to count milliseconds, as runPause does.
void Document::setClock(uint64_t (*clock)()) { d->clock = clock ? clock : steadyClock; }

void Document::addListener(DocumentListener* listener) {
    // A listener already in the list is not added again, so it is called once per change. The list
    // holds bare pointers: a listener has to be removed before it is destroyed.
    if (listener && std::find(d->listeners.begin(), d->listeners.end(), listener) == d->listeners.end())
        d->listeners.push_back(listener);
}

void Document::removeListener(DocumentListener* listener) {
    d->listeners.erase(std::remove(d->listeners.begin(), d->listeners.end(), listener), d->listeners.end());
}

