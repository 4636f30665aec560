#include "interpreter/run_scene.h"

#include <gtest/gtest.h>

#include "support/scene_fixture.h"

namespace tamrie {
namespace {

using test::Palette;
using test::SceneFixture;

class RunSceneTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Bank 5: item n is filled with palette colour n mod 16, pixel (0, 28) of every item
        // is white, and black is each item's transparent colour.
        SceneFixture::InstallBank(
            5, [](int item, int x, int y) { return x == 0 && y == 28 ? Palette(15) : Palette(item % 16); },
            [](int) -> uint8_t { return 0; });
    }
    TDirtyRect dirty() const { return RunSceneState().DirtyRect; }
    SceneFixture scene;
};

TEST_F(RunSceneTest, AddDirtyRect_OrdersClampsAndMerges)
{
    struct Case {
        int32_t l, t, r, b;
        TDirtyRect expected;
    };
    const Case cases[] = {
        {10, 20, 30, 40, {10, 20, 30, 40}},
        {30, 40, 10, 20, {10, 20, 30, 40}},
        {-5, -7, 700, 400, {0, 0, 585, 290}},
        {600, 300, 700, 400, {585, 290, 0, 0}},
        {5, 5, 5, 9, {585, 290, 0, 0}},
    };
    for (const Case &c : cases) {
        RunSceneState().DirtyRect.clear();
        AddDirtyRect(c.l, c.t, c.r, c.b);
        EXPECT_EQ(dirty(), c.expected) << c.l << "," << c.t << "," << c.r << "," << c.b;
    }
    RunSceneState().DirtyRect.clear();
    AddDirtyRect(10, 10, 20, 20);
    AddDirtyRect(100, 5, 120, 15);
    EXPECT_EQ(dirty(), (TDirtyRect{10, 5, 120, 20}));
}

TEST_F(RunSceneTest, InvalidateCell_GrowsByTheCellsRectangle)
{
    InvalidateCell(2, 3);
    EXPECT_EQ(dirty(), (TDirtyRect{78, 87, 117, 116}));
    InvalidateCell(14, 9);
    EXPECT_EQ(dirty(), (TDirtyRect{78, 87, 585, 290}));
    RunSceneState().DirtyRect.clear();
    // A cell outside the grid adds only what lies on the scene.
    InvalidateCell(15, 4);
    EXPECT_TRUE(dirty().isEmpty());
    InvalidateRectAt(-20, -10);
    EXPECT_EQ(dirty(), (TDirtyRect{0, 0, 19, 19}));
}

TEST_F(RunSceneTest, DrawSceneCell_ItemEmptyAndUnloadableBanks)
{
    scene.background().fill(Palette(7));
    const uint64_t grey = SceneFixture::CellChecksum(scene.background(), 0, 0);

    DrawSceneCell(5003, 1, 1); // bank 5, item index 2 (colour 3)
    EXPECT_EQ(RgbOf(scene.background().pixel(39 + 10, 29 + 10)), RgbOf(Palette(3)));
    EXPECT_EQ(RgbOf(scene.background().pixel(39, 29 + 28)), RgbOf(Palette(15)));
    EXPECT_EQ(dirty(), (TDirtyRect{39, 29, 78, 58}));

    DrawSceneCell(-1, 2, 1);
    EXPECT_EQ(SceneFixture::CellChecksum(scene.background(), 2, 1),
              SceneFixture::Checksum(TRaster(39, 29, Palette(0)), 0, 0, 39, 29));

    DrawSceneCell(7001, 3, 1); // bank 7 cannot be loaded: black
    EXPECT_EQ(RgbOf(scene.background().pixel(3 * 39 + 5, 29 + 5)), 0u);

    DrawSceneCell(250001, 4, 1); // no file bank: the pixels stay
    EXPECT_EQ(SceneFixture::CellChecksum(scene.background(), 4, 1), grey);
    EXPECT_EQ(dirty(), (TDirtyRect{39, 29, 195, 58}));

    DrawSceneCell(5151, 5, 1); // past the bank's 150 items: black
    EXPECT_EQ(RgbOf(scene.background().pixel(5 * 39 + 5, 29 + 5)), 0u);
}

TEST_F(RunSceneTest, DrawItemAt_CellsOrPixelsWithTransparency)
{
    scene.background().fill(Palette(7));
    // In cells, opaque: the whole cell takes the item.
    DrawItemAt(5002, 2, 28, 0, 5, -1, false, 1);
    EXPECT_EQ(RgbOf(scene.background().pixel(78 + 3, 29 + 3)), RgbOf(Palette(2)));
    EXPECT_EQ(dirty(), (TDirtyRect{78, 29, 117, 58}));

    // In pixels with the item's own transparent colour: item 16 is black, so nothing but its
    // white corner pixel shows.
    RunSceneState().DirtyRect.clear();
    DrawItemAt(5016, 100, 28, 0, 5, -2, true, 200);
    EXPECT_EQ(RgbOf(scene.background().pixel(110, 210)), RgbOf(Palette(7)));
    EXPECT_EQ(RgbOf(scene.background().pixel(100, 228)), RgbOf(Palette(15)));
    // The cell holding the top-left corner is invalidated.
    EXPECT_EQ(dirty(), (TDirtyRect{78, 174, 117, 203}));
}

TEST_F(RunSceneTest, ClearRunScene_ResetsTheRecordAndShowsAnEmptyScene)
{
    scene.record().cell(3, 4) = 5001;
    scene.record().column = 7;
    scene.record().direction = SceneNorth;
    scene.background().fill(Palette(9));
    ClearRunScene();

    EXPECT_EQ(scene.record(), TSceneRecord());
    EXPECT_EQ(SceneFixture::Checksum(scene.background(), 0, 0, 585, 290),
              SceneFixture::Checksum(TRaster(585, 290, Palette(0)), 0, 0, 585, 290));
    ASSERT_EQ(scene.host.count("ShowScene"), 1);
    EXPECT_EQ(scene.host.calls.back(), "ShowScene(0, 0, 585, 290)");
    EXPECT_TRUE(dirty().isEmpty());
}

TEST_F(RunSceneTest, RedrawAllCells_DrawsTheRecordsItems)
{
    scene.record().cell(0, 0) = 5004;
    scene.record().cell(14, 9) = 5009;
    RedrawAllCells();
    EXPECT_EQ(RgbOf(scene.background().pixel(5, 5)), RgbOf(Palette(4)));
    EXPECT_EQ(RgbOf(scene.background().pixel(14 * 39 + 5, 9 * 29 + 5)), RgbOf(Palette(9)));
    EXPECT_EQ(RgbOf(scene.background().pixel(39 + 5, 5)), 0u);
    EXPECT_EQ(dirty(), (TDirtyRect{0, 0, 585, 290}));
}

TEST_F(RunSceneTest, FlushScene_ComposesTheCharacterOverTheDirtyPart)
{
    ClearRunScene();
    scene.host.clear();
    FlushScene(); // nothing dirty: nothing shown
    EXPECT_EQ(scene.host.count("ShowScene"), 0);

    // The character stands on the bottom-left cell; its picture reaches the work picture only.
    InvalidateCell(0, 9);
    FlushScene();
    EXPECT_EQ(scene.host.calls, std::vector<std::string>{"ShowScene(0, 261, 39, 290)"});
    const TRaster &work = RunSceneState().SceneWork;
    EXPECT_NE(SceneFixture::CellChecksum(work, 0, 9), SceneFixture::CellChecksum(scene.background(), 0, 9));
    EXPECT_EQ(SceneFixture::CellChecksum(scene.background(), 0, 9),
              SceneFixture::Checksum(TRaster(39, 29, Palette(0)), 0, 0, 39, 29));
    EXPECT_TRUE(dirty().isEmpty());
}

TEST_F(RunSceneTest, FlushScene_WhileGraphicsAreFrozen_KeepsTheDirtyPart)
{
    InvalidateCell(3, 3);
    StepLoopState().GraphicsFrozen = 1;
    FlushScene();
    EXPECT_EQ(scene.host.count("ShowScene"), 0);
    EXPECT_EQ(dirty(), (TDirtyRect{117, 87, 156, 116}));
    StepLoopState().GraphicsFrozen = 0;
    FlushScene();
    EXPECT_EQ(scene.host.calls.back(), "ShowScene(117, 87, 156, 116)");
}

} // namespace
} // namespace tamrie
