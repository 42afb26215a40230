// After a save that wrote '?' for characters its encoding cannot hold: the document takes the text
// back from the file, so that the window shows what the file holds.
#pragma once

#include <string>

#include "textfile/Encoding.h"

class Document;

// Reads `path` in `encoding` and replaces, as one undo step, each stretch of a line that differs from
// the file's text by the file's (the characters written as '?'). Nothing changes when the file cannot
// be read or has another number of lines.
void takeBackFromFile(Document& document, const std::string& path, Encoding encoding);
