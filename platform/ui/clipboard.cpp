// The clipboard over the desktop's system clipboard (QClipboard).
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include "platform/ui/clipboard.h"
#include "platform/ui/internal/window_object.h"

using namespace uilayer;

namespace {
bool gOpen = false;
HWND gOpener = nullptr;
HWND gOwner = nullptr;
HLOCAL gOwned = nullptr;  // the block last handed to SetClipboardData
HLOCAL gLent = nullptr;   // the block GetClipboardData gave out, until CloseClipboard

void freeBlock(HLOCAL& block) {
    if (block) LocalFree(block);
    block = nullptr;
}

QClipboard* clipboard() {
    ensureApplication();
    return QGuiApplication::clipboard();
}

// The text as this program gave it, each CR LF as one LF, kept in a format of its own so that a
// paste within the program takes it back unit for unit.
const QString kExactFormat = QStringLiteral("application/x-pennaro-utf16");

QString withLineFeeds(const WCHAR* text, size_t n) {
    QString s;
    s.reserve(qsizetype(n));
    for (size_t i = 0; i < n; ++i) {
        if (text[i] == u'\r' && i + 1 < n && text[i + 1] == u'\n') continue;
        s.append(QChar(text[i]));
    }
    return s;
}

// The text as other programs here take it: line feeds, and U+FFFD for each lone surrogate (the
// escape units of invalid bytes among them), which has no form in their UTF-8.
QMimeData* outgoing(const WCHAR* text, size_t n) {
    QString exact = withLineFeeds(text, n);
    QString shown = exact;
    for (qsizetype i = 0; i < shown.size(); ++i) {
        if (shown.at(i).isHighSurrogate() && i + 1 < shown.size() && shown.at(i + 1).isLowSurrogate()) ++i;
        else if (shown.at(i).isSurrogate()) shown[i] = QChar(0xFFFD);
    }
    auto* mime = new QMimeData;
    mime->setText(shown);
    mime->setData(kExactFormat, QByteArray(reinterpret_cast<const char*>(exact.utf16()),
                                           exact.size() * qsizetype(sizeof(char16_t))));
    return mime;
}

// The text of `mime`: this program's own as it gave it, another program's as it is.
QString incoming(const QMimeData& mime) {
    if (mime.hasFormat(kExactFormat)) {
        QByteArray units = mime.data(kExactFormat);
        return QString(reinterpret_cast<const QChar*>(units.constData()), units.size() / qsizetype(sizeof(QChar)));
    }
    return mime.text();
}

HLOCAL blockOf(const QString& text) {
    size_t n = size_t(text.size());
    HLOCAL block = LocalAlloc(LMEM_MOVEABLE, (n + 1) * sizeof(WCHAR));
    if (!block) return nullptr;
    WCHAR* out = static_cast<WCHAR*>(LocalLock(block));
    for (size_t i = 0; i < n; ++i) out[i] = WCHAR(text.at(qsizetype(i)).unicode());
    out[n] = 0;
    return block;
}
}  // namespace

BOOL OpenClipboard(HWND owner) {
    if (gOpen) return FALSE;
    if (owner && !IsWindow(owner)) return FALSE;
    gOpen = true;
    gOpener = owner;
    return TRUE;
}

BOOL CloseClipboard() {
    if (!gOpen) return FALSE;
    freeBlock(gLent);
    gOpen = false;
    gOpener = nullptr;
    return TRUE;
}

BOOL EmptyClipboard() {
    if (!gOpen) return FALSE;
    freeBlock(gLent);
    freeBlock(gOwned);
    if (QClipboard* c = clipboard()) c->clear();
    gOwner = gOpener;
    return TRUE;
}

HANDLE SetClipboardData(UINT format, HANDLE data) {
    if (!gOpen || format != CF_UNICODETEXT || !data) return nullptr;
    QClipboard* c = clipboard();
    if (!c) return nullptr;
    size_t units = LocalSize(data) / sizeof(WCHAR);
    const WCHAR* text = static_cast<const WCHAR*>(LocalLock(data));
    size_t n = 0;
    while (n < units && text[n]) ++n;
    c->setMimeData(outgoing(text, n));
    if (gOwned != data) freeBlock(gOwned);
    gOwned = data;
    return data;
}

HANDLE GetClipboardData(UINT format) {
    if (!gOpen || format != CF_UNICODETEXT) return nullptr;
    QClipboard* c = clipboard();
    if (!c) return nullptr;
    const QMimeData* mime = c->mimeData();
    if (!mime || !mime->hasText()) return nullptr;
    freeBlock(gLent);
    HLOCAL block = blockOf(incoming(*mime));
    if (!block) return nullptr;
    gLent = block;
    return block;
}

BOOL IsClipboardFormatAvailable(UINT format) {
    if (format != CF_UNICODETEXT) return FALSE;
    QClipboard* c = clipboard();
    const QMimeData* mime = c ? c->mimeData() : nullptr;
    return mime && mime->hasText();
}

HWND GetClipboardOwner() { return IsWindow(gOwner) ? gOwner : nullptr; }

LPVOID LocalLock(HLOCAL mem) { return mem; }

BOOL LocalUnlock(HLOCAL) { return FALSE; }

namespace {
QString* ownPrimary = nullptr;  // the primary selection where the desktop keeps none
}  // namespace

BOOL SetPrimarySelectionText(const WCHAR* text, size_t count) {
    QClipboard* c = clipboard();
    if (!c || (!text && count)) return FALSE;
    if (c->supportsSelection()) {
        c->setMimeData(outgoing(text, count), QClipboard::Selection);
    } else {
        if (!ownPrimary) ownPrimary = new QString;
        *ownPrimary = withLineFeeds(text, count);
    }
    return TRUE;
}

HLOCAL GetPrimarySelectionText() {
    QClipboard* c = clipboard();
    if (!c) return nullptr;
    if (!c->supportsSelection()) return ownPrimary ? blockOf(*ownPrimary) : nullptr;
    const QMimeData* mime = c->mimeData(QClipboard::Selection);
    if (!mime || !mime->hasText()) return nullptr;
    return blockOf(incoming(*mime));
}
