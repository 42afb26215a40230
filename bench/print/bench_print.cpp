// Times the print preview of a document of 100 A4 pages of mixed Japanese and ASCII text with line
// numbers: the layout and the painting of every page into Qt's preview, as 印刷プレビュー… does it,
// and the same document written to a PDF file.
#include <QApplication>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QTemporaryDir>
#include <chrono>
#include <cstdio>
#include <string>

#include "shell/DocumentPrinter.h"
#include "shell/PageLayout.h"

namespace {

using Clock = std::chrono::steady_clock;

double since(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// Lines of a novel's length and mix: kanji and kana with their stops, some ASCII, a tab; every
// fifth line wraps.
void fill(Document& doc, int lines) {
    const std::u16string shortLine = u"吾輩は猫である。名前はまだ無い。 ascii text\tand a tab";
    const std::u16string longLine =
        u"どこで生れたかとんと見当がつかぬ。何でも薄暗いじめじめした所でニャーニャー泣いていた事だけは"
        u"記憶している。吾輩はここで始めて人間というものを見た。「しかもあとで聞くと」";
    std::u16string text;
    for (int i = 0; i < lines; ++i) {
        text += i % 5 == 4 ? longLine : shortLine;
        text += u'\n';
    }
    doc.beginLoad();
    doc.appendLoaded(text.data(), text.size());
    doc.finishLoad();
}

void setUp(QPrinter& printer) {
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageMargins(QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter);
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const int pagesWanted = argc > 1 ? std::atoi(argv[1]) : 100;
    const int runs = 5;
    PrintOptions options;
    options.title = QStringLiteral("bench.txt");
    options.lineNumbers = true;

    QPrinter printer(QPrinter::HighResolution);
    setUp(printer);
    Document doc;
    {
        Document probe;
        PageLayout layout(probe, options, printer);
        // Rows per line on average: four lines of one row, one of two.
        fill(doc, pagesWanted * layout.rowsPerPage() * 5 / 6);
    }

    double best = 1e9;
    int pages = 0;
    for (int run = 0; run < runs; ++run) {
        QPrintPreviewWidget preview(&printer);
        QObject::connect(&preview, &QPrintPreviewWidget::paintRequested,
                         [&](QPrinter* target) { printPages(*target, doc, options); });
        const Clock::time_point start = Clock::now();
        preview.updatePreview();
        best = std::min(best, since(start));
        pages = preview.pageCount();
    }
    std::printf("preview  %4d pages  %6.3f s  (best of %d; lines=%lld)\n", pages, best, runs,
                static_cast<long long>(doc.lineCount()));

    QTemporaryDir dir;
    best = 1e9;
    for (int run = 0; run < runs; ++run) {
        QPrinter pdf(QPrinter::HighResolution);
        setUp(pdf);
        pdf.setOutputFormat(QPrinter::PdfFormat);
        pdf.setOutputFileName(dir.filePath("bench.pdf"));
        const Clock::time_point start = Clock::now();
        pages = printPages(pdf, doc, options);
        best = std::min(best, since(start));
    }
    std::printf("pdf      %4d pages  %6.3f s  (best of %d)\n", pages, best, runs);
    return 0;
}
