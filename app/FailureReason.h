// The words that tell the user why a file could not be read or written.
#pragma once

#include "platform/core/wintypes.h"

// The string resource naming the reason of the last-error code `error`, for a read or for a write.
UINT failureReasonString(DWORD error, bool writing);
