#include "storage/SaveQuestions.h"

#include "storage/ByteUnitSettling.h"

namespace {

// `text` with each %N replaced by args[N - 1].
std::u16string fill(std::u16string_view text, std::initializer_list<std::u16string> args) {
    std::u16string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == u'%' && i + 1 < text.size() && text[i + 1] >= u'1' && text[i + 1] <= u'9' &&
            static_cast<size_t>(text[i + 1] - u'1') < args.size()) {
            out += *(args.begin() + (text[i + 1] - u'1'));
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

std::u16string number(int64_t n) {
    std::string s = std::to_string(n);
    return std::u16string(s.begin(), s.end());
}

}  // namespace

std::u16string inexactQuestionText(const std::u16string& notes) {
    return fill(u"このファイルは読み込んだときと同じバイト列では保存されません（%1）。\n保存しますか？", {notes});
}

std::u16string unmappableQuestionText(const SaveLoss& lost, const std::u16string& encodingName) {
    return fill(
        u"%1 文字は %2 で保存できません（最初は %3 行 %4 文字目）。\n\n"
        u"はい: UTF-8 で保存します\nいいえ: その文字を ? にして保存します",
        {number(lost.count), encodingName, number(lost.line), number(lost.column)});
}

SaveOutcome saveWithQuestions(const Document& document, DocumentFile& file, const std::string& path, bool sameFile,
                              SaveQuestions& questions, const SaveOptions& options, SaveResult* result) {
    SaveResult local;
    SaveResult& last = result ? *result : local;
    if (sameFile && (file.lineEndsMixed || file.notExact) && !questions.saveInexact(fileNotes(file)))
        return SaveOutcome::cancelled;
    // UTF-8 holds every character and gives invalid bytes read back as they were; what its writer
    // still replaces (a lone surrogate) has no other form to offer. Byte units of another encoding
    // have none either, so they are asked about even then.
    SaveOptions first = options;
    first.refuseLoss = file.encoding != ENC_UTF8 || byteUnitsSettled(file.textEncoding, file.encoding);
    last = DocumentSaver(document, file).save(path, first, &file.stamp);
    if (last.refused) {
        switch (questions.unmappable(last.lost, encodingName(file.encoding, file.signature))) {
            case SaveQuestions::Unmappable::saveAsUtf8: {
                DocumentFile asUtf8 = file;
                if (asUtf8.encoding != ENC_UTF8) {
                    asUtf8.encoding = ENC_UTF8;
                    asUtf8.signature = false;
                }
                last = DocumentSaver(document, asUtf8).save(path, options, &asUtf8.stamp);
                if (last.ok()) file = asUtf8;
                break;
            }
            case SaveQuestions::Unmappable::questionMarks: {
                SaveOptions marks = options;
                marks.questionMarks = true;
                last = DocumentSaver(document, file).save(path, marks, &file.stamp);
                break;
            }
            case SaveQuestions::Unmappable::cancel: return SaveOutcome::cancelled;
        }
    }
    if (last.failure.cancelled()) return SaveOutcome::cancelled;
    if (!last.ok()) return SaveOutcome::failed;
    // The file now holds the text as this program writes it.
    file.path = path;
    file.lineEndsMixed = false;
    file.notExact = false;
    file.formatChanged = false;
    file.readEncoding = file.encoding;
    if (file.encoding != ENC_UTF8) file.binary = false;
    return SaveOutcome::done;
}
