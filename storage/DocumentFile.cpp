/*
 * Marks a menu-chosen format as changed and turns the two load findings into one note, empty when
 * neither is set.
 */
#include "storage/DocumentFile.h"

void DocumentFile::chooseFormat(Encoding e, bool withSignature) {
    encoding = e;
    signature = withSignature;
    formatChanged = true;
}

std::u16string fileNotes(const DocumentFile& file) {
    std::u16string text;
    if (file.lineEndsMixed) text += u"改行コード混在";
    if (file.lineEndsMixed && file.notExact) text += u"、";
    if (file.notExact) text += u"元の形では保存されません";
    return text;
}
