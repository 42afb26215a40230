/*
 * Implements the Win32 menu calls on top of Qt. A menu handle leads through a handle table to a
 * menu object, which pairs a list of items with a QMenu; changes go to the list first or together
 * with the matching QAction, so the two stay in step. A chosen item climbs the parent links to the
 * window that owns the menu bar and is posted there as WM_COMMAND, while a tracked popup reports
 * its choice through TrackPopupMenuEx. SHCreateMenuBar builds the menu tree and a QMenuBar from
 * resources and ties both to a child window, whose WM_DESTROY releases them. A menu owns its
 * submenus, so destroying one destroys the tree below it.
 */
#include "platform/ui/menu.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <cstring>
#include <new>

#include "platform/core/handle_table.h"
#include "platform/core/heap.h"
#include "platform/core/local_containers.h"
#include "platform/ui/internal/window_object.h"

namespace {

struct MenuObject;

// One entry of a menu. The flags are what the API reports, and applyState copies them to the
// action, so call it after changing them.
struct MenuItem {
    // 0 for a separator; for a submenu entry it is not a command, and searches by command skip
    // such entries.
    UINT id;
    UINT flags;  // MF_SEPARATOR, MF_POPUP, MF_GRAYED, MF_DISABLED, MF_CHECKED, MFT_RADIOCHECK
    // Own copy from copyText, released with the item; null for a separator.
    WCHAR* text;
    // The submenu, or null. The item owns it: removing the item destroys the submenu too.
    MenuObject* sub;
    // For a submenu this is the menuAction of the submenu's QMenu and belongs to that QMenu;
    // otherwise it is a child of the containing menu's QMenu.
    QAction* action;
};

// A menu and its QMenu. A parent of null marks a root, and the parent links must stay free of
// cycles because several loops follow them to the top.
struct MenuObject {
    HMENU handle = nullptr;
    LocalVector<MenuItem> items;
    // QPointer turns null if Qt deletes the widget first, hence the checks before it is used
    // during removal.
    QPointer<QMenu> qmenu;
    MenuObject* parent = nullptr;    // the menu that holds it as a submenu
    // SHCreateMenuBar sets it on the root; submenus find it through their parent links.
    HWND commandTarget = nullptr;    // the window that gets WM_COMMAND when an item is chosen from a menu bar
    bool tracking = false;           // shown by TrackPopupMenuEx: the chosen item is handled there
    int count() const { return int(items.size()); }
};

// The live menus by handle.
HandleTable<MenuObject>& menus() {
    // Allocated once and never deleted, so handle lookups still work while static objects are
    // being destroyed at exit.
    static auto* table = new HandleTable<MenuObject>(HandleKind::menu);
    return *table;
}
PopupMenuHook popupHook = nullptr;
void* popupHookContext = nullptr;

MenuObject* asMenu(HMENU h) { return menus().find(h); }

HMENU handleOf(MenuObject* m) { return m ? m->handle : nullptr; }

size_t length(LPCWSTR s) {
    size_t n = 0;
    while (s[n]) ++n;
    return n;
}

// Copies the text with its terminator into fixed local memory that the caller must free. Null text
// becomes an empty string, so a null result means that the allocation failed.
WCHAR* copyText(LPCWSTR s) {
    if (!s) s = u"";
    size_t n = length(s);
    auto* copy = static_cast<WCHAR*>(allocFixed((n + 1) * sizeof(WCHAR)));
    if (!copy) return nullptr;
    for (size_t i = 0; i <= n; ++i) copy[i] = s[i];
    return copy;
}

QString qtext(LPCWSTR s) { return s ? QString::fromUtf16(s) : QString(); }

// Climbs from the menu that holds the item and stops at the first ancestor that is being tracked
// or has a target window. Tracking is tested first: TrackPopupMenuEx delivers that choice itself,
// and posting here as well would send the command twice.
void postCommand(MenuObject* m, UINT id) {
    // The command goes to the window of the menu bar the menu hangs in.
    for (MenuObject* p = m; p; p = p->parent) {
        if (p->tracking) return;
        if (p->commandTarget) {
            PostMessageW(p->commandTarget, WM_COMMAND, MAKEWPARAM(id, 0), 0);
            return;
        }
    }
}

// Makes an empty menu with a handle, or returns null. The application must exist first because
// QMenu is a widget, and the QMenu comes last so that a failed handle allocation has only the
// object to undo.
MenuObject* newMenu() {
    uilayer::ensureApplication();
    auto* m = newLocal<MenuObject>();
    if (!m) return nullptr;
    m->handle = static_cast<HMENU>(menus().add(m));
    if (!m->handle) {
        deleteLocal(m);
        return nullptr;
    }
    m->qmenu = new QMenu;
    return m;
}

// Brings the QAction in line with the item's flags. Grayed and disabled look the same in Qt; the
// difference survives only in the flags.
void applyState(MenuItem& item) {
    if (!item.action) return;
    item.action->setEnabled(!(item.flags & (MF_GRAYED | MF_DISABLED)));
    // An action is made checkable before it is checked, since a check mark needs a checkable
    // action. Items that are neither checked nor radio items stay uncheckable.
    if (!(item.flags & (MF_POPUP | MF_SEPARATOR))) {
        item.action->setCheckable((item.flags & (MF_CHECKED | MFT_RADIOCHECK)) != 0);
        item.action->setChecked((item.flags & MF_CHECKED) != 0);
    }
}

// Index of the item `item` names: a position, or (by command) the item with that command in `m` itself.
int indexOf(MenuObject* m, UINT item, UINT flags) {
    // The unsigned comparison also rejects huge positions such as 0xFFFFFFFF, which would turn
    // negative as an int.
    if (flags & MF_BYPOSITION) return item < static_cast<UINT>(m->count()) ? static_cast<int>(item) : -1;
    for (int i = 0; i < m->count(); ++i)
        if (!(m->items[i].flags & (MF_POPUP | MF_SEPARATOR)) && m->items[i].id == item) return i;
    return -1;
}

// The item with command `id` in `m` or its submenus, depth first: the first one found.
MenuItem* findByCommand(MenuObject* m, UINT id, MenuObject** owner) {
    // The menu's own items are tried before its submenus: if command 5 is both at the end of this
    // menu and in a submenu of its first item, this menu's item is found.
    int i = indexOf(m, id, MF_BYCOMMAND);
    if (i >= 0) {
        if (owner) *owner = m;
        return &m->items[i];
    }
    for (int k = 0; k < m->count(); ++k)
        if (m->items[k].sub)
            if (MenuItem* found = findByCommand(m->items[k].sub, id, owner)) return found;
    return nullptr;
}

// Finds an item by position in this menu alone, or by command in the whole tree below it; `owner`
// receives the menu that holds it. The pointer goes into that menu's item list and is valid only
// until items are inserted or erased there.
MenuItem* findItem(MenuObject* m, UINT item, UINT flags, MenuObject** owner = nullptr) {
    if (flags & MF_BYPOSITION) {
        int i = indexOf(m, item, flags);
        if (owner) *owner = m;
        return i >= 0 ? &m->items[i] : nullptr;
    }
    return findByCommand(m, item, owner);
}

// Inserts an item before index `at`; a negative or too large index appends. On failure nothing is
// changed and the caller still owns `sub`; on success the menu owns it.
bool insertItem(MenuObject* m, int at, UINT flags, UINT id, LPCWSTR text, MenuObject* sub) {
    if (sub && (sub == m || sub->parent)) return false;  // a submenu hangs in one menu only
    // Refuses a submenu that is an ancestor of this menu, which would close a cycle and make the
    // parent walks endless.
    for (MenuObject* p = m; p; p = p->parent)
        if (p == sub) return false;
    // Room is reserved before any Qt object is made or linked, so that the insertion at the end
    // cannot fail and leave an action without an item.
    if (!reserveChecked(m->items, m->items.size() + 1)) return false;
    WCHAR* copy = nullptr;
    if (!(flags & MF_SEPARATOR)) {
        copy = copyText(text);
        if (!copy) return false;
    }
    if (at < 0 || at > m->count()) at = m->count();
    // A null action makes insertAction append, matching an insertion at the end of the list.
    QAction* before = at < m->count() ? m->items[at].action : nullptr;
    QAction* action;
    if (flags & MF_SEPARATOR) {
        action = new QAction(m->qmenu);
        action->setSeparator(true);
        id = 0;
    } else if (sub) {
        sub->qmenu->setTitle(qtext(copy));
        // The submenu's own action is inserted, not a new one, so it must be taken out with
        // removeAction and not deleted.
        action = sub->qmenu->menuAction();
        sub->parent = m;
    } else {
        action = new QAction(qtext(copy), m->qmenu);
        MenuObject* menu = m;
        QObject::connect(action, &QAction::triggered, action, [menu, id] {
            if (asMenu(handleOf(menu))) postCommand(menu, id);
        });
    }
    m->qmenu->insertAction(before, action);
    UINT kept = flags & (MF_SEPARATOR | MF_POPUP | MF_GRAYED | MF_DISABLED | MF_CHECKED);
    if (sub) kept |= MF_POPUP;
    m->items.insert(m->items.begin() + at, MenuItem{id, kept, copy, sub, action});  // room reserved above
    applyState(m->items[at]);
    return true;
}

void destroyMenu(MenuObject* m);

// Removes one item and all it owns. The item is copied first because erasing it from the list ends
// the life of the original.
void removeItem(MenuObject* m, int i) {
    MenuItem item = m->items[i];
    m->items.erase(m->items.begin() + i);
    freeIfNotNull(item.text);
    if (item.sub) {
        if (m->qmenu) m->qmenu->removeAction(item.action);
        // The entry is already gone from the list, so the parent link is cleared to keep
        // destroyMenu from searching for it there.
        item.sub->parent = nullptr;
        destroyMenu(item.sub);
    } else if (item.action) {
        delete item.action;
    }
}

// Destroys a menu with its submenus and unhooks it from the menu it hangs in.
void destroyMenu(MenuObject* m) {
    // The handle goes first, so lookups fail from here on; TrackPopupMenuEx relies on this to
    // notice that its menu was destroyed.
    menus().remove(m->handle);
    if (m->parent) {
        MenuObject* parent = m->parent;
        for (int i = 0; i < parent->count(); ++i)
            if (parent->items[i].sub == m) {
                if (parent->qmenu) parent->qmenu->removeAction(parent->items[i].action);
                freeIfNotNull(parent->items[i].text);
                parent->items.erase(parent->items.begin() + i);
                break;
            }
    }
    for (int i = 0; i < m->count(); ++i) {
        freeIfNotNull(m->items[i].text);
        if (m->items[i].sub) {
            // Without clearing this link the nested call would erase its entry from the list being
            // walked here and free the text a second time.
            m->items[i].sub->parent = nullptr;
            destroyMenu(m->items[i].sub);
        }
    }
    if (m->qmenu) {
        // A QMenu that is on screen or inside exec() must outlive the current call, so its
        // deletion waits for the event loop.
        if (m->tracking || m->qmenu->isVisible())
            m->qmenu->deleteLater();
        else
            delete m->qmenu.data();
    }
    deleteLocal(m);
}

// True when the first item found with this command can be chosen, that is, neither grayed nor
// disabled.
bool enabledCommand(MenuObject* m, UINT id) {
    MenuItem* item = findByCommand(m, id, nullptr);
    return item && !(item->flags & (MF_GRAYED | MF_DISABLED | MF_POPUP | MF_SEPARATOR));
}

// The menu bar window: the buttons of the description, each dropping down a popup of the menu.
struct MenuBarState {
    // Root of the tree built from the template; the popups of the bar are its submenus.
    MenuObject* menu;
    int buttonCount;
    // Array in fixed local memory, with room for at least one entry even when there are no
    // buttons.
    TBBUTTON* buttons;
    // The parent's frame owns the bar and may delete it first, which makes this null.
    QPointer<QMenuBar> bar;
};

constexpr const char16_t* menuBarClass = u"Pennaro.MenuBar";

// Window procedure of the menu bar window. Its state arrives as the creation parameter and is kept
// in the user data from WM_CREATE to WM_DESTROY; outside that span the button messages see null
// and report no buttons.
LRESULT CALLBACK menuBarProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    auto* state = reinterpret_cast<MenuBarState*>(GetWindowLongPtrW(hwnd, GWL_USERDATA));
    switch (msg) {
        case WM_CREATE: {
            auto* cs = reinterpret_cast<CREATESTRUCTW*>(lParam);
            SetWindowLongPtrW(hwnd, GWL_USERDATA, reinterpret_cast<LONG_PTR>(cs->lpCreateParams));
            return 0;
        }
        case TB_GETBUTTON:
            if (!state || !lParam || wParam >= static_cast<WPARAM>(state->buttonCount)) return FALSE;
            *reinterpret_cast<TBBUTTON*>(lParam) = state->buttons[wParam];
            return TRUE;
        case TB_BUTTONCOUNT:
            return state ? state->buttonCount : 0;
        case WM_DESTROY:
            if (state) {
                // Cleared before the teardown, so messages that arrive during it do not reach the
                // state being released.
                SetWindowLongPtrW(hwnd, GWL_USERDATA, 0);
                HWND parent = GetParent(hwnd);
                uilayer::Window* p = uilayer::windowFromHandle(parent);
                // The bar is taken out of the frame before its menus are destroyed. A parent that
                // is itself being destroyed is left alone.
                if (p && !p->destroying && state->bar) uilayer::setMenuBarWidget(parent, nullptr);
                if (state->menu && asMenu(handleOf(state->menu))) destroyMenu(state->menu);
                freeIfNotNull(state->buttons);
                deleteLocal(state);
            }
            return 0;
        default:
            return DefWindowProcW(hwnd, msg, wParam, lParam);
    }
}

// Registers the class on first use; later calls find it and succeed without registering it twice.
bool registerMenuBarClass() {
    WNDCLASSW existing;
    if (GetClassInfoW(nullptr, menuBarClass, &existing)) return true;
    WNDCLASSW wc = {};
    wc.lpfnWndProc = menuBarProc;
    wc.lpszClassName = menuBarClass;
    return RegisterClassW(&wc) != 0;
}

// A popup of a menu template; nested popups are followed a few levels deep (a template that names itself
// ends there).
MenuObject* popupFromTemplate(const MenuTemplatePopup& popup, int depth) {
    MenuObject* menu = newMenu();
    if (!menu) return nullptr;
    for (UINT i = 0; popup.items && i < popup.count; ++i) {
        const MenuTemplateItem& item = popup.items[i];
        if (item.flags & MF_POPUP) {
            // The top popup has depth 0 and nesting stops after depth 8, so at most nine levels
            // are built. An entry whose popup is not built is left out altogether.
            MenuObject* nested = item.popup && depth < 8 ? popupFromTemplate(*item.popup, depth + 1) : nullptr;
            // A failed insertion leaves the nested menu without an owner, so it is destroyed here.
            if (nested && !insertItem(menu, -1, item.flags, 0, item.text, nested)) destroyMenu(nested);
        } else {
            insertItem(menu, -1, item.flags, item.id, item.text, nullptr);
        }
    }
    return menu;
}

// Builds a root menu with one submenu per popup of the template. The root is not shown itself; it
// holds the popups together and gives them their command target.
MenuObject* menuFromTemplate(const MenuTemplate* t) {
    MenuObject* root = newMenu();
    if (!root) return nullptr;
    for (UINT p = 0; t->popups && p < t->count; ++p) {
        MenuObject* sub = popupFromTemplate(t->popups[p], 0);
        if (sub && !insertItem(root, -1, MF_POPUP, 0, t->popups[p].text, sub)) destroyMenu(sub);
    }
    return root;
}

// Compares the window's class name with the menu bar class. The loop stops at the first difference
// or at the end of the name, so the final test is true only if both strings end together.
bool isMenuBar(HWND hwnd) {
    uilayer::Window* w = uilayer::windowFromHandle(hwnd);
    if (!w || !w->cls) return false;
    const WCHAR* a = w->cls->name;
    const char16_t* b = menuBarClass;
    for (; *a && *a == *b; ++a, ++b) {
    }
    return *a == *b;
}

// Word `i` of resource data that need not be aligned.
WORD wordAt(const unsigned char* data, size_t i) {
    WORD w;
    // memcpy avoids an unaligned read; word 3, for example, is taken from bytes 6 and 7.
    std::memcpy(&w, data + 2 * i, sizeof w);
    return w;
}

}  // namespace

HMENU CreatePopupMenu() { return handleOf(newMenu()); }

HMENU CreateMenu() { return handleOf(newMenu()); }

BOOL DestroyMenu(HMENU menu) {
    MenuObject* m = asMenu(menu);
    if (!m) return FALSE;
    destroyMenu(m);
    return TRUE;
}

BOOL IsMenu(HMENU menu) { return asMenu(menu) ? TRUE : FALSE; }

// Inserts by position, or before the item with a given command. In the second case the item may
// sit in a submenu, and the new one then goes into that submenu.
BOOL InsertMenuW(HMENU menu, UINT position, UINT flags, UINT_PTR idNewItem, LPCWSTR text) {
    MenuObject* m = asMenu(menu);
    if (!m) return FALSE;
    MenuObject* owner = m;
    int at;
    if (flags & MF_BYPOSITION) {
        at = position >= static_cast<UINT>(m->count()) ? m->count() : static_cast<int>(position);
    } else {
        MenuItem* before = findByCommand(m, position, &owner);
        if (!before) return FALSE;  // no item with that command to insert before
        at = static_cast<int>(before - owner->items.data());
    }
    MenuObject* sub = nullptr;
    if (flags & MF_POPUP) {
        // With MF_POPUP the id parameter carries the handle of the submenu instead of a command.
        sub = asMenu(reinterpret_cast<HMENU>(idNewItem));
        if (!sub) return FALSE;
    }
    return insertItem(owner, at, flags, static_cast<UINT>(idNewItem), text, sub) ? TRUE : FALSE;
}

BOOL AppendMenuW(HMENU menu, UINT flags, UINT_PTR idNewItem, LPCWSTR text) {
    // The largest position is past the end of the list, so InsertMenuW clamps it to the item count
    // and appends.
    return InsertMenuW(menu, 0xFFFFFFFFu, flags | MF_BYPOSITION, idNewItem, text);
}

// Translates the structure into the flags of InsertMenuW. A field counts only if its mask bit is
// set, and a submenu handle replaces the command id.
BOOL InsertMenuItemW(HMENU menu, UINT item, BOOL byPosition, LPCMENUITEMINFOW info) {
    if (!info) return FALSE;
    UINT flags = byPosition ? MF_BYPOSITION : MF_BYCOMMAND;
    UINT_PTR id = (info->fMask & MIIM_ID) ? info->wID : 0;
    if ((info->fMask & MIIM_TYPE) && (info->fType & MFT_SEPARATOR)) flags |= MF_SEPARATOR;
    if ((info->fMask & MIIM_STATE) && (info->fState & MFS_GRAYED)) flags |= MF_GRAYED;
    if ((info->fMask & MIIM_STATE) && (info->fState & MFS_CHECKED)) flags |= MF_CHECKED;
    if ((info->fMask & MIIM_SUBMENU) && info->hSubMenu) {
        flags |= MF_POPUP;
        id = reinterpret_cast<UINT_PTR>(info->hSubMenu);
    }
    LPCWSTR text = (info->fMask & MIIM_TYPE) && !(flags & MF_SEPARATOR) ? info->dwTypeData : nullptr;
    return InsertMenuW(menu, item, flags, id, text);
}

BOOL DeleteMenu(HMENU menu, UINT position, UINT flags) {
    MenuObject* m = asMenu(menu);
    if (!m) return FALSE;
    MenuObject* owner = m;
    MenuItem* item = findItem(m, position, flags, &owner);
    if (!item) return FALSE;
    removeItem(owner, static_cast<int>(item - owner->items.data()));
    return TRUE;
}

// Returns the earlier grayed and disabled bits, or -1 if there is no such item. `enable` carries
// both the new state and the choice between position and command.
BOOL EnableMenuItem(HMENU menu, UINT item, UINT enable) {
    MenuObject* m = asMenu(menu);
    MenuItem* it = m ? findItem(m, item, enable) : nullptr;
    if (!it) return -1;
    UINT previous = it->flags & (MF_GRAYED | MF_DISABLED);
    it->flags = (it->flags & ~(MF_GRAYED | MF_DISABLED)) | (enable & (MF_GRAYED | MF_DISABLED));
    applyState(*it);
    return static_cast<BOOL>(previous);
}

DWORD CheckMenuItem(HMENU menu, UINT item, UINT check) {
    MenuObject* m = asMenu(menu);
    MenuItem* it = m ? findItem(m, item, check) : nullptr;
    if (!it) return 0xFFFFFFFFu;
    DWORD previous = it->flags & MF_CHECKED;
    it->flags = (it->flags & ~MF_CHECKED) | (check & MF_CHECKED);
    applyState(*it);
    return previous;
}

// Checks one item of a range and unchecks the others. Both ends must lie in the same menu, in
// order. By position with range 2 to 4 and check 3, items 2 and 4 lose their mark and item 3 gets
// it.
BOOL CheckMenuRadioItem(HMENU menu, UINT first, UINT last, UINT check, UINT flags) {
    MenuObject* m = asMenu(menu);
    if (!m) return FALSE;
    MenuObject* owner = nullptr;
    MenuObject* lastOwner = nullptr;
    MenuItem* a = findItem(m, first, flags, &owner);
    MenuItem* b = findItem(m, last, flags, &lastOwner);
    if (!a || !b || owner != lastOwner) return FALSE;
    int from = static_cast<int>(a - &owner->items[0]);
    int to = static_cast<int>(b - &owner->items[0]);
    if (from > to) return FALSE;
    // The items of the range share one exclusive group, so that they are drawn as radio items.
    QActionGroup* group = nullptr;
    // A group left by an earlier call is used again; a new one is a child of the QMenu and is
    // deleted with it.
    for (int i = from; i <= to && !group; ++i)
        if (owner->items[i].action && owner->items[i].action->actionGroup()) group = owner->items[i].action->actionGroup();
    if (!group) group = new QActionGroup(owner->qmenu);
    group->setExclusive(true);
    bool found = false;
    for (int i = from; i <= to; ++i) {
        MenuItem& item = owner->items[i];
        if (item.flags & (MF_POPUP | MF_SEPARATOR)) continue;
        // `check` is read the same way as the ends of the range. If it matches nothing, the range
        // ends up unchecked and the result is FALSE.
        bool chosen = (flags & MF_BYPOSITION) ? static_cast<UINT>(i) == check : item.id == check;
        found = found || chosen;
        item.flags = (item.flags & ~MF_CHECKED) | MFT_RADIOCHECK | (chosen ? MF_CHECKED : 0);
        if (item.action && item.action->actionGroup() != group) group->addAction(item.action);
        applyState(item);
    }
    return found;
}

int GetMenuItemCount(HMENU menu) {
    MenuObject* m = asMenu(menu);
    return m ? m->count() : -1;
}

UINT GetMenuItemID(HMENU menu, int position) {
    MenuObject* m = asMenu(menu);
    // A submenu entry has no command, so it gives the same result as a bad position; a separator
    // gives 0.
    if (!m || position < 0 || position >= m->count() || m->items[position].sub) return 0xFFFFFFFFu;
    return m->items[position].id;
}

HMENU GetSubMenu(HMENU menu, int position) {
    MenuObject* m = asMenu(menu);
    if (!m || position < 0 || position >= m->count()) return nullptr;
    return handleOf(m->items[position].sub);
}

UINT GetMenuState(HMENU menu, UINT item, UINT flags) {
    MenuObject* m = asMenu(menu);
    MenuItem* it = m ? findItem(m, item, flags) : nullptr;
    if (!it) return 0xFFFFFFFFu;
    UINT state = it->flags & (MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_SEPARATOR | MF_POPUP);
    // The item count of a submenu goes above the low byte: three items add 0x300.
    if (it->sub) state |= static_cast<UINT>(it->sub->count()) << 8;
    return state;
}

int GetMenuStringW(HMENU menu, UINT item, LPWSTR buffer, int bufferMax, UINT flags) {
    MenuObject* m = asMenu(menu);
    MenuItem* it = m ? findItem(m, item, flags) : nullptr;
    if (!it || !it->text) {
        if (buffer && bufferMax > 0) buffer[0] = 0;
        return 0;
    }
    int n = static_cast<int>(length(it->text));
    // Without a buffer the full length is returned, so a caller can ask for the size first.
    if (!buffer || bufferMax <= 0) return n;
    // One unit is kept for the terminator: a text of 10 units in a buffer of 5 gives 4 units plus
    // the terminator, and 4 is returned.
    int copied = n < bufferMax - 1 ? n : bufferMax - 1;
    for (int i = 0; i < copied; ++i) buffer[i] = it->text[i];
    buffer[copied] = 0;
    return copied;
}

// Lets the user choose from a popup, or asks the hook if one is set. The command is returned with
// TPM_RETURNCMD, otherwise posted to `owner`; 0 means nothing was chosen.
BOOL TrackPopupMenuEx(HMENU menu, UINT flags, int x, int y, HWND owner, LPTPMPARAMS) {
    MenuObject* m = asMenu(menu);
    if (!m || !IsWindow(owner)) return FALSE;
    UINT chosen = 0;
    if (popupHook) {
        chosen = popupHook(menu, owner, x, y, popupHookContext);
        // The hook may answer with any number, so only a command that exists and is enabled in
        // this menu is accepted.
        if (chosen && !enabledCommand(m, chosen)) chosen = 0;
    } else {
        m->tracking = true;
        // exec() runs its own event loop, in which the menu object can be destroyed; the local
        // QPointer does not depend on that object.
        QPointer<QMenu> qmenu = m->qmenu;
        QAction* action = qmenu->exec(QPoint(x, y));
        // The menu may have been destroyed while it was shown.
        if (!asMenu(menu)) return FALSE;
        m->tracking = false;
        if (action) {
            for (int i = 0; i < m->count() && !chosen; ++i)
                if (m->items[i].action == action) chosen = m->items[i].id;
            if (!chosen) {
                // An item of a submenu.
                menus().forEach([&](MenuObject* s) {
                    // Each live menu is tested for having the tracked menu among its ancestors,
                    // and only the items of those that do are compared with the action.
                    for (MenuObject* p = s->parent; p && !chosen; p = p->parent)
                        if (p == m) {
                            for (const MenuItem& item : s->items)
                                if (item.action == action) chosen = item.id;
                            break;
                        }
                });
            }
        }
    }
    if (flags & TPM_RETURNCMD) return static_cast<BOOL>(chosen);
    if (chosen) PostMessageW(owner, WM_COMMAND, MAKEWPARAM(chosen, 0), 0);
    return TRUE;
}

// Creates a menu bar for a window, either from a button description in an RT_RCDATA resource or,
// with SHCMBF_HMENU, straight from a menu template with one button per popup. On success the new
// child window owns the menus and the buttons.
BOOL SHCreateMenuBar(PSHMENUBARINFO info) {
    if (!info || !IsWindow(info->hwndParent)) return FALSE;
    info->hwndMB = nullptr;
    UINT menuId = info->nToolBarId;
    const unsigned char* words = nullptr;  // the description's 16-bit words, read one by one
    int buttonCount = 0;
    if (!(info->dwFlags & SHCMBF_HMENU)) {
        HRSRC r = FindResourceW(info->hInstRes, MAKEINTRESOURCEW(info->nToolBarId), RT_RCDATA);
        if (!r) return FALSE;
        words = static_cast<const unsigned char*>(LockResource(LoadResource(info->hInstRes, r)));
        size_t wordCount = SizeofResource(info->hInstRes, r) / sizeof(WORD);
        if (!words || wordCount < 2) return FALSE;
        // The description starts with the menu id and the button count, followed by seven words
        // per button.
        menuId = wordAt(words, 0);
        buttonCount = wordAt(words, 1);
        // Checked before any button is read, so wordAt stays inside the resource: two buttons need
        // 2 + 7 * 2 = 16 words.
        if (wordCount < 2 + 7 * static_cast<size_t>(buttonCount)) return FALSE;
        if (info->dwFlags & SHCMBF_EMPTYBAR) buttonCount = 0;
    }
    HRSRC mr = FindResourceW(info->hInstRes, MAKEINTRESOURCEW(menuId), RT_MENU);
    auto* menuTemplate = mr ? static_cast<const MenuTemplate*>(LockResource(LoadResource(info->hInstRes, mr))) : nullptr;
    if (!menuTemplate) return FALSE;
    if (info->dwFlags & SHCMBF_HMENU) buttonCount = static_cast<int>(menuTemplate->count);
    if (!registerMenuBarClass()) return FALSE;

    MenuObject* root = menuFromTemplate(menuTemplate);
    if (!root) return FALSE;
    void* memory = allocFixed(sizeof(MenuBarState));
    auto* buttons = static_cast<TBBUTTON*>(allocFixed(sizeof(TBBUTTON) * static_cast<size_t>(buttonCount > 0 ? buttonCount : 1)));
    if (!memory || !buttons) {
        freeIfNotNull(memory);
        freeIfNotNull(buttons);
        destroyMenu(root);
        return FALSE;
    }
    auto* state = new (memory) MenuBarState{root, buttonCount, buttons, nullptr};
    auto* bar = new QMenuBar;
    bar->setNativeMenuBar(false);
    for (int b = 0; b < buttonCount; ++b) {
        TBBUTTON& button = buttons[b];
        button = TBBUTTON{};
        LPCWSTR label = nullptr;
        int popupIndex = b;
        if (words) {
            size_t w = 2 + 7 * static_cast<size_t>(b);
            button.iBitmap = static_cast<SHORT>(wordAt(words, w));
            button.idCommand = wordAt(words, w + 1);
            button.fsState = static_cast<BYTE>(wordAt(words, w + 2));
            button.fsStyle = static_cast<BYTE>(wordAt(words, w + 3));
            // With a size of 0, LoadStringW stores a pointer to the resource's text in `label`
            // instead of copying characters.
            LoadStringW(info->hInstRes, wordAt(words, w + 4), reinterpret_cast<LPWSTR>(&label), 0);
            popupIndex = wordAt(words, w + 6);
        } else {
            button.iBitmap = I_IMAGENONE;
            button.fsState = TBSTATE_ENABLED;
            button.fsStyle = TBSTYLE_DROPDOWN | TBSTYLE_AUTOSIZE;
        }
        // An index beyond the template's popups leaves this null, and the button then becomes a
        // plain command.
        MenuObject* popup = popupIndex < root->count() ? root->items[popupIndex].sub : nullptr;
        if (!label) label = popupIndex < root->count() ? root->items[popupIndex].text : u"";
        // The text is borrowed from the resource or from the root's item, not copied.
        button.iString = reinterpret_cast<INT_PTR>(label);
        if (popup && (button.fsStyle & TBSTYLE_DROPDOWN || !words)) {
            button.dwData = reinterpret_cast<DWORD_PTR>(handleOf(popup));
            popup->qmenu->setTitle(qtext(label));
            // addMenu does not take ownership: the QMenu still belongs to its menu object and is
            // deleted through destroyMenu.
            bar->addMenu(popup->qmenu);
        } else if (!(button.fsStyle & TBSTYLE_SEP)) {
            QAction* action = bar->addAction(qtext(label));
            HWND parent = info->hwndParent;
            WORD command = static_cast<WORD>(button.idCommand);
            QObject::connect(action, &QAction::triggered, action, [parent, command] {
                PostMessageW(parent, WM_COMMAND, MAKEWPARAM(command, 0), 0);
            });
        }
        if (!(button.fsState & TBSTATE_ENABLED) && popup) popup->qmenu->menuAction()->setEnabled(false);
    }
    // Set on the root alone; postCommand reaches it from a popup of any depth.
    root->commandTarget = info->hwndParent;
    HWND hwnd = CreateWindowExW(0, menuBarClass, u"", WS_CHILD, 0, 0, 0, 0, info->hwndParent, nullptr,
                                info->hInstRes, state);
    // No window took over the parts, so they are released here, the bar before the menus it shows.
    if (!hwnd) {
        delete bar;
        destroyMenu(root);
        freeIfNotNull(buttons);
        deleteLocal(state);
        return FALSE;
    }
    state->bar = bar;
    if (info->dwFlags & SHCMBF_HIDDEN) bar->hide();
    uilayer::setMenuBarWidget(info->hwndParent, bar);
    info->hwndMB = hwnd;
    return TRUE;
}

// The class is checked before the user data is read as a menu bar state, since another window may
// keep anything there.
HMENU menuBarMenu(HWND menuBar) {
    if (!isMenuBar(menuBar)) return nullptr;
    auto* state = reinterpret_cast<MenuBarState*>(GetWindowLongPtrW(menuBar, GWL_USERDATA));
    if (!state) return nullptr;
    return handleOf(state->menu);
}

// Chooses an item as if the user had clicked it: triggering the action runs the handler set in
// insertItem, which posts WM_COMMAND. Returns false if the command is absent or disabled.
bool chooseMenuItem(HMENU menu, UINT command) {
    MenuObject* m = asMenu(menu);
    if (!m || !enabledCommand(m, command)) return false;
    MenuObject* root = m;
    while (root->parent) root = root->parent;
    if (!root->commandTarget) return false;  // a popup of its own is chosen from through TrackPopupMenuEx
    MenuItem* item = findByCommand(m, command, nullptr);
    item->action->trigger();
    return true;
}

// Sets the function that answers TrackPopupMenuEx in place of a shown menu; null brings the real
// popup back. The context is handed to the hook on each call and stays the caller's to manage.
void setPopupMenuHook(PopupMenuHook hook, void* context) {
    popupHook = hook;
    popupHookContext = context;
}
