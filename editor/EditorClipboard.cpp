// The clipboard and the primary selection: text goes out with LF line ends, as other programs
// here take it (each lone surrogate, the escape units of undecoded bytes among them, as U+FFFD),
// and in a format of this program's own holding the exact units, which a paste here prefers.
#include <QGuiApplication>
#include <QMimeData>
#include <QTimer>

#include "document/Columns.h"
#include "editor/EditorImpl.h"

namespace {

const QString exactFormat = QStringLiteral("application/x-pennaro-utf16");
// Beside the exact units: the text is a box's rows, to be pasted as a block.
const QString blockFormat = QStringLiteral("application/x-pennaro-block");

QMimeData* outgoing(const std::u16string& text, bool block = false) {
    QString exact = QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
    QString shown = exact;
    for (qsizetype i = 0; i < shown.size(); ++i) {
        if (shown.at(i).isHighSurrogate() && i + 1 < shown.size() && shown.at(i + 1).isLowSurrogate()) {
            ++i;
        } else if (shown.at(i).isSurrogate()) {
            shown[i] = QChar(0xFFFD);
        }
    }
    auto* mime = new QMimeData;
    mime->setText(shown);
    mime->setData(exactFormat, QByteArray(reinterpret_cast<const char*>(exact.utf16()),
                                          exact.size() * static_cast<qsizetype>(sizeof(char16_t))));
    if (block) mime->setData(blockFormat, QByteArray("1"));
    return mime;
}

}  // namespace

std::u16string withLineFeeds(const QString& text) {
    std::u16string out;
    out.reserve(static_cast<size_t>(text.size()));
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t u = text.at(i).unicode();
        if (u == u'\r') {
            if (i + 1 < text.size() && text.at(i + 1) == QChar(u'\n')) continue;
            out.push_back(u'\n');
        } else {
            out.push_back(u);
        }
    }
    return out;
}

void EditorWidget::Impl::copyTo(QClipboard::Mode mode) const {
    if (!q->hasSelection()) return;
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (mode == QClipboard::Selection && !clipboard->supportsSelection()) return;
    if (box) {
        clipboard->setMimeData(outgoing(copyBox(doc, currentBox(), tabWidth), true), mode);
        return;
    }
    TextPosition from, to;
    ordered(from, to);
    clipboard->setMimeData(outgoing(doc.text(from, to)), mode);
}

void EditorWidget::Impl::pasteFrom(QClipboard::Mode mode) {
    const QMimeData* mime = QGuiApplication::clipboard()->mimeData(mode);
    if (!mime) return;
    QString text;
    if (mime->hasFormat(exactFormat)) {
        const QByteArray units = mime->data(exactFormat);
        text = QString(reinterpret_cast<const QChar*>(units.constData()), units.size() / 2);
    } else if (mime->hasText()) {
        text = mime->text();
    }
    if (text.isEmpty()) return;
    const std::u16string units = withLineFeeds(text);
    if (mime->hasFormat(blockFormat)) {
        pasteAsBlock(units);
    } else if (box && units.find(u'\n') == std::u16string::npos) {
        typeIntoBox(units);  // a line pasted into a box goes into each of its rows
    } else {
        insertText(units);
    }
}

void EditorWidget::Impl::schedulePrimary() {
    // A drag publishes once it ends; a selection made otherwise once the events of the moment
    // are done, so that a run of Shift+arrows does not copy at every step.
    if (dragging || gutterDrag || primaryPending) return;
    primaryPending = true;
    QTimer::singleShot(0, q, [this] { publishPrimary(); });
}

void EditorWidget::Impl::publishPrimary() {
    primaryPending = false;
    // An emptied selection leaves the last one offered, as other programs do.
    copyTo(QClipboard::Selection);
}

void EditorWidget::Impl::pasteAsBlock(std::u16string_view block) {
    // In place of the box or the selection, at the column where it starts: one step.
    doc.beginStep();
    BoxCorner at;
    if (box) {
        const ::Box b = currentBox();
        if (b.left != b.right) deleteBox(doc, b, tabWidth);
        at = BoxCorner{b.firstLine, b.left};
    } else {
        TextPosition from, to;
        ordered(from, to);
        if (from != to) doc.remove(from, to);
        at = BoxCorner{from.line, columnOf(doc.lineText(from.line), from.index, tabWidth)};
    }
    const ::Box pasted = pasteBlock(doc, at, block, tabWidth);
    doc.endStep();
    endBox();
    // The caret at the block's top left corner.
    std::u16string scratch;
    const BoxRow first = rowOfBox(doc.lineView(pasted.firstLine, scratch), pasted.left, pasted.left, tabWidth);
    afterEdit(TextPosition{pasted.firstLine, first.from});
    doc.breakRun();
}
