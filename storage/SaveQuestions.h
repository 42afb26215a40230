// The questions a save asks before and while it writes, without a toolkit: the shell answers them
// (with message boxes) through a SaveQuestions object.
//
//   1. A save over the file that was read (`sameFile`) when the last load found it will not come back
//      as it was (mixed line ends, bytes the writer would not give back): go on or not.
//   2. Characters the encoding cannot hold (and byte units of another encoding, which no encoding but
//      their own has a form for): save as UTF-8 instead, save with '?' in their place, or cancel.
//      UTF-8 holds every character, so a save in UTF-8 of a text read in UTF-8 does not ask.
// A save that succeeds leaves the file's notes clear (the file holds the text as this program writes
// it) and readEncoding = encoding.
#pragma once

#include <cstdint>
#include <string>

#include "storage/DocumentSaver.h"

class SaveQuestions {
public:
    virtual ~SaveQuestions() = default;
    // Question 1; `notes` is fileNotes() ("改行コード混在"...). true: save.
    virtual bool saveInexact(const std::u16string& notes) = 0;
    // Question 2: `lost` counts the characters, `encodingName` names the save's encoding.
    enum class Unmappable { saveAsUtf8, questionMarks, cancel };
    virtual Unmappable unmappable(const SaveLoss& lost, const std::u16string& encodingName) = 0;
};

enum class SaveOutcome { done, cancelled, failed };

// The texts of the two boxes, in Japanese as the program always wrote them.
std::u16string inexactQuestionText(const std::u16string& notes);
std::u16string unmappableQuestionText(const SaveLoss& lost, const std::u16string& encodingName);

// Saves `document` to `path` as the Save commands do, asking `questions` on the way; `file` is
// updated for what was written (encoding switched to UTF-8 when chosen, notes cleared, stamp
// recorded). `result` (when given) holds the last save's result, for the failure box.
SaveOutcome saveWithQuestions(const Document& document, DocumentFile& file, const std::string& path, bool sameFile,
                              SaveQuestions& questions, const SaveOptions& options, SaveResult* result = nullptr);
