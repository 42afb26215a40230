/*
 * Checks that SipGetInfo fails while no panel is set and otherwise reports the one given to
 * setSipInfoForTesting. That setting outlasts a single call, so the test clears it first and last.
 */
#include "platform/ui/sip.h"

#include <gtest/gtest.h>

namespace {

TEST(Sip, DesktopHasNoPanelUntilATestSetsOne) {
    setSipInfoForTesting(nullptr);
    SIPINFO info = {};
    info.cbSize = 48;
    EXPECT_FALSE(SipGetInfo(&info));
    EXPECT_EQ(info.fdwFlags, 0u);

    SIPINFO panel = {};
    panel.fdwFlags = SIPF_ON;
    panel.rcVisibleDesktop = RECT{0, 26, 240, 320};
    panel.rcSipRect = RECT{0, 240, 240, 320};
    setSipInfoForTesting(&panel);
    // Both sizes must be accepted from the caller; the panel's own cbSize stays 0 and does not
    // matter.
    const DWORD sizes[] = {48, sizeof(SIPINFO)};
    for (DWORD size : sizes) {
        SIPINFO got = {};
        got.cbSize = size;
        ASSERT_TRUE(SipGetInfo(&got)) << size;
        EXPECT_EQ(got.fdwFlags, SIPF_ON);
        EXPECT_EQ(got.rcVisibleDesktop.top, 26);
        EXPECT_EQ(got.rcSipRect.top, 240);
        EXPECT_EQ(got.rcSipRect.bottom, 320);
    }
    SIPINFO wrong = {};
    wrong.cbSize = 12;
    EXPECT_FALSE(SipGetInfo(&wrong));
    EXPECT_FALSE(SipGetInfo(nullptr));
    setSipInfoForTesting(nullptr);
    info.cbSize = 48;
    EXPECT_FALSE(SipGetInfo(&info));
}

}  // namespace
