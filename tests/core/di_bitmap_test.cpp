/*
 * Checks the bitmap snapshot, its drawing and its printing. A raster is turned into a 24-bit
 * bitmap whose bytes are compared, then drawn through a QPainter into an image whose pixels are
 * read back. Page placement is tested as plain arithmetic. For printing, a recording provider is
 * installed in the shared slot and hands out a printer that writes each call into the provider's
 * log, so the order of document and page calls can be compared.
 */
#include "core/di_bitmap.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <vector>

namespace tamrie {
namespace {

TEST(DIBitmap, Snapshot_Is24BitBottomUpWithPaddedRows)
{
    TRaster picture(3, 2);
    picture.setPixel(0, 0, qRgb(1, 2, 3));
    picture.setPixel(2, 1, qRgb(10, 20, 30));
    const TDIBitmap snap(picture);
    EXPECT_EQ(snap.Width(), 3);
    EXPECT_EQ(snap.Height(), 2);
    // Three pixels of 3 bytes take 9, padded to a multiple of 4, which gives 12. Two such rows
    // make the 24 bytes checked next.
    EXPECT_EQ(snap.RowSize(), 12);
    ASSERT_EQ(snap.Bits().size(), 24u);
    // The first stored row is the picture's bottom line; blue, green, red.
    EXPECT_EQ(snap.Bits()[6], 30);
    EXPECT_EQ(snap.Bits()[7], 20);
    EXPECT_EQ(snap.Bits()[8], 10);
    EXPECT_EQ(snap.Bits()[12], 3);
    EXPECT_EQ(snap.Bits()[13], 2);
    EXPECT_EQ(snap.Bits()[14], 1);
    const std::vector<uint8_t> header = snap.Header();
    // Only the low byte of each little-endian field is read, which is enough because the values
    // are below 256.
    EXPECT_EQ(header[0], 40);
    EXPECT_EQ(header[4], 3);
    EXPECT_EQ(header[8], 2);
    EXPECT_EQ(header[14], 24);
}

TEST(DIBitmap, Draw_MinusOneSizesTakeTheSourceSize)
{
    TRaster picture(4, 4, qRgb(0, 0, 0));
    picture.setPixel(1, 1, qRgb(255, 0, 0));
    picture.setPixel(2, 1, qRgb(0, 255, 0));
    const TDIBitmap snap(picture);
    QImage out(8, 8, QImage::Format_RGB32);
    out.fill(Qt::white);
    {
        // The inner block ends the painter before the image is read, and before another painter
        // begins on the same image.
        QPainter painter(&out);
        // A 2 x 1 part without stretching, then the whole picture stretched to 8 x 8.
        snap.Draw(painter, 5, 6, -1, -1, 1, 1, 2, 1);
    }
    EXPECT_EQ(out.pixel(5, 6), qRgb(255, 0, 0));
    EXPECT_EQ(out.pixel(6, 6), qRgb(0, 255, 0));
    // The pixel to the right stays white, which shows that the width -1 became the part's 2 pixels
    // and not the rest of the picture.
    EXPECT_EQ(out.pixel(7, 6), qRgb(255, 255, 255));
    {
        QPainter painter(&out);
        snap.Draw(painter, 0, 0, 8, 8, 0, 0, -1, -1);
    }
    // At double size, source pixel (1, 1) covers x and y 2 to 3, and (2, 1) covers x 4 to 5 and y
    // 2 to 3.
    EXPECT_EQ(out.pixel(2, 2), qRgb(255, 0, 0));
    EXPECT_EQ(out.pixel(5, 3), qRgb(0, 255, 0));
}

// In the first case the right margin is 1080 - 50 - 1000 = 30, so the usable width loses the
// difference of 20 and becomes 980. The picture then gets the height 980 * 250 / 500 = 490. With
// the margins swapped, X moves by 20 instead. The tall picture is limited by height: 1000 * 100 /
// 300 gives 333.
TEST(DIBitmap, PlacePrint_BalancesTheMarginsAndFitsOneAxis)
{
    struct Case {
        const char *name;
        TPrinterMetrics m;
        int width, height;
        TPrintPlacement expect;
    };
    const Case cases[] = {
        {"left margin larger", {50, 0, 1080, 1000, 1000, 1000}, 500, 250, {0, 0, 980, 1000, 980, 490}},
        {"right margin larger", {30, 0, 1080, 1000, 1000, 1000}, 500, 250, {20, 0, 980, 1000, 980, 490}},
        {"same shape takes the full height", {0, 0, 1000, 500, 1000, 500}, 100, 50, {0, 0, 1000, 500, 1000, 500}},
        {"tall picture", {0, 0, 1000, 1000, 1000, 1000}, 100, 300, {0, 0, 1000, 1000, 333, 1000}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const TPrintPlacement p = PlacePrint(c.m, c.width, c.height);
        EXPECT_EQ(p.X, c.expect.X);
        EXPECT_EQ(p.Y, c.expect.Y);
        EXPECT_EQ(p.UsableWidth, c.expect.UsableWidth);
        EXPECT_EQ(p.UsableHeight, c.expect.UsableHeight);
        EXPECT_EQ(p.FittedWidth, c.expect.FittedWidth);
        EXPECT_EQ(p.FittedHeight, c.expect.FittedHeight);
    }
}

// A printer that records what it was asked to do.
class RecordingPrinter : public TPrinterDevice {
public:
    // The log belongs to the provider and is held by reference, so the entries remain after the
    // printer is destroyed. The provider must outlive its printers.
    explicit RecordingPrinter(std::vector<std::string> &log, int copies) : log_(log), copies_(copies), page_(200, 100, QImage::Format_RGB32) {}
    TPrinterMetrics Metrics() const override { return {0, 0, 200, 100, 200, 100}; }
    int Copies() const override { return copies_; }
    bool StartDoc(const QString &title) override
    {
        log_.push_back("doc " + title.toStdString());
        return true;
    }
    // The caller borrows the painter, which stays owned by the printer and is active only until
    // EndPage.
    QPainter *StartPage() override
    {
        log_.push_back("page");
        page_.fill(Qt::white);
        painter_.begin(&page_);
        return &painter_;
    }
    void EndPage() override
    {
        // Painting is ended before the page is read. Pixel (199, 50) is in the last column of the
        // 200 x 100 page, so it is red only if the picture was enlarged to the full width.
        painter_.end();
        log_.push_back(page_.pixel(199, 50) == qRgb(255, 0, 0) ? "end filled" : "end");
    }
    void EndDoc() override { log_.push_back("enddoc"); }

private:
    std::vector<std::string> &log_;
    int copies_;
    // Declared before the painter, so it is destroyed after it and the painter never outlives its
    // image.
    QImage page_;
    QPainter painter_;
};

class RecordingProvider : public TPrinterProvider {
public:
    // A null printer stands for a cancelled choice. PrintBitmap must then return false and log
    // nothing.
    std::unique_ptr<TPrinterDevice> ChoosePrinter() override
    {
        if (!accept)
            return nullptr;
        return std::make_unique<RecordingPrinter>(log, copies);
    }
    bool accept = true;
    int copies = 1;
    std::vector<std::string> log;
};

TEST(DIBitmap, PrintBitmap_PrintsOnePagePerCopyOrNothingWhenCancelled)
{
    RecordingProvider provider;
    PrinterProviderSlot::Scoped installed(provider);
    const TRaster picture(20, 10, qRgb(255, 0, 0));

    provider.accept = false;
    EXPECT_FALSE(PrintBitmap("Tamrie", picture, true));
    EXPECT_TRUE(provider.log.empty());

    provider.accept = true;
    // Two copies mean two pages inside one document. The 20 x 10 picture has the page's shape, so
    // filling enlarges it ten times.
    provider.copies = 2;
    EXPECT_TRUE(PrintBitmap("Tamrie", picture, true));
    EXPECT_EQ(provider.log, (std::vector<std::string>{"doc Tamrie", "page", "end filled", "page", "end filled", "enddoc"}));

    provider.log.clear();
    provider.copies = 1;
    EXPECT_TRUE(PrintBitmap("Tamrie", picture, false));
    // One printer pixel a picture pixel: the page's right edge stays white.
    EXPECT_EQ(provider.log, (std::vector<std::string>{"doc Tamrie", "page", "end", "enddoc"}));
}

} // namespace
} // namespace tamrie
