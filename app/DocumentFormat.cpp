/*
 * Maps between a document's format and what the user sees or picks. One table ties each encoding
 * and signature pair to its menu place and its name, and the lookups search it. Line ends are
 * translated by fixed comparisons instead. The notes on the last load come from two flags in App.
 */
#include "app/DocumentFormat.h"

#include "app/App.h"
#include "app/MessageText.h"
#include "res/resource.h"

// The order is the menu's: moving a row changes which format a command chooses.
const SaveFormat saveFormats[] = {
    {ENC_SJIS, false, u"Shift_JIS"},    {ENC_EUCJP, false, u"EUC-JP"},     {ENC_JIS, true, u"ISO-2022-JP"},
    {ENC_UTF8, false, u"UTF-8"},        {ENC_UTF8, true, u"UTF-8 BOM"},    {ENC_UTF16LE, true, u"UTF-16LE"},
    {ENC_UTF16BE, true, u"UTF-16BE"},   {ENC_UTF32LE, true, u"UTF-32LE"},  {ENC_UTF32BE, true, u"UTF-32BE"},
    {ENC_UTF7, false, u"UTF-7"},        {ENC_EBCDIC, false, u"EBCDIC (カナ)"},
};
const int32_t saveFormatCount = sizeof saveFormats / sizeof saveFormats[0];

static_assert(sizeof saveFormats / sizeof saveFormats[0] == IDM_SAVE_FORMAT_LAST - IDM_SAVE_FORMAT_FIRST + 1);

// The first row of the encoding is the fallback and a matching signature overrides it: UTF-8 with
// signature finds 3, then 4, while ENC_JIS without one still gives 2. An encoding without a row,
// such as ENC_DETECT, gives -1.
int32_t saveFormatIndex(Encoding e, bool signature) {
    int32_t found = -1;
    for (int32_t i = 0; i < saveFormatCount; ++i) {
        if (saveFormats[i].encoding != e) continue;
        // Only UTF-8 has a format of its own with and without the signature.
        if (found < 0 || saveFormats[i].signature == signature) found = i;
    }
    return found;
}

LPCWSTR encodingName(Encoding e, bool signature) {
    int32_t i = saveFormatIndex(e, signature);
    return i < 0 ? u"" : saveFormats[i].name;
}

bool signatureByDefault(Encoding e) {
    return e == ENC_UTF16LE || e == ENC_UTF16BE || e == ENC_UTF32LE || e == ENC_UTF32BE;
}

// CR LF is tested before a lone CR, which shares its first unit; an empty line end gives an empty
// name.
LPCWSTR newlineName(const WCHAR* newline) {
    if (newline[0] == u'\r' && newline[1] == u'\n') return u"CRLF";
    if (newline[0] == u'\n') return u"LF";
    if (newline[0] == u'\r') return u"CR";
    return u"";
}

const WCHAR* newlineOfCommand(UINT command) {
    switch (command) {
        case IDM_NEWLINE_CRLF: return u"\r\n";
        case IDM_NEWLINE_LF: return u"\n";
        case IDM_NEWLINE_CR: return u"\r";
        default: return nullptr;
    }
}

void appendFileNotes(const App& app, MessageText& text) {
    if (app.lineEndsMixed) text.appendString(app.hInstance, IDS_STATUS_MIXED_LINE_ENDS);
    // The separator goes in only when both notes appear.
    if (app.lineEndsMixed && app.notExact) text.append(u"、");
    if (app.notExact) text.appendString(app.hInstance, IDS_STATUS_NOT_EXACT);
}
