/*
 * Answers pixel-level questions about item pictures held in the program's banks. The two area
 * tests split item codes into bank and index, look each item up once as a TItemPixels, and scan
 * until the first solid hit. An item whose picture cannot be had has no solid pixels, so it
 * touches nothing.
 */
#include "interpreter/item_overlap.h"

#include <algorithm>
#include <cstdlib>

#include "core/bank_slots.h"
#include "core/paper.h"
#include "platform/palette.h"
#include "platform/raster.h"

namespace tamrie {

namespace {

// One item's picture, looked up once for a whole scan.
struct TItemPixels {
    const TRaster *picture = nullptr;
    int originX = 0;
    int originY = 0;
    int transparency = NoTransparency;
    bool everySolid = false;

    TItemPixels(int32_t bank, int32_t index)
    {
        if (bank == -1) {
            everySolid = true;
            return;
        }
        if (bank < 0 || bank >= ProgramBankCount || index < 0 || index >= BankItemCount)
            return;
        if (!EnsureBankLoaded(ProgramTable, bank))
            return;
        const TBankSlot &slot = ProgramBanks()[static_cast<size_t>(bank)];
        if (!slot.Picture)
            return;
        picture = slot.Picture.get();
        // Items stand 15 to a row: index 32 is column 2, row 2, so with 39x29 items its origin is
        // (78, 58).
        originX = BankItemWidth * (index % 15);
        originY = BankItemHeight * (index / 15);
        transparency = slot.Transparency[static_cast<size_t>(index)];
    }

    bool solid(int32_t x, int32_t y) const
    {
        // Tested before everySolid, so even bank -1 is solid only within one item's size, and no
        // neighbouring item's pixel is read.
        if (x < 0 || x >= BankItemWidth || y < 0 || y >= BankItemHeight)
            return false;
        if (everySolid)
            return true;
        if (!picture)
            return false;
        return NearestBankColor(picture->pixel(originX + x, originY + y)) != transparency;
    }
};

// Codes count from 1: 1000 gives bank 0, index 999, and 1001 gives bank 1, index 0. Code 0 gives
// index -1, which the lookup rejects.
int32_t BankOf(int32_t code) { return (code - 1) / 1000; }
int32_t IndexOf(int32_t code) { return (code - 1) % 1000; }

} // namespace

int NearestBankColor(QRgb pixel)
{
    const int r = qRed(pixel);
    const int g = qGreen(pixel);
    const int b = qBlue(pixel);
    int best = 0;
    // Above the largest possible distance, 3 * 255 = 765, so the first colour is always taken as a
    // start.
    int bestDistance = 1 << 30;
    for (int i = 0; i < kStandardColorCount; ++i) {
        const TPaletteEntry &e = StandardColors[static_cast<size_t>(i)];
        const int d = std::abs(r - e.red) + std::abs(g - e.green) + std::abs(b - e.blue);
        if (d < bestDistance) {
            bestDistance = d;
            best = i;
        }
    }
    return best;
}

bool IsItemPixelSolid(int32_t x, int32_t y, int32_t bank, int32_t index)
{
    return TItemPixels(bank, index).solid(x, y);
}

bool ItemsOverlap(int32_t a, int32_t b, int32_t dx, int32_t dy)
{
    if (std::abs(static_cast<int64_t>(dx)) >= BankItemWidth || std::abs(static_cast<int64_t>(dy)) >= BankItemHeight)
        return false;
    const TItemPixels first(BankOf(a), IndexOf(a));
    const TItemPixels second(BankOf(b), IndexOf(b));
    // Only the shared strip is scanned, in a's pixels. With dx 10, u runs from 10 to 38 and b is
    // read at 0 to 28; with dx -10, u runs from 0 to 28 and b is read at 10 to 38.
    const int fromU = dx >= 0 ? dx : 0;
    const int toU = dx >= 0 ? BankItemWidth - 1 : BankItemWidth - 1 + dx;
    const int fromV = dy >= 0 ? dy : 0;
    const int toV = dy >= 0 ? BankItemHeight - 1 : BankItemHeight - 1 + dy;
    for (int u = fromU; u <= toU; ++u)
        for (int v = fromV; v <= toV; ++v)
            if (first.solid(u, v) && second.solid(u - dx, v - dy))
                return true;
    return false;
}

bool ItemTouchesRect(int32_t code, int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    if (left >= BankItemWidth || top >= BankItemHeight || right < 0 || bottom < 0)
        return false;
    const TItemPixels item(BankOf(code), IndexOf(code));
    // Clamping bounds the scan however large the rectangle is; the position one past the edge
    // reads as not solid.
    const int toU = std::min(right, BankItemWidth);
    const int toV = std::min(bottom, BankItemHeight);
    for (int u = std::max(left, 0); u <= toU; ++u)
        for (int v = std::max(top, 0); v <= toV; ++v)
            if (item.solid(u, v))
                return true;
    return false;
}

} // namespace tamrie
