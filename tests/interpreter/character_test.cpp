/*
 * Checks the character of the scene: turning, walking, hiding, conjuring, and how it is drawn. A
 * command changes the scene record or starts a walk or a cloud, and returns a step timing that
 * says whether the time is reset and what delay follows. A walk or cloud then goes on through
 * repeated calls, and its state lies in scene.character() until the last call settles it.
 * ExecuteCharacterCommand and AdvanceCharacter tie this to the step loop by applying the timing to
 * NextStepTime. Drawing reads the same record and state, so the paint tests set the fields
 * directly.
 */
#include "interpreter/character.h"

#include <gtest/gtest.h>

#include "interpreter/token_reader.h"
#include "language/evaluation_errors.h"
#include "support/program_builder.h"
#include "support/scene_fixture.h"

namespace tamrie {
namespace {

using test::Palette;
using test::SceneFixture;

class CharacterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SceneFixture::InstallBank(
            5, [](int item, int, int) { return Palette(item % 16); }, [](int) -> uint8_t { return 255; });
        ClearRunScene();
        // Cleared last, so that the rectangle holds only what the test itself marks.
        RunSceneState().DirtyRect.clear();
    }
    // Columns and rows count from 1 here, while cell(), the move target and the conjure cell count
    // from 0. place(4, 4, ...) is therefore the cell whose top left pixel is 3 * 39 = 117, 3 * 29
    // = 87.
    void place(int col1, int row1, int dir)
    {
        scene.record().column = static_cast<int16_t>(col1);
        scene.record().row = static_cast<int16_t>(row1);
        scene.record().direction = static_cast<int16_t>(dir);
    }
    SceneFixture scene;
};

// Argument-dependent lookup does not search an unnamed namespace, so the templates behind
// EXPECT_EQ would not find this operator. The tests therefore write EXPECT_TRUE(a == b).
bool operator==(const TStepTiming &a, const TStepTiming &b) { return a.resetFirst == b.resetFirst && a.then == b.then; }

// Both timings first bring the step time up to the run clock. They differ in what follows: a plain
// delay while a movement goes on, or the scheduling that ends a command and at speed 0 waits for a
// key.
constexpr TStepTiming Delayed{true, TStepDelayKind::Delay};
constexpr TStepTiming Scheduled{true, TStepDelayKind::Schedule};

TEST_F(CharacterTest, Turns_WrapAroundTheFourDirections)
{
    struct Case {
        int from;
        TIconCode command;
        int to;
    };
    // Directions run clockwise as east 0, south 1, west 2, north 3. The wrapping cases are left
    // from east, 0 to 3, and right from north, 3 to 0; the last four set a direction outright.
    const Case cases[] = {
        {SceneEast, CmdLeft, SceneNorth},  {SceneNorth, CmdLeft, SceneWest},  {SceneSouth, CmdLeft, SceneEast},
        {SceneNorth, CmdRight, SceneEast}, {SceneEast, CmdRight, SceneSouth}, {SceneWest, CmdRight, SceneNorth},
        {SceneNorth, CmdTurnEast, SceneEast}, {SceneEast, CmdTurnSouth, SceneSouth},
        {SceneEast, CmdTurnWest, SceneWest},  {SceneEast, CmdTurnNorth, SceneNorth},
    };
    for (const Case &c : cases) {
        place(4, 4, c.from);
        RunSceneState().DirtyRect.clear();
        EXPECT_TRUE(TurnCharacter(c.command) == Scheduled);
        EXPECT_EQ(scene.record().direction, c.to) << c.from << " " << c.command;
        EXPECT_EQ(RunSceneState().DirtyRect, (TDirtyRect{117, 87, 156, 116}));
    }
}

TEST_F(CharacterTest, Step_AtTheEdgeStaysButSpendsTheDelay)
{
    struct Case {
        int col, row, dir;
    };
    // The scene is 15 cells wide and 10 high, 585 by 290 pixels, so these are the last column and
    // row and the first ones, with the character facing out.
    const Case edges[] = {{15, 5, SceneEast}, {3, 10, SceneSouth}, {1, 5, SceneWest}, {3, 1, SceneNorth}};
    for (const Case &c : edges) {
        place(c.col, c.row, c.dir);
        RunSceneState().DirtyRect.clear();
        EXPECT_TRUE(StepCharacter(5) == Delayed);
        EXPECT_EQ(scene.record().column, c.col);
        EXPECT_EQ(scene.record().row, c.row);
        EXPECT_FALSE(CharacterMovePending());
        EXPECT_TRUE(RunSceneState().DirtyRect.isEmpty());
    }
}

TEST_F(CharacterTest, Step_FastOrHidden_JumpsAWholeCell)
{
    place(2, 5, SceneSouth);
    // At speed 8 the record changes within this one call and no sub-steps are left over.
    EXPECT_TRUE(StepCharacter(8) == Delayed);
    EXPECT_EQ(scene.record().row, 6);
    EXPECT_FALSE(CharacterMovePending());

    HideCharacter();
    place(2, 5, SceneWest);
    // Speed 3 is slower than the 5 that walks smoothly in the next test, so here it is being
    // hidden that makes the character jump.
    StepCharacter(3);
    EXPECT_EQ(scene.record().column, 1);
    EXPECT_FALSE(CharacterMovePending());
}

TEST_F(CharacterTest, SmoothWalk_SevenSubStepsThenTheNewCell)
{
    struct Case {
        int dir;
        double stepX, stepY;
        int dcol, drow;
    };
    // A sub-step is an eighth of a cell: 39 / 8 = 4.875 across and 29 / 8 = 3.625 down.
    const Case cases[] = {
        {SceneEast, 4.875, 0, 1, 0},
        {SceneSouth, 0, 3.625, 0, 1},
        {SceneWest, -4.875, 0, -1, 0},
        {SceneNorth, 0, -3.625, 0, -1},
    };
    for (const Case &c : cases) {
        place(7, 5, c.dir);
        RunSceneState().DirtyRect.clear();
        EXPECT_TRUE(StepCharacter(5) == Delayed);
        EXPECT_DOUBLE_EQ(scene.character().MoveOffsetX, c.stepX);
        EXPECT_DOUBLE_EQ(scene.character().MoveOffsetY, c.stepY);
        // The target counts from 0 and the record from 1, so column 7 is 6 here. The record keeps
        // the old cell until the walk ends.
        EXPECT_EQ(scene.character().MoveTargetCol, 6 + c.dcol);
        EXPECT_EQ(scene.character().MoveTargetRow, 4 + c.drow);
        EXPECT_EQ(scene.record().column, 7);
        // StepCharacter has already made the first sub-step, so six calls bring the offset to
        // seven eighths of a cell. An eighth moves the record instead of the offset.
        for (int sub = 2; sub <= 7; ++sub) {
            ASSERT_TRUE(CharacterMovePending());
            // The time is not reset between sub-steps: their delays add up from where the step
            // began, so a late call does not lengthen the walk.
            EXPECT_TRUE(CharacterMoveSubStep() == (TStepTiming{false, TStepDelayKind::Delay}));
            EXPECT_DOUBLE_EQ(scene.character().MoveOffsetX, c.stepX * sub);
            EXPECT_DOUBLE_EQ(scene.character().MoveOffsetY, c.stepY * sub);
            EXPECT_EQ(scene.record().column, 7);
            EXPECT_EQ(scene.record().row, 5);
        }
        EXPECT_TRUE(CharacterMoveSubStep() == (TStepTiming{false, TStepDelayKind::Schedule}));
        EXPECT_FALSE(CharacterMovePending());
        EXPECT_EQ(scene.record().column, 7 + c.dcol);
        EXPECT_EQ(scene.record().row, 5 + c.drow);
        // A target of -1 means that no move is under way.
        EXPECT_EQ(scene.character().MoveTargetCol, -1);
        EXPECT_EQ(scene.character().MoveTargetRow, -1);
    }
}

TEST_F(CharacterTest, HideAndShow_OnlyAChangeInvalidates)
{
    place(3, 3, SceneEast);
    // The character is already shown, so nothing needs redrawing, yet the command still resets the
    // time. Hiding and showing spend no delay of their own.
    EXPECT_TRUE(UnhideCharacter() == (TStepTiming{true, TStepDelayKind::None}));
    EXPECT_TRUE(RunSceneState().DirtyRect.isEmpty());
    EXPECT_TRUE(HideCharacter() == (TStepTiming{true, TStepDelayKind::None}));
    EXPECT_EQ(scene.character().CharacterShown, 0);
    EXPECT_EQ(RunSceneState().DirtyRect, (TDirtyRect{78, 58, 117, 87}));
    RunSceneState().DirtyRect.clear();
    HideCharacter();
    EXPECT_TRUE(RunSceneState().DirtyRect.isEmpty());
    UnhideCharacter();
    EXPECT_EQ(scene.character().CharacterShown, 1);
    EXPECT_FALSE(RunSceneState().DirtyRect.isEmpty());
}

TEST_F(CharacterTest, ConjureWithCloud_WritesTheItemAtPhaseFour)
{
    place(1, 10, SceneEast);
    // Pixel 39, 261 is column 39 / 39 = 1 and row 261 / 29 = 9, counted from 0. The flag false
    // asks for a cell rather than a free pixel position, and the last argument is the speed.
    EXPECT_TRUE(PlaceConjuredItem(5003, 39, 261, false, 5, -1, 0, 28, 5) == Delayed);
    EXPECT_EQ(scene.character().ConjurePhase, 1);
    EXPECT_EQ(scene.character().ConjureCol, 1);
    EXPECT_EQ(scene.character().ConjureRow, 9);
    const uint64_t before = SceneFixture::CellChecksum(scene.background(), 1, 9);
    for (int phase = 1; phase <= 8; ++phase) {
        // The cell is read before the phase is stepped. It is still empty on entering phase 4 and
        // filled on entering phase 5, so the call made in phase 4 writes it.
        EXPECT_EQ(scene.record().cell(1, 9), phase <= 4 ? EmptySceneCell : 5003) << phase;
        const TStepTiming t = CloudPhaseStep();
        // Seven calls spend a plain delay; the eighth ends the cloud, schedules the next command
        // and sets the phase back to 0.
        EXPECT_EQ(t.then, phase < 8 ? TStepDelayKind::Delay : TStepDelayKind::Schedule) << phase;
        if (phase < 4) {
            EXPECT_EQ(SceneFixture::CellChecksum(scene.background(), 1, 9), before);
        }
    }
    EXPECT_EQ(scene.record().cell(1, 9), 5003);
    EXPECT_EQ(RgbOf(scene.background().pixel(39 + 4, 261 + 4)), RgbOf(Palette(3)));
    EXPECT_EQ(scene.character().ConjurePhase, 0);
    EXPECT_EQ(scene.character().ConjureCol, -1);
}

TEST_F(CharacterTest, ConjureWithoutCloud_PlacesAtOnce)
{
    struct Case {
        bool cloud;
        int speed;
    };
    // Either reason is enough to do without the cloud: it is switched off at an ordinary speed, or
    // it is on but the speed is 10.
    for (const Case c : {Case{false, 5}, Case{true, 10}}) {
        // Without this the item placed by the first case would still be in cell 2, 2 and the
        // second case would pass on it.
        ClearRunScene();
        SetCloudEnabled(c.cloud);
        EXPECT_TRUE(PlaceConjuredItem(5004, 78, 58, false, 5, -1, 0, 28, c.speed) == Scheduled);
        EXPECT_EQ(scene.character().ConjurePhase, 0);
        EXPECT_EQ(scene.record().cell(2, 2), 5004);
        EXPECT_EQ(RgbOf(scene.background().pixel(80, 60)), RgbOf(Palette(4)));
    }
}

TEST_F(CharacterTest, ConjureAtAPixelPosition_PaintsButStoresNothing)
{
    EXPECT_TRUE(PlaceConjuredItem(5005, 100, 40, true, 5, -1, 0, 28, 5) == Scheduled);
    EXPECT_EQ(scene.character().ConjurePhase, 0);
    for (TIconCode cell : scene.record().cells)
        EXPECT_EQ(cell, EmptySceneCell);
    EXPECT_EQ(RgbOf(scene.background().pixel(100, 40)), RgbOf(Palette(5)));
    // The far corner of the item: 100 + 38 and 40 + 28, the last pixels of its 39 by 29.
    EXPECT_EQ(RgbOf(scene.background().pixel(138, 68)), RgbOf(Palette(5)));
    EXPECT_EQ(RgbOf(scene.background().pixel(99, 40)), 0u);
}

TEST_F(CharacterTest, ConjureOutsideTheScene_DrawsNothing)
{
    const uint64_t before = SceneFixture::Checksum(scene.background(), 0, 0, 585, 290);
    // 585 is the first pixel to the right of the scene. In the next call y is -30, and an item 29
    // high ends at -2, just above it.
    EXPECT_TRUE(PlaceConjuredItem(5005, 585, 0, false, 5, -1, 0, 28, 5) == (TStepTiming{true, TStepDelayKind::None}));
    EXPECT_TRUE(PlaceConjuredItem(5005, 0, -30, true, 5, -1, 0, 28, 5) == (TStepTiming{true, TStepDelayKind::None}));
    EXPECT_EQ(SceneFixture::Checksum(scene.background(), 0, 0, 585, 290), before);
    EXPECT_EQ(scene.character().ConjurePhase, 0);
}

TEST_F(CharacterTest, PictureIndex_PerDirectionAndPose)
{
    TCharacterView view;
    place(5, 5, SceneSouth);
    // The code is the base, plus five pictures for each direction, plus the pose. South is
    // direction 1 and standing is pose 0, hence 5.
    EXPECT_EQ(CharacterPictureCode(view), 1000001 + 5);

    // Walking east: sub-steps 1 and 5 show pose 2, 3 and 7 pose 1, the others standing.
    place(5, 5, SceneEast);
    const int expected[] = {0, 2, 0, 1, 0, 2, 0, 1};
    for (int s = 1; s <= 7; ++s) {
        // The sub-step is worked out from the offset: 4.875 * 5 = 24.375 is sub-step 5 and shows
        // pose 2.
        scene.character().MoveOffsetX = 4.875 * s;
        EXPECT_EQ(CharacterPictureCode(view), 1000001 + expected[s]) << s;
    }
    scene.character().MoveOffsetX = 0;

    // Conjuring in front (phases 1..5) shows pose 4; a cloud behind does not.
    place(5, 5, SceneWest);
    // Counted from 0 the character stands in cell 4, 4 facing west. Column 2 is two cells ahead,
    // so in front does not mean the next cell only; column 6, used below, is behind it.
    scene.character().ConjureCol = 2;
    scene.character().ConjureRow = 4;
    for (int phase = 1; phase <= 8; ++phase) {
        scene.character().ConjurePhase = phase;
        EXPECT_EQ(CharacterPictureCode(view), 1000001 + 10 + (phase <= 5 ? 4 : 0)) << phase;
    }
    scene.character().ConjurePhase = 3;
    scene.character().ConjureCol = 6;
    EXPECT_EQ(CharacterPictureCode(view), 1000011);
    scene.character().ConjurePhase = 0;

    // Waiting: the standing picture and the waiting one alternate three times a second.
    place(5, 5, SceneNorth);
    view.awaitingInput = true;
    view.timeOfDaySeconds = 100.0;
    EXPECT_EQ(CharacterPictureCode(view), 1000016);
    // North starts at 1000001 + 15. A time of 100.0 is the start of a period of a third of a
    // second, and 100.25 is three quarters through one, where the waiting pose 3 shows.
    view.timeOfDaySeconds = 100.25;
    EXPECT_EQ(CharacterPictureCode(view), 1000016 + 3);

    // Another look replaces the base.
    scene.character().CharacterGlyphBase = 5021;
    view.awaitingInput = false;
    EXPECT_EQ(CharacterPictureCode(view), 5021 + 15);
}

TEST_F(CharacterTest, CharacterDrawn_BySpeedShownAndWaiting)
{
    struct Case {
        int speed;
        bool awaiting, shown, drawn;
    };
    // Up to speed 8 the character is drawn without waiting, at 9 only while input is awaited, and
    // at 10 not even then. A hidden character is not drawn in either of the last two cases,
    // whatever the waiting.
    const Case cases[] = {
        {5, false, true, true},  {8, false, true, true},  {9, false, true, false}, {9, true, true, true},
        {10, true, true, false}, {5, false, false, false}, {0, true, false, false},
    };
    for (const Case &c : cases) {
        scene.character().CharacterShown = c.shown ? 1 : 0;
        TCharacterView view;
        view.effectiveSpeed = c.speed;
        view.awaitingInput = c.awaiting;
        EXPECT_EQ(CharacterDrawn(view), c.drawn) << c.speed << " " << c.awaiting << " " << c.shown;
    }
}

TEST_F(CharacterTest, Paint_DrawsTheCharacterAtItsOffsetAndTheCloudAtItsCell)
{
    // The character's look taken from bank 5 (opaque items) makes the pixels easy to check.
    scene.character().CharacterGlyphBase = 5001;
    scene.character().CloudGlyphBase = 5021;
    place(3, 2, SceneEast);
    scene.character().MoveOffsetX = 4.875 * 4; // 19.5 pixels: drawn at 20
    TRaster canvas(585, 290, Palette(0));
    TCharacterView view;
    PaintCharacterAndCloud(canvas, view);
    // Sub-step 4 shows the standing picture, item 1 of bank 5.
    EXPECT_EQ(RgbOf(canvas.pixel(78 + 20, 29)), RgbOf(Palette(1)));
    EXPECT_EQ(RgbOf(canvas.pixel(78 + 19, 29)), 0u);

    scene.character().MoveOffsetX = 0;
    scene.character().ConjurePhase = 6;
    scene.character().ConjureCol = 10;
    scene.character().ConjureRow = 7;
    canvas.fill(Palette(0));
    PaintCharacterAndCloud(canvas, view);
    // Phase 6 takes the sixth cloud picture, 5021 + 5, which is item 26 and so colour 26 % 16 =
    // 10. Cell 10, 7 starts at 10 * 39 = 390, 7 * 29 = 203.
    EXPECT_EQ(RgbOf(canvas.pixel(390 + 1, 203 + 1)), RgbOf(Palette((21 + 5) % 16)));
}

TEST_F(CharacterTest, PackCharacterState_Bits)
{
    place(15, 10, SceneNorth);
    // Bit 0 is shown and bit 1 the cloud switch; the direction starts at bit 3, the column at 5
    // and the row at 9, both counted from 0. Here that is 1 + 2 + 24 + 448 + 4608 = 5083.
    EXPECT_EQ(PackCharacterState(), 1 | 2 | (3 << 3) | (14 << 5) | (9 << 9));
    place(1, 1, SceneEast);
    HideCharacter();
    SetCloudEnabled(false);
    EXPECT_EQ(PackCharacterState(), 0);
    place(2, 3, SceneSouth);
    UnhideCharacter();
    // The cloud is still switched off from above, so bit 1 stays clear: 1 + 8 + 32 + 1024 = 1065.
    EXPECT_EQ(PackCharacterState(), 1 | (1 << 3) | (1 << 5) | (2 << 9));
}

TEST_F(CharacterTest, Commands_SpendTheStepDelayOfTheSpeed)
{
    TStepLoopState &loop = StepLoopState();
    loop.RunClock = 1000;
    loop.NextStepTime = 400;
    loop.EffectiveSpeed = 5;
    place(3, 3, SceneEast);

    // A smooth step: the step itself and seven sub-steps, each 60 ms at speed 5.
    ASSERT_TRUE(ExecuteCharacterCommand(CmdStep));
    // The old time of 400 is dropped for the run clock, 1000, before the 60 is added; otherwise
    // this would be 460.
    EXPECT_EQ(loop.NextStepTime, 1060);
    int subSteps = 0;
    while (AdvanceCharacter())
        ++subSteps;
    EXPECT_EQ(subSteps, 7);
    EXPECT_EQ(loop.NextStepTime, 1060 + 7 * 60);
    EXPECT_EQ(scene.record().column, 4);

    // Hide and show reset the time but spend none; the cloud switch leaves the time alone.
    loop.RunClock = 2000;
    ASSERT_TRUE(ExecuteCharacterCommand(CmdHide));
    EXPECT_EQ(loop.NextStepTime, 2000);
    loop.RunClock = 2500;
    ASSERT_TRUE(ExecuteCharacterCommand(CmdNeMrak));
    // The clock is at 2500 by now, so a reset would show as a changed time.
    EXPECT_EQ(loop.NextStepTime, 2000);
    EXPECT_EQ(scene.character().CloudEnabled, 0);

    // At speed 0 a turn waits for a key or button press.
    loop.EffectiveSpeed = 0;
    ASSERT_TRUE(ExecuteCharacterCommand(CmdRight));
    EXPECT_EQ(loop.NextStepTime, 2500);
    EXPECT_EQ(EventQueueState().AwaitedEvents, WaitKeyPressed);
    // The speed command is not one of the character's, and with no walk or cloud under way there
    // is nothing to advance.
    EXPECT_FALSE(ExecuteCharacterCommand(CmdSpeed));
    EXPECT_FALSE(AdvanceCharacter());
}

TEST_F(CharacterTest, SpeedStatement_ClampsAndInfinity)
{
    TCurrent<TTokenReaderState>::Scoped reader;
    TCurrent<TTokenState>::Scoped tokens;
    TCurrent<TEvaluationErrors>::Scoped errors;
    EvaluationErrors().EffectsEnabled = 1;
    struct Case {
        std::vector<TIconCode> words;
        int32_t speed;
    };
    // Digits are read as one number, so 1 and 2 make 12, which is cut to 9. Only the infinity icon
    // gives 10, and a statement without a number gives 0.
    const Case cases[] = {
        {{CmdSpeed, Digit(3)}, 3},
        {{CmdSpeed, Digit(1), Digit(2)}, 9},
        {{CmdSpeed, CmdInfinity}, 10},
        {{CmdSpeed, EndOfLine}, 0},
    };
    for (const Case &c : cases) {
        ProgramBuilder b;
        for (TIconCode w : c.words)
            b.add(w);
        b.install();
        // The statement is entered with its command word already read, so the position is 1 and
        // the count of words left is one less than the size.
        RunPos() = 1;
        RunItemsLeft() = static_cast<int32_t>(c.words.size()) - 1;
        // 5 is not the result of any case, so a statement that leaves the speed alone fails.
        StepLoopState().EffectiveSpeed = 5;
        ExecuteSpeedStatement();
        EXPECT_EQ(StepLoopState().EffectiveSpeed, c.speed) << c.words[1];
    }
}

} // namespace
} // namespace tamrie
