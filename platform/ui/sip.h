// The soft input panel (SIP) information of the handheld shell. A desktop has no panel: SipGetInfo fails
// there, unless a test has set what it reports.
#pragma once

#include "platform/core/rect.h"
#include "platform/core/wintypes.h"

#define SIPF_OFF 0x00000000u
#define SIPF_ON 0x00000001u
#define SIPF_DOCKED 0x00000002u
#define SIPF_LOCKED 0x00000004u

#define SPI_SETSIPINFO 224
#define SPI_GETSIPINFO 225

struct SIPINFO {
    DWORD cbSize;
    DWORD fdwFlags;
    RECT rcVisibleDesktop;
    RECT rcSipRect;
    DWORD dwImDataSize;
    void* pvImData;
};

// Fills `info` (whose cbSize is 48, the handheld's size of the record, or sizeof(SIPINFO)) and returns TRUE; FALSE when there is no panel.
BOOL SipGetInfo(SIPINFO* info);

// Test hook: makes SipGetInfo report `flags`, `visibleDesktop` and `sipRect` (a null pointer: no panel
// again, the desktop's default).
void setSipInfoForTesting(const SIPINFO* info);
