#include <gtest/gtest.h>

#include "platform/core/heap.h"
#include "view/EditRecord.h"

namespace {

TEST(EditRecord, DefaultsAndStack) {
    EditRecord* record = new EditRecord;
    ASSERT_NE(record, nullptr);
    EXPECT_TRUE(record->isDeletion);
    EXPECT_EQ(record->text, nullptr);
    EXPECT_EQ(record->length, 0);
    EXPECT_EQ(record->start, TextPos());
    EXPECT_EQ(record->end, TextPos());
    EXPECT_EQ(record->next, nullptr);
    // A record owns its text; destroying a stack frees every record and text (checked under ASan).
    record->text = static_cast<WCHAR*>(allocFixed(4));
    EditRecord* below = new EditRecord;
    below->isDeletion = 0;
    record->next = below;
    EditRecord::destroyStack(record);
    setAllocFailure(0, 1);
    EXPECT_EQ(new EditRecord, nullptr);
    setAllocFailure(0, 0);
}

}  // namespace
