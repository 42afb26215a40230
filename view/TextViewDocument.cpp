// Construction, document reset, attaching a loaded chain, and teardown.
#include "view/TextView.h"

#include <chrono>

namespace {
uint64_t steadyMilliseconds() {
    return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                     std::chrono::steady_clock::now().time_since_epoch())
                                     .count());
}
}  // namespace

TextView::TextView()
    : hwnd(nullptr),
      owner(nullptr),
      busy(0),
      clientWidth(0),
      clientHeight(0),
      topLine(nullptr),
      scrollCol(0),
      scrollLine(0),
      style(nullptr),
      font(nullptr),
      backBrush(nullptr),
      firstLine(nullptr),
      maxWidth(0),
      lineCount(0),
      undoHead(nullptr),
      redoHead(nullptr),
      clock(steadyMilliseconds),
      caretMoves(0),
      collecting(nullptr),
      lastSerial(0),
      cleanSerial(0),
      runKind(0),
      runClass(0),
      runTime(0),
      runMoves(0),
      targetHint(nullptr),
      targetHintIndex(0),
      highlight(nullptr) {
    defaultStyle.initStyle(14, u"ＭＳ ゴシック", 4, RGB(0, 0, 0), RGB(255, 255, 255), RGB(180, 130, 255));
}

TextView::~TextView() {
    if (font) DeleteObject(font);
    if (backBrush) DeleteObject(backBrush);
    font = nullptr;
    backBrush = nullptr;
    destroyLines();
    EditRecord::destroyStack(undoHead);
    EditRecord::destroyStack(redoHead);
    undoHead = redoHead = nullptr;
    delete collecting;
    collecting = nullptr;
}

void TextView::destroyLines() {
    TextLine::deleteChain(firstLine);
    firstLine = topLine = nullptr;
}

void TextView::reset() {
    // The fresh line comes first. When no memory is left for it, the first line of the old document
    // is emptied and kept, so a reset always leaves one empty line and never fails once a document
    // exists (the loader attaches its chain right after a reset).
    TextLine* fresh = TextLine::create();
    if (!fresh) {
        if (!firstLine) return;
        fresh = firstLine;
        firstLine = fresh->next;
        if (firstLine) firstLine->prev = nullptr;
        fresh->next = nullptr;
        fresh->length = 0;
        fresh->width = 0;
    }
    destroyLines();
    EditRecord::destroyStack(undoHead);
    EditRecord::destroyStack(redoHead);
    undoHead = redoHead = nullptr;
    // The fresh document is the clean state: the empty undo stack.
    cleanSerial = 0;
    runKind = 0;
    if (!style) applyStyle(&defaultStyle);
    firstLine = topLine = fresh;
    scrollLine = 0;
    scrollCol = 0;
    caretPos = TextPos();
    anchorPos = TextPos();
    caret.setPosition(0, 0);
    updateScrollRanges(true);
    focusChanged(true);
    InvalidateRect(hwnd, nullptr, TRUE);
    SendMessageW(owner, UM_CLEARED, 0, 0);
}

bool TextView::attachLines(TextLine* chain) {
    if (!chain) return false;
    if (!firstLine) {
        firstLine = topLine = chain;
        scrollLine = 0;
        updateScrollRanges(true);
        invalidateFromLine(0);
        return true;
    }
    TextLine* last = topLine;
    while (last->next) last = last->next;
    const int32_t oldLast = lineCount - 1;
    if (!chain->insertChars(0, last->text, last->length, tabWidth())) {
        TextLine::deleteChain(chain);
        return false;
    }
    if (last == topLine) topLine = chain;
    if (last == firstLine) {
        firstLine = chain;
    } else {
        chain->prev = last->prev;
        last->prev->next = chain;
    }
    delete last;
    updateScrollRanges(true);
    invalidateFromLine(oldLast);
    return true;
}
