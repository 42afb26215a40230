// A document loaded from and saved to files in a test folder, with the save questions answered
// from a script and recorded.
#pragma once

#include <deque>

#include "document/Document.h"
#include "storage/DocumentLoader.h"
#include "storage/SaveQuestions.h"
#include "tests/storage/StorageTesting.h"

// Answers from a queue (a question without an answer left says no / cancel), and the texts asked.
class ScriptedQuestions : public SaveQuestions {
public:
    bool saveInexact(const std::u16string& notes) override {
        asked.push_back(inexactQuestionText(notes));
        return take() == 'y';
    }
    Unmappable unmappable(const SaveLoss& lost, const std::u16string& encodingName) override {
        asked.push_back(unmappableQuestionText(lost, encodingName));
        char a = take();
        return a == 'y' ? Unmappable::saveAsUtf8 : a == 'n' ? Unmappable::questionMarks : Unmappable::cancel;
    }
    // 'y' yes (save, UTF-8), 'n' no (don't save, '?'), 'c' cancel.
    std::deque<char> answers;
    std::vector<std::u16string> asked;

private:
    char take() {
        if (answers.empty()) return 'c';
        char a = answers.front();
        answers.pop_front();
        return a;
    }
};

class DocumentFileTest : public StorageFolder {
protected:
    // Loads `path` into `doc` and `info`; the result.
    LoadResult open(const std::string& path, Encoding e = ENC_DETECT) {
        LoadResult r = DocumentLoader(path, e).load(doc);
        if (r.ok()) info = r.file;
        return r;
    }
    LoadResult openBytes(const std::string& bytes, const std::string& name = "doc.txt", Encoding e = ENC_DETECT) {
        writeFile(file(name), bytes);
        return open(file(name), e);
    }
    // Save (to the file read) or Save As through the questions.
    SaveOutcome save(const std::string& path = std::string()) {
        const bool same = path.empty() || path == info.path;
        return saveWithQuestions(doc, info, path.empty() ? info.path : path, same, questions, SaveOptions{}, &result);
    }
    // A new untitled document holding `text` (LF between lines), as typed.
    void newDocument(const std::u16string& text) {
        doc.clear();
        info.reset();
        doc.insert(TextPosition{}, text);
    }
    void type(TextPosition at, const std::u16string& text) { doc.insert(at, text); }
    std::u16string text() const { return doc.text(TextPosition{}, doc.end()); }

    Document doc;
    DocumentFile info;
    ScriptedQuestions questions;
    SaveResult result;
};
