// The picture clipboard: the item block byte for byte, its damaged and foreign forms, and
// pictures through the system clipboard as standard images.
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <gtest/gtest.h>

#include "core/paper.h"
#include "paint/picture_clipboard.h"
#include "platform/codepage.h"
#include "platform/palette.h"

using namespace tamrie;

namespace {

// A page whose item at (39, 29) has colour (x + 2y) mod 16 at each of its pixels.
TRaster PageWithPattern()
{
    TRaster page(BankWidth, BankHeight, PalettePixel(0));
    for (int y = 0; y < BankItemHeight; ++y)
        for (int x = 0; x < BankItemWidth; ++x)
            page.setPixel(39 + x, 29 + y, PalettePixel((x + 2 * y) % 16));
    return page;
}

// Builds the expected bytes apart from the encoder, so that an error in EncodeItemBlock can't hide
// itself. The parts are 1 transparency byte, 40 header bytes, 16 colours of 4 bytes and 29 lines
// of 20 bytes, together 685.
QByteArray ExpectedBlock(uint8_t trans)
{
    QByteArray b;
    b.append(static_cast<char>(trans));
    // The initialiser gives the first 16 bytes; the language fills the other 24 with zeros, which
    // leaves the picture uncompressed and the colour count at its default of 16.
    const uint8_t header[40] = {40, 0, 0, 0, 39, 0, 0, 0, 29, 0, 0, 0, 1, 0, 4, 0};
    b.append(reinterpret_cast<const char *>(header), 40);
    for (int n = 0; n < 16; ++n) {
        const auto &c = StandardColors[static_cast<size_t>(n)];
        b.append(static_cast<char>(c.blue));
        b.append(static_cast<char>(c.green));
        b.append(static_cast<char>(c.red));
        b.append('\0');
    }
    // Lines are stored bottom first, as in a BMP. 39 pixels of 4 bits need 19.5 bytes, rounded to
    // 20, which is already a multiple of 4, so no line padding follows.
    for (int y = BankItemHeight - 1; y >= 0; --y)
        for (int x = 0; x < 40; x += 2) {
            // The left pixel goes in the high half. The first byte stored is for x = 0, y = 28: 56
            // mod 16 is 8 and 57 mod 16 is 9, so 0x89. At x = 38 there is no right neighbour and
            // the low half is 0.
            const int hi = (x + 2 * y) % 16;
            const int lo = x + 1 < BankItemWidth ? (x + 1 + 2 * y) % 16 : 0;
            b.append(static_cast<char>(hi << 4 | lo));
        }
    return b;
}

TEST(ItemBlock, IsTheTransparencyByteThenAFourBitPictureOfTheItem)
{
    const QByteArray block = EncodeItemBlock(PageWithPattern(), 39, 29, 5);
    ASSERT_EQ(block.size(), ItemBlockSize);
    EXPECT_EQ(block, ExpectedBlock(5));
    // "None" is written as 255.
    EXPECT_EQ(static_cast<uint8_t>(EncodeItemBlock(PageWithPattern(), 39, 29, 255).at(0)), 255);
}

TEST(ItemBlock, ReadsBackTheSameItemAndByte)
{
    const TRaster page = PageWithPattern();
    // The values cover both ends of the colour range, the usual "none" of 255, and 0x80, the
    // lowest byte that counts as no transparent colour. Each must come back unchanged, not
    // normalised to 255.
    for (uint8_t trans : {uint8_t{0}, uint8_t{15}, uint8_t{255}, uint8_t{0x80}}) {
        const std::optional<TClipboardItem> item = DecodeItemBlock(EncodeItemBlock(page, 39, 29, trans));
        ASSERT_TRUE(item) << int(trans);
        EXPECT_EQ(item->TransColor, trans);
        EXPECT_EQ(item->HasTransColor(), trans < 0x80);
        for (int y = 0; y < BankItemHeight; ++y)
            for (int x = 0; x < BankItemWidth; ++x)
                ASSERT_TRUE(SameColour(item->Picture.pixel(x, y), page.pixel(39 + x, 29 + y))) << x << "," << y;
    }
}

TEST(ItemBlock, NonPaletteColoursBecomeTheNearestStandardColour)
{
    TRaster page(BankWidth, BankHeight, MakePixel(250, 250, 250));
    const std::optional<TClipboardItem> item = DecodeItemBlock(EncodeItemBlock(page, 0, 0, 255));
    ASSERT_TRUE(item);
    EXPECT_TRUE(SameColour(item->Picture.pixel(10, 10), PalettePixel(15)));
}

TEST(ItemBlock, ShortOrForeignBlocksAreRefused)
{
    const QByteArray good = EncodeItemBlock(PageWithPattern(), 39, 29, 3);
    struct Case {
        const char *what;
        QByteArray block;
    };
    // Damages one byte in a copy. Offsets count from the transparency byte, so a header field at
    // offset n is changed at n + 1: the width, at 4, is changed at 5.
    auto with = [&](int offset, char value) {
        QByteArray b = good;
        b[offset] = value;
        return b;
    };
    // Width 40 would also take 20 bytes a line, so the block's length can't reveal it. The text
    // case has 700 bytes, more than the 685 needed, and must be refused for its content.
    const Case cases[] = {
        {"empty", QByteArray()},
        {"one byte short", good.left(ItemBlockSize - 1)},
        {"header size 12", with(1, 12)},
        {"width 40", with(5, 40)},
        {"height 28", with(9, 28)},
        {"two planes", with(13, 2)},
        {"8 bits", with(15, 8)},
        {"compressed", with(17, 2)},
        {"transparency byte 16", with(0, 16)},
        {"transparency byte 127", with(0, 127)},
        {"text", QByteArray(700, 'x')},
    };
    for (const Case &c : cases)
        EXPECT_FALSE(DecodeItemBlock(c.block)) << c.what;
    // A longer block (the size of the equivalent file) is fine.
    EXPECT_TRUE(DecodeItemBlock(good + QByteArray(13, '\0')));
}

TEST(ItemBlock, AColourTableLongerThanTheBlockReadsNothingBeyondIt)
{
    QByteArray block = EncodeItemBlock(PageWithPattern(), 39, 29, 3);
    // 256 colours announced in a block that holds 16 and the lines.
    block[ItemBlockHeaderOffset + 32] = 0;
    // The bytes 0, 1 read as 256, low byte first. A table of 256 entries would take 1024 bytes,
    // more than the whole block, yet the item must still decode at its normal size.
    block[ItemBlockHeaderOffset + 33] = 1;
    const std::optional<TClipboardItem> item = DecodeItemBlock(block);
    ASSERT_TRUE(item);
    EXPECT_EQ(item->Picture.width(), 39);
    EXPECT_EQ(item->Picture.height(), 29);
}

TEST(StandardImage, AnyImageComesBackInTheSixteenColoursCutToTheLimit)
{
    // 700 is wider than a bank page and gets cut, while 20 is below the height limit and must
    // stay, neither stretched nor padded.
    QImage image(700, 20, QImage::Format_ARGB32);
    image.fill(QColor(10, 240, 12));
    const std::optional<TRaster> r = ImageToStandardColors(image, BankWidth, BankHeight);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->width(), BankWidth);
    EXPECT_EQ(r->height(), 20);
    EXPECT_TRUE(SameColour(r->pixel(0, 0), PalettePixel(9)));
    EXPECT_FALSE(ImageToStandardColors(QImage(), BankWidth, BankHeight));
}

TEST(SystemClipboard, APictureGoesOutAsAStandardImageAndComesBack)
{
    TRaster picture(12, 7, PalettePixel(4));
    picture.setPixel(3, 2, PalettePixel(14));
    PutPictureOnClipboard(StandardColorImage(picture, picture.rect()));
    const QImage seen = QGuiApplication::clipboard()->image();
    ASSERT_EQ(seen.size(), QSize(12, 7));
    EXPECT_TRUE(SameColour(seen.pixel(3, 2), PalettePixel(14)));
    EXPECT_TRUE(ClipboardHasPicture());
    EXPECT_FALSE(ClipboardHasItem());
    const std::optional<TRaster> back = PictureFromClipboard(BankWidth, BankHeight);
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, picture);
}

TEST(SystemClipboard, AnItemTravelsUnderItsOwnTypeWithAnImageBeside)
{
    const TRaster page = PageWithPattern();
    // The same item is offered twice, as the private block and as an ordinary image, so a program
    // that doesn't know the block can still paste the picture.
    PutItemOnClipboard(EncodeItemBlock(page, 39, 29, 7), StandardColorImage(page, QRect(39, 29, 39, 29)));
    ASSERT_TRUE(ClipboardHasItem());
    const std::optional<QByteArray> block = ItemBlockFromClipboard();
    ASSERT_TRUE(block);
    EXPECT_EQ(*block, ExpectedBlock(7));
    EXPECT_EQ(QGuiApplication::clipboard()->image().size(), QSize(39, 29));
}

TEST(SystemClipboard, TextIsCutTo255Characters)
{
    QGuiApplication::clipboard()->setText(QString(300, QLatin1Char('a')));
    const std::optional<ShortString> text = TextFromClipboard();
    ASSERT_TRUE(text);
    EXPECT_EQ(text->size(), 255);
    PutTextOnClipboard(ToShortString(QStringLiteral("żółw")));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("żółw"));
}

} // namespace
