// What the Document tests share: loading a text, reading it back, and a clock that stands still.
#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "document/Document.h"

// Loads `text` (lines joined by LF) in pieces of `piece` units.
inline void loadText(Document& doc, const std::u16string& text, size_t piece = 7) {
    doc.beginLoad();
    for (size_t at = 0; at < text.size(); at += piece)
        doc.appendLoaded(text.data() + at, std::min(piece, text.size() - at));
    doc.finishLoad();
}

inline std::u16string allText(const Document& doc) { return doc.text({0, 0}, doc.end()); }

inline TextPosition P(int64_t line, int32_t index) { return TextPosition{line, index}; }

inline std::ostream& operator<<(std::ostream& os, const TextPosition& p) {
    return os << "(" << p.line << "," << p.index << ")";
}

inline std::ostream& operator<<(std::ostream& os, const TextSpan& s) { return os << s.from << "-" << s.to; }

// Records what the listeners hear.
struct ChangeLog : DocumentListener {
    std::vector<DocumentChange> changes;
    std::vector<bool> cleans;
    void documentChanged(const DocumentChange& change) override { changes.push_back(change); }
    void cleanChanged(bool clean) override { cleans.push_back(clean); }
};

// The tests' clock in milliseconds: it stands still unless a test moves it.
struct TestClock {
    static inline uint64_t now = 1000000;
    static uint64_t read() { return now; }
    static void pause() { now += 1000; }
};
