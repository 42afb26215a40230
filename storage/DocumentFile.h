// What the program knows of a document's file: its name, the format the next save writes, and what
// the last load found about how the file will come back.
#pragma once

#include <string>

#include "storage/DiskStamp.h"
#include "storage/DocumentFormat.h"
#include "textfile/Encoding.h"

struct DocumentFile {
    std::string path;                  // native bytes; empty while untitled
    Encoding encoding = ENC_SJIS;      // the encoding the next save writes
    bool signature = false;            // the next save writes the encoding's signature first
    LineEnd lineEnd = LineEnd::crlf;   // a document that never came from a file gets CR LF
    Encoding readEncoding = ENC_SJIS;  // the encoding the file was last read in
    // The encoding whose byte units the text holds (textfile/ByteUnits.h): the one the text was read
    // in, Shift-JIS for a document never read from a file. A save in another encoding settles them;
    // saves leave this as it is, since the text keeps the units.
    Encoding textEncoding = ENC_SJIS;
    // What the last load found that a save would not write back as it was: more than one kind of line
    // end, or bytes the encoding's writer would not give back (invalid ones, other escape
    // sequences...). The first save over the same file asks before it writes; a save clears both.
    bool lineEndsMixed = false;
    bool notExact = false;
    // The detection took the file for binary (NUL bytes, bytes that are text in no encoding): it is
    // read as UTF-8, whose escape units give every byte back, and the status bar says バイナリ.
    bool binary = false;
    bool formatChanged = false;  // the encoding menu changed the format since the last load or save
    DiskStamp stamp;             // the file as last loaded or saved

    // The encoding menu's choice for the next save (marks the format changed).
    void chooseFormat(Encoding e, bool withSignature);
    // A new untitled document.
    void reset() { *this = DocumentFile(); }
};

// What the last load found that keeps the file from being saved as it was read: "改行コード混在",
// "元の形では保存されません", both joined by "、"; empty when the file will come back as it was.
std::u16string fileNotes(const DocumentFile& file);
