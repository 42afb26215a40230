// The clipboard: text both ways between the program and the system clipboard, ownership of the blocks.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>

#include "tests/platform/ui/ui_test_support.h"

using namespace uitest;

namespace {

// Builds a movable block holding the text and its terminating zero. The caller owns it until
// SetClipboardData accepts it; if that refuses, the caller has to free it.
HLOCAL block(const std::u16string& text) {
    HLOCAL h = LocalAlloc(LMEM_MOVEABLE, (text.size() + 1) * sizeof(WCHAR));
    WCHAR* p = static_cast<WCHAR*>(LocalLock(h));
    for (size_t i = 0; i < text.size(); ++i) p[i] = text[i];
    p[text.size()] = 0;
    LocalUnlock(h);
    return h;
}

TEST(Clipboard, TextGoesOutWithLineFeedsAndComesInAsGiven) {
    Fixture f;
    // Only the pair CR LF turns into LF on the way out. A lone CR or LF stays: a CR b LF CR LF
    // becomes a CR b LF LF.
    const struct {
        std::u16string text, out;
    } cases[] = {{u"b\r\nx", u"b\nx"}, {u"日本語", u"日本語"}, {u"", u""}, {u"\r\n", u"\n"}, {u"a\rb\n\r\n", u"a\rb\n\n"}};
    for (const auto& [text, out] : cases) {
        ASSERT_TRUE(OpenClipboard(f.view));
        EXPECT_TRUE(EmptyClipboard());
        HLOCAL h = block(text);
        // Getting the same handle back means the clipboard has taken the block over, so it is not
        // freed here.
        EXPECT_EQ(SetClipboardData(CF_UNICODETEXT, h), h);
        EXPECT_TRUE(CloseClipboard());
        EXPECT_EQ(QGuiApplication::clipboard()->text(), QString::fromUtf16(out.data(), qsizetype(out.size())));

        // The added "!" makes the system's text differ from the block set above, so an answer from
        // that stale block would fail. Incoming line ends are not converted.
        QGuiApplication::clipboard()->setText(QString::fromUtf16(text.data(), qsizetype(text.size())) + "!");
        ASSERT_TRUE(OpenClipboard(f.view));
        EXPECT_TRUE(IsClipboardFormatAvailable(CF_UNICODETEXT));
        HANDLE data = GetClipboardData(CF_UNICODETEXT);
        ASSERT_NE(data, nullptr);
        const WCHAR* p = static_cast<const WCHAR*>(LocalLock(data));
        EXPECT_EQ(std::u16string(p), text + u"!");
        // The size counts the "!" and the terminator: for the first case 4 + 2 = 6 units, 12
        // bytes.
        EXPECT_EQ(LocalSize(data), (text.size() + 2) * sizeof(WCHAR));
        CloseClipboard();
    }
}

TEST(Clipboard, LoneSurrogatesGoOutAsReplacementCharactersAndComeBackExactly) {
    Fixture f;
    const struct {
        // out is what other programs see, back what this program reads again: the surrogates
        // survive, while CR LF still comes back as LF. DC00 before D800 is the wrong order for a
        // pair, so it yields two replacement characters. The literals are split because a hex
        // escape would swallow a following "b".
        std::u16string text, out, back;
    } cases[] = {
        {u"a\xDCFF" u"b", u"a\uFFFDb", u"a\xDCFF" u"b"},  // the escape unit of the byte 0xFF
        {u"b\r\n\xD800", u"b\n\uFFFD", u"b\n\xD800"},
        {u"\xDC00\xD800" u"😀", u"\uFFFD\uFFFD😀", u"\xDC00\xD800" u"😀"},
        {u"😀", u"😀", u"😀"},
    };
    auto q = [](const std::u16string& s) { return QString::fromUtf16(s.data(), qsizetype(s.size())); };
    for (const auto& [text, out, back] : cases) {
        ASSERT_TRUE(OpenClipboard(f.view));
        EmptyClipboard();
        SetClipboardData(CF_UNICODETEXT, block(text));
        EXPECT_EQ(QGuiApplication::clipboard()->text(), q(out));
        HANDLE data = GetClipboardData(CF_UNICODETEXT);
        ASSERT_NE(data, nullptr);
        EXPECT_EQ(std::u16string(static_cast<const WCHAR*>(LocalLock(data))), back);
        CloseClipboard();

        ASSERT_TRUE(SetPrimarySelectionText(text.data(), text.size()));
        // Not every platform has a primary selection. The text must come back through
        // GetPrimarySelectionText either way.
        if (QGuiApplication::clipboard()->supportsSelection()) {
            EXPECT_EQ(QGuiApplication::clipboard()->text(QClipboard::Selection), q(out));
        }
        HLOCAL primary = GetPrimarySelectionText();
        ASSERT_NE(primary, nullptr);
        EXPECT_EQ(std::u16string(static_cast<const WCHAR*>(LocalLock(primary))), back);
        // Unlike the block from GetClipboardData, this one belongs to the caller.
        LocalFree(primary);
    }
}

TEST(Clipboard, OpenOnceAndNothingWhileClosed) {
    Fixture f;
    EXPECT_EQ(GetClipboardData(CF_UNICODETEXT), nullptr);
    EXPECT_FALSE(EmptyClipboard());
    EXPECT_FALSE(CloseClipboard());
    HLOCAL h = block(u"x");
    EXPECT_EQ(SetClipboardData(CF_UNICODETEXT, h), nullptr);  // refused: the caller keeps the block
    LocalFree(h);
    ASSERT_TRUE(OpenClipboard(f.view));
    // A second open is refused even for the window that already has the clipboard open.
    EXPECT_FALSE(OpenClipboard(f.view));
    EXPECT_EQ(GetClipboardData(CF_TEXT), nullptr);
    EmptyClipboard();
    // Emptying makes the window that opened the clipboard its owner, and leaves no text to fetch.
    EXPECT_EQ(GetClipboardOwner(), f.view);
    EXPECT_FALSE(IsClipboardFormatAvailable(CF_UNICODETEXT));
    EXPECT_EQ(GetClipboardData(CF_UNICODETEXT), nullptr);
    CloseClipboard();
}

TEST(Clipboard, ABlockWithoutTerminatorIsReadToItsEndAndReplacedBlocksAreFreed) {
    Fixture f;
    // Exactly three units with no room for a zero, so the reader has to stop at the size of the
    // block.
    HLOCAL h = LocalAlloc(LMEM_MOVEABLE, 3 * sizeof(WCHAR));
    WCHAR* p = static_cast<WCHAR*>(LocalLock(h));
    p[0] = 'a';
    p[1] = 'b';
    p[2] = 'c';
    ASSERT_TRUE(OpenClipboard(f.view));
    EmptyClipboard();
    SetClipboardData(CF_UNICODETEXT, h);
    CloseClipboard();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("abc"));
    // The clipboard frees the block it holds when it gets another (the sanitizer build checks it).
    ASSERT_TRUE(OpenClipboard(f.view));
    SetClipboardData(CF_UNICODETEXT, block(u"d"));
    CloseClipboard();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("d"));
}

}  // namespace
