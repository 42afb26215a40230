// The soft input panel (SIP): where an on-screen keyboard covers the screen. A desktop has no panel:
// SipGetInfo fails there, unless a test has set what it reports.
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

// Fills `info` and returns TRUE; FALSE when there is no panel. cbSize is 48 (the record's size with 32-bit
// pointers, which callers may give) or sizeof(SIPINFO).
BOOL SipGetInfo(SIPINFO* info);

// Test hook: makes SipGetInfo report `flags`, `visibleDesktop` and `sipRect` (a null pointer: no panel
// again, the desktop's default).
void setSipInfoForTesting(const SIPINFO* info);
