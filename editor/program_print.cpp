/*
 * Draws a range of the program as page bitmaps and sends them to a printer or to numbered BMP
 * files. ForEachPrintPage calls LayoutPage again and again, each page starting at the Next of the
 * one before, and gives each page to a callback that can stop the print. PrintPagesOnPrinter and
 * PrintPagesToFiles supply that callback and keep their own count of finished pages. Layout works
 * in unscaled pixels, and the scale is applied only on output, so height limits must be given in
 * unscaled pixels too.
 */
#include "editor/program_print.h"

#include <QPainter>
#include <algorithm>
#include <string>
#include <vector>

#include "core/bmp_file.h"
#include "core/command_codes.h"
#include "core/document.h"
#include "core/icon_codes.h"
#include "core/program_words.h"
#include "core/settings.h"
#include "editor/program_view_model.h"
#include "editor/program_view_paint.h"
#include "language/statement_text.h"
#include "language/value_format.h"
#include "platform/codepage.h"
#include "platform/file_system.h"
#include "platform/fonts.h"
#include "platform/palette.h"
#include "platform/raster_draw.h"
#include "platform/raster_ops.h"
#include "platform/raster_text.h"

namespace tamrie {

namespace {

constexpr QRgb White = MakePixel(255, 255, 255);
constexpr QRgb Black = MakePixel(0, 0, 0);

// A cell waiting to be drawn: the bitmap's size is known only after the last cell is placed. Shown
// can differ from the program's code; X is in pixels, Row in whole rows.
struct TPlacedCell {
    TIconCode Shown = 0;
    int X = 0;
    int Row = 0;
    int Flags = 0;
    bool Crossed = false;
};

void HorizontalLine(TRaster &r, int y, QRgb colour)
{
    for (int x = 0; x < r.width(); ++x)
        r.setPixel(x, y, colour);
}

void VerticalLine(TRaster &r, int x, QRgb colour)
{
    for (int y = 0; y < r.height(); ++y)
        r.setPixel(x, y, colour);
}

TFontSpec PageNumberFont()
{
    TFontSpec font;
    font.name = QStringLiteral("Arial");
    font.size = 10;
    return font;
}

} // namespace

// Both first and last are included, and a negative heightLimit means no limit. rangeFirst is the
// start of the whole print and serves only to tell whether this page carries the top of the frame.
TPageLayout LayoutPage(int32_t first, int32_t last, int32_t rangeFirst, int heightLimit, const TPrintOptions &options)
{
    const TProgramBuffer &p = ProgramBuffer();
    const TSettings &settings = Settings();
    const QRgb background = options.NoBlack ? White : Black;
    TPageLayout layout;
    first = std::max<int32_t>(first, 0);
    last = std::min<int32_t>(last, p.count - 1);

    // No state is carried from page to page, so the cells before this one are replayed to learn
    // which comments, blocks and splits are still in force here.
    TCommentState state;
    for (int32_t i = 0; i < first && i < p.count; ++i)
        AdvanceCommentState(state, p[i] & 0xFFFFFF, i);

    std::vector<TPlacedCell> cells;
    int32_t statementFirst = -1, statementLast = -1, badPos = -1;
    int x = 0, row = 0, width = 0;
    bool continuing = state.AfterSplit;
    // Kept outside the loop because it ends as the first cell not printed. The row changes only at
    // a line end, so a page never breaks inside a row. With a limit of two and a half cell
    // heights, rows 0 and 1 fit and row 2 opens the next page.
    int32_t j = first;
    for (; j <= last; ++j) {
        // A page holds at least one row, so a limit below one row still moves the print on.
        if (heightLimit >= 0 && row > 0 && row * ViewCellHeight + ViewCellHeight > heightLimit)
            break;
        const TIconCode code = p[j] & 0xFFFFFF;
        const TCellMarks marks = AdvanceCommentState(state, code, j);
        if (j > statementLast) {
            statementFirst = j;
            badPos = -1;
            // The maximum makes a statement at least one cell long, whatever the check returns.
            statementLast = std::max(CheckStatementAt(j, badPos), j);
        }
        int flags = 0;
        // Cells of one statement are joined to their neighbours: in a statement at 5..7, cell 5
        // joins right, 6 both ways and 7 left. A statement of one cell gets neither flag.
        if (settings.WholeCommands) {
            if (j != statementFirst)
                flags |= JoinLeftFlag;
            if (j < statementLast)
                flags |= JoinRightFlag;
        }
        if (j == badPos || marks.UnopenedBlockEnd)
            flags |= ErrorMarkFlag;
        // Nesting deeper than 15 is passed on as 15; crossed-out cells carry no depth.
        if (!marks.Crossed)
            flags |= std::min(marks.Depth, 15) << BlockDepthShift;
        // After a split, the empty fields that open the row show as continuation icons; the first
        // other icon ends this for the rest of the row.
        TIconCode shown = code;
        if (continuing && code == EmptyField)
            shown = ContinuationIcon;
        else
            continuing = false;
        // The width comes from the program's code, not from the icon shown, so replacing an icon
        // shifts nothing. An undrawn empty field keeps its width, while a line end gives its up.
        int w = CellColumns(code) * ViewCellWidth;
        if (options.NoEmptyFields && code == EndOfLine)
            w = 0;
        // Decided before the replacements below, which would hide an empty field from this test. A
        // continuation icon is still drawn, as it is no longer EmptyField.
        const bool drawn = !(options.NoEmptyFields && (code == EndOfLine || shown == EmptyField));
        if (options.NoBlack) {
            if (shown == EndOfLine)
                shown = LineEndMark;
            else if (shown == EmptyField)
                shown = EmptyFieldMark;
        }
        if (drawn)
            cells.push_back({shown, x, row, flags, marks.Crossed});
        x += w;
        width = std::max(width, x);
        if (IsLineEnd(j)) {
            ++row;
            x = 0;
            continuing = state.AfterSplit;
        }
    }
    layout.Next = j;
    // A row that has begun but not ended counts as well; after a line end x is 0 and row is
    // already the number of rows.
    layout.Rows = x > 0 ? row + 1 : row;

    TRaster page(width, layout.Rows * ViewCellHeight, background);
    TCanvas canvas(page);
    for (const TPlacedCell &c : cells)
        DrawProgramIcon(canvas, c.Shown, c.X, c.Row * ViewCellHeight, c.Flags, false, c.Crossed);

    if (options.NoOrange) {
        const QRgb orange = ColorWordToPixel(settings.CommandColor);
        for (QRgb &px : page.pixels())
            if (SameColour(px, orange))
                px = White;
    }

    if (options.Frame) {
        // The pages of one print join into one frame: its top on the first page, its bottom
        // on the last, each on a line of its own.
        const bool firstPage = first == rangeFirst;
        const bool lastPage = j > last;
        const int top = firstPage ? 1 : 0;
        const int bottom = lastPage ? 1 : 0;
        // The sides add two pixels to every page, the top and bottom one each where they are
        // drawn. A single page of 100 x 64 becomes 102 x 66, a middle page 102 x 64.
        TRaster framed(page.width() + 2, page.height() + top + bottom, background);
        for (int y = 0; y < page.height(); ++y)
            std::copy(page.scanLine(y), page.scanLine(y) + page.width(), framed.scanLine(y + top) + 1);
        VerticalLine(framed, 0, Black);
        VerticalLine(framed, framed.width() - 1, Black);
        if (firstPage)
            HorizontalLine(framed, 0, Black);
        if (lastPage)
            HorizontalLine(framed, framed.height() - 1, Black);
        page = std::move(framed);
    }
    layout.Page = std::move(page);
    return layout;
}

// Converts printer dots to layout units, rounded to the nearest by adding half the divisor: 100
// dots at 600 dpi on a 96 dpi layout are (9600 + 300) / 600 = 16. The product is taken in 64 bits
// so it cannot overflow.
int PrinterDotsOnPage(const TPrinterMetrics &page, int dots)
{
    // The page is laid out at the screen's resolution, not at the printer's.
    if (page.LayoutDpi <= 0 || page.DeviceDpi <= 0)
        return dots;
    return static_cast<int>((static_cast<int64_t>(dots) * page.LayoutDpi + page.DeviceDpi / 2) / page.DeviceDpi);
}

int PrinterPageHeightLimit(const TPrinterMetrics &page, const TPrintOptions &options)
{
    const int room =
        page.VertRes - PrinterDotsOnPage(page, PrinterPageMargin + (options.PageNumbers ? PageNumberRoom : 0));
    // The limit applies before scaling, so a smaller scale lets more rows on: 1000 units of room
    // at 50 percent hold 2000 pixels of layout. A scale below 1 is taken as 1 to avoid dividing by
    // zero.
    return static_cast<int>(static_cast<int64_t>(room) * 100 / std::max(options.Scale, 1));
}

int FitWidthScale(int printerWidth, int bitmapWidth)
{
    if (bitmapWidth <= 0)
        return 100;
    // Cut down to a whole percentage, so the scaled page does not exceed the width: 1000 over 1500
    // gives 66, and the page prints 990 wide.
    return static_cast<int>(static_cast<double>(printerWidth) / bitmapWidth * 100);
}

// Takes two positions in either order, the higher one not included: 8 and 3 give cells 3..7. Equal
// positions give an empty range and false.
bool PrintRange(int32_t from, int32_t to, int32_t &first, int32_t &last)
{
    first = std::min(from, to);
    last = std::max(from, to) - 1;
    return first <= last;
}

// Counts up the digits just before the extension and keeps their width: page09.bmp becomes
// page10.bmp. Without digits the name stays as it is unless force is set; then 00 replaces its
// last two characters, so page.bmp becomes pa00.bmp, and a one-letter name is replaced whole.
void NextNumberedFileName(ShortString &name, int maxLen, bool force)
{
    std::string text = name.str();
    size_t nameStart = text.find_last_of("\\/:");
    nameStart = nameStart == std::string::npos ? 0 : nameStart + 1;
    size_t dot = text.rfind('.');
    // A dot in a folder name is not an extension; the name then ends at the end of the text.
    if (dot == std::string::npos || dot < nameStart)
        dot = text.size();
    size_t digits = dot;
    while (digits > nameStart && text[digits - 1] >= '0' && text[digits - 1] <= '9')
        --digits;
    if (digits < dot) {
        const int width = static_cast<int>(dot - digits);
        const double value = std::stod(text.substr(digits, dot - digits));
        text.replace(digits, dot - digits, ZeroPadNumber(value + 1, width));
    } else if (force) {
        const size_t from = dot >= nameStart + 2 ? dot - 2 : nameStart;
        text.replace(from, dot - from, "00");
    } else {
        return;
    }
    if (static_cast<int>(text.size()) > maxLen)
        text.resize(static_cast<size_t>(std::max(maxLen, 0)));
    name = ShortString(text);
}

TRaster FilePageBitmap(const TRaster &page, const TPrintOptions &options, int pageNumber)
{
    const int width = page.width() * options.Scale / 100;
    const int height = page.height() * options.Scale / 100;
    // The strip for the page number is added below the scaled page and is not scaled itself.
    TRaster out(width, height + (options.PageNumbers ? PageNumberRoom : 0), White);
    TCanvas canvas(out);
    canvas.stretchBlt(0, 0, width, height, page, 0, 0, page.width(), page.height(), SRCCOPY);
    if (options.PageNumbers) {
        TTextStyle style;
        style.font = PageNumberFont();
        TextOut(out, out.width() / 2 - 20, out.height() - PageNumberRoom, QString::number(pageNumber), style);
    }
    return out;
}

int ForEachPrintPage(int32_t first, int32_t last, int heightLimit, const TPrintOptions &options,
                     const std::function<bool(const TPageLayout &layout, int pageNumber)> &page)
{
    int pages = 0;
    int32_t j = first;
    last = std::min<int32_t>(last, ProgramBuffer().count - 1);
    while (j <= last) {
        const TPageLayout layout = LayoutPage(j, last, first, heightLimit, options);
        // A layout that did not move on would be asked for again without end.
        if (layout.Next <= j)
            break;
        // Counted before the callback runs, so a page on which the callback stops is included in
        // the result.
        ++pages;
        if (!page(layout, pages))
            break;
        j = layout.Next;
    }
    return pages;
}

int PrintPagesOnPrinter(TPrinterDevice &printer, int32_t first, int32_t last, const TPrintOptions &options)
{
    const TPrinterMetrics metrics = printer.Metrics();
    const int limit = PrinterPageHeightLimit(metrics, options);
    ShortString title = Document().ProgramName;
    if (!printer.StartDoc(ToQString(title)))
        return 0;
    int printed = 0;
    const int copies = std::max(printer.Copies(), 1);
    ForEachPrintPage(first, last, limit, options, [&](const TPageLayout &layout, int number) {
        // Built once and drawn for every copy.
        const TDIBitmap bits(layout.Page);
        // Each page is printed as many times as the print dialog asked, one sheet a copy.
        for (int copy = 0; copy < copies; ++copy) {
            QPainter *painter = printer.StartPage();
            // Ends the print without counting this page, even if some of its copies are out;
            // EndDoc below still closes the document.
            if (!painter)
                return false;
            // Icons keep their sharp edges: the page goes to the printer without lossy compression.
            painter->setRenderHint(QPainter::LosslessImageRendering);
            bits.Draw(*painter, 0, 0, layout.Page.width() * options.Scale / 100,
                      layout.Page.height() * options.Scale / 100, 0, 0, -1, -1);
            if (options.PageNumbers) {
                painter->setPen(Qt::black);
                painter->setFont(MakeFont(PageNumberFont()));
                // Uses the same margin and number room that PrinterPageHeightLimit takes off the
                // page, so the two must change together.
                painter->drawText(
                    QPoint(metrics.HorzRes / 2 - 20,
                           metrics.VertRes - PrinterDotsOnPage(metrics, PageNumberRoom + PrinterPageMargin)),
                    QString::number(number));
            }
            printer.EndPage();
        }
        ++printed;
        return true;
    });
    printer.EndDoc();
    return printed;
}

int PrintPagesToFiles(int32_t first, int32_t last, const TPrintOptions &options, const QString &firstName,
                      const std::function<QString(const QString &proposed)> &chooseName, QString *error)
{
    QString name = firstName;
    int written = 0;
    ForEachPrintPage(first, last, FilePageHeightLimit, options, [&](const TPageLayout &layout, int number) {
        // The first page goes to firstName unchanged. Each later proposal counts on from the name
        // last chosen, so a name changed along the way carries over to the pages after it.
        if (number > 1) {
            ShortString next = ToShortString(name);
            NextNumberedFileName(next, 255, true);
            name = chooseName(ToQString(next));
            // An empty name stops the print; files already written stay and error is not set.
            if (name.isEmpty())
                return false;
        }
        const TRaster bitmap = FilePageBitmap(layout.Page, options, number);
        // The whole file is gathered in memory first, so nothing is written to disk until the
        // bitmap is complete.
        std::string bytes;
        WriteBmp4(bitmap, QSize(bitmap.width(), bitmap.height()),
                  [&bytes](int, const uint8_t *data, size_t count) {
                      bytes.append(reinterpret_cast<const char *>(data), count);
                      return true;
                  },
                  0);
        if (!WriteFileReplacing(name, bytes, error))
            return false;
        ++written;
        return true;
    });
    return written;
}

} // namespace tamrie
