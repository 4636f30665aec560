/*
 * Tests the scene page's logic without a window: hover hints, picking up and dropping items, and
 * the character that walks, turns and conjures. Mouse positions are pixels over a grid of 15 by 10
 * cells, each 39 by 29. Cell indexes start at 0, while the character's column and row start at 1.
 * The model reaches its page through a host interface; Recorder implements it, and the tests call
 * Tick for as long as the model keeps the timer on.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/ui_text.h"
#include "mainwindow/scene_page_model.h"

using namespace tamrie;

namespace {

// Copies the characters, so the result stays valid when the ShortString passed in is a temporary.
std::string S(const ShortString &s) { return std::string(s.view()); }

TEST(SceneHoverHint, ByPlaceAndPage)
{
    TSceneRecord scene;
    scene.cell(2, 1) = 3007;
    const std::string item = "|" + S(GetUiText(316)) + "3007";
    // x = 83 and y = 34 fall in cell (2, 1), since 83 / 39 = 2 and 34 / 29 = 1.
    EXPECT_EQ(S(SceneHoverHint(scene, 2 * 39 + 5, 29 + 5, false)), item);
    EXPECT_EQ(S(SceneHoverHint(scene, 2 * 39 + 5, 29 + 5, true)), item + " " + S(GetUiText(319)));
    // An empty cell still gives one space when the flag is set. Outside the grid the hint is
    // empty: 585 = 15 * 39 is the first x past the last column.
    EXPECT_EQ(S(SceneHoverHint(scene, 0, 0, true)), " ");
    EXPECT_EQ(S(SceneHoverHint(scene, 585, 0, true)), "");
    EXPECT_EQ(S(SceneHoverHint(scene, 0, -1, true)), "");
}

TEST(ScenePickAndDrop, MoveFromTheFirstToTheLastCell)
{
    TSceneRecord scene;
    scene.cell(0, 0) = 1005;
    TScenePick pick;
    ASSERT_TRUE(PickSceneItem(scene, false, 3, 3, pick));
    EXPECT_EQ(scene.cell(0, 0), EmptySceneCell) << "a moved item leaves its cell at once";
    // The point (547, 262) lies one pixel inside cell (14, 9), the last one of the grid.
    const TSceneDrop drop = DropSceneItem(scene, pick, 14 * 39 + 1, 9 * 29 + 1, TSceneToolbarHit::None);
    EXPECT_TRUE(drop.Changed);
    EXPECT_EQ(scene.cell(14, 9), 1005);
    EXPECT_EQ(scene.cell(0, 0), EmptySceneCell);
}

TEST(ScenePickAndDrop, RightButtonCopiesAndKeepsBoth)
{
    TSceneRecord scene;
    scene.cell(0, 0) = 1005;
    TScenePick pick;
    ASSERT_TRUE(PickSceneItem(scene, true, 3, 3, pick));
    EXPECT_TRUE(pick.Copy);
    EXPECT_EQ(scene.cell(0, 0), 1005);
    // x = 40 is already in column 1, because column 0 ends at 38.
    DropSceneItem(scene, pick, 40, 0, TSceneToolbarHit::None);
    EXPECT_EQ(scene.cell(0, 0), 1005);
    EXPECT_EQ(scene.cell(1, 0), 1005);
}

TEST(ScenePickAndDrop, NothingToPickOutsideOrOnEmptyCells)
{
    TSceneRecord scene;
    TScenePick pick;
    // The first point is inside the grid but over an empty cell. The others miss it on each side;
    // 290 = 10 * 29 is the first y below the last row.
    for (auto [x, y] : std::vector<std::pair<int, int>>{{5, 5}, {-1, 5}, {5, -1}, {585, 5}, {5, 290}})
        EXPECT_FALSE(PickSceneItem(scene, false, x, y, pick)) << x << "," << y;
}

TEST(ScenePickAndDrop, DropsOutsideTheGrid)
{
    struct Case {
        int row;            // source row, -1 from the item window
        int x, y;
        TSceneToolbarHit hit;
        TIconCode source;   // the source cell afterwards
    } cases[] = {
        {0, 5, -5, TSceneToolbarHit::DrawButton, 2003},   // back into its cell
        {0, 5, -5, TSceneToolbarHit::HelpButton, 2003},
        {0, 5, -5, TSceneToolbarHit::None, EmptySceneCell}, // dropped nowhere: gone
        {0, 600, 10, TSceneToolbarHit::None, EmptySceneCell},
        {-1, 5, -5, TSceneToolbarHit::HelpButton, EmptySceneCell}, // from the item window: no cell
    };
    for (const Case &c : cases) {
        TSceneRecord scene;
        TScenePick pick;
        if (c.row >= 0) {
            scene.cell(3, 0) = 2003;
            ASSERT_TRUE(PickSceneItem(scene, false, 3 * 39 + 1, 1, pick));
        } else {
            // A pick from the item window sets only the item. The other fields keep their
            // defaults, so there is no source cell to return it to.
            pick.Item = 2003;
        }
        const TSceneDrop drop = DropSceneItem(scene, pick, c.x, c.y, c.hit);
        EXPECT_EQ(scene.cell(3, 0), c.source) << static_cast<int>(c.hit) << " row " << c.row;
        // A toolbar hit is expected back only for a drop left of or above the grid. Past the right
        // edge, as with x = 600, it is None.
        EXPECT_EQ(drop.Hit, c.x < 0 || c.y < 0 ? c.hit : TSceneToolbarHit::None);
        // Counting the whole grid also catches an item that landed in some cell other than its
        // source.
        int items = 0;
        for (TIconCode cell : scene.cells)
            items += cell != EmptySceneCell;
        EXPECT_EQ(items, c.source == EmptySceneCell ? 0 : 1);
    }
}

// Records what the character asks of its page.
struct Recorder : TConjureHost {
    std::vector<int> sounds;
    int modified = 0;
    bool timer = false;
    std::vector<int> keys;
    std::vector<std::pair<int, QPoint>> glyphs;
    // Both pointers are set by the fixture before a test runs, because RunKey calls back into the
    // model through them.
    TConjureModel *model = nullptr;
    TSceneRecord *scene = nullptr;
    void PlaySound(int s) override { sounds.push_back(s); }
    void SceneModified() override { ++modified; }
    void DrawCell(int, int) override {}
    void DrawGlyph(int glyph, int x, int y) override { glyphs.push_back({glyph, QPoint(x, y)}); }
    void EnableTimer(bool on) override { timer = on; }
    // Called by the model from within Tick when a remembered key is due, so the model is entered
    // again before that Tick returns. Keys other than Left and Up are only recorded.
    void RunKey(int key) override
    {
        keys.push_back(key);
        if (key == ConjureKeyLeft)
            model->TurnLeft(*scene, *this);
        else if (key == ConjureKeyUp)
            model->Go(*scene, *this);
    }
};

struct Conjuring : ::testing::Test {
    void SetUp() override
    {
        host.model = &model;
        host.scene = &scene;
    }
    // Plays the page's timer until the model switches it off, and returns the number of ticks. The
    // limit of 100 turns a timer that never stops into a failed check instead of a hang.
    int runTimer()
    {
        int ticks = 0;
        while (host.timer && ticks < 100) {
            model.Tick(scene, host);
            ++ticks;
        }
        return ticks;
    }
    TSceneRecord scene;
    TConjureModel model;
    Recorder host;
};

TEST_F(Conjuring, AStepTakesEightTicksAndWalksOverItems)
{
    // Cell (1, 9) is column 2, row 10 in the character's counting: the place one step east of its
    // start at column 1, row 10.
    scene.cell(1, 9) = 1001;
    ASSERT_TRUE(model.Go(scene, host));
    EXPECT_TRUE(host.timer);
    // The change is reported once, when the step begins and before the first tick.
    EXPECT_EQ(host.modified, 1);
    EXPECT_EQ(runTimer(), 8);
    EXPECT_EQ(scene.column, 2);
    EXPECT_EQ(scene.row, 10);
    EXPECT_EQ(scene.cell(1, 9), 1001) << "walking over an item leaves it there";
    // The sub-steps drawn: 4.875 ... 39 pixels to the right, poses 2, 0, 1, 0, 2, 0, 1, 0.
    ASSERT_EQ(host.glyphs.size(), 8u);
    // The first of eight sub-steps is 39 / 8 = 4.875 pixels, drawn at 5.
    EXPECT_EQ(host.glyphs[0].second, QPoint(5, 9 * 29));
    EXPECT_EQ(host.glyphs[7].second, QPoint(39, 9 * 29));
    std::vector<int> poses;
    for (const auto &g : host.glyphs)
        poses.push_back(g.first);
    EXPECT_EQ(poses, (std::vector<int>{2, 0, 1, 0, 2, 0, 1, 0}));
    EXPECT_EQ(host.sounds.back(), 0) << "the sound stops when the character is idle";
}

TEST_F(Conjuring, StopsOnlyAtTheEdge)
{
    scene.column = 15;
    // Go returns true for a blocked step as well, so the result does not tell whether the
    // character moves; the timer does.
    ASSERT_TRUE(model.Go(scene, host));
    EXPECT_FALSE(host.timer);
    EXPECT_EQ(host.modified, 0) << "a blocked step does not modify the scene";
    EXPECT_EQ(host.sounds, (std::vector<int>{0, 4}));
    EXPECT_EQ(scene.column, 15);
    // Facing north from the top row, the same.
    scene.direction = SceneNorth;
    scene.row = 1;
    model.Go(scene, host);
    EXPECT_EQ(scene.row, 1);
    EXPECT_EQ(host.modified, 0);
}

TEST_F(Conjuring, TheLastKeyDuringAStepRunsAfterIt)
{
    model.Go(scene, host);
    model.Tick(scene, host);
    // A refused turn returns false and is remembered. There is room for one key, so two Lefts turn
    // the character once, from east to north.
    EXPECT_FALSE(model.TurnLeft(scene, host));
    EXPECT_FALSE(model.TurnLeft(scene, host));
    EXPECT_EQ(scene.direction, SceneEast) << "nothing turns during the step";
    runTimer();
    EXPECT_EQ(host.keys, (std::vector<int>{ConjureKeyLeft}));
    EXPECT_EQ(scene.direction, SceneNorth) << "turned once, after the step";
    EXPECT_EQ(model.PendingKey, 0);
    // An Up during a step is a second step after it.
    model.TurnRight(scene, host);
    model.Go(scene, host);
    model.Tick(scene, host);
    model.Go(scene, host);
    runTimer();
    EXPECT_EQ(scene.column, 4);
}

TEST_F(Conjuring, ConjuringWritesTheItemInFrontAtTheFifthFrame)
{
    // Facing east from column 5, row 5, the place in front is column 6, row 5, which is cell (5,
    // 4).
    scene.column = 5;
    scene.row = 5;
    scene.cell(5, 4) = 2002;
    model.CurrentConjureItem = 1010;
    ASSERT_TRUE(model.Conjure(scene, host));
    // The old item has to survive four ticks; the fifth replaces it, while the animation still
    // runs on.
    for (int tick = 1; tick <= 4; ++tick) {
        model.Tick(scene, host);
        EXPECT_EQ(scene.cell(5, 4), 2002) << tick;
    }
    model.Tick(scene, host);
    EXPECT_EQ(scene.cell(5, 4), 1010);
    runTimer();
    EXPECT_EQ(model.ConjureFrame, 0);
    EXPECT_FALSE(host.timer);
    // The clouds 31..38 over the target cell, the conjuring pose for frames 1-5.
    std::vector<int> clouds;
    for (const auto &g : host.glyphs)
        if (g.first > 30)
            clouds.push_back(g.first);
    EXPECT_EQ(clouds, (std::vector<int>{31, 32, 33, 34, 35, 36, 37, 38}));
    EXPECT_EQ(host.glyphs[0].first, 4);
    // Without an item the cell in front is emptied.
    model.CurrentConjureItem = EmptySceneCell;
    model.Conjure(scene, host);
    runTimer();
    EXPECT_EQ(scene.cell(5, 4), EmptySceneCell);
}

TEST_F(Conjuring, TurningAndAWrongHeader)
{
    struct Case {
        int16_t from;
        bool left;
        int16_t to;
    } cases[] = {{SceneEast, true, SceneNorth}, {SceneNorth, false, SceneEast}, {SceneSouth, true, SceneEast},
                 {SceneWest, false, SceneNorth}};
    for (const Case &c : cases) {
        scene.direction = c.from;
        c.left ? model.TurnLeft(scene, host) : model.TurnRight(scene, host);
        EXPECT_EQ(scene.direction, c.to);
    }
    // None of these values is valid: columns run from 1 to 15 and rows from 1 to 10. Drawing
    // corrects the scene record itself, back to the starting place facing east.
    scene.direction = 0;
    scene.column = 20;
    scene.row = 0;
    // Drops glyphs recorded during the turns, so the single one counted below comes from
    // DrawCharacter.
    host.glyphs.clear();
    model.DrawCharacter(scene, host);
    EXPECT_EQ(scene.direction, SceneEast);
    EXPECT_EQ(scene.column, 1);
    EXPECT_EQ(scene.row, 10);
    ASSERT_EQ(host.glyphs.size(), 1u);
    // Column 1, row 10 gives x = 0 * 39 = 0 and y = 9 * 29 = 261.
    EXPECT_EQ(host.glyphs[0], std::make_pair(0, QPoint(0, 9 * 29)));
}

} // namespace
