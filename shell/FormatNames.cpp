/*
 * Lists the encodings a file can be reopened in, and converts the UTF-16 names of formats and line
 * ends to QString.
 */
#include "shell/FormatNames.h"

// The position in this table is the number in the action names "reopen.0", "reopen.1" and so on,
// which MainWindow::showFormat() looks up.
const ReopenEncoding reopenEncodings[] = {
    {ENC_SJIS, "Shift_JIS"},  {ENC_EUCJP, "EUC-JP"},     {ENC_JIS, "ISO-2022-JP"},  {ENC_UTF8, "UTF-8"},
    {ENC_UTF16LE, "UTF-16LE"}, {ENC_UTF16BE, "UTF-16BE"}, {ENC_UTF32LE, "UTF-32LE"}, {ENC_UTF32BE, "UTF-32BE"},
    {ENC_UTF7, "UTF-7"},       {ENC_EBCDIC, "EBCDIC (カナ)"},
};
const int32_t reopenEncodingCount = sizeof reopenEncodings / sizeof reopenEncodings[0];

QString formatName(Encoding e, bool signature) { return QString::fromUtf16(encodingName(e, signature)); }

QString lineEndText(LineEnd end) { return QString::fromUtf16(lineEndName(end)); }
