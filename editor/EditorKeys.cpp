// Keys: caret movement (by characters, rows, words, pages, to the ends), BackSpace and Delete by
// characters and words, Enter, Tab, the editing commands, zoom, and typed text.
#include <QKeyEvent>

#include "editor/EditorImpl.h"

namespace {

// The editing commands a key sequence names; false for any other key. Only a key with Ctrl, or
// Insert or Delete with a modifier (Shift+Delete cuts), can be one: the others are not looked up.
bool command(EditorWidget& w, QKeyEvent* e) {
    const bool withControl = e->modifiers() & Qt::ControlModifier;
    const bool insertOrDelete = (e->key() == Qt::Key_Insert || e->key() == Qt::Key_Delete) && e->modifiers();
    if (!withControl && !insertOrDelete) return false;
    if (e == QKeySequence::Undo) {
        w.undo();
    } else if (e == QKeySequence::Redo || (e->key() == Qt::Key_Y && e->modifiers() == Qt::ControlModifier)) {
        w.redo();
    } else if (e == QKeySequence::Cut) {
        w.cut();
    } else if (e == QKeySequence::Copy) {
        w.copy();
    } else if (e == QKeySequence::Paste) {
        w.paste();
    } else if (e == QKeySequence::SelectAll) {
        w.selectAll();
    } else if (e->modifiers() & Qt::ControlModifier &&
               (e->key() == Qt::Key_Equal || e->key() == Qt::Key_Plus)) {
        w.zoom(1);
    } else if (e->modifiers() & Qt::ControlModifier && e->key() == Qt::Key_Minus) {
        w.zoom(-1);
    } else if (e->modifiers() & Qt::ControlModifier && e->key() == Qt::Key_0) {
        w.setFontHeight(EditorWidget::defaultFontHeight);
    } else {
        return false;
    }
    return true;
}

// The keys the editor acts on itself, which a shortcut of the same key (Delete in a menu, say)
// must not take from it: caret keys, BackSpace, Delete, Enter, Tab and typed text.
bool ownKey(const QKeyEvent* e) {
    const Qt::KeyboardModifiers mods = e->modifiers() & ~Qt::KeypadModifier;
    if (mods & (Qt::AltModifier | Qt::MetaModifier)) return false;
    switch (e->key()) {
        case Qt::Key_Left: case Qt::Key_Right: case Qt::Key_Up: case Qt::Key_Down:
        case Qt::Key_Home: case Qt::Key_End: case Qt::Key_Backspace: case Qt::Key_Delete:
            return true;
        // With Ctrl these belong to the window (the next and the previous tab, say).
        case Qt::Key_PageUp: case Qt::Key_PageDown:
        case Qt::Key_Return: case Qt::Key_Enter: case Qt::Key_Tab:
            return !(mods & Qt::ControlModifier);
        default:
            return !(mods & Qt::ControlModifier) && !e->text().isEmpty() && e->text().at(0) >= QChar(0x20);
    }
}

}  // namespace

bool EditorWidget::event(QEvent* e) {
    if (e->type() == QEvent::ShortcutOverride && ownKey(static_cast<QKeyEvent*>(e))) {
        e->accept();
        return true;
    }
    return QAbstractScrollArea::event(e);
}

void EditorWidget::keyPressEvent(QKeyEvent* e) {
    const Qt::KeyboardModifiers mods = e->modifiers();
    const bool extend = mods & Qt::ShiftModifier;
    const bool control = mods & Qt::ControlModifier;
    if (command(*this, e)) return;
    switch (e->key()) {
        case Qt::Key_Left:
            control ? d->moveTo(d->wordStop(d->caret, false), extend) : d->moveHorizontally(false, extend);
            return;
        case Qt::Key_Right:
            control ? d->moveTo(d->wordStop(d->caret, true), extend) : d->moveHorizontally(true, extend);
            return;
        case Qt::Key_Up: d->moveVertically(-1, extend); return;
        case Qt::Key_Down: d->moveVertically(1, extend); return;
        case Qt::Key_PageUp: d->moveVertically(-d->pageRows(), extend); return;
        case Qt::Key_PageDown: d->moveVertically(d->pageRows(), extend); return;
        case Qt::Key_Home: control ? d->moveTo(TextPosition{}, extend) : d->moveHome(extend); return;
        case Qt::Key_End: control ? d->moveTo(d->doc.end(), extend) : d->moveEnd(extend); return;
        case Qt::Key_Backspace: control ? d->deleteWord(false) : d->deleteCharacter(true); return;
        case Qt::Key_Delete: control ? d->deleteWord(true) : d->deleteCharacter(false); return;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (control) break;
            d->newLine();
            return;
        case Qt::Key_Tab:
            if (control) break;
            d->typeText(QStringLiteral("\t"));
            return;
        case Qt::Key_Backtab: return;
        default: break;
    }
    // Text comes with keys that carry no command: a key with Ctrl (Ctrl+Space when the input
    // method does not take it) types nothing.
    if (!control && !(mods & Qt::MetaModifier) && !e->text().isEmpty() && e->text().at(0) >= QChar(0x20)) {
        d->typeText(e->text());
        return;
    }
    e->ignore();
}
