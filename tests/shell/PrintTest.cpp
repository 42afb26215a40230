// Printing: documents laid out on pages and written to PDF, read back with poppler's pdftotext and
// pdfinfo (Debian poppler-utils); the cell grid checked on a page painted into an image.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <string>

#include "document/LineBreaker.h"
#include "shell/DocumentPrinter.h"
#include "shell/PageLayout.h"

namespace {

void fill(Document& doc, const std::u16string& text) {
    doc.beginLoad();
    doc.appendLoaded(text.data(), text.size());
    doc.finishLoad();
}

std::u16string repeat(const std::u16string& piece, int times) {
    std::u16string out;
    for (int i = 0; i < times; ++i) out += piece;
    return out;
}

// The lines 1..count, each "行 N" and some text.
std::u16string numberedLines(int count) {
    std::u16string out;
    for (int i = 1; i <= count; ++i) {
        out += u"行";
        out += QString::number(i).toStdU16String();
        out += u" 吾輩は猫である。\n";
    }
    return out;
}

QString run(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(30000)) return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Closes whatever dialog is open, so that a test never waits for a dialog it did not find.
void closeDialogs() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* dialog = qobject_cast<QDialog*>(w); dialog && dialog->isVisible()) dialog->reject();
}

class PrintTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (QStandardPaths::findExecutable("pdftotext").isEmpty() ||
            QStandardPaths::findExecutable("pdfinfo").isEmpty())
            GTEST_SKIP() << "poppler-utils (pdftotext, pdfinfo) is not installed";
        ASSERT_TRUE(dir_.isValid());
        pdf_ = dir_.filePath("out.pdf");
        printer_.setOutputFormat(QPrinter::PdfFormat);
        printer_.setOutputFileName(pdf_);
        printer_.setPageSize(QPageSize(QPageSize::A4));
        printer_.setPageMargins(QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter);
    }

    int pdfPages() {
        const QString info = run("pdfinfo", {pdf_});
        for (const QString& line : info.split('\n'))
            if (line.startsWith("Pages:")) return line.mid(6).trimmed().toInt();
        return -1;
    }
    QString pdfText() { return run("pdftotext", {"-layout", "-enc", "UTF-8", pdf_, "-"}); }

    QTemporaryDir dir_;
    QString pdf_;
    QPrinter printer_{QPrinter::HighResolution};
    Document doc_;
};

TEST_F(PrintTest, PagesHoldTheirRowsAndNumberThemselves) {
    PrintOptions options;
    options.title = QStringLiteral("メモ 2027.txt");
    PageLayout probe(doc_, options, printer_);
    const int perPage = probe.rowsPerPage();
    ASSERT_GT(perPage, 10);
    struct Case {
        int lines;
        int pages;
    } cases[] = {{1, 1}, {perPage, 1}, {perPage + 1, 2}, {3 * perPage, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lines);
        std::u16string text = numberedLines(c.lines);
        text.pop_back();  // no empty line after the last
        fill(doc_, text);
        ASSERT_EQ(printPages(printer_, doc_, options), c.pages);
        EXPECT_EQ(pdfPages(), c.pages);
        const QString out = pdfText();
        EXPECT_TRUE(out.contains(options.title));
        EXPECT_TRUE(out.contains(QStringLiteral("1 / %1").arg(c.pages)));
        EXPECT_TRUE(out.contains(QStringLiteral("%1 / %1").arg(c.pages)));
        EXPECT_TRUE(out.contains(QStringLiteral("行%1 吾輩は猫である。").arg(c.lines)));
        // The first line of the second page is the one after the last of the first.
        if (c.pages > 1) {
            const QStringList pages = out.split('\f');
            EXPECT_FALSE(pages[0].contains(QStringLiteral("行%1 ").arg(perPage + 1)));
            EXPECT_TRUE(pages[1].contains(QStringLiteral("行%1 ").arg(perPage + 1)));
        }
    }
}

TEST_F(PrintTest, LineNumbersAndNoMarkers) {
    fill(doc_, u"一行目\tタブの後\n\n三行目\xDC82");
    PrintOptions options;
    options.lineNumbers = true;
    ASSERT_EQ(printPages(printer_, doc_, options), 1);
    const QStringList lines = pdfText().split('\n');
    auto lineWith = [&](const QString& what) {
        for (const QString& l : lines)
            if (l.contains(what)) return l.simplified();
        return QString();
    };
    EXPECT_EQ(lineWith(QStringLiteral("一行目")), QStringLiteral("1 一行目 タブの後"));
    // A byte the file could not decode prints as its hex digits, as the window shows it.
    EXPECT_EQ(lineWith(QStringLiteral("三行目")), QStringLiteral("3 三行目82"));
    const QString all = lines.join('\n');
    for (const char* mark : {"EOF", "↵", "↓", "←", ">"}) EXPECT_FALSE(all.contains(QString::fromUtf8(mark))) << mark;
    // Without the header and footer, only the text.
    options.headerAndFooter = false;
    options.lineNumbers = false;
    ASSERT_EQ(printPages(printer_, doc_, options), 1);
    EXPECT_EQ(pdfText().simplified(), QStringLiteral("一行目 タブの後 三行目82"));
}

TEST_F(PrintTest, LongLinesWrapAtThePageWidthByTheJapaneseRules) {
    PrintOptions options;
    PageLayout probe(doc_, options, printer_);
    const int32_t kana = probe.columns() / 2;  // full-width characters to a row
    // Rows full of kana, one closing stop and a bracket just where a row ends: the stop may not
    // start a row, the opening bracket may not end one.
    const std::u16string line = repeat(u"あ", kana) + u"。" + repeat(u"い", kana - 2) + u"「う」" + repeat(u"え", kana);
    fill(doc_, line);
    PageLayout layout(doc_, options, printer_);
    const std::vector<PageLayout::Row> rows = layout.rowsOf(0);
    std::vector<RowStart> expected;
    breakRows(line.data(), static_cast<int32_t>(line.size()), options.tabWidth, layout.columns(), expected);
    ASSERT_EQ(rows.size(), expected.size());
    for (size_t r = 0; r < rows.size(); ++r) {
        EXPECT_EQ(rows[r].from, expected[r].index);
        EXPECT_FALSE(cannotStartRow(line[rows[r].from])) << r;
        EXPECT_FALSE(cannotEndRow(line[rows[r].to - 1])) << r;
    }
    ASSERT_EQ(printPages(printer_, doc_, options), 1);
    QStringList printed;
    for (const QString& l : pdfText().split('\n'))
        if (l.contains(QChar(u'あ')) || l.contains(QChar(u'い')) || l.contains(QChar(u'え'))) printed << l.trimmed();
    ASSERT_EQ(printed.size(), static_cast<qsizetype>(rows.size()));
    for (size_t r = 0; r < rows.size(); ++r)
        EXPECT_EQ(printed[r].toStdU16String(), line.substr(rows[r].from, rows[r].to - rows[r].from)) << r;
}

// The pages the print dialog was given: only those are printed, numbered as in the whole.
TEST_F(PrintTest, APageRangePrintsItsPages) {
    PrintOptions options;
    PageLayout probe(doc_, options, printer_);
    std::u16string text = numberedLines(4 * probe.rowsPerPage());
    text.pop_back();
    fill(doc_, text);
    printer_.setPrintRange(QPrinter::PageRange);
    struct Case {
        int from, to, pages;
        const char* firstNumber;
    } cases[] = {{2, 3, 2, "2 / 4"}, {4, 9, 1, "4 / 4"}, {5, 6, 0, nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from);
        printer_.setFromTo(c.from, c.to);
        ASSERT_EQ(printPages(printer_, doc_, options), c.pages);
        if (!c.firstNumber) continue;
        EXPECT_EQ(pdfPages(), c.pages);
        EXPECT_TRUE(pdfText().split('\f').at(0).contains(c.firstNumber));
    }
}

// The preview as ファイル → 印刷プレビュー… shows it: the dialog holds every page of the document.
TEST_F(PrintTest, ThePreviewShowsEveryPage) {
    PrintOptions options;
    PageLayout probe(doc_, options, printer_);
    fill(doc_, numberedLines(2 * probe.rowsPerPage() + 1));
    int shown = -1, laidOut = -1;
    QTimer::singleShot(0, [&] {
        if (auto* dialog = qobject_cast<QPrintPreviewDialog*>(QApplication::activeModalWidget())) {
            // Its printer has the paper the system gives by default.
            laidOut = PageLayout(doc_, options, *dialog->printer()).pageCount();
            if (auto* preview = dialog->findChild<QPrintPreviewWidget*>()) shown = preview->pageCount();
        }
        closeDialogs();
    });
    previewDocument(nullptr, doc_, options);
    EXPECT_GE(laidOut, 2);
    EXPECT_EQ(shown, laidOut);
}

TEST_F(PrintTest, ACancelledPrintDialogPrintsNothing) {
    fill(doc_, u"text");
    bool found = false;
    QTimer::singleShot(0, [&] {
        found = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget()) != nullptr;
        closeDialogs();
    });
    EXPECT_FALSE(printDocument(nullptr, doc_, PrintOptions()));
    EXPECT_TRUE(found);
}

TEST_F(PrintTest, AFileThatCannotBeWrittenPrintsNothing) {
    fill(doc_, u"text");
    printer_.setOutputFileName(dir_.filePath("no/such/folder/out.pdf"));
    EXPECT_EQ(printPages(printer_, doc_, PrintOptions()), 0);
}

// The cell grid on paper: a full-width character takes exactly two cells, a tab reaches its stop,
// so the bar after five kana, after ten digits and after a tab stop all stand in one column.
TEST(PageGridTest, FullWidthCharactersTakeTwoCells) {
    QImage page(800, 400, QImage::Format_RGB32);
    page.fill(Qt::white);
    Document doc;
    fill(doc, u"あいうえお|\n0123456789|\n\t\t|\n");
    PrintOptions options;
    options.headerAndFooter = false;
    options.tabWidth = 5;
    options.pointSize = 18;
    PageLayout layout(doc, options, page);
    QPainter painter(&page);
    layout.paint(painter, 0);
    painter.end();
    const int rowHeight = page.height() / layout.rowsPerPage();  // rows at least that tall
    ASSERT_GT(rowHeight, 10);
    const double cell = static_cast<double>(page.width()) / (layout.columns());
    // The rightmost ink of each of the three rows: the bar's.
    std::vector<int> rights;
    const std::vector<PageLayout::Row> rows = layout.rowsOf(0);
    ASSERT_GE(rows.size(), 3u);
    const int lineH = static_cast<int>(std::round(2.4 * std::round(18 * page.logicalDpiY() / 72.0 / 2.0)));
    for (int r = 0; r < 3; ++r) {
        int right = -1;
        for (int y = r * lineH; y < (r + 1) * lineH; ++y)
            for (int x = 0; x < page.width(); ++x)
                if (qGray(page.pixel(x, y)) < 128 && x > right) right = x;
        rights.push_back(right);
    }
    EXPECT_GT(rights[0], 10 * cell * 0.9);
    EXPECT_EQ(rights[0], rights[1]);
    EXPECT_EQ(rights[1], rights[2]);
}

}  // namespace
