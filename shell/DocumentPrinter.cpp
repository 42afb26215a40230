#include "shell/DocumentPrinter.h"

#include <QMarginsF>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>

#include "shell/PageLayout.h"

namespace {

// Margins for a printer that was not given any: wide enough for any printer to reach.
void setDefaultMargins(QPrinter& printer) {
    printer.setPageMargins(QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter);
}

}  // namespace

int printPages(QPagedPaintDevice& device, const Document& doc, const PrintOptions& options) {
    PageLayout layout(doc, options, device);
    QPainter painter;
    if (!painter.begin(&device)) return 0;
    for (int page = 0; page < layout.pageCount(); ++page) {
        if (page > 0 && !device.newPage()) {
            painter.end();
            return 0;
        }
        layout.paint(painter, page);
    }
    return painter.end() ? layout.pageCount() : 0;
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
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
                     [&doc, &options](QPrinter* target) { printPages(*target, doc, options); });
    dialog.exec();
}
