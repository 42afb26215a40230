// The platform interface of the editor's window: everything the view and the application call of the
// window layer, and the toolkit-free calls of platform/core they use with it.
#pragma once

#include "platform/core/library.h"
#include "platform/core/process.h"
#include "platform/core/rect.h"
#include "platform/ui/accelerator.h"
#include "platform/ui/caret.h"
#include "platform/ui/clipboard.h"
#include "platform/ui/dialog.h"
#include "platform/ui/dragdrop.h"
#include "platform/ui/filedialog.h"
#include "platform/ui/gdi.h"
#include "platform/ui/imm.h"
#include "platform/ui/instance.h"
#include "platform/ui/menu.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/resource.h"
#include "platform/ui/scrollbar.h"
#include "platform/ui/sip.h"
#include "platform/ui/statusbar.h"
#include "platform/ui/window.h"
