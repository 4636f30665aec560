/*
 * Fills program banks with pictures computed by the test's callbacks and reduces raster areas to a
 * single number, so that drawing can be compared without stored images.
 */
#include "support/scene_fixture.h"

#include "core/paper.h"

namespace tamrie::test {

SceneFixture::SceneFixture()
{
    // Bank files are looked for beside the program: an empty folder of the test's own.
    Document().ProgramFolder = ShortString((folders.dir().path() + "/").toStdString());
    Document().ProgramName = ShortString("test");
    PrepareRunScene();
}

void SceneFixture::InstallBank(int bank, const std::function<QRgb(int item, int x, int y)> &colour,
                               const std::function<uint8_t(int item)> &transparency)
{
    TBankSlot &slot = ProgramBanks()[static_cast<size_t>(bank)];
    slot.Picture = std::make_unique<TRaster>(585, 290);
    for (int item = 1; item <= BankItemCount; ++item) {
        // Items are numbered from 1 and lie fifteen to a row: item 17 gives 16 % 15 = 1 and 16 /
        // 15 = 1, one cell right and one down.
        const int ox = ((item - 1) % 15) * BankItemWidth;
        const int oy = ((item - 1) / 15) * BankItemHeight;
        for (int y = 0; y < BankItemHeight; ++y)
            for (int x = 0; x < BankItemWidth; ++x)
                slot.Picture->setPixel(ox + x, oy + y, colour(item, x, y));
        slot.Transparency[static_cast<size_t>(item - 1)] = transparency(item);
    }
}

uint64_t SceneFixture::Checksum(const TRaster &raster, int x, int y, int width, int height)
{
    uint64_t h = 1469598103934665603ull;
    for (int py = y; py < y + height; ++py)
        for (int px = x; px < x + width; ++px) {
            h ^= RgbOf(raster.pixel(px, py));
            // Multiplying after each pixel makes the order count, so two swapped colours change
            // the result. The position itself is not mixed in.
            h *= 1099511628211ull;
        }
    return h;
}

} // namespace tamrie::test
