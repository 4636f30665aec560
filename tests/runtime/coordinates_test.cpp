/*
 * Checks how program words that name a place become columns, rows and pixels, and how commands
 * write such places back into the run state. Most tests load a short word program, call one reader
 * or command, then compare the results, the changed state and the word where reading stopped. A
 * cell is 39 pixels wide and 29 high. Scene columns and rows count from 1, while cell numbers in a
 * program and the indexes of scene().cell() count from 0. EvalObjectCoordinate stops on the last
 * word of its phrase; ReadPositionArg, ReadAreaArgs and the commands stop on the word after it.
 */
#include "runtime/coordinates.h"

#include <array>
#include <gtest/gtest.h>

#include "interpreter/animated_items.h"
#include "interpreter/blocks.h"
#include "interpreter/character.h"
#include "interpreter/positions.h"
#include "interpreter/run_errors.h"
#include "interpreter/run_scene.h"
#include "interpreter/run_state.h"
#include "language/evaluation_errors.h"
#include "runtime/variables.h"
#include "support/arguments_number_fixture.h"

namespace tamrie {
namespace {

using ArgumentsTest = test::NumberArgumentsTest;

TEST(FloorDiv, RoundsTowardsMinusInfinity)
{
    // The negative cases set floor apart from C++ division: -40 / 39 truncates to -1, but the
    // floor is -2, while the exact multiple -39 stays at -1. The last case fixes the rule that a
    // zero divisor gives 0 instead of dividing.
    struct Case {
        int32_t a, b, q;
    } cases[] = {{-1, 39, -1}, {38, 39, 0}, {39, 39, 1}, {-39, 39, -1}, {-40, 39, -2}, {0, 29, 0}, {5, 0, 0}};
    for (const Case &c : cases)
        EXPECT_EQ(FloorDiv(c.a, c.b), c.q) << c.a << "/" << c.b;
}

// Fixture for tests that need a character in a scene. GoogleTest builds a new fixture object for
// each test, so the scoped states below are made anew and values set in one test do not reach the
// next.
class Coordinates : public ArgumentsTest {
protected:
    // Takes the column and row counted from 1, as the scene record stores them, so place(3, 5,
    // ...) is the cell at indexes 2 and 4.
    void place(int column, int row, int direction)
    {
        TSceneRecord &scene = RunSceneRecord();
        scene.column = static_cast<int16_t>(column);
        scene.row = static_cast<int16_t>(row);
        scene.direction = static_cast<int16_t>(direction);
    }
    TSceneRecord &scene() { return RunSceneRecord(); }

    // The scoped members are constructed in this order after the base fixture and destroyed in
    // reverse.
    TCurrent<TRunSceneState>::Scoped runScene;
    TCurrent<TCharacterState>::Scoped character;
    TCurrent<TPositionState>::Scoped positions;
    TCurrent<TCoordinateState>::Scoped coordinates;
    TCurrent<TVariablesState>::Scoped variables;
    TCurrent<TBlockState>::Scoped blocks;
    TCurrent<TAnimatedItemState>::Scoped animatedItems;
    TCurrent<TRunState>::Scoped runState;
};

// With false the call returns the code of what lies ahead, with true the number of free cells
// before it.
TEST_F(Coordinates, FirstItemAheadWalksToTheFirstItem)
{
    place(3, 5, SceneEast);
    scene().cell(5, 4) = 5003; // column 6, row 5
    EXPECT_EQ(FirstItemAhead(false), 5003);
    // Columns 4 and 5 lie between the character in column 3 and the item in column 6, hence 2.
    EXPECT_EQ(FirstItemAhead(true), 2);
    place(3, 1, SceneNorth);
    // In row 1 facing north no cell is left ahead, so the result is 151 instead of an item from
    // the grid, at distance 0.
    EXPECT_EQ(FirstItemAhead(false), 151);
    EXPECT_EQ(FirstItemAhead(true), 0);
    place(1, 5, SceneEast);
    // Index 1 is column 2, right next to the character in column 1, so no free cell lies between
    // them.
    scene().cell(1, 4) = 7;
    EXPECT_EQ(FirstItemAhead(true), 0);
    // Walking west from column 14 meets the item in column 6 before the one in column 2; columns
    // 13 down to 7 are the 7 free cells.
    place(14, 5, SceneWest);
    EXPECT_EQ(FirstItemAhead(false), 5003);
    EXPECT_EQ(FirstItemAhead(true), 7);
}

TEST_F(Coordinates, CharacterPixelPositionIsItsCellCorner)
{
    place(3, 5, SceneEast);
    int32_t x = 0, y = 0;
    CharacterPixelPosition(x, y);
    // Two columns and four rows precede the cell: (3 - 1) * 39 = 78 and (5 - 1) * 29 = 116.
    EXPECT_EQ(x, 78);
    EXPECT_EQ(y, 116);
}

TEST_F(Coordinates, PackedCharacterStateSetsLooksDirectionAndCell)
{
    place(1, 1, SceneEast);
    // Both looks start opposite to the expected outcome, so the checks prove that the packed
    // number changed them.
    CharacterState().CloudEnabled = 1;
    CharacterState().CharacterShown = 0;
    load(ProgramBuilder().number(4757).add(CmdStep)); // 1 + 4 + 2*8 + 4*32 + 9*512
    ExecuteCharacterCommand();
    EXPECT_EQ(CharacterState().CharacterShown, 1);
    EXPECT_EQ(CharacterState().CloudEnabled, 0);
    // The packed direction, column and row count from 0: 2, 4 and 9 are stored as 3, 5 and 10.
    EXPECT_EQ(scene().direction, 3);
    EXPECT_EQ(scene().column, 5);
    EXPECT_EQ(scene().row, 10);
    EXPECT_EQ(token(), CmdStep);
}

// The packed column 15 and row 10 would be column 16 and row 11 of the scene. Such a cell is
// dropped and the old column and row stay, without an error.
TEST_F(Coordinates, PackedCharacterStateKeepsACellOutsideTheGrid)
{
    place(2, 3, SceneEast);
    load(ProgramBuilder().number(15 * 32 + 10 * 512).add(CmdStep));
    ExecuteCharacterCommand();
    EXPECT_EQ(scene().column, 2);
    EXPECT_EQ(scene().row, 3);
    EXPECT_EQ(scene().direction, 1);
}

TEST_F(Coordinates, CharacterSettingsList)
{
    place(2, 3, SceneEast);
    // Settings may follow each other with or without a comma. The comma after the 4 belongs to the
    // cell pair, and the pair 4, 6 counts from 0, so it ends up as column 5, row 7.
    load(ProgramBuilder().add({CmdNeMrak, CommaSeparator, CmdHide, CmdTurnWest,
                               CellsPrefix}).number(4).add(CommaSeparator).number(6).add(CmdStep));
    ExecuteCharacterCommand();
    EXPECT_EQ(CharacterState().CloudEnabled, 0);
    EXPECT_EQ(CharacterState().CharacterShown, 0);
    EXPECT_EQ(scene().direction, 3);
    EXPECT_EQ(scene().column, 5);
    EXPECT_EQ(scene().row, 7);
    EXPECT_EQ(token(), CmdStep);

    // A position outside the grid leaves the character where it was.
    load(ProgramBuilder().add({CmdUnhide, CellsPrefix}).number(20).add(CommaSeparator).number(1).add(CmdStep));
    ExecuteCharacterCommand();
    EXPECT_EQ(CharacterState().CharacterShown, 1);
    EXPECT_EQ(scene().column, 5);
    EXPECT_EQ(scene().row, 7);
}

// Pixels are turned into the cell that contains them. Unlike the settings list, this command
// accepts a place left of the grid and stores it as column 0 instead of keeping the old cell.
TEST_F(Coordinates, SettingTheCharactersPositionInPixels)
{
    place(2, 3, SceneEast);
    load(ProgramBuilder().add({PixelsPrefix, UnaryMinus}).number(40).add(CommaSeparator).number(10).add(CmdStep));
    ExecuteSetPositionCommand(CmdTamrie);
    EXPECT_EQ(scene().column, 0); // just outside the left edge
    EXPECT_EQ(scene().row, 1);

    // 100 / 39 and 60 / 29 both give 2 whole cells before the point, so column and row are 3.
    load(ProgramBuilder().add(PixelsPrefix).number(100).add(CommaSeparator).number(60).add(CmdStep));
    ExecuteSetPositionCommand(CmdTamrie);
    EXPECT_EQ(scene().column, 3);
    EXPECT_EQ(scene().row, 3);
}

// Cell coordinates come back counted from 0, so the character in column 3, row 5 reads as 2 and 4.
// Facing south, the cell ahead is row 6, which reads as 5.
TEST_F(Coordinates, ObjectCoordinatesOfTheCharacterAndTheCellAhead)
{
    place(3, 5, SceneSouth);
    struct Case {
        std::vector<TIconCode> words;
        double value;
        bool inCells;
    } cases[] = {
        {{ObjectCellX, CmdTamrie}, 2, true},     {{ObjectCellY, CmdTamrie}, 4, true},
        {{ObjectPixelX, CmdTamrie}, 78, false},  {{ObjectPixelY, CmdTamrie}, 116, false},
        {{ObjectCellY, TamriesDirection}, 5, true}, {{ObjectPixelX, CmdStep}, 78, false},
    };
    for (const Case &c : cases) {
        ProgramBuilder program;
        for (TIconCode w : c.words)
            program.add(w);
        load(program);
        // Starts as the opposite of the expected flag, and value starts at -1, so a call that
        // leaves its outputs alone fails the checks.
        bool inCells = !c.inCells;
        double value = -1;
        EXPECT_EQ(EvalObjectCoordinate(inCells, value), 0) << testing::PrintToString(c.words);
        EXPECT_EQ(value, c.value) << testing::PrintToString(c.words);
        EXPECT_EQ(inCells, c.inCells) << testing::PrintToString(c.words);
    }
    load(ProgramBuilder().add({ObjectPixelX, CmdStep}));
    bool inCells = false;
    double value = 0;
    EvalObjectCoordinate(inCells, value);
    EXPECT_EQ(RunPos(), 0); // no object named: the word after the command stays to be read
}

TEST_F(Coordinates, AreaCornerIsAnObjectPosition)
{
    // Areas are numbered from 1 in a program, so index 4 is the area named by number 5.
    TAreaRecord &area = Document().Areas[4];
    area.defined = 1;
    area.x1 = 40;
    area.y1 = 50;
    load(ProgramBuilder().add({ObjectPixelX, Area}).number(5).add(CmdStep));
    bool inCells = false;
    double value = 0;
    EvalObjectCoordinate(inCells, value);
    EXPECT_EQ(value, 40);
    load(ProgramBuilder().add({ObjectPixelY, Area}).number(7).add(CmdStep)); // not defined
    // value still holds 40 from the call before, so the 0 shows that an undefined area writes a
    // result and does not just leave the old one.
    EvalObjectCoordinate(inCells, value);
    EXPECT_EQ(value, 0);
    // Position 2 is the area number itself, the last word of the phrase; the caller has to step on
    // to reach CmdStep.
    EXPECT_EQ(RunPos(), 2);
}

// Adds global variables to the character fixture, for areas that are read from variables.
class AreaArguments : public Coordinates {
protected:
    void SetUp() override
    {
        Coordinates::SetUp();
        // setGlobalInt and the indexed test dereference GlobalVariables(), so the block has to
        // exist before a test body runs.
        VariablesState().GlobalVariables = NewVariableBlock();
    }
    // Fills one integer slot and marks it defined. An area variable takes four slots in a row, in
    // the order x1, y1, x2, y2.
    void setGlobalInt(int slot, int32_t value)
    {
        auto *cell = static_cast<TIntCell *>(VariableSlotAddress(*GlobalVariables(), 203, slot));
        cell->value = value;
        cell->defined = 1;
    }
    std::array<double, 4> read(const ProgramBuilder &program, int &count)
    {
        load(program);
        // The -1 marks coordinates that ReadAreaArgs did not write, which the indexed test relies
        // on.
        std::array<double, 4> r{-1, -1, -1, -1};
        count = ReadAreaArgs(0, r[0], r[1], r[2], r[3], 0, 0, 2147483647, 2147483647);
        return r;
    }
};

// The variable 203149 takes its corners from slots 140 to 143, which hold pixels. CellsPrefix
// rounds each down to a cell corner: 45 to 39, 40 to 29, 100 to 78 and 70 to 58. With PixelsPrefix
// or no prefix the values come back as stored.
TEST_F(AreaArguments, CellPrefixSnapsAnAreaVariableToItsCells)
{
    setGlobalInt(140, 45);
    setGlobalInt(141, 40);
    setGlobalInt(142, 100);
    setGlobalInt(143, 70);
    int count = 0;
    EXPECT_EQ(read(ProgramBuilder().add({CellsPrefix, 203149, CmdStep}), count),
              (std::array<double, 4>{39, 29, 78, 58}));
    EXPECT_EQ(count, 4);
    EXPECT_EQ(token(), CmdStep);
    // Although the corners were snapped to cells, the area still counts as one given in pixels.
    EXPECT_EQ(CoordinateState().AreaInPixels, 1);
    EXPECT_EQ(CoordinateState().AreaInCells, 0);
    EXPECT_EQ(read(ProgramBuilder().add({PixelsPrefix, 203149, CmdStep}), count),
              (std::array<double, 4>{45, 40, 100, 70}));
    EXPECT_EQ(read(ProgramBuilder().add({203149, CmdStep}), count), (std::array<double, 4>{45, 40, 100, 70}));
}

TEST_F(AreaArguments, TwoCellPositionsMakeAnAreaInCells)
{
    int count = 0;
    const auto r = read(ProgramBuilder()
                            .add(CellsPrefix).number(1).add(CommaSeparator).number(2)
                            .add(CellsPrefix).number(3).add(CommaSeparator).number(4)
                            .add(CmdStep),
                        count);
    EXPECT_EQ(count, 4);
    // Both corners are the top left pixels of their cells, counted from 0: 1 * 39, 2 * 29, 3 * 39
    // and 4 * 29. The second corner is not moved to the far side of its cell.
    EXPECT_EQ(r, (std::array<double, 4>{39, 58, 117, 116}));
    EXPECT_EQ(CoordinateState().AreaInCells, 1);
    EXPECT_EQ(CoordinateState().AreaInPixels, 0);

    // Reading in pixels must turn over both flags left by the cell area; they describe the latest
    // area read.
    read(ProgramBuilder()
             .add(PixelsPrefix).number(1).add(CommaSeparator).number(2)
             .add(PixelsPrefix).number(3).add(CommaSeparator).number(4)
             .add(CmdStep),
         count);
    EXPECT_EQ(CoordinateState().AreaInCells, 0);
    EXPECT_EQ(CoordinateState().AreaInPixels, 1);
}

TEST_F(AreaArguments, LocalAreaVariableOutsideAHelperIsCodedErrorTwo)
{
    load(ProgramBuilder().add({204149, CmdStep}));
    double a = 0, b = 0, c = 0, d = 0;
    EXPECT_THROW(ReadAreaArgs(0, a, b, c, d, 0, 0, 0, 0), ESyntaxError);
    EXPECT_EQ(EvaluationErrors().ProgramErrorCode, 2);
    // In scan mode the same kind of variable, here with an index, raises no error: the words are
    // passed and the count of 4 is still returned.
    load(ProgramBuilder().add({204150}).number(3).add(CmdStep));
    scanMode();
    EXPECT_EQ(ReadAreaArgs(0, a, b, c, d, 0, 0, 0, 0), 4);
    EXPECT_EQ(token(), CmdStep);
}

TEST_F(AreaArguments, IndexedAreaVariableGivesTheCoordinatesItHolds)
{
    // Element 2 of variable 150 is what the words 206150 and 2 name. Its components 0 and 3 are x1
    // and y2; y1 and x2 stay undefined, so the caller's -1 is kept for them.
    TIndexedElement element = FindOrAddIndexedElement(*GlobalVariables(), RealType, 150, 2);
    auto *x1 = static_cast<TRealCell *>(element.components[0]);
    auto *y2 = static_cast<TRealCell *>(element.components[3]);
    x1->value = 12.5;
    x1->defined = 1;
    y2->value = 80;
    y2->defined = 1;
    int count = 0;
    EXPECT_EQ(read(ProgramBuilder().add(206150).number(2).add(CmdStep), count),
              (std::array<double, 4>{12.5, -1, -1, 80}));
    EXPECT_EQ(count, 4);
    EXPECT_EQ(token(), CmdStep);
}

TEST_F(AreaArguments, StackedAreaInScanModeReadsNoFile)
{
    // No program folder holds a stack 5: a run would stop here, a scan only passes the words.
    load(ProgramBuilder().add({Heap, Digit(5), 203150, Digit(2), CmdStep}));
    scanMode();
    double a = 1, b = 2, c = 3, d = 4;
    EXPECT_EQ(ReadAreaArgs(0, a, b, c, d, 0, 0, 0, 0), 4);
    EXPECT_EQ(token(), CmdStep);
    // A scan leaves the caller's four coordinates as they were, so their values must not be taken
    // as a result.
    EXPECT_EQ((std::array<double, 4>{a, b, c, d}), (std::array<double, 4>{1, 2, 3, 4}));
}

TEST_F(Coordinates, ObjectPositionsAfterEitherCoordinatesIcon)
{
    // The character in column 3, row 5 facing east; item 4 at (100, 47); area 2 from (50, 70).
    place(3, 5, SceneEast);
    // Items and areas are numbered from 1, so index 3 is item 4 and Areas[1] below is area 2.
    TRunAnimatedItem &item = AnimatedItemState().AnimatedItems[3];
    item.x = 100;
    item.y = 47;
    TAreaRecord &area = Document().Areas[1];
    area.defined = 1;
    area.x1 = 50;
    area.y1 = 70;
    struct Case {
        std::vector<TIconCode> words;
        double x, y;
        int32_t posAfter;
    } cases[] = {
        {{ObjectPosition, CmdTamrie, CmdStep}, 78, 116, 2},
        {{ObjectCell, CmdTamrie, CmdStep}, 78, 116, 2},
        {{CmdTamrie, CmdStep}, 78, 116, 1},
        {{ObjectPosition, TamriesDirection, CmdStep}, 117, 116, 2},
        {{ObjectPosition, AniIDDef, Digit(4), CmdStep}, 100, 47, 3},
        // The cell form snaps the item's pixel position to the corner of its cell.
        {{ObjectCell, AniIDDef, Digit(4), CmdStep}, 78, 29, 3},
        {{ObjectPosition, Area, Digit(2), CmdStep}, 50, 70, 3},
        {{ObjectCell, Area, Digit(2), CmdStep}, 39, 58, 3},
        // A coordinates icon without an object: the character, the next word is left.
        {{ObjectPosition, CmdStep}, 78, 116, 1},
        {{ObjectCell, CmdStep}, 78, 116, 1},
    };
    // A scan has to give the same position and stop at the same word as a run, so both modes share
    // one table.
    for (bool scan : {false, true}) {
        for (const Case &c : cases) {
            SCOPED_TRACE(testing::PrintToString(c.words) + (scan ? " scan" : ""));
            ProgramBuilder program;
            for (TIconCode w : c.words)
                program.add(w);
            load(program);
            if (scan)
                scanMode();
            double x = -1, y = -1;
            ReadPositionArg(x, y);
            EXPECT_EQ(x, c.x);
            EXPECT_EQ(y, c.y);
            EXPECT_EQ(RunPos(), c.posAfter);
            EXPECT_EQ(token(), CmdStep);
            // Turns effects back on after each case, so the next one starts as a run unless it
            // calls scanMode() itself.
            EvaluationErrors().EffectsEnabled = 1;
        }
    }
}

// The first item icon, after CmdMrak, becomes the look of the cloud, and the one after the comma
// the look of the character. SkipCharacterCommand must pass the same words and stop at the same
// place.
TEST_F(Coordinates, CharacterSettingsTakeTheLooksOfItemIcons)
{
    place(2, 3, SceneEast);
    load(ProgramBuilder().add({CmdMrak, 5003, CommaSeparator, 5010, CmdStep}));
    ExecuteCharacterCommand();
    EXPECT_EQ(CharacterState().CloudEnabled, 1);
    EXPECT_EQ(CharacterState().CloudGlyphBase, 5003);
    EXPECT_EQ(CharacterState().CharacterGlyphBase, 5010);
    EXPECT_EQ(token(), CmdStep);

    load(ProgramBuilder().add({CmdMrak, 5003, CommaSeparator, 5010, CmdStep}));
    scanMode();
    SkipCharacterCommand();
    EXPECT_EQ(token(), CmdStep);
}

TEST_F(Coordinates, ObjectCoordinatesOfItemsTheMouseTheCursorAndJoysticks)
{
    TRunAnimatedItem &item = AnimatedItemState().AnimatedItems[4];
    item.x = 100;
    item.y = 50;
    // The record holds the press position first, then the release: 10, 11 is the press and 12, 13
    // the release.
    RunState().MousePositions[MouseLeftRecord] = {10, 11, 12, 13};
    RunState().MousePositions[MousePointerRecord] = {7, 8, 7, 8};
    RunState().OutputCursor.X = 300;
    RunState().OutputCursor.Y = 200;
    struct Case {
        const char *name;
        ProgramBuilder words;
        double value;
        TIconCode after; // the word after the phrase
    };
    // Item 5 is index 4, and its x of 100 lies in column 100 / 39 = 2, counted from 0. The number
    // 500 falls back to an item that was not placed, so it gives 0 and no error. The literal after
    // the button selects its release instead of its press.
    const std::vector<Case> cases = {
        {"an animated item by number", ProgramBuilder().add({ObjectPixelX, AniIDDef}).number(5).add(CmdStep), 100,
         CmdStep},
        {"its column", ProgramBuilder().add({ObjectCellX, AniIDDef}).number(5).add(CmdStep), 2, CmdStep},
        {"a number past the items is clamped", ProgramBuilder().add({ObjectPixelX, AniIDDef}).number(500).add(CmdStep),
         0, CmdStep},
        {"the left button's press", ProgramBuilder().add({ObjectPixelY, MouseLeftButton, CmdStep}), 11, CmdStep},
        {"its release", ProgramBuilder().add({ObjectPixelX, MouseLeftButton}).literal("\"u").add(CmdStep), 12, CmdStep},
        {"the pointer", ProgramBuilder().add({ObjectPixelX, MousePointer, CmdStep}), 7, CmdStep},
        {"the output cursor", ProgramBuilder().add({ObjectPixelY, OutText, CmdStep}), 200, CmdStep},
        {"a joystick that cannot be read", ProgramBuilder().add({ObjectPixelX, Joystick}).number(2).add(CmdStep), -1,
         CmdStep},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        load(c.words);
        bool inCells = false;
        // Differs from the -1 expected for the joystick, so that result cannot be confused with an
        // output left unwritten.
        double value = -99;
        EXPECT_EQ(EvalObjectCoordinate(inCells, value), 0);
        EXPECT_EQ(value, c.value);
        // The evaluator stops on the last word of the phrase, so one step must land on the word
        // after it, also when the phrase ends in a number or a literal.
        NextToken();
        EXPECT_EQ(token(), c.after);
    }
    // Joystick 2 gives -1 when it cannot be read, but number 3 is refused with error 20.
    load(ProgramBuilder().add({ObjectPixelX, Joystick}).number(3).add(CmdStep));
    bool inCells = false;
    double value = 0;
    EXPECT_THROW(EvalObjectCoordinate(inCells, value), ESyntaxError);
    EXPECT_EQ(EvaluationErrors().ProgramErrorCode, 20);
}

TEST_F(Coordinates, SettingTheAnimatedItemsAndThePointersPosition)
{
    // Index 2 is item 3. The reference stays bound to the live record, so the checks below see
    // what the command wrote.
    TRunAnimatedItem &item = AnimatedItemState().AnimatedItems[2];
    item.x = 10;
    item.y = 20;
    load(ProgramBuilder().number(3).add(PixelsPrefix).number(40).add(CommaSeparator).number(60).add(CmdStep));
    ExecuteSetPositionCommand(AniIDDef);
    EXPECT_EQ(item.x, 40);
    EXPECT_EQ(item.y, 60);
    EXPECT_EQ(token(), CmdStep);

    // Setting a position refuses an item number that is too high with error 7, whereas reading a
    // coordinate clamps it.
    load(ProgramBuilder().number(101).add(PixelsPrefix).number(40).add(CommaSeparator).number(60).add(CmdStep));
    EXPECT_THROW(ExecuteSetPositionCommand(AniIDDef), ESyntaxError);
    EXPECT_EQ(EvaluationErrors().ProgramErrorCode, 7);

    load(ProgramBuilder().add(PixelsPrefix).number(90).add(CommaSeparator).number(45).add(CmdStep));
    ExecuteSetPositionCommand(MousePointer);
    const TMouseRecord &pointer = RunState().MousePositions[MousePointerRecord];
    // The press and the release part of the pointer record both take the new position; one
    // coordinate of each is checked.
    EXPECT_EQ(pointer.DownX, 90);
    EXPECT_EQ(pointer.UpY, 45);

    load(ProgramBuilder().add(PixelsPrefix).number(33).add(CommaSeparator).number(44).add(CmdStep));
    ExecuteSetPositionCommand(OutText);
    EXPECT_EQ(RunState().OutputCursor.X, 33);
    EXPECT_EQ(RunState().OutputCursor.Y, 44);
}

} // namespace
} // namespace tamrie
