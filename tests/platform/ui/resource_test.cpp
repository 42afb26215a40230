/*
 * Checks string, data and icon lookups against tables registered at run time. The registered
 * tables are shared by the whole process, so tests clear them before registering their own and
 * again at the end. Lookups are expected to hand back the address of the registered data, not a
 * copy, so the arrays behind a table have to live as long as it is registered.
 */
#include "platform/ui/resource.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <gtest/gtest.h>
#include <string>

#include "platform/ui/internal/icon.h"

namespace {

const StringTableEntry strings[] = {{2, u"現在の文書を保存しますか？"}, {6, u"無題"}, {7, u""}};
// Win32 would look for id 32858 in block 32858 / 16 + 1 = 2054, but this table is registered under
// the name 2. The id must therefore be found by its entry, not by a computed block name.
const StringTableEntry moreStrings[] = {{32858, u"ファイル"}};
const WORD menuBar[] = {136, 1, 0xFFFE, 32856, 4, 0x18, 32858, 0, 0};
const char named[] = "named data";

// Names are either numbers packed into a pointer by MAKEINTRESOURCEW or real strings, and sizes
// are in bytes. The string tables thus give the size of the whole array, not a count of entries.
const ResourceEntry table[] = {
    {RT_STRING, MAKEINTRESOURCEW(1), strings, sizeof strings},
    {RT_STRING, MAKEINTRESOURCEW(2), moreStrings, sizeof moreStrings},
    {RT_RCDATA, MAKEINTRESOURCEW(136), menuBar, sizeof menuBar},
    {RT_RCDATA, u"Named", named, sizeof named},
};

class Resources : public ::testing::Test {
protected:
    void SetUp() override {
        clearResources();
        ASSERT_TRUE(registerResources(table, sizeof table / sizeof table[0]));
    }
    void TearDown() override { clearResources(); }
};

TEST_F(Resources, LoadStringCopiesCutsAndCounts) {
    struct Case {
        UINT id;
        int bufferMax;
        int result;
        std::u16string text;
    };
    // The result leaves out the terminator: the two units of string 6 need a buffer of 3, and a
    // buffer of 2 yields 1. An empty string and a missing one both give 0 and an empty buffer.
    const Case cases[] = {
        {6, 16, 2, u"無題"},
        {6, 3, 2, u"無題"},
        {6, 2, 1, u"無"},  // cut to the buffer, with its terminator
        {6, 1, 0, u""},
        {32858, 16, 4, u"ファイル"},  // from the second table
        {7, 16, 0, u""},
        {99, 16, 0, u""},  // no such string
    };
    for (const Case& c : cases) {
        WCHAR buffer[20];
        // The buffer has 20 units and the largest size passed is 16, so the unit just past the
        // limit can be checked in each case.
        for (WCHAR& w : buffer) w = u'#';
        EXPECT_EQ(LoadStringW(nullptr, c.id, buffer, c.bufferMax), c.result) << c.id << "/" << c.bufferMax;
        EXPECT_EQ(std::u16string(buffer), c.text) << c.id << "/" << c.bufferMax;
        EXPECT_EQ(buffer[c.bufferMax], u'#') << "written past the buffer";
    }
}

TEST_F(Resources, LoadStringWithNoBufferSizeGivesTheStringItself) {
    LPCWSTR text = nullptr;
    // With size 0 the buffer argument is really the address of a pointer, which receives the
    // stored text. The length, 13 here, is returned as usual.
    EXPECT_EQ(LoadStringW(nullptr, 2, reinterpret_cast<LPWSTR>(&text), 0), 13);
    EXPECT_EQ(text, strings[0].text);
    EXPECT_EQ(LoadStringW(nullptr, 99, reinterpret_cast<LPWSTR>(&text), 0), 0);
    // A failed lookup also resets the pointer, which still held string 2 from the call above.
    EXPECT_EQ(text, nullptr);
    EXPECT_EQ(LoadStringW(nullptr, 6, nullptr, 10), 0);
}

TEST_F(Resources, FindResourceByIdOrNameAndType) {
    HRSRC r = FindResourceW(nullptr, MAKEINTRESOURCEW(136), RT_RCDATA);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(SizeofResource(nullptr, r), sizeof menuBar);
    EXPECT_EQ(LockResource(LoadResource(nullptr, r)), static_cast<const void*>(menuBar));

    HRSRC byName = FindResourceW(nullptr, u"NAMED", RT_RCDATA);  // names compare without case
    ASSERT_NE(byName, nullptr);
    EXPECT_EQ(LoadResource(nullptr, byName), static_cast<const void*>(named));

    EXPECT_EQ(FindResourceW(nullptr, MAKEINTRESOURCEW(136), RT_DIALOG), nullptr);  // other type
    EXPECT_EQ(FindResourceW(nullptr, MAKEINTRESOURCEW(137), RT_RCDATA), nullptr);
    EXPECT_EQ(FindResourceW(nullptr, u"Other", RT_RCDATA), nullptr);
    EXPECT_EQ(FindResourceW(nullptr, nullptr, RT_RCDATA), nullptr);
    EXPECT_EQ(LoadResource(nullptr, nullptr), nullptr);
    EXPECT_EQ(SizeofResource(nullptr, nullptr), 0u);
}

// Stands outside the fixture because it registers a table of its own.
TEST(ResourceIcon, IconFromPngImagesOfSeveralSizes) {
    auto png = [](int size) {
        QImage image(size, size, QImage::Format_ARGB32);
        image.fill(Qt::red);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        return bytes;
    };
    // Static and declared before the table, because the entries keep raw pointers into these byte
    // arrays.
    static const QByteArray big = png(32), small = png(16);
    static const char junk[] = "not an image";
    // The first two entries share type and name on purpose: together they make one icon with a 32
    // and a 16 pixel image.
    static const ResourceEntry icons[] = {
        {RT_GROUP_ICON, MAKEINTRESOURCEW(107), big.constData(), static_cast<DWORD>(big.size())},
        {RT_GROUP_ICON, MAKEINTRESOURCEW(107), small.constData(), static_cast<DWORD>(small.size())},
        {RT_GROUP_ICON, MAKEINTRESOURCEW(108), junk, sizeof junk},
    };
    clearResources();
    ASSERT_TRUE(registerResources(icons, 3));
    HICON icon = LoadIconW(nullptr, MAKEINTRESOURCEW(107));
    ASSERT_NE(icon, nullptr);
    // Loading the same icon again must give the same handle, not a second icon.
    EXPECT_EQ(LoadIconW(nullptr, MAKEINTRESOURCEW(107)), icon);
    QIcon qicon;
    ASSERT_TRUE(iconFromHandle(icon, &qicon));
    EXPECT_EQ(qicon.availableSizes().size(), 2);
    EXPECT_FALSE(QGuiApplication::windowIcon().isNull());
    EXPECT_EQ(LoadIconW(nullptr, MAKEINTRESOURCEW(108)), nullptr);  // data that is no image
    // Unlike 108, which has data that cannot be decoded, 109 has no entry at all.
    EXPECT_EQ(LoadIconW(nullptr, MAKEINTRESOURCEW(109)), nullptr);
    clearResources();
}

}  // namespace
