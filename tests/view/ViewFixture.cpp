/*
 * Drives a real text view inside an owner window and records what the view reports to that owner.
 * Each test gets a new owner window; the helpers send key and character messages or call the view
 * directly, and the owner procedure copies the resulting notifications into a log that tests read
 * and empty. The window procedure has no object to work with, so it reaches the running test
 * through static pointers, which SetUp sets and TearDown clears. Helpers that only prepare a state
 * empty the log, so that tests see just the messages of their own actions.
 */
#include "ViewFixture.h"

#include <ostream>

std::vector<OwnerMessage>* ViewTest::log = nullptr;
TextView* ViewTest::logged = nullptr;
uint64_t ViewTest::now = 0;
int ViewTest::cleanCount = 0;

// GoogleTest uses these operators to print positions and rectangles when a comparison fails.
std::ostream& operator<<(std::ostream& os, const TextPos& p) {
    return os << "(" << p.column << ", " << p.line << ")";
}

std::ostream& operator<<(std::ostream& os, const RECT& r) {
    return os << "{" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << "}";
}

LRESULT CALLBACK ViewTest::ownerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // Counted apart from the log, so message sequences expected by tests don't contain it.
    if (message == UM_CLEAN) {
        ++cleanCount;
        return 0;
    }
    if (log && message >= UM_CARETMOVED && message <= UM_POPUPMENU) {
        OwnerMessage m = {message, {}, {}, lParam, false, 0};
        if (logged) {
            // Records the state at the moment of the message: whether a repaint was already
            // pending and how many undo records existed. That lets tests check the order of steps
            // inside an edit. Passing FALSE keeps the query from erasing the background.
            RECT r = {0, 0, 0, 0};
            m.invalidated = GetUpdateRect(logged->hwnd, &r, FALSE) && r.right > r.left && r.bottom > r.top;
            for (EditRecord* e = logged->undoHead; e; e = e->next) ++m.undoDepth;
        }
        // This message carries pointers to two positions, so the values are copied while the call
        // is still running.
        if (message == UM_CARETMOVED) {
            m.caret = *reinterpret_cast<const TextPos*>(wParam);
            m.anchor = *reinterpret_cast<const TextPos*>(lParam);
        }
        log->push_back(m);
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

void ViewTest::SetUpTestSuite() {
    // GoogleTest calls this once for each suite built on the fixture, but the platform setup and
    // the window class are needed only once in the process.
    static bool registered = false;
    if (registered) return;
    registered = true;
    static char name[] = "view_tests";
    static char* argv[] = {name, nullptr};
    platformInitialize(1, argv);
    WNDCLASSW wc = {};
    wc.lpfnWndProc = ownerProc;
    wc.lpszClassName = u"ViewTestOwner";
    RegisterClassW(&wc);
}

void ViewTest::SetUp() {
    // Set before any window exists, so messages sent during creation find a valid log; they are
    // dropped at the end of the setup.
    log = &messages;
    logged = &view;
    ownerWindow = CreateWindowExW(0, u"ViewTestOwner", u"owner", WS_OVERLAPPED, 0, 0, 800, 600, nullptr, nullptr,
                                  nullptr, nullptr);
    ASSERT_NE(ownerWindow, nullptr);
    view.clock = testClock;
    ASSERT_NE(view.createWindow(ownerWindow, nullptr), nullptr);
    // Pins the font metrics, since pixel positions expected by tests depend on cells of 7 by 14.
    ASSERT_EQ(view.style->cellWidth, 7);
    ASSERT_EQ(view.style->lineHeight, 14);
    size(clientW, clientH);
    messages.clear();
}

void ViewTest::TearDown() {
    uilayer::setCurrentInputState(0);
    DestroyWindow(ownerWindow);
    // Cleared after the window is destroyed: messages sent meanwhile still reach a living log, and
    // later ones can't touch a fixture that is gone.
    log = nullptr;
    logged = nullptr;
}

void ViewTest::size(int width, int height) {
    // The window rectangle includes the scroll bars, so their sizes are added to get the wanted
    // client area.
    MoveWindow(view.hwnd, 0, 0, width + GetSystemMetrics(SM_CXVSCROLL), height + GetSystemMetrics(SM_CYHSCROLL), TRUE);
    ASSERT_EQ(view.clientWidth, width);
    ASSERT_EQ(view.clientHeight, height);
}

void ViewTest::load(std::initializer_list<std::u16string> lines) {
    view.reset();
    TextLine* first = nullptr;
    TextLine* last = nullptr;
    for (const auto& text : lines) {
        TextLine* line = TextLine::create();
        line->insertChars(0, text.data(), static_cast<int32_t>(text.size()), view.tabWidth());
        if (last) last->linkAfter(line); else first = line;
        last = line;
    }
    // From here on the view holds the chain; nothing in the fixture deletes it.
    view.attachLines(first);
    messages.clear();
}

std::u16string ViewTest::lineText(int index) {
    TextLine* line = view.firstLine;
    while (line && index-- > 0) line = line->next;
    // The marker tells a line that doesn't exist from an empty one.
    return line ? std::u16string(line->text, line->length) : u"<none>";
}

std::u16string ViewTest::documentText() {
    std::u16string all;
    for (TextLine* line = view.firstLine; line; line = line->next) {
        // Breaks go between lines only, so a text ending in a break means that the last line is
        // empty.
        if (line != view.firstLine) all += u'\n';
        all.append(line->text, line->length);
    }
    return all;
}

std::vector<UINT> ViewTest::takeCodes() {
    std::vector<UINT> codes;
    for (const auto& m : messages) codes.push_back(m.message);
    messages.clear();
    return codes;
}

void ViewTest::key(WPARAM vk, bool shift, bool control) {
    uilayer::setCurrentInputState((shift ? static_cast<unsigned>(uilayer::InputShift) : 0u) |
                                  (control ? static_cast<unsigned>(uilayer::InputControl) : 0u));
    // SendMessageW returns after the key has been handled, so the modifiers are in force
    // throughout and can be reset right after it.
    SendMessageW(view.hwnd, WM_KEYDOWN, vk, 1);
    uilayer::setCurrentInputState(0);
}

void ViewTest::typeChar(WCHAR code) { SendMessageW(view.hwnd, WM_CHAR, code, 1); }

void ViewTest::typeText(const std::u16string& text) {
    for (WCHAR c : text) typeChar(c);
}

void ViewTest::typeSteps(const std::u16string& text) {
    for (WCHAR c : text) {
        typeChar(c);
        // The pause after each character makes it an undo step of its own.
        pause();
    }
}

void ViewTest::place(int column, int line, int anchorColumn, int anchorLine) {
    // Moves are relative, so the second is computed from where the first ended. Its last argument
    // extends the selection, leaving the anchor behind: from column 0, place(4, 0, 1, 0) moves by
    // 1 and then by 3.
    view.moveCaret(anchorColumn - view.caretPos.column, anchorLine - view.caretPos.line, false, false);
    view.moveCaret(column - view.caretPos.column, line - view.caretPos.line, false, true);
    messages.clear();
}

int ViewTest::undoDepth() const {
    int n = 0;
    for (EditRecord* r = view.undoHead; r; r = r->next) ++n;
    return n;
}

int ViewTest::redoDepth() const {
    int n = 0;
    for (EditRecord* r = view.redoHead; r; r = r->next) ++n;
    return n;
}

// Marks the whole client area as painted, so a later updateRect shows only what was invalidated
// since.
void ViewTest::validate() { ValidateRect(view.hwnd, nullptr); }

RECT ViewTest::updateRect() {
    RECT r = {0, 0, 0, 0};
    GetUpdateRect(view.hwnd, &r, FALSE);
    return r;
}
