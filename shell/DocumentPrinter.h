// Printing a document: straight to a paged device (a printer or a PDF file), through Qt's print
// dialog (ファイル → 印刷…; its "Print to File" writes PDF) or through its print preview
// (ファイル → 印刷プレビュー…).
#pragma once

#include "document/Document.h"
#include "shell/PrintOptions.h"

class QPagedPaintDevice;
class QWidget;

// Paints the pages of `doc` on `device` (all of them, or on a printer given a page range those of
// the range) and returns how many it painted; 0 when the device would not open (a printer that cannot
// be reached, a PDF file that cannot be written) or the range holds no page.
int printPages(QPagedPaintDevice& device, const Document& doc, const PrintOptions& options);
// Asks with the print dialog where and how to print, then prints; false when the dialog was
// cancelled or the printout failed.
bool printDocument(QWidget* parent, const Document& doc, const PrintOptions& options);
// Shows the print preview, from which the pages may be printed as well.
void previewDocument(QWidget* parent, const Document& doc, const PrintOptions& options);
