// A view window inside an owner window that records what the view tells it.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/internal/message_queue.h"
#include "platform/ui/ui.h"
#include "view/TextView.h"

struct OwnerMessage {
    UINT message;
    TextPos caret;   // UM_CARETMOVED: the positions read during the call
    TextPos anchor;
    LPARAM lParam;
    bool invalidated;  // the view had something waiting to be repainted when the message came
    int undoDepth;     // records on the undo stack when the message came
};

class ViewTest : public ::testing::Test {
public:
    // Client size of the view: 40 columns by 10 rows of the built-in 7 x 14 cell.
    static constexpr int clientW = 280;
    static constexpr int clientH = 140;

    // The view's clock in milliseconds; it stands still unless a test moves it.
    static uint64_t now;
    static uint64_t testClock() { return now; }
    // Lets a second go by: the next edit starts an undo step of its own.
    void pause() { now += 1000; }

    static int cleanCount;  // UM_CLEAN messages the owner got
    static std::vector<OwnerMessage>* log;
    static TextView* logged;  // the view whose state the log notes with each message
    static LRESULT CALLBACK ownerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    static void SetUpTestSuite();

    HWND ownerWindow = nullptr;
    TextView view;
    std::vector<OwnerMessage> messages;

    void SetUp() override;
    void TearDown() override;

    // Replaces the document by the lines (through reset and attachLines) and forgets the messages.
    void load(std::initializer_list<std::u16string> lines);
    // Sizes the view window so that its client area is width x height.
    void size(int width, int height);
    std::u16string lineText(int index);
    std::u16string documentText();  // lines joined with \n
    // The messages recorded since the last call, as UM_ codes.
    std::vector<UINT> takeCodes();
    void key(WPARAM vk, bool shift = false, bool control = false);
    void typeChar(WCHAR code);
    void typeText(const std::u16string& text);  // as one run, without a pause
    void typeSteps(const std::u16string& text); // a second after each character
    void place(int column, int line, int anchorColumn, int anchorLine);
    void select(TextPos anchor, TextPos caret) { place(caret.column, caret.line, anchor.column, anchor.line); }
    int undoDepth() const;
    int redoDepth() const;
    // Validates the whole view, so that only later invalidations show in updateRect().
    void validate();
    RECT updateRect();
};

inline TextPos P(int column, int line) {
    TextPos p;
    p.column = column;
    p.line = line;
    return p;
}

inline bool operator==(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

std::ostream& operator<<(std::ostream& os, const TextPos& p);
std::ostream& operator<<(std::ostream& os, const RECT& r);
