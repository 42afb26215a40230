// The image behind an icon handle, for the parts of the layer that show icons.
#pragma once

#include <QIcon>

#include "platform/ui/handles.h"

// The QIcon behind a handle from LoadIconW; false for any other handle.
bool iconFromHandle(HICON icon, QIcon* out);
