/*
 * Maps encodings, signatures and line ends to the names shown and the units written. One table, in
 * menu order, backs both the index lookup and the name lookup, so a new row serves both and shifts
 * the places after it.
 */
#include "storage/DocumentFormat.h"

const SaveFormat saveFormats[] = {
    {ENC_SJIS, false, u"Shift_JIS"},  {ENC_EUCJP, false, u"EUC-JP"},         {ENC_JIS, false, u"ISO-2022-JP"},
    {ENC_UTF8, false, u"UTF-8"},      {ENC_UTF8, true, u"UTF-8 BOM"},        {ENC_UTF16LE, true, u"UTF-16LE"},
    {ENC_UTF16BE, true, u"UTF-16BE"}, {ENC_UTF32LE, true, u"UTF-32LE"},      {ENC_UTF32BE, true, u"UTF-32BE"},
    {ENC_UTF7, false, u"UTF-7"},      {ENC_EBCDIC, false, u"EBCDIC (カナ)"},
};
const int32_t saveFormatCount = sizeof saveFormats / sizeof saveFormats[0];

// The first row of the encoding is a fallback that a later row replaces only on a matching
// signature: UTF-8 with one goes from 3 to 4, while UTF-16LE without one still gives 5.
int32_t saveFormatIndex(Encoding e, bool signature) {
    int32_t found = -1;
    for (int32_t i = 0; i < saveFormatCount; ++i) {
        if (saveFormats[i].encoding != e) continue;
        // Only UTF-8 has a format of its own with and without the signature.
        if (found < 0 || saveFormats[i].signature == signature) found = i;
    }
    return found;
}

const char16_t* encodingName(Encoding e, bool signature) {
    int32_t i = saveFormatIndex(e, signature);
    return i < 0 ? u"" : saveFormats[i].name;
}

bool signatureByDefault(Encoding e) {
    return e == ENC_UTF16LE || e == ENC_UTF16BE || e == ENC_UTF32LE || e == ENC_UTF32BE;
}

const char16_t* lineEndName(LineEnd end) {
    switch (end) {
        case LineEnd::lf: return u"LF";
        case LineEnd::cr: return u"CR";
        default: return u"CRLF";
    }
}

std::u16string_view lineEndUnits(LineEnd end) {
    switch (end) {
        case LineEnd::lf: return u"\n";
        case LineEnd::cr: return u"\r";
        default: return u"\r\n";
    }
}

LineEnd lineEndOfKind(NewlineKind kind) {
    switch (kind) {
        case NEWLINE_CR: return LineEnd::cr;
        case NEWLINE_LF: return LineEnd::lf;
        // Kinds other than CR and LF, CR LF among them, end up here.
        default: return LineEnd::crlf;
    }
}
