// The window layer: everything the editor calls of the handheld user interface, over Qt 6 Widgets.
#pragma once

#include "platform/ui/window.h"
#include "platform/ui/gdi.h"
#include "platform/ui/caret.h"
#include "platform/ui/scrollbar.h"
#include "platform/ui/imm.h"
#include "platform/ui/clipboard.h"
#include "platform/ui/dragdrop.h"

#if __has_include("platform/ui/resource.h")
#include "platform/ui/resource.h"
#endif
#if __has_include("platform/ui/process.h")
#include "platform/ui/process.h"
#endif
#if __has_include("platform/ui/library.h")
#include "platform/ui/library.h"
#endif
#if __has_include("platform/ui/sip.h")
#include "platform/ui/sip.h"
#endif
#if __has_include("platform/ui/menu.h")
#include "platform/ui/menu.h"
#endif
#if __has_include("platform/ui/menubar.h")
#include "platform/ui/menubar.h"
#endif
#if __has_include("platform/ui/statusbar.h")
#include "platform/ui/statusbar.h"
#endif
#if __has_include("platform/ui/accelerator.h")
#include "platform/ui/accelerator.h"
#endif
#if __has_include("platform/ui/dialog.h")
#include "platform/ui/dialog.h"
#endif
#if __has_include("platform/ui/messagebox.h")
#include "platform/ui/messagebox.h"
#endif
#if __has_include("platform/ui/filedialog.h")
#include "platform/ui/filedialog.h"
#endif
#if __has_include("platform/ui/instance.h")
#include "platform/ui/instance.h"
#endif
#if __has_include("platform/ui/findwindow.h")
#include "platform/ui/findwindow.h"
#endif
#if __has_include("platform/ui/commctrl.h")
#include "platform/ui/commctrl.h"
#endif
#if __has_include("platform/ui/aygshell.h")
#include "platform/ui/aygshell.h"
#endif
#if __has_include("platform/ui/commdlg.h")
#include "platform/ui/commdlg.h"
#endif
#if __has_include("platform/ui/accel.h")
#include "platform/ui/accel.h"
#endif
#if __has_include("platform/ui/accelerators.h")
#include "platform/ui/accelerators.h"
#endif
#if __has_include("platform/ui/dialogs.h")
#include "platform/ui/dialogs.h"
#endif
#if __has_include("platform/ui/menus.h")
#include "platform/ui/menus.h"
#endif
#if __has_include("platform/ui/singleinstance.h")
#include "platform/ui/singleinstance.h"
#endif
#if __has_include("platform/ui/shell.h")
#include "platform/ui/shell.h"
#endif
