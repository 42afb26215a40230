// What a printout of a document looks like: its font, tab width, line numbers and the file name at
// the top of each page.
#pragma once

#include <QString>
#include <cstdint>

struct PrintOptions {
    QString title;  // the header's file name (empty: no name, the page numbers stay)
    QString fontFamily = QStringLiteral("IPAGothic");
    double pointSize = 10;        // of the text; the cell is half its height
    int32_t tabWidth = 4;         // cells between tab stops, as in the window
    bool lineNumbers = false;     // each line's number before its first row
    bool headerAndFooter = true;  // the file name above the text, "N / M" below it
};
