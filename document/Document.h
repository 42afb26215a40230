// The text of one document, its edits and its undo history, without any toolkit.
//
// The text is a sequence of lines (at least one) separated by line breaks; a line holds UTF-16
// units and no LF. Positions are lines and unit indexes (TextPosition), never display cells:
// the cells of a character are worked out from the text by whoever shows it (Cells.h).
//
// Every edit goes through insert/remove/replace, is told to the listeners, and is recorded in the
// undo history. How edits group into undo steps:
//   - an edit made between beginStep() and endStep() belongs to one step (nestable);
//   - typed characters, a run of BackSpace and a run of Delete join the step on top while the run
//     goes on (insertRun/removeRun): the same kind of run, nothing moved the caret in between
//     (breakRun), no line break goes in or out, the characters stay of one kind (a word character
//     followed by a blank or punctuation ends it) and no more than a second passes between two edits;
//   - any other edit is a step of its own.
// The clean state is the top of the undo stack when markClean() was last called; undoing or
// redoing back to it makes isClean() true again.
//
// Over a Document: Search.h (find, replace and find, replace all), Words.h (word stops and spans),
// CaretSteps.h (character steps and what BackSpace and Delete take), WrapLayout.h (the rows of
// wrapped lines), Columns.h (cell columns of a line), LineEnds.h (outside text to LF). The storage
// is LineStore.h.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "document/TextPosition.h"

// What an edit changed, for listeners: the lines [firstLine, firstLine + removedLines] of the old
// text became the lines [firstLine, firstLine + addedLines] of the new one. `reset` says the whole
// text was replaced (load, clear, swap).
struct DocumentChange {
    int64_t firstLine = 0;
    int64_t removedLines = 0;
    int64_t addedLines = 0;
    bool reset = false;
    // When not null: the only lines of the range whose texts changed (ascending; the range keeps
    // its line count). Valid during the call only.
    const std::vector<int64_t>* lines = nullptr;
};

class DocumentListener {
public:
    virtual ~DocumentListener() = default;
    // After every edit, before the edit's caller goes on; the history already holds the edit.
    virtual void documentChanged(const DocumentChange& change) = 0;
    // When isClean() changes.
    virtual void cleanChanged(bool clean) {}
};

class Document {
public:
    Document();
    ~Document();
    Document(const Document&) = delete;
    Document& operator=(const Document&) = delete;

    // Reading
    int64_t lineCount() const;                  // at least 1
    int32_t lineLength(int64_t line) const;     // units, without the line break
    std::u16string lineText(int64_t line) const;
    void copyLine(int64_t line, std::u16string& out) const;  // out = the line's text
    // The line's units without a copy where the storage holds them as UTF-16, else copied into
    // `scratch`; valid until the next edit (or the next use of scratch).
    std::u16string_view lineView(int64_t line, std::u16string& scratch) const;
    char16_t unitAt(TextPosition at) const;     // at.index < lineLength(at.line)
    TextPosition end() const;                   // after the last unit of the last line
    std::u16string text(TextPosition from, TextPosition to) const;  // lines joined by LF
    int64_t unitCount() const;                  // all units, each line break counted as one
    TextPosition clamp(TextPosition at) const;  // to the text, and off the inside of a pair
    // The widest of the lines [from, to] in cells (widthOf), at least `atLeast`, without copying them.
    int32_t widestLine(int64_t from, int64_t to, int32_t tabWidth, int32_t atLeast = 0) const;
    int32_t widestLine(const std::vector<int64_t>& lines, int32_t tabWidth, int32_t atLeast = 0) const;
    // The units before a position (each line break counts as one), and back: for interfaces that
    // count the whole text as one string (assistive technology). Fast after the first call that
    // follows an edit, which counts from the first block the edit touched.
    int64_t offsetOf(TextPosition at) const;
    TextPosition positionAt(int64_t offset) const;  // clamped to the text

    // Loading without history: the text is replaced by what appendLoaded is given (line breaks as
    // LF; pieces may end inside a line), then finishLoad() makes it clean and tells the listeners
    // once (a reset). beginLoad clears the text and the history.
    void beginLoad();
    void appendLoaded(const char16_t* units, size_t count);
    void finishLoad();
    // Exchanges text, history and clean state with another document (one loaded elsewhere, say
    // on a worker thread); the listeners stay and are told of a reset.
    void swapText(Document& other);
    // An empty document, without history.
    void clear();

    // Edits. Positions are kept to the lines and their lengths (not moved off a pair, so that the
    // halves of a pair may be typed one after the other); `text` may hold LF. Each returns where the
    // edited text now ends (the caret after it). An edit that removes and inserts nothing changes
    // nothing: no step, no revision, nothing told.
    TextPosition insert(TextPosition at, std::u16string_view text);
    TextPosition remove(TextPosition from, TextPosition to);
    TextPosition replace(TextPosition from, TextPosition to, std::u16string_view text);
    // Gives whole lines new texts (without LF) as one step, in one pass over the text (replace
    // all): `lines` ascending, their new texts one after the other in `texts`, `lengths` each.
    // Anything else (a line off the text, lengths that do not add up, an LF) changes nothing.
    void replaceLines(const std::vector<int64_t>& lines, std::u16string_view texts, const std::vector<int32_t>& lengths);

    // Undo steps
    enum class Run : uint8_t { Typing, Backspace, Delete };
    TextPosition insertRun(TextPosition at, std::u16string_view character, Run run = Run::Typing);
    TextPosition removeRun(TextPosition from, TextPosition to, Run run);
    void breakRun();  // the caret moved by other means: the next run starts a new step
    void beginStep();
    void endStep();
    bool canUndo() const;
    bool canRedo() const;
    // Reverses (repeats) one step. The span [from, to) is the text the step left in place (from ==
    // to for a removal), for the caret and the selection; false when there was nothing to do.
    bool undo(TextPosition& from, TextPosition& to);
    bool redo(TextPosition& from, TextPosition& to);
    void markClean();
    bool isClean() const;
    void clearHistory();
    // The clock runs are timed by, in milliseconds (tests set their own).
    void setClock(uint64_t (*clock)());

    void addListener(DocumentListener* listener);
    void removeListener(DocumentListener* listener);

    // Changes with every edit, load and swap.
    uint64_t revision() const { return revision_; }

private:
    struct Impl;
    uint64_t revision_ = 1;  // kept here so that asking for it costs no call
    std::unique_ptr<Impl> d;
};
