#include "platform/ui/sip.h"

namespace {

bool simulated = false;
SIPINFO simulatedInfo;

}  // namespace

BOOL SipGetInfo(SIPINFO* info) {
    // The record is 48 bytes with 32-bit pointers; callers give that size or this record's own.
    if (!info || info->cbSize < 48 || info->cbSize > sizeof(SIPINFO) || !simulated) return FALSE;
    info->fdwFlags = simulatedInfo.fdwFlags;
    info->rcVisibleDesktop = simulatedInfo.rcVisibleDesktop;
    info->rcSipRect = simulatedInfo.rcSipRect;
    info->dwImDataSize = 0;
    return TRUE;
}

void setSipInfoForTesting(const SIPINFO* info) {
    simulated = info != nullptr;
    if (info) simulatedInfo = *info;
}
