// Printing the program: the selected cells (or the whole program) laid out page by page as
// rows of icons the way the program view draws them, each page a bitmap of the rows that fit,
// and the pages sent to a printer (one document, a page each) or written as BMP files named
// one after the other. The print dialog sets the options and shows the first page.
#pragma once

#include <QString>
#include <cstddef> // before program_buffer.h, which uses size_t
#include <cstdint>
#include <functional>

#include "core/di_bitmap.h"
#include "core/program_buffer.h"
#include "platform/raster.h"
#include "platform/short_string.h"

namespace tamrie {

// The height of a page written to a file, in pixels of the unscaled page.
inline constexpr int FilePageHeightLimit = 1000;
// Room left on a printer page below the picture, and the room a page number takes besides, in
// the printer's own dots.
inline constexpr int PrinterPageMargin = 230;
inline constexpr int PageNumberRoom = 40;
inline constexpr int MinPrintScale = 50;
inline constexpr int MaxPrintScale = 500;

struct TPrintOptions {
    bool Frame = false;
    bool NoOrange = false;     // the command background printed white
    bool NoBlack = true;       // a white background instead of black
    bool NoEmptyFields = false; // line ends and empty fields not drawn (line ends take no room)
    bool PageNumbers = false;
    bool FitWidth = false;
    int Scale = 100; // percent
};

struct TPageLayout {
    TRaster Page;
    int32_t Next = 0; // the cell after the last one drawn
    int32_t Rows = 0; // rows of icons on the page
};

// Lays out the cells from first up to last (inclusive) that fit into heightLimit pixels (a
// negative limit takes them all). rangeFirst is the first cell of the whole print: its page
// gets the top of the frame; the page that reaches last gets the bottom.
TPageLayout LayoutPage(int32_t first, int32_t last, int32_t rangeFirst, int heightLimit, const TPrintOptions &options);

// The unscaled height that fits on the printer's page below the margin (given in the
// printer's own dots, converted to the page's pixels).
int PrinterPageHeightLimit(const TPrinterMetrics &page, const TPrintOptions &options);
// A length in the printer's own dots, in the pixels the page is laid out in.
int PrinterDotsOnPage(const TPrinterMetrics &page, int dots);
// The scale that makes a page of bitmapWidth pixels as wide as the printer page.
int FitWidthScale(int printerWidth, int bitmapWidth);

// The cells a print covers: the selection [from, to) as first and last cell (either order);
// false when it is empty.
bool PrintRange(int32_t from, int32_t to, int32_t &first, int32_t &last);

// The next page's file name: the digits just before the extension (or the end) counted up by
// one at the same width; without digits and with force, "00" replaces the two characters
// before the extension; otherwise the name stays. The result is cut to maxLen.
void NextNumberedFileName(ShortString &name, int maxLen, bool force);

// A page as it goes into a file: stretched to the scale, with room for its number below and
// the number written there.
TRaster FilePageBitmap(const TRaster &page, const TPrintOptions &options, int pageNumber);

// Every page of [first, last] in turn. Returns the number of pages given to `page`; stops
// early when it answers false.
int ForEachPrintPage(int32_t first, int32_t last, int heightLimit, const TPrintOptions &options,
                     const std::function<bool(const TPageLayout &layout, int pageNumber)> &page);

// Prints the pages on the printer as one document titled with the program's name, a page
// each. Returns the pages printed; 0 when the document could not start.
int PrintPagesOnPrinter(TPrinterDevice &printer, int32_t first, int32_t last, const TPrintOptions &options);

// Writes the pages as BMP files. The first page goes into firstName; every later page's name
// is proposed by NextNumberedFileName from the previous one and handed to chooseName, which
// returns the name to write or an empty text to stop. Returns the pages written; a file that
// cannot be written stops the print and sets error.
int PrintPagesToFiles(int32_t first, int32_t last, const TPrintOptions &options, const QString &firstName,
                      const std::function<QString(const QString &proposed)> &chooseName, QString *error = nullptr);

} // namespace tamrie
