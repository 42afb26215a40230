/*
 * Keeps the program's registered resource tables and answers the load calls from them.
 * Registration stores only pointers, and the lookups walk the tables in registration order, so
 * registerResources must run before anything is loaded. A resource handle is the address of a
 * table entry and a loaded resource is that entry's own data pointer, so finding, loading and
 * locking copy nothing. Icons are the exception: they are decoded on first load and kept in a
 * second array, which later loads and iconFromHandle search. All of this state is file-wide and
 * has no locking.
 */
#include "platform/ui/resource.h"

#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <new>

#include "platform/core/heap.h"
#include "platform/ui/internal/icon.h"
#include "platform/ui/internal/window_object.h"

namespace {

struct Table {
    const ResourceEntry* entries;
    size_t count;
};

constexpr int maxTables = 16;
Table tables[maxTables];
int tableCount = 0;

struct IconObject {
    QIcon icon;
};

struct IconSlot {
    const ResourceEntry* first;  // the first entry of the icon: identifies it
    IconObject* object;
};

constexpr int maxIcons = 16;
IconSlot icons[maxIcons];
int iconCount = 0;

WCHAR asciiUpper(WCHAR c) { return (c >= u'a' && c <= u'z') ? static_cast<WCHAR>(c - u'a' + u'A') : c; }

// Resource names and types: integers compare as integers, strings without regard to ASCII case.
bool sameName(LPCWSTR a, LPCWSTR b) {
    if (!a || !b) return false;
    bool intA = IS_INTRESOURCE(a), intB = IS_INTRESOURCE(b);
    // An integer name never equals a string one, so id 107 does not match u"107". This test must
    // come before the loop, because an integer name is not an address that can be read.
    if (intA || intB) return intA && intB && a == b;
    for (;; ++a, ++b) {
        if (asciiUpper(*a) != asciiUpper(*b)) return false;
        if (*a == 0) return true;
    }
}

// The first match wins: when two tables hold the same type and name, the one registered earlier
// hides the other.
const ResourceEntry* find(LPCWSTR name, LPCWSTR type) {
    for (int t = 0; t < tableCount; ++t)
        for (size_t i = 0; i < tables[t].count; ++i) {
            const ResourceEntry& e = tables[t].entries[i];
            if (sameName(e.type, type) && sameName(e.name, name)) return &e;
        }
    return nullptr;
}

const StringTableEntry* findString(UINT id) {
    for (int t = 0; t < tableCount; ++t)
        for (size_t i = 0; i < tables[t].count; ++i) {
            const ResourceEntry& e = tables[t].entries[i];
            if (!sameName(e.type, RT_STRING) || !e.data) continue;
            auto* strings = static_cast<const StringTableEntry*>(e.data);
            // The size is in bytes: with 16-byte entries, a size of 32 gives n = 2.
            size_t n = e.size / sizeof(StringTableEntry);
            for (size_t k = 0; k < n; ++k)
                if (strings[k].id == id && strings[k].text) return &strings[k];
        }
    return nullptr;
}

// The entry a resource handle names: one of a registered table's entries, else null (the handle is
// compared with the tables, never read).
const ResourceEntry* entryOf(HRSRC resource) {
    auto value = reinterpret_cast<uintptr_t>(resource);
    for (int t = 0; t < tableCount; ++t) {
        auto first = reinterpret_cast<uintptr_t>(tables[t].entries);
        // The remainder test rejects addresses inside an entry. With 32-byte entries, an offset of
        // 64 yields entry 2, while 40 is refused.
        if (value >= first && value < first + tables[t].count * sizeof(ResourceEntry) &&
            (value - first) % sizeof(ResourceEntry) == 0)
            return tables[t].entries + (value - first) / sizeof(ResourceEntry);
    }
    return nullptr;
}

// Compares the handle with the known objects and never reads through it, so an unknown or null
// handle just gives null.
IconObject* iconOf(HICON icon) {
    for (int i = 0; i < iconCount; ++i)
        if (icon && reinterpret_cast<HICON>(icons[i].object) == icon) return icons[i].object;
    return nullptr;
}

int length(LPCWSTR s) {
    int n = 0;
    while (s[n]) ++n;
    return n;
}

}  // namespace

bool registerResources(const ResourceEntry* entries, size_t count) {
    if (!entries || tableCount == maxTables) return false;
    tables[tableCount++] = Table{entries, count};
    return true;
}

void clearResources() {
    // Lowering the count is enough, since every search stops at tableCount. The icon count stays,
    // so icons already loaded still take up slots.
    tableCount = 0;
    // Icons stay allocated (handles given out remain valid) but are no longer found by name.
    for (int i = 0; i < iconCount; ++i) icons[i].first = nullptr;
}

HRSRC FindResourceW(HMODULE, LPCWSTR name, LPCWSTR type) {
    return reinterpret_cast<HRSRC>(const_cast<ResourceEntry*>(find(name, type)));
}

HGLOBAL LoadResource(HMODULE, HRSRC resource) {
    const ResourceEntry* e = entryOf(resource);
    return e ? const_cast<void*>(e->data) : nullptr;
}

LPVOID LockResource(HGLOBAL data) { return data; }

DWORD SizeofResource(HMODULE, HRSRC resource) {
    const ResourceEntry* e = entryOf(resource);
    return e ? e->size : 0;
}

BOOL FreeResource(HGLOBAL) { return TRUE; }

int LoadStringW(HINSTANCE, UINT id, LPWSTR buffer, int bufferMax) {
    if (!buffer || bufferMax < 0) return 0;
    const StringTableEntry* s = findString(id);
    // With a size of 0, buffer is the address of a pointer variable, not of text, so the caller
    // needs room for an LPCWSTR there.
    if (bufferMax == 0) {
        *reinterpret_cast<LPCWSTR*>(buffer) = s ? s->text : nullptr;
        return s ? length(s->text) : 0;
    }
    if (!s) {
        buffer[0] = 0;
        return 0;
    }
    int n = 0;
    // One unit is held back for the terminator: bufferMax 4 with u"abcdef" copies u"abc" and
    // returns 3, and bufferMax 1 stores only the terminator.
    while (n < bufferMax - 1 && s->text[n]) {
        buffer[n] = s->text[n];
        ++n;
    }
    buffer[n] = 0;
    return n;
}

HICON LoadIconW(HINSTANCE, LPCWSTR name) {
    const ResourceEntry* first = find(name, RT_GROUP_ICON);
    if (!first) return nullptr;
    // The first matching entry is the cache key, so names that differ only in ASCII case share one
    // handle.
    for (int i = 0; i < iconCount; ++i)
        if (icons[i].first == first) return reinterpret_cast<HICON>(icons[i].object);
    // Checked before anything is allocated, so a full array leaves no object without a slot.
    if (iconCount == maxIcons) return nullptr;

    uilayer::ensureApplication();  // pixmaps need the toolkit
    auto* object = newLocal<IconObject>();
    if (!object) return nullptr;
    for (int t = 0; t < tableCount; ++t)
        for (size_t i = 0; i < tables[t].count; ++i) {
            const ResourceEntry& e = tables[t].entries[i];
            // Every table is walked again, so images of one name may be spread over several
            // tables.
            if (!sameName(e.type, RT_GROUP_ICON) || !sameName(e.name, name) || !e.data) continue;
            QImage image = QImage::fromData(static_cast<const uchar*>(e.data), static_cast<int>(e.size));
            if (!image.isNull()) object->icon.addPixmap(QPixmap::fromImage(image));
        }
    // When no image could be decoded, no slot is taken and a later load tries again.
    if (object->icon.isNull()) {
        deleteLocal(object);
        return nullptr;
    }
    icons[iconCount++] = IconSlot{first, object};
    // The program's icon is also the icon of every window that has none of its own.
    if (qGuiApp && QGuiApplication::windowIcon().isNull()) QGuiApplication::setWindowIcon(object->icon);
    return reinterpret_cast<HICON>(object);
}

BOOL DestroyIcon(HICON) { return TRUE; }

// On failure *out is left untouched.
bool iconFromHandle(HICON icon, QIcon* out) {
    IconObject* object = iconOf(icon);
    if (!object || !out) return false;
    *out = object->icon;
    return true;
}
