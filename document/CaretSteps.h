// Where the caret goes by one character over a Document, and what a removal takes so that no
// character is split: a surrogate pair, or a character with the marks of no width after it, is one
// character (CharStep.h); a line break is one step of its own.
#pragma once

#include "document/Document.h"
#include "document/TextPosition.h"

// One character on (over a line break to the next line's start); the end of the text stays.
TextPosition nextCaretStop(const Document& doc, TextPosition at);
// One character back (over a line break to the previous line's end); the start stays.
TextPosition previousCaretStop(const Document& doc, TextPosition at);
// Whether `at` lies between two units of one character.
bool insideCharacter(const Document& doc, TextPosition at);

// Where a removal of [from, to) has to end so that what follows `to` does not join the character
// before `from` (marks of no width, or a low surrogate after a lone high one): `to`, or later.
TextPosition removalEnd(const Document& doc, TextPosition from, TextPosition to);

// What BackSpace (backward) or Delete takes at the caret: the character before or after it, or the
// line break; extended by removalEnd. Empty at the start (BackSpace) or the end (Delete) of the
// text. `widened` says removalEnd took more than the one character: such a removal is no part of a
// run of deletions.
TextSpan deletionAt(const Document& doc, TextPosition caret, bool backward, bool* widened = nullptr);
