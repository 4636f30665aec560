// Printing the program: pages laid out row by row, the file names of the pages, the scale, and
// the pages on a printer (a PDF file and a recording printer) and in BMP files.
#include "editor/program_print.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <memory>

#include "core/command_banks.h"
#include "core/settings.h"
#include "editor/program_view_model.h"
#include "platform/codepage.h"
#include "platform/palette.h"
#include "runtime/picture_print_dialog.h"
#include "support/editor_fixture.h"
#include "support/scripted_host.h"
#include "support/temp_dir.h"

namespace tamrie {
namespace {

constexpr QRgb White = MakePixel(255, 255, 255);

struct ProgramPrint : test::EditorFixture {
    // n rows of "step" each ended by a line end.
    ProgramPrint() { LoadCommandBanks(-1); }
    void rows(int n, int stepsPerRow = 1)
    {
        ProgramBuilder b;
        for (int r = 0; r < n; ++r) {
            for (int s = 0; s < stepsPerRow; ++s)
                b.add(CmdStep);
            b.add(EndOfLine);
        }
        program(b);
    }
    // Print ranges include their last cell, so this is an index and not the count.
    static int32_t lastCell() { return ProgramBuffer().count - 1; }
};

TEST_F(ProgramPrint, EightyRowsOnFiles_GivePagesOfThirtyFourRows)
{
    rows(80);
    TPrintOptions o;
    std::vector<int> pageRows;
    const int pages = ForEachPrintPage(0, lastCell(), FilePageHeightLimit, o, [&](const TPageLayout &l, int) {
        pageRows.push_back(l.Rows);
        // A row is 29 pixels high and a page ends on a whole row: 34 rows give 986 pixels, and the
        // last page keeps the 80 - 68 = 12 rows left over.
        EXPECT_EQ(l.Page.height(), l.Rows * 29);
        return true;
    });
    EXPECT_EQ(pages, 3);
    EXPECT_EQ(pageRows, (std::vector<int>{34, 34, 12}));
}

TEST_F(ProgramPrint, Frame_JoinsThePagesIntoOneFrame)
{
    rows(80);
    TPrintOptions o;
    o.Frame = true;
    std::vector<TRaster> pages;
    ForEachPrintPage(0, lastCell(), FilePageHeightLimit, o, [&](const TPageLayout &l, int) {
        pages.push_back(l.Page);
        return true;
    });
    ASSERT_EQ(pages.size(), 3u);
    // Top line on the first page only, bottom line on the last only, sides everywhere.
    EXPECT_EQ(pages[0].height(), 34 * 29 + 1);
    EXPECT_EQ(pages[1].height(), 34 * 29);
    EXPECT_EQ(pages[2].height(), 12 * 29 + 1);
    // Two cells of 39 pixels, a step and its line end, and one pixel for each side line.
    for (const TRaster &p : pages)
        EXPECT_EQ(p.width(), 78 + 2);
    const QRgb black = MakePixel(0, 0, 0);
    // Column 40 lies between the side lines at 0 and 79, so these pixels tell of the top and
    // bottom lines alone.
    EXPECT_EQ(pages[0].pixel(40, 0), black);
    EXPECT_NE(pages[1].pixel(40, 0), black);
    EXPECT_NE(pages[1].pixel(40, pages[1].height() - 1), black);
    EXPECT_EQ(pages[2].pixel(40, pages[2].height() - 1), black);
    EXPECT_EQ(pages[1].pixel(0, 10), black);
    EXPECT_EQ(pages[1].pixel(79, 10), black);
}

TEST_F(ProgramPrint, Layout_WidthsByOption)
{
    struct Case {
        const char *name;
        bool noEmptyFields;
        int width;
    };
    // The first row is the widest: empty field, step and line end make 3 * 39 = 117, and without
    // the line end 2 * 39 = 78. The empty field keeps its width in both cases, as indentation.
    const Case cases[] = {{"line ends take a cell", false, 3 * 39}, {"no empty fields: line ends take none", true, 2 * 39}};
    program({EmptyField, CmdStep, EndOfLine, CmdStep, EndOfLine});
    for (const Case &c : cases) {
        TPrintOptions o;
        o.NoEmptyFields = c.noEmptyFields;
        const TPageLayout l = LayoutPage(0, lastCell(), 0, -1, o);
        EXPECT_EQ(l.Page.width(), c.width) << c.name;
        EXPECT_EQ(l.Rows, 2) << c.name;
        // Next is the cell after the page's last one; 5 is the program's cell count, so nothing is
        // left to print.
        EXPECT_EQ(l.Next, 5) << c.name;
    }
    // Without empty fields the indentation stays as background.
    TPrintOptions o;
    o.NoEmptyFields = true;
    const TPageLayout l = LayoutPage(0, lastCell(), 0, -1, o);
    EXPECT_EQ(l.Page.pixel(20, 14), White);
}

TEST_F(ProgramPrint, Layout_BackgroundFollowsNoBlack)
{
    program({CmdStep, EndOfLine, CmdStep, CmdStep, EndOfLine});
    TPrintOptions o;
    o.NoBlack = false;
    TPageLayout l = LayoutPage(0, lastCell(), 0, -1, o);
    // The short first row ends in background to the page's right edge.
    EXPECT_EQ(l.Page.pixel(3 * 39 - 2, 14), MakePixel(0, 0, 0));
    o.NoBlack = true;
    l = LayoutPage(0, lastCell(), 0, -1, o);
    EXPECT_EQ(l.Page.pixel(3 * 39 - 2, 14), White);
}

TEST_F(ProgramPrint, NoOrange_LeavesNoPixelOfTheCommandColour)
{
    rows(3, 3);
    const QRgb orange = ColorWordToPixel(Settings().CommandColor);
    auto count = [&](const TRaster &r) {
        return std::count_if(r.pixels().begin(), r.pixels().end(), [&](QRgb p) { return SameColour(p, orange); });
    };
    TPrintOptions o;
    const TPageLayout plain = LayoutPage(0, lastCell(), 0, -1, o);
    // The count must be above 0 first, or the zero expected with NoOrange would prove nothing.
    ASSERT_GT(count(plain.Page), 0) << "the step icon has a command background";
    o.NoOrange = true;
    EXPECT_EQ(count(LayoutPage(0, lastCell(), 0, -1, o).Page), 0);
}

TEST_F(ProgramPrint, Layout_StartsMidProgramWithTheBlockDepthSoFar)
{
    // The bracket colour of a cell depends on the blocks opened before the page.
    program({BlockOpen, EndOfLine, CmdStep, EndOfLine, BlockClose, EndOfLine});
    TPrintOptions o;
    const TPageLayout whole = LayoutPage(0, lastCell(), 0, -1, o);
    // Cell 4 is the block end in the third row. The layout has to count the block opened at cell 0
    // although it draws nothing before cell 4, or the bracket could come out in another colour
    // than in the whole program.
    const TPageLayout part = LayoutPage(4, lastCell(), 0, -1, o);
    ASSERT_EQ(part.Rows, 1);
    for (int y = 0; y < 29; ++y)
        for (int x = 0; x < 39; ++x)
            ASSERT_EQ(part.Page.pixel(x, y), whole.Page.pixel(x, 2 * 29 + y)) << x << "," << y;
}

TEST(NextNumberedFileName, Table)
{
    struct Case {
        const char *from;
        bool force;
        const char *to;
    };
    // With force, a name without a number gets 00 over its last two characters: ABCD gives AB00,
    // and the single A gives 00. A number at the end counts up and gains a digit when it
    // overflows, 99 to 100. Without force a name that has no number stays as it is. The extension
    // is kept, and a dot in a directory does not start one, as the DIR.1 case shows.
    const Case cases[] = {
        {"ABCD.bmp", true, "AB00.bmp"},       {"AB00.bmp", true, "AB01.bmp"},
        {"PAGE09.BMP", false, "PAGE10.BMP"},  {"P99.bmp", true, "P100.bmp"},
        {"ABCD.bmp", false, "ABCD.bmp"},      {"ABCD", true, "AB00"},
        {"C:\\DIR.1\\ABCD", true, "C:\\DIR.1\\AB00"}, {"/tmp/x.2/s7.bmp", false, "/tmp/x.2/s8.bmp"},
        {"A.bmp", true, "00.bmp"},
    };
    for (const Case &c : cases) {
        ShortString name(c.from);
        NextNumberedFileName(name, 255, c.force);
        EXPECT_EQ(name.str(), c.to) << c.from;
    }
}

TEST(PrintScale, FitWidthAndPrinterLimit)
{
    EXPECT_EQ(FitWidthScale(2 * 585, 585), 200);
    EXPECT_EQ(FitWidthScale(1000, 0), 100);
    // The margins are the printer's dots: on a page laid out at 96 dpi for a 1200 dpi printer
    // 230 dots are 18 pixels, 270 are 22; a page whose resolutions are not known keeps them.
    struct TCase {
        int VertRes, LayoutDpi, DeviceDpi;
        bool PageNumbers;
        int Limit;
    };
    // Each limit comes out as 500 because the height less the margin is 1000 and a scale of 200
    // halves what fits. The margin is rounded to the nearest pixel: 230 * 96 / 1200 = 18.4 gives
    // 18, and 270 * 96 / 1200 = 21.6 gives 22.
    for (const TCase &c : {TCase{1230, 0, 0, false, 500}, TCase{1270, 0, 0, true, 500},
                           TCase{1018, 96, 1200, false, 500}, TCase{1022, 96, 1200, true, 500},
                           TCase{1230, 600, 600, false, 500}}) {
        TPrintOptions o;
        o.Scale = 200;
        o.PageNumbers = c.PageNumbers;
        TPrinterMetrics page;
        page.VertRes = c.VertRes;
        page.LayoutDpi = c.LayoutDpi;
        page.DeviceDpi = c.DeviceDpi;
        EXPECT_EQ(PrinterPageHeightLimit(page, o), c.Limit) << c.VertRes << " " << c.DeviceDpi;
    }
}

TEST(PrintRangeOf, SelectionInEitherOrder)
{
    int32_t first = 0, last = 0;
    // The end of a selection is the cell after it, while a print range includes its last cell: 3
    // and 7 give 3 to 6. Either end may come first, and an equal pair selects nothing and is
    // refused.
    EXPECT_TRUE(PrintRange(3, 7, first, last));
    EXPECT_EQ(first, 3);
    EXPECT_EQ(last, 6);
    EXPECT_TRUE(PrintRange(7, 3, first, last));
    EXPECT_EQ(first, 3);
    EXPECT_EQ(last, 6);
    EXPECT_FALSE(PrintRange(4, 4, first, last));
}

TRaster ReadBmpFile(const QString &path)
{
    const QImage image(path, "BMP");
    EXPECT_FALSE(image.isNull()) << path.toStdString();
    return TRaster::fromImage(image);
}

TEST_F(ProgramPrint, Files_PagesNamedOneAfterTheOtherMatchTheLayout)
{
    rows(80);
    test::TempDir dir;
    TPrintOptions o;
    o.PageNumbers = true;
    std::vector<QString> proposed;
    // The callback runs for the pages after the first, with the next name proposed, and its answer
    // is the name written: two calls for three pages. Each proposal follows from the name before
    // it.
    const int written = PrintPagesToFiles(0, lastCell(), o, dir.file("ABCD.bmp"), [&](const QString &name) {
        proposed.push_back(name);
        return name;
    });
    EXPECT_EQ(written, 3);
    ASSERT_EQ(proposed.size(), 2u);
    EXPECT_EQ(proposed[0], dir.file("AB00.bmp"));
    EXPECT_EQ(proposed[1], dir.file("AB01.bmp"));
    const QString names[] = {dir.file("ABCD.bmp"), dir.file("AB00.bmp"), dir.file("AB01.bmp")};
    int page = 0;
    ForEachPrintPage(0, lastCell(), FilePageHeightLimit, o, [&](const TPageLayout &l, int number) {
        const TRaster expected = FilePageBitmap(l.Page, o, number);
        const TRaster got = ReadBmpFile(names[page++]);
        EXPECT_EQ(got.width(), expected.width());
        EXPECT_EQ(got.height(), expected.height());
        // The page number adds height of its own instead of covering rows.
        EXPECT_EQ(got.height(), l.Page.height() + PageNumberRoom);
        EXPECT_TRUE(got.pixels() == expected.pixels()) << "page " << number;
        return true;
    });
}

TEST_F(ProgramPrint, Files_CancelledNameStopsAfterThePagesWritten)
{
    rows(80);
    test::TempDir dir;
    // An empty name stands for a cancelled question: the first page is already written under the
    // given name and stays, and the proposed PA00.bmp is not created.
    const int written = PrintPagesToFiles(0, lastCell(), TPrintOptions{}, dir.file("PAGE.bmp"),
                                          [&](const QString &) { return QString(); });
    EXPECT_EQ(written, 1);
    EXPECT_TRUE(QFile::exists(dir.file("PAGE.bmp")));
    EXPECT_FALSE(QFile::exists(dir.file("PA00.bmp")));
}

TEST_F(ProgramPrint, Files_ScaledPageIsStretched)
{
    rows(2);
    TPrintOptions o;
    o.Scale = 150;
    const TPageLayout l = LayoutPage(0, lastCell(), 0, -1, o);
    const TRaster out = FilePageBitmap(l.Page, o, 1);
    EXPECT_EQ(out.width(), l.Page.width() * 3 / 2);
    EXPECT_EQ(out.height(), l.Page.height() * 3 / 2);
    // At 150 % a point of the page moves to one and a half times its coordinates: 20, 10 becomes
    // 30, 15.
    EXPECT_EQ(out.pixel(30, 15), l.Page.pixel(20, 10));
}

// A printer whose pages are pictures of the page size.
class TImagePrinter : public TPrinterDevice {
public:
    TPrinterMetrics Metrics() const override
    {
        TPrinterMetrics m;
        m.HorzRes = m.PhysicalWidth = 800;
        // 230 dots of margin and ten rows of 29 pixels make 520, so ten rows fit on a page at 100
        // %.
        m.VertRes = m.PhysicalHeight = 230 + 10 * 29;
        return m;
    }
    int Copies() const override { return 1; }
    bool StartDoc(const QString &title) override
    {
        title_ = title;
        ++docs;
        return true;
    }
    QPainter *StartPage() override
    {
        // The old painter has to end before pages grows: the vector may move its images, and a
        // painter must not be active on an image that is moved or destroyed.
        painter_.reset();
        pages.emplace_back(800, Metrics().VertRes, QImage::Format_RGB32);
        // Grey marks what printing leaves untouched; the test looks for it beside the page
        // picture.
        pages.back().fill(Qt::gray);
        painter_ = std::make_unique<QPainter>(&pages.back());
        return painter_.get();
    }
    void EndPage() override { painter_.reset(); }
    void EndDoc() override { painter_.reset(); }

    std::vector<QImage> pages;
    int docs = 0;

private:
    QString title_;
    // Declared after pages, so it is destroyed first and the images outlive the painter that draws
    // on them.
    std::unique_ptr<QPainter> painter_;
};

TEST_F(ProgramPrint, Printer_PagesShowTheRowsOfTheLayout)
{
    rows(25, 2);
    TImagePrinter printer;
    TPrintOptions o;
    // Ten rows fit on a page, so 25 rows give pages of 10, 10 and 5.
    EXPECT_EQ(PrintPagesOnPrinter(printer, 0, lastCell(), o), 3);
    EXPECT_EQ(printer.docs, 1);
    ASSERT_EQ(printer.pages.size(), 3u);
    // The first page shows the first row of icons pixel for pixel, at 100 %.
    const TPageLayout first = LayoutPage(0, lastCell(), 0, PrinterPageHeightLimit(printer.Metrics(), o), o);
    EXPECT_EQ(first.Rows, 10);
    for (const QPoint probe : {QPoint(5, 5), QPoint(19, 14), QPoint(50, 20), QPoint(100, 10), QPoint(60, 29 + 14)})
        EXPECT_EQ(RgbOf(printer.pages[0].pixel(probe)), RgbOf(first.Page.pixel(probe.x(), probe.y())))
            << probe.x() << "," << probe.y();
    // Nothing is drawn beside the page picture.
    EXPECT_EQ(printer.pages[0].pixel(first.Page.width() + 5, 5), QColor(Qt::gray).rgb());
}

// The first picture of a PDF that Qt wrote: its size and its RGB bytes, read back from the
// file's deflated image stream.
struct TPdfImage {
    int Width = 0;
    int Height = 0;
    QByteArray Rgb;
};

// Reads the digits after the first occurrence of key, past any spaces. Gives -1 when the key is
// absent and 0 when no digit follows it.
int PdfNumber(const QByteArray &dict, const char *key)
{
    const int at = dict.indexOf(key);
    if (at < 0)
        return -1;
    int i = at + static_cast<int>(qstrlen(key));
    while (i < dict.size() && dict[i] == ' ')
        ++i;
    int n = 0;
    while (i < dict.size() && dict[i] >= '0' && dict[i] <= '9')
        n = n * 10 + (dict[i++] - '0');
    return n;
}

TPdfImage FirstPdfImage(const QByteArray &pdf)
{
    TPdfImage image;
    const int subtype = pdf.indexOf("/Subtype /Image");
    if (subtype < 0)
        return image;
    // The dictionary opens before its /Subtype entry, so the search for its start goes backwards
    // from there and the search for the data forwards.
    const int dictStart = pdf.lastIndexOf("<<", subtype);
    const int streamAt = pdf.indexOf("stream", subtype);
    const QByteArray dict = pdf.mid(dictStart, streamAt - dictStart);
    EXPECT_NE(dict.indexOf("/FlateDecode"), -1) << dict.toStdString();
    image.Width = PdfNumber(dict, "/Width");
    image.Height = PdfNumber(dict, "/Height");
    int data = streamAt + 6;
    // Skips the line break after the keyword. This cannot eat into the deflated data: the first
    // byte of a zlib stream has 8 as its low half, unlike 0D or 0A.
    while (pdf[data] == '\r' || pdf[data] == '\n')
        ++data;
    // The length may be an indirect object; the stream ends where "endstream" stands.
    QByteArray packed = pdf.mid(data, pdf.indexOf("endstream", data) - data);
    // qUncompress wants the expected size in front, big-endian.
    const quint32 size = static_cast<quint32>(image.Width * image.Height * 3);
    // Each prepend goes in front of the one before, so the lowest byte is added first: 156 * 87 *
    // 3 = 40716 is hex 9F0C and ends up as 00 00 9F 0C.
    packed.prepend(static_cast<char>(size & 0xFF));
    packed.prepend(static_cast<char>((size >> 8) & 0xFF));
    packed.prepend(static_cast<char>((size >> 16) & 0xFF));
    packed.prepend(static_cast<char>((size >> 24) & 0xFF));
    image.Rgb = qUncompress(packed);
    return image;
}

// The print dialog confirmed on a printer that writes a PDF file.
struct TPdfPrinting {
    // The order of the members matters: each is destroyed after those declared below it, so the
    // folder outlives the provider that writes into it, and the host outlives scoped.
    test::TempDir dir;
    test::ScriptedHost host;
    TScopedHost scoped{host};
    TQtPrinterProvider provider{dir.file("program.pdf")};
    std::unique_ptr<TPrinterDevice> Choose()
    {
        host.answerPrint(true);
        return provider.ChoosePrinter();
    }
};

TEST_F(ProgramPrint, Printer_PdfFirstPageShowsTheFirstRowOfIcons)
{
    ProgramBuilder b;
    for (int r = 0; r < 3; ++r)
        b.add({CmdStep, CmdLeft, BlockOpen, EndOfLine});
    program(b);
    TPdfPrinting pdf;
    std::unique_ptr<TPrinterDevice> printer = pdf.Choose();
    ASSERT_TRUE(printer);
    TPrintOptions o;
    ASSERT_EQ(PrintPagesOnPrinter(*printer, 0, lastCell(), o), 1);
    const TPageLayout layout = LayoutPage(0, lastCell(), 0, -1, o);
    const TPdfImage image = FirstPdfImage(pdf.dir.read("program.pdf"));
    // The sizes must agree first: pdfPixel below indexes by the width, and a short buffer would be
    // read past its end.
    ASSERT_EQ(image.Width, layout.Page.width());
    ASSERT_EQ(image.Height, layout.Page.height());
    ASSERT_EQ(image.Rgb.size(), image.Width * image.Height * 3);
    // Pixels stand row by row, three bytes each and without padding: at 45, 10 with a width of 156
    // the offset is (10 * 156 + 45) * 3 = 4815.
    auto pdfPixel = [&](int x, int y) {
        const int at = (y * image.Width + x) * 3;
        return MakePixel(static_cast<uint8_t>(image.Rgb[at]), static_cast<uint8_t>(image.Rgb[at + 1]),
                         static_cast<uint8_t>(image.Rgb[at + 2]));
    };
    for (const QPoint probe : {QPoint(2, 2), QPoint(19, 14), QPoint(45, 10), QPoint(60, 20), QPoint(90, 14),
                               QPoint(130, 28), QPoint(10, 40)})
        EXPECT_EQ(pdfPixel(probe.x(), probe.y()), layout.Page.pixel(probe.x(), probe.y()))
            << probe.x() << "," << probe.y();
}

// The PDF writer prints at 1200 dpi while the page is laid out at the screen's resolution: the
// rows fill the page down to its margins as the printer's dots measure them.
TEST_F(ProgramPrint, Printer_PdfPagesAreFilledDownToTheMarginsInThePrintersDots)
{
    rows(400);
    TPdfPrinting pdf;
    std::unique_ptr<TPrinterDevice> printer = pdf.Choose();
    ASSERT_TRUE(printer);
    const TPrinterMetrics page = printer->Metrics();
    EXPECT_EQ(page.DeviceDpi, 1200);
    ASSERT_GT(page.LayoutDpi, 0);
    for (bool numbers : {false, true}) {
        TPrintOptions o;
        o.PageNumbers = numbers;
        // Adding 600, half of 1200, rounds the division to the nearest pixel, as the limits in the
        // PrintScale test need too.
        const int margin = ((PrinterPageMargin + (numbers ? PageNumberRoom : 0)) * page.LayoutDpi + 600) / 1200;
        std::vector<int> heights;
        ForEachPrintPage(0, lastCell(), PrinterPageHeightLimit(page, o), o, [&](const TPageLayout &l, int) {
            heights.push_back(l.Page.height());
            return true;
        });
        ASSERT_GT(heights.size(), 1u);
        EXPECT_LE(heights[0], page.VertRes - margin);
        EXPECT_GT(heights[0], page.VertRes - margin - ViewCellHeight) << "no more than a row's room stays empty";
        EXPECT_EQ(PrintPagesOnPrinter(*printer, 0, lastCell(), o), static_cast<int>(heights.size()));
        // The run above has printed a whole document, so the next round gets a newly chosen
        // printer.
        printer = pdf.Choose();
        ASSERT_TRUE(printer);
    }
}

TEST_F(ProgramPrint, Printer_PdfHoldsAPageForEveryLayoutPage)
{
    rows(200);
    TPdfPrinting pdf;
    std::unique_ptr<TPrinterDevice> printer = pdf.Choose();
    ASSERT_TRUE(printer);
    TPrintOptions o;
    // At five times the size about a fifth of the rows fit on a page, so that 200 rows need more
    // than one.
    o.Scale = 500;
    const int limit = PrinterPageHeightLimit(printer->Metrics(), o);
    const int expected = ForEachPrintPage(0, lastCell(), limit, o, [](const TPageLayout &, int) { return true; });
    ASSERT_GT(expected, 1);
    EXPECT_EQ(PrintPagesOnPrinter(*printer, 0, lastCell(), o), expected);
    const QByteArray bytes = pdf.dir.read("program.pdf");
    ASSERT_TRUE(bytes.startsWith("%PDF"));
    // The character after /Page is part of the search, so the /Type /Pages node of the page tree
    // is not counted.
    EXPECT_EQ(bytes.count("/Type /Page\n") + bytes.count("/Type /Page\r") + bytes.count("/Type /Page "), expected);
}

} // namespace
} // namespace tamrie
