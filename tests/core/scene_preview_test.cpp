/*
 * Writes a scene file into a temporary folder and loads it as a picture, checking which names
 * count as scenes, where a cell lands in the bitmap, and how a missing file is reported.
 */
#include "core/scene_preview.h"

#include <gtest/gtest.h>

#include "core/scene_file.h"
#include "platform/codepage.h"
#include "platform/palette.h"
#include "support/scene_fixture.h"
#include "support/temp_dir.h"

namespace tamrie {
namespace {

using test::SceneFixture;

TEST(ScenePreview, LoadScenePreview_OnlyForSceneNames)
{
    struct Case {
        const char *name;
        bool scene;
    };
    // The extension must be S plus exactly two digits in either case, so S-1 and S7 both fail.
    const Case cases[] = {{"PLAN.S07", true}, {"plan.s99", true}, {"PLAN.BMP", false},
                          {"PLAN.S-1", false}, {"PLAN.S7", false}, {"PLAN", false}};
    for (const Case &c : cases)
        EXPECT_EQ(IsScenePreviewName(ShortString(c.name)), c.scene) << c.name;
    TRaster untouched(3, 3);
    // A name of another kind returns false and leaves the caller's raster at its 3 by 3 size.
    EXPECT_FALSE(LoadScenePreview(ShortString("PLAN.BMP"), untouched));
    EXPECT_EQ(untouched.width(), 3);
}

TEST(ScenePreview, LoadScenePreview_DrawsTheCellsOfTheFile)
{
    SceneFixture scene;
    SceneFixture::InstallBank(
        5, [](int item, int, int) { return test::Palette(item % 16); }, [](int) -> uint8_t { return 255; });
    test::TempDir dir;
    TSceneRecord record;
    // 5007 selects item 7 of bank 5, whose pixels are filled with test::Palette(7).
    record.cell(2, 3) = 5007;
    ASSERT_EQ(WriteSceneFile(dir.fileStd("PLAN.S07"), record), TSceneFileResult::Ok);

    TRaster bitmap;
    ASSERT_TRUE(LoadScenePreview(ToShortString(dir.file("PLAN.S07")), bitmap));
    EXPECT_EQ(bitmap.width(), 585);
    EXPECT_EQ(bitmap.height(), 290);
    // Cells are 39 by 29 pixels, so cell (2, 3) starts at (78, 87) and the probe at (83, 92) lies
    // inside it.
    EXPECT_EQ(bitmap.pixel(2 * 39 + 5, 3 * 29 + 5), test::Palette(7));
    EXPECT_EQ(bitmap.pixel(0, 0), PalettePixel(0));
}

TEST(ScenePreview, LoadScenePreview_OfAMissingFileRaises)
{
    test::TempDir dir;
    TRaster bitmap;
    EXPECT_THROW(LoadScenePreview(ToShortString(dir.file("NONE.S01")), bitmap), EScenePreviewNotFound);
}

} // namespace
} // namespace tamrie
