/*
 * Draws bank items, glyphs and built-in pictures onto raster canvases, with transparency by key
 * colour and eight levels of partial visibility. DrawBankItem is the main path: it finds the
 * bank's picture, settles the key colour, then either hands the cell to BlitWithVisibility or
 * combines it through a shade mask. The state behind ItemDrawing() is shared: it holds the
 * character sheet, the shade masks loaded on first use, a transparency override, and a visibility
 * that must be set before each DrawBankItem call because that call resets it. In the masks built
 * from a key colour, a set bit marks a transparent pixel.
 */
#include "core/item_drawing.h"

#include <QResource>
#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "core/bank_file.h"
#include "core/bmp_file.h"
#include "platform/palette.h"
#include "platform/raster_ops.h"

namespace tamrie {

TLogicalPalette CreateStandardPalette()
{
    TLogicalPalette palette;
    for (int n = 0; n < kPaletteEntryCount; ++n)
        palette.Entries[static_cast<size_t>(n)] = PalettePixel(n);
    return palette;
}

// A picture that cannot be loaded comes back as a null raster, since the result of
// LoadPaletteBitmapInto is dropped here; callers that must tell the difference use that function
// directly.
TRaster LoadPaletteBitmap(const ShortString &resourceName)
{
    TRaster picture;
    LoadPaletteBitmapInto(picture, resourceName);
    return picture;
}

namespace {

QString BuiltInPicturePath(const ShortString &resourceName)
{
    return QStringLiteral(":/resources/bitmaps/") + QString::fromLatin1(resourceName.data(), resourceName.length()) +
           QStringLiteral(".bmp");
}

} // namespace

bool BuiltInPictureExists(const ShortString &resourceName) { return QResource(BuiltInPicturePath(resourceName)).isValid(); }

// Reads a built-in BMP through ReadBmpMapped, whose callback picks the destination once the header
// is known: the target itself when its size already fits, else a fresh raster that replaces the
// target at the end. False means the resource is absent, unreadable or without a usable size.
bool LoadPaletteBitmapInto(TRaster &target, const ShortString &resourceName)
{
    // The resource is read where it lies (a compressed one is unpacked once), not copied
    // through a file.
    const QResource resource(BuiltInPicturePath(resourceName));
    if (!resource.isValid())
        return false;
    // Kept in a named local because the read callback below is given a pointer into these bytes,
    // which must stay valid until ReadBmpMapped returns.
    const QByteArray bytes = resource.uncompressedData();
    TRaster fresh;
    TBmpTarget bmp{&fresh, 0, 0};
    const TReadChunk read =
        BytesReadCallback(reinterpret_cast<const uint8_t *>(bytes.constData()), static_cast<size_t>(bytes.size()));
    try {
        ReadBmpMapped(
            bmp, 0,
            [&read, &target](int kind, uint8_t *data, size_t count, TBmpTarget &t) {
                if (kind == 3) {
                    // The resource's own size; a top-down picture stores no lines we read.
                    const auto i32 = [data](int at) {
                        // Little-endian bytes: 27 00 00 00 in hexadecimal gives 39. Each byte is
                        // widened to unsigned before the shift, so a high top byte does not shift
                        // into the sign of an int.
                        return static_cast<int32_t>(static_cast<uint32_t>(data[at]) | (static_cast<uint32_t>(data[at + 1]) << 8) |
                                                    (static_cast<uint32_t>(data[at + 2]) << 16) |
                                                    (static_cast<uint32_t>(data[at + 3]) << 24));
                    };
                    // Offsets 4 and 8 are the width and height fields of the BMP information
                    // header. A negative height, which marks a top-down picture, becomes 0 and
                    // makes the callback answer false.
                    t.Width = std::max(0, i32(4));
                    t.Height = std::max(0, i32(8));
                    // A target of the picture's size is read into where it is.
                    if (!target.isNull() && target.width() == t.Width && target.height() == t.Height)
                        t.Picture = &target;
                    return t.Width > 0 && t.Height > 0;
                }
                return read(kind, data, count, t);
            },
            NearestPalettePixel);
    } catch (const EImageFileError &) {
        return false;
    }
    if (bmp.Picture == &target)
        return true;
    if (fresh.isNull())
        return false;
    // Reached only after the read ended without an error, so a target of another size keeps its
    // old picture when the read throws.
    target = std::move(fresh);
    return true;
}

TMask BuildImageMask(const TRaster &bitmap, QRgb keyColour)
{
    TMask mask(bitmap.width(), bitmap.height());
    for (int y = 0; y < bitmap.height(); ++y) {
        const QRgb *line = bitmap.scanLine(y);
        for (int x = 0; x < bitmap.width(); ++x)
            if (SameColour(line[x], keyColour))
                mask.setBit(x, y, true);
    }
    return mask;
}

// Without a key colour (-1) this is a plain stretch with the given raster operation. With one,
// rasterOperation is not used: the source is stretched into a work picture, and the pixels that do
// not match the key are copied to the target.
void StretchWithMask(TRaster &target, int destX, int destY, int destWidth, int destHeight,
                     const TRaster &source, int srcX, int srcY, int srcWidth, int srcHeight,
                     uint32_t rasterOperation, int32_t keyColour)
{
    if (keyColour == -1) {
        StretchBlt(target, destX, destY, destWidth, destHeight, source, srcX, srcY, srcWidth, srcHeight,
                   rasterOperation);
        return;
    }
    if (destWidth == 0 || destHeight == 0)
        return;
    // A negative extent mirrors: the work picture is filled the same way and placed where the
    // mirrored rectangle lies.
    const int w = std::abs(destWidth);
    const int h = std::abs(destHeight);
    TRaster work(w, h);
    StretchBlt(work, destWidth < 0 ? w - 1 : 0, destHeight < 0 ? h - 1 : 0, destWidth, destHeight, source,
               srcX, srcY, srcWidth, srcHeight, SRCCOPY);
    // The mask is built from the stretched picture, not from the source, so it has the work
    // picture's size and mirroring. For destX 100 and destWidth -39 the work picture is filled
    // from column 38 leftwards and placed at 100 - 39 + 1 = 62, covering columns 62 to 100.
    const TMask mask = BuildImageMask(work, ColorWordToPixel(keyColour));
    CombineThroughMask(target, destWidth < 0 ? destX + destWidth + 1 : destX,
                       destHeight < 0 ? destY + destHeight + 1 : destY, work, mask);
}

namespace {

// The operation of a drawing mode; a mode outside the table copies.
uint32_t CopyModeOperation(int copyMode)
{
    return copyMode >= 0 && copyMode < 16 ? CopyModeTable[static_cast<size_t>(copyMode)] : SRCCOPY;
}

// Rows of the 8x8 patterns of levels 1..8, bit 7 the left pixel; a 1 bit hides the item.
constexpr uint8_t VisibilityPatterns[8][8] = {
    {0x77, 0xFF, 0xDD, 0xFF, 0x77, 0xFF, 0xFD, 0xFF}, {0x55, 0xFF, 0x5D, 0xFF, 0x55, 0xFF, 0xD5, 0xFF},
    {0x55, 0xBB, 0x55, 0xEF, 0x55, 0xBB, 0x55, 0xFF}, {0x55, 0xAA, 0x55, 0xEE, 0x55, 0xAA, 0x55, 0xEE},
    {0x11, 0xAA, 0x55, 0xAA, 0x51, 0xAA, 0x55, 0xAA}, {0x01, 0xAA, 0x44, 0xAA, 0x10, 0xAA, 0x44, 0xAA},
    {0x00, 0x2A, 0x00, 0xAA, 0x00, 0xAA, 0x00, 0xAA}, {0x00, 0x22, 0x00, 0x88, 0x00, 0x22, 0x00, 0x88},
};

void FillBlack(TRaster &canvas, int x, int y)
{
    PatBlt(canvas, x, y, BankItemWidth, BankItemHeight, BLACKNESS);
}

// Loads the eight shade pictures on the first call and keeps them in the shared drawing state.
// White pixels become set bits, and level k is stored at index k - 1.
const std::array<TMask, 8> &ShadeBitmaps()
{
    TItemDrawingState &st = ItemDrawing();
    if (!st.ShadesLoaded) {
        for (int k = 1; k <= 8; ++k) {
            char name[16];
            std::snprintf(name, sizeof name, "SHADE%dBITMAP", k);
            const TRaster picture = LoadPaletteBitmap(ShortString(name));
            st.ShadeBitmaps[static_cast<size_t>(k - 1)] = BuildImageMask(picture, MakePixel(255, 255, 255));
        }
        st.ShadesLoaded = true;
    }
    return st.ShadeBitmaps;
}

// Cells are numbered row by row, so the remainder gives the column and the quotient the row; item
// BankColumns is the first cell of the second row.
QPoint CellOrigin(int item)
{
    return {item % BankColumns * BankItemWidth, item / BankColumns * BankItemHeight};
}

} // namespace

void DrawPictureTransparent(TRaster &target, QRect destRect, const TRaster &source, int copyMode,
                            int32_t keyColour, QRect srcRect)
{
    StretchWithMask(target, destRect.left(), destRect.top(), destRect.width(), destRect.height(), source,
                    srcRect.left(), srcRect.top(), srcRect.width(), srcRect.height(), CopyModeOperation(copyMode),
                    keyColour);
}

// Glyph n has its mask 45 cells further on in the same sheet. The AND with the mask must come
// first: it clears the figure's shape on the canvas, and the OR then paints the figure into the
// hole.
void DrawMaskedGlyph(TRaster &canvas, int glyph, int left, int top)
{
    const TRaster &sheet = ItemDrawing().CharacterSheet;
    const QPoint mask = CellOrigin(glyph + 45);
    const QPoint figure = CellOrigin(glyph);
    BitBlt(canvas, left, top, BankItemWidth, BankItemHeight, sheet, mask.x(), mask.y(), SRCAND);
    BitBlt(canvas, left, top, BankItemWidth, BankItemHeight, sheet, figure.x(), figure.y(), SRCPAINT);
}

// Levels below 1 draw nothing and leave the caller's mask alone, 1 to 8 thin the picture with a
// pattern, and higher ones draw it whole. Mind the parameter order: srcY comes before srcX, and
// height before width.
bool BlitWithVisibility(TRaster &dest, int x, int y, TMask *mask, int level, int32_t keyColour,
                        int srcY, int srcX, const TRaster &source, int height, int width)
{
    if (level < 1)
        return true;
    width = std::max(0, width);
    height = std::max(0, height);
    TRaster work(width, height);
    BitBlt(work, 0, 0, width, height, source, srcX, srcY, SRCCOPY);
    TMask keyMask = keyColour != -1 ? BuildImageMask(work, ColorWordToPixel(keyColour)) : TMask(width, height);

    if (level > 8) {
        if (keyColour == -1)
            BitBlt(dest, x, y, width, height, source, srcX, srcY, SRCCOPY);
        else
            CombineThroughMask(dest, x, y, work, keyMask);
    } else {
        const uint8_t *pattern = VisibilityPatterns[level - 1];
        for (int j = 0; j < height; ++j)
            for (int i = 0; i < width; ++i) {
                const int dx = x + i, dy = y + j;
                if (!dest.contains(dx, dy) || !source.contains(srcX + i, srcY + j))
                    continue;
                // The pattern is anchored to the target's coordinates, not to the item's corner,
                // so it runs on unbroken across neighbouring cells. At level 1 with dy & 7 = 0 the
                // row is 0x77, or 01110111: columns 0 and 4 of every eight show and the others
                // stay hidden.
                const bool hidden = (pattern[dy & 7] >> (7 - (dx & 7))) & 1;
                if (!hidden && !keyMask.bit(i, j))
                    dest.setPixel(dx, dy, work.pixel(i, j));
            }
    }
    // The mask handed back holds the key colour's pixels only; those hidden by the visibility
    // pattern are not marked in it.
    if (mask)
        *mask = std::move(keyMask);
    return true;
}

// The code is bank * 1000 + item, so 12034 means item 34 of bank 12. The answer is -1 for a point
// outside the cell, an item number of 150 to 999 or a bank that cannot be loaded.
int32_t ItemPixelColor(int32_t code, QPoint point)
{
    if (code < 0 || point.x() < 0 || point.x() > 38 || point.y() < 0 || point.y() > 28)
        return -1;
    const int bank = code / 1000;
    const int item = code % 1000;
    if (item >= BankItemCount || !EnsureBankLoaded(ProgramTable, bank))
        return -1;
    const TRaster &picture = *ProgramBanks()[static_cast<size_t>(bank)].Picture;
    const QPoint cell = CellOrigin(item);
    return PixelToColorWord(picture.pixel(cell.x() + point.x(), cell.y() + point.y()));
}

// A transparency of 0 or more is the key colour itself; -2 takes it from the bank's transparency
// byte, -3 from the item's pixel at point, and -4 from its bottom left pixel. If no key results,
// the item is drawn opaque, and only then does copyMode count.
void DrawBankItem(TRaster &canvas, TRaster *maskCanvas, int x, int y, TBankTable table, int bank,
                  int item, int32_t transparency, int copyMode, QPoint point)
{
    TItemDrawingState &st = ItemDrawing();
    // The destructor puts the visibility back to 9 on every way out, early returns included, so a
    // level set by a caller holds for one item only.
    struct ResetVisibility {
        TItemDrawingState &st;
        ~ResetVisibility() { st.ItemVisibility = 9; }
    } reset{st};

    // Bank 1000 stands for the character sheet; visibility, transparency and maskCanvas play no
    // part for its glyphs.
    if (bank == 1000) {
        DrawMaskedGlyph(canvas, item, x, y);
        return;
    }
    int level = st.ItemVisibility >= 9 ? 0 : st.ItemVisibility;

    // An item past the 150 cells has neither a picture nor a transparency byte: it draws as a
    // bank that cannot be loaded.
    const TBankSlot *slot = nullptr;
    if (bank == SlotItself) {
        slot = table.empty() ? nullptr : &table[0];
    } else if (bank >= 0 && item >= 0) {
        // The table argument only tells which of the two global tables is meant; the slot is taken
        // from that table after the bank has been loaded.
        const bool selector = table.data() == ProgramBanks().data();
        if (EnsureBankLoaded(selector, bank))
            slot = &(selector ? ProgramBanks() : SceneBanks())[static_cast<size_t>(bank)];
    }
    if (!slot || !slot->Picture || item < 0 || item >= BankItemCount) {
        FillBlack(canvas, x, y);
        return;
    }
    const TRaster &picture = *slot->Picture;
    const QPoint cell = CellOrigin(item);

    if (st.TransparencyOverride >= 0)
        transparency = st.TransparencyOverride;
    int32_t key = transparency;
    if (transparency == -2) {
        const uint8_t t = slot->Transparency[static_cast<size_t>(item)];
        // Bytes 0 to 16 name a palette entry as the key; a larger one leaves the key negative, so
        // the item is opaque.
        key = t <= 16 ? PaletteIndexWord(t) : -2;
    } else if (transparency == -3) {
        // The slot handed in itself has no bank number to look the pixel up by: it is read there.
        if (bank == SlotItself)
            key = point.x() >= 0 && point.x() <= 38 && point.y() >= 0 && point.y() <= 28
                      ? PixelToColorWord(picture.pixel(cell.x() + point.x(), cell.y() + point.y()))
                      : -1;
        else
            key = ItemPixelColor(bank * 1000 + item, point);
    } else if (transparency == -4) {
        key = PixelToColorWord(picture.pixel(cell.x(), cell.y() + 28));
    }

    if (key >= 0) {
        // Here 0 stands for full visibility, but BlitWithVisibility would draw nothing for it, so
        // it is turned into 9.
        if (level == 0)
            level = 9;
        TMask mask;
        BlitWithVisibility(canvas, x, y, &mask, level, key, cell.y(), cell.x(), picture, BankItemHeight,
                           BankItemWidth);
        if (maskCanvas)
            BitBlt(*maskCanvas, x, y, BankItemWidth, BankItemHeight, mask, 0, 0, SRCCOPY);
        return;
    }

    if (level >= 1 && level <= 8) {
        const TMask &shade = ShadeBitmaps()[static_cast<size_t>(level - 1)];
        TRaster work(BankItemWidth, BankItemHeight);
        BitBlt(work, 0, 0, BankItemWidth, BankItemHeight, picture, cell.x(), cell.y(), SRCCOPY);
        // With shade bits set, the picture survives, and elsewhere the work picture turns black.
        // The canvas is then cleared under the same bits before the OR joins the two; without that
        // clearing, old canvas colours would mix into the item.
        BitBlt(work, 0, 0, BankItemWidth, BankItemHeight, shade, 0, 0, SRCAND);
        BitBlt(canvas, x, y, BankItemWidth, BankItemHeight, shade, 0, 0, kRopDstAndNotSrc);
        BitBlt(canvas, x, y, BankItemWidth, BankItemHeight, work, 0, 0, SRCPAINT);
    } else if (copyMode >= 0) {
        BitBlt(canvas, x, y, BankItemWidth, BankItemHeight, picture, cell.x(), cell.y(),
               CopyModeOperation(copyMode));
    }
    // An opaque item has no transparent pixels, so its mask cell is all black. This also happens
    // when a negative copyMode left the canvas untouched, which lets a caller ask for the mask
    // alone.
    if (maskCanvas)
        FillBlack(*maskCanvas, x, y);
}

} // namespace tamrie
