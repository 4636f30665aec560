/*
 * Checks the routines that turn a raster region into BMP bytes, stretch and spray pixels, save
 * part of a picture and wipe the scene. Saving reports a failure in two ways: it throws
 * EPictureError, or, while error trapping is on, it leaves an error number in the shared
 * evaluation errors. ClearScene is judged by the shared scene and run state, which its test first
 * moves away from their cleared values.
 */
#include "runtime/picture_files.h"

#include <gtest/gtest.h>

#include <QFile>
#include <string>

#include "interpreter/run_errors.h"
#include "interpreter/run_scene.h"
#include "interpreter/run_state.h"
#include "platform/codepage.h"
#include "platform/palette.h"
#include "support/scene_fixture.h"
#include "support/temp_dir.h"

namespace tamrie {
namespace {

TEST(PictureFiles, BuildRegionBmp_PadsEachLineAndStoresItBottomUp)
{
    TRaster picture(4, 3, PalettePixel(1));
    picture.setPixel(2, 1, PalettePixel(14));
    picture.setPixel(3, 2, PalettePixel(16));
    const std::string bmp = BuildRegionBmp(picture, 2, 1, 2, 2);
    test::Bytes head;
    // The offset 122 is 54 bytes of headers plus 17 palette entries of 4 bytes, and the size 130
    // adds two lines of 4 bytes. These fields end at byte 38, so only that much is compared.
    head.str("BM").i32(122 + 8).i32(0).i32(122).i32(40).i32(2).i32(2).i16(1).i16(8).i32(0).i32(8);
    ASSERT_EQ(bmp.size(), 130u);
    EXPECT_EQ(QByteArray::fromStdString(bmp.substr(0, 38)), head.data());
    // Bottom line first: (2, 2) (3, 2), then (2, 1) (3, 1), each padded to four bytes.
    EXPECT_EQ(QByteArray::fromStdString(bmp.substr(122)), QByteArray("\x01\x10\0\0\x0E\x01\0\0", 8));
    // The palette's last entry is (3, 3, 3).
    EXPECT_EQ(QByteArray::fromStdString(bmp.substr(54 + 16 * 4, 4)), QByteArray("\x03\x03\x03\0", 4));
}

TEST(PictureFiles, DrawPictureScaled_RefusesSizesNoPictureCanHave)
{
    test::SceneFixture scene;
    TRaster target(10, 10, PalettePixel(0));
    const TRaster source(2, 2, PalettePixel(12));
    DrawPictureScaled(target, source, 0, 0, 2147483000, 2147483000, source.rect(), -2, {}, ScaleStretch, 5);
    EXPECT_EQ(target.pixel(5, 5), PalettePixel(0));
    // A 4 by 4 result placed at (-1, -1) covers -1 to 2 on both axes, so (2, 2) is its last pixel
    // and (3, 3) keeps the background.
    DrawPictureScaled(target, source, -1, -1, 4, 4, source.rect(), -1, {}, ScaleStretch, 5);
    EXPECT_EQ(target.pixel(2, 2), PalettePixel(12));
    EXPECT_EQ(target.pixel(3, 3), PalettePixel(0));
}

TEST(PictureFiles, SaveSceneAreaToFile_RefusesOtherKindsAndMissingNames)
{
    test::SceneFixture scene;
    test::TempDir dir;
    const TRaster picture(20, 20);
    struct Case {
        QString name;
        const char *message;
    };
    const Case cases[] = {
        {dir.file("a.ico"), "tylko obrazy BMP"},
        {dir.file("a.wmf"), "tylko obrazy BMP"},
        {QString(), "nie zosta"},
    };
    for (const Case &c : cases) {
        try {
            SaveSceneAreaToFile(picture, QPoint(0, 0), QSize(5, 5), true, ToShortString(c.name));
            ADD_FAILURE() << c.name.toStdString();
        } catch (const EPictureError &e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
        EXPECT_FALSE(QFile::exists(c.name));
    }
    // Nothing is written for an empty size or an origin off the scene.
    SaveSceneAreaToFile(picture, QPoint(0, 0), QSize(0, 5), true, ToShortString(dir.file("b.bmp")));
    SaveSceneAreaToFile(picture, QPoint(585, 0), QSize(5, 5), true, ToShortString(dir.file("b.bmp")));
    EXPECT_FALSE(QFile::exists(dir.file("b.bmp")));
}

TEST(PictureFiles, SaveSceneAreaToFile_WhileTrappingRecordsTheSaveError)
{
    test::SceneFixture scene;
    TCurrent<TRunState>::Scoped run;
    RunState().ErrorTrapping = 1;
    const TRaster picture(20, 20);
    // The same empty name threw in the test above; with trapping on, the call must return and
    // leave only the number.
    SaveSceneAreaToFile(picture, QPoint(0, 0), QSize(5, 5), true, ShortString());
    EXPECT_EQ(EvaluationErrors().TrappedErrorNumber, PictureSaveErrorNumber);
}

TEST(PictureFiles, SprayPixels_StayInsideTheEllipse)
{
    TRaster canvas(100, 60, PalettePixel(0));
    SprayPixels(canvas, QRect(10, 10, 40, 20), 500, PalettePixel(15));
    int sprayed = 0;
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 100; ++x) {
            if (canvas.pixel(x, y) != PalettePixel(15))
                continue;
            ++sprayed;
            // The rectangle's centre is (30, 20) and its half axes are 20 and 10, so 1 is the
            // exact edge. The limit 1.2 leaves room for rounding: (51, 20) gives 1.1025, while
            // (52, 20) gives 1.21 and fails.
            const double dx = (x - 30) / 20.0, dy = (y - 20) / 10.0;
            EXPECT_LE(dx * dx + dy * dy, 1.2) << x << "," << y;
        }
    EXPECT_GT(sprayed, 50);
}

TEST(PictureFiles, ClearScene_EmptiesTheCellsAndMovesTheCursorHome)
{
    test::SceneFixture scene;
    TCurrent<TRunState>::Scoped run;
    RunSceneRecord().cell(3, 3) = 5001;
    scene.background().fill(PalettePixel(9));
    RunState().OutputCursor.X = 40;
    RunState().OutputCursor.Y = 50;
    // Emptied first, so the full rectangle found at the end can only come from ClearScene.
    RunSceneState().DirtyRect.clear();
    ClearScene();
    EXPECT_EQ(RunSceneRecord().cell(3, 3), -1);
    EXPECT_EQ(scene.background().pixel(300, 200), PalettePixel(0));
    EXPECT_EQ(RunState().OutputCursor.X, 0);
    EXPECT_EQ(RunState().OutputCursor.Y, 0);
    EXPECT_EQ(RunSceneState().DirtyRect, (TDirtyRect{0, 0, 585, 290}));
}

} // namespace
} // namespace tamrie
