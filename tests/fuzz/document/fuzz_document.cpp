// Arbitrary edits, runs, steps, undo and redo, searches and replacements on a Document, checked
// against the text as plain string edits make it, for crashes, for a Document that reads back
// otherwise, and for an undo of everything that does not lead back to the start.
#include <cstddef>
#include <cstdint>
#include <string>

#include "document/CaretSteps.h"
#include "document/Document.h"
#include "document/Search.h"

namespace {

// Turns the input bytes into operations on a Document and repeats the plain edits on a string, the
// model; after each operation the two texts, the unit count and the end offset must agree, or the
// process traps. Undo, redo and replaceAll are not repeated on the model, which is copied from the
// document after them. The undo history is tested at the end, by unwinding it to the start text
// and replaying it.
void check(bool ok) {
    if (!ok) __builtin_trap();
}

struct Input {
    const uint8_t* data;
    size_t size;
    size_t at = 0;
    bool more() const { return at < size; }
    // Past the end every byte reads as 0, so an operation begun on the last byte still completes.
    uint32_t byte() { return at < size ? data[at++] : 0; }
    // Takes two bytes, low one first, and reduces them below n: 0x05, 0x01 with n = 100 make 261,
    // giving 61. With n = 0 just one byte is used and the result is 0.
    uint32_t number(uint32_t n) {
        const uint32_t low = byte();
        return n ? (low | byte() << 8) % n : 0;
    }
    std::u16string text() {
        // Surrogate halves are separate entries, so they turn up both paired and alone.
        static const char16_t units[] = {u'a', u'b', u'\n', u'漢', 0xD83D, 0xDE00, 0x0301, u'é', u' ', 0xDC80, u'\t', u'字'};
        std::u16string t;
        for (uint32_t n = byte() % 12; n > 0; --n) t += units[byte() % 12];
        return t;
    }
};

// Moves just when an operation adds to it, so the document sees no real time.
uint64_t now = 0;
uint64_t clock() { return now; }

std::u16string all(const Document& doc) { return doc.text({0, 0}, doc.end()); }

// Counts units up to the line's start, then adds the index: in "ab\ncd" position (1, 1) gives 3 +
// 1 = 4. The line must exist in the model.
size_t offsetIn(const std::u16string& model, TextPosition p) {
    size_t at = 0;
    for (int64_t line = 0; line < p.line; ++line) at = model.find(u'\n', at) + 1;
    return at + static_cast<size_t>(p.index);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 4096) return 0;
    Input in{data, size};
    Document doc;
    doc.setClock(clock);
    // The line break between them gives at least two lines even when both texts are empty.
    const std::u16string start = in.text() + u"\n" + in.text();
    doc.beginLoad();
    doc.appendLoaded(start.data(), start.size());
    doc.finishLoad();
    std::u16string model = start;
    auto position = [&] {
        const int64_t line = in.number(static_cast<uint32_t>(doc.lineCount()));
        // The + 1 lets the index reach the end of the line, and makes 0 the one choice on an empty
        // line.
        return TextPosition{line, static_cast<int32_t>(in.number(static_cast<uint32_t>(doc.lineLength(line) + 1)))};
    };
    TextPosition caret{0, 0};
    int open = 0;  // steps begun and not yet ended
    // Replacing all of a short pattern by a longer text again and again makes the text grow fast:
    // past some size the run stops, as it would only go slower.
    while (in.more() && doc.unitCount() < 20000) {
        switch (in.byte() % 9) {
            case 0: {
                TextPosition from = position(), to = position();
                // The two positions come in any order; unsorted, b - a below would wrap around.
                if (to < from) std::swap(from, to);
                const std::u16string t = in.text();
                // Both offsets are taken before the model changes, as they refer to the old text.
                const size_t a = offsetIn(model, from), b = offsetIn(model, to);
                model.replace(a, b - a, t);
                caret = doc.replace(from, to, t);
                break;
            }
            case 1: {
                // One unit at most, like a typed key; it may also be empty.
                const std::u16string t = in.text().substr(0, 1);
                model.insert(offsetIn(model, caret), t);
                caret = doc.insertRun(caret, t);
                break;
            }
            case 2: {
                const bool backward = in.byte() & 1;
                // The span to delete comes from deletionAt itself, so this case compares the
                // removal, not the choice of span.
                const TextSpan s = deletionAt(doc, caret, backward);
                if (s.empty()) break;
                const size_t a = offsetIn(model, s.from), b = offsetIn(model, s.to);
                model.erase(a, b - a);
                caret = doc.removeRun(s.from, s.to, backward ? Document::Run::Backspace : Document::Run::Delete);
                break;
            }
            case 3: case 4: {
                TextPosition a, b;
                if ((in.byte() & 1) ? doc.undo(a, b) : doc.redo(a, b)) caret = doc.clamp(b);
                // The text comparison below therefore holds by itself here; the unit count and end
                // offset are still tested.
                model = all(doc);
                break;
            }
            case 5: now += in.byte() * 10; doc.breakRun(); caret = position(); break;
            case 6: {
                FindPattern find;
                find.setPattern(std::u16string_view(in.text()));
                find.regex = in.byte() & 1;
                find.matchCase = in.byte() & 1;
                TextSpan match;
                const SearchResult r = findMatch(doc, find, {caret, position()}, in.byte() & 1, true, match);
                if (r == SearchResult::Found || r == SearchResult::Wrapped) {
                    // A match is never empty, and its end must be a position that clamp leaves as
                    // it is.
                    check(match.from < match.to && doc.clamp(match.to) == match.to);
                    caret = match.to;
                }
                break;
            }
            case 7: {
                FindPattern find;
                find.setPattern(std::u16string_view(in.text()));
                find.regex = in.byte() & 1;
                TextSpan range{position(), position()};
                replaceAll(doc, find, in.text(), (in.byte() & 1) ? &range : nullptr);
                model = all(doc);
                // Replacing can shorten or join lines, and offsetIn needs a caret that still
                // exists.
                caret = doc.clamp(caret);
                break;
            }
            // Steps may nest; an end is sent just when one is open.
            case 8:
                if (in.byte() & 1) {
                    doc.beginStep();
                    ++open;
                } else if (open > 0) {
                    doc.endStep();
                    --open;
                }
                break;
        }
        check(all(doc) == model);
        check(doc.unitCount() == static_cast<int64_t>(model.size()));
        check(doc.offsetOf(doc.end()) == doc.unitCount());
    }
    // Closes what the input left open before the history is walked.
    for (; open > 0; --open) doc.endStep();
    TextPosition a, b;
    // The input may stop after some undos, so redo first reaches the newest state, which the last
    // replay must give again.
    while (doc.redo(a, b)) {}
    const std::u16string edited = all(doc);
    while (doc.undo(a, b)) {}
    check(all(doc) == start);
    while (doc.redo(a, b)) {}
    check(all(doc) == edited);
    return 0;
}
