/*
 * Compares the document with the file line by line and replaces only the differing middle of a
 * line, found by trimming the common head and tail. The undo step is opened at the first
 * difference, so a file with equal text leaves no empty step behind.
 */
#include "shell/QuestionMarks.h"

#include "document/Document.h"
#include "storage/DocumentLoader.h"

void takeBackFromFile(Document& document, const std::string& path, Encoding encoding) {
    Document fromFile;
    DocumentLoader loader(path, encoding);
    if (!loader.read(fromFile).ok() || fromFile.lineCount() != document.lineCount()) return;
    bool stepOpen = false;
    std::u16string mine, theirs;
    for (int64_t line = 0; line < document.lineCount(); ++line) {
        document.copyLine(line, mine);
        fromFile.copyLine(line, theirs);
        if (mine == theirs) continue;
        // With "a€b" here and "a?b" in the file, head and tail are both 1 and only unit 1 is
        // replaced.
        size_t head = 0;
        while (head < mine.size() && head < theirs.size() && mine[head] == theirs[head]) ++head;
        size_t tail = 0;
        // Stopping at `head` keeps the two ends from overlapping when a character repeats.
        while (tail < mine.size() - head && tail < theirs.size() - head &&
               mine[mine.size() - 1 - tail] == theirs[theirs.size() - 1 - tail])
            ++tail;
        // Never between the halves of a pair.
        if (head > 0 && head < mine.size() && mine[head] >= 0xDC00 && mine[head] <= 0xDFFF) --head;
        if (tail > 0 && mine.size() - tail < mine.size() && mine[mine.size() - tail] >= 0xDC00 &&
            mine[mine.size() - tail] <= 0xDFFF && mine.size() - tail > head)
            --tail;
        if (!stepOpen) {
            document.beginStep();
            stepOpen = true;
        }
        document.replace({line, static_cast<int32_t>(head)}, {line, static_cast<int32_t>(mine.size() - tail)},
                         std::u16string_view(theirs).substr(head, theirs.size() - tail - head));
    }
    if (stepOpen) document.endStep();
}
