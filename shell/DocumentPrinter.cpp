/*
 * Prints a document by laying it out for the target device and painting page after page. The print
 * dialog and the preview both end in printPages(), so paper and preview share one layout path. The
 * printer's settings come first, since the layout is built from the device as it then stands.
 */
#include "shell/DocumentPrinter.h"

#include <QMarginsF>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <algorithm>

#include "shell/PageLayout.h"

namespace {

// Margins for a printer that was not given any: wide enough for any printer to reach.
void setDefaultMargins(QPrinter& printer) {
    printer.setPageMargins(QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter);
}

}  // namespace

int printPages(QPagedPaintDevice& device, const Document& doc, const PrintOptions& options) {
    PageLayout layout(doc, options, device);
    // The pages asked for in the print dialog, when it was asked for some.
    int first = 0, last = layout.pageCount() - 1;
    // Printer pages count from 1, the layout's from 0: pages 2 to 4 of 10 give first 1 and last 3.
    // An end past the document is cut to its last page, and a start past it (12 of 10) leaves
    // first above last, so nothing is printed.
    if (auto* printer = dynamic_cast<QPrinter*>(&device);
        printer && printer->printRange() == QPrinter::PageRange && printer->fromPage() > 0) {
        first = printer->fromPage() - 1;
        if (printer->toPage() > 0) last = std::min(last, printer->toPage() - 1);
    }
    if (first > last) return 0;
    QPainter painter;
    if (!painter.begin(&device)) return 0;
    for (int page = first; page <= last; ++page) {
        // begin() already provides the first page; a new one is needed only between pages.
        if (page > first && !device.newPage()) {
            painter.end();
            return 0;
        }
        layout.paint(painter, page);
    }
    return painter.end() ? last - first + 1 : 0;
}

bool printDocument(QWidget* parent, const Document& doc, const PrintOptions& options) {
    QPrinter printer(QPrinter::HighResolution);
    setDefaultMargins(printer);
    printer.setDocName(options.title);
    QPrintDialog dialog(&printer, parent);
    if (dialog.exec() != QDialog::Accepted) return false;
    return printPages(printer, doc, options) > 0;
}

void previewDocument(QWidget* parent, const Document& doc, const PrintOptions& options) {
    QPrinter printer(QPrinter::HighResolution);
    setDefaultMargins(printer);
    printer.setDocName(options.title);
    QPrintPreviewDialog dialog(&printer, parent);
    // Capturing by reference holds because exec() returns only after the dialog closes.
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
                     [&doc, &options](QPrinter* target) { printPages(*target, doc, options); });
    dialog.exec();
}
