/*
 * Keeps shortcut tables in one linked list and matches key messages against them. Loading and
 * creating both go through makeTable, which copies the entries into a new block and puts it at the
 * head of the list; the block's address serves as the handle. Destroying and translating first
 * look the handle up in that list. A table's `resource` tells the two kinds apart: loaded tables
 * are shared and stay, created ones can be destroyed.
 */
#include "platform/ui/accelerator.h"

#include <cstring>

#include "platform/core/heap.h"

namespace {

constexpr uint32_t tableKind = 0x4143434C;  // "ACCL"

struct AcceleratorTable {
    uint32_t kind;
    int count;
    const ResourceEntry* resource;  // the resource it was loaded from, or null
    AcceleratorTable* next;
    // The first of `count` entries; the rest follow in the same allocation.
    ACCEL entries[1];
};

AcceleratorTable* tables = nullptr;  // every live table, loaded or created

// Compares addresses without reading through the handle, so null or a handle no longer listed
// simply gives null.
AcceleratorTable* asTable(HACCEL h) {
    for (AcceleratorTable* t = tables; t; t = t->next)
        if (reinterpret_cast<HACCEL>(t) == h) return t;
    return nullptr;
}

AcceleratorTable* makeTable(const ACCEL* entries, int count, const ResourceEntry* resource) {
    if (!entries || count <= 0) return nullptr;
    // The struct already holds one entry, so three entries need room for two more.
    size_t bytes = sizeof(AcceleratorTable) + (static_cast<size_t>(count) - 1) * sizeof(ACCEL);
    auto* t = static_cast<AcceleratorTable*>(allocFixed(bytes));
    if (!t) return nullptr;
    t->kind = tableKind;
    t->count = count;
    t->resource = resource;
    std::memcpy(t->entries, entries, static_cast<size_t>(count) * sizeof(ACCEL));
    t->next = tables;
    tables = t;
    return t;
}

bool keyDown(int vk) { return (GetKeyState(vk) & 0x8000) != 0; }

}  // namespace

HACCEL LoadAcceleratorsW(HINSTANCE instance, LPCWSTR name) {
    HRSRC r = FindResourceW(instance, name, RT_ACCELERATOR);
    if (!r) return nullptr;
    auto* entry = reinterpret_cast<const ResourceEntry*>(r);
    // The resource entry identifies a table already loaded, so repeated loads add no copies.
    for (AcceleratorTable* t = tables; t; t = t->next)
        if (t->resource == entry) return reinterpret_cast<HACCEL>(t);
    int count = static_cast<int>(SizeofResource(instance, r) / sizeof(ACCEL));
    return reinterpret_cast<HACCEL>(makeTable(static_cast<const ACCEL*>(LockResource(LoadResource(instance, r))), count, entry));
}

HACCEL CreateAcceleratorTableW(const ACCEL* entries, int count) {
    return reinterpret_cast<HACCEL>(makeTable(entries, count, nullptr));
}

BOOL DestroyAcceleratorTable(HACCEL table) {
    AcceleratorTable* t = asTable(table);
    if (!t || t->resource) return FALSE;  // loaded tables live as long as the program
    // Walking the links rather than the nodes lets the head be removed like any other. Unlinking
    // must come before the free, or later lookups would follow freed memory.
    for (AcceleratorTable** p = &tables; *p; p = &(*p)->next)
        if (*p == t) {
            *p = t->next;
            break;
        }
    freeIfNotNull(t);
    return TRUE;
}

int TranslateAcceleratorW(HWND window, HACCEL table, LPMSG msg) {
    AcceleratorTable* t = asTable(table);
    if (!t || !msg || !window) return 0;
    bool virtualKey = msg->message == WM_KEYDOWN || msg->message == WM_SYSKEYDOWN;
    bool character = msg->message == WM_CHAR || msg->message == WM_SYSCHAR;
    if (!virtualKey && !character) return 0;
    // Modifiers are read once, so all entries are judged against the same state.
    BYTE held = 0;
    if (keyDown(VK_CONTROL)) held |= FCONTROL;
    if (keyDown(VK_SHIFT)) held |= FSHIFT;
    if (keyDown(VK_MENU)) held |= FALT;
    for (int i = 0; i < t->count; ++i) {
        const ACCEL& a = t->entries[i];
        bool match;
        // Modifiers must match exactly: an entry for Ctrl+S ignores Ctrl+Shift+S, as held then has
        // FSHIFT as well. Character entries check only Alt, through the kind of message, and leave
        // Ctrl and Shift out of the match.
        if (a.fVirt & FVIRTKEY)
            match = virtualKey && msg->wParam == a.key && (a.fVirt & (FCONTROL | FSHIFT | FALT)) == held;
        else
            match = character && msg->wParam == a.key && ((a.fVirt & FALT) != 0) == (msg->message == WM_SYSCHAR);
        if (!match) continue;
        // The command is handled before this call returns, and its handler may destroy the table,
        // so no entry is read afterwards.
        SendMessageW(window, WM_COMMAND, MAKEWPARAM(a.cmd, 1), 0);
        return 1;
    }
    return 0;
}
