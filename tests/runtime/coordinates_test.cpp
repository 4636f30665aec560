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

constexpr TIconCode Step = 200001;
constexpr TIconCode Sep = 200110;
constexpr TIconCode Cells = 200101;
constexpr TIconCode Pixels = 200099;

TEST(FloorDiv, RoundsTowardsMinusInfinity)
{
    struct Case {
        int32_t a, b, q;
    } cases[] = {{-1, 39, -1}, {38, 39, 0}, {39, 39, 1}, {-39, 39, -1}, {-40, 39, -2}, {0, 29, 0}, {5, 0, 0}};
    for (const Case &c : cases)
        EXPECT_EQ(FloorDiv(c.a, c.b), c.q) << c.a << "/" << c.b;
}

class Coordinates : public ArgumentsTest {
protected:
    void place(int column, int row, int direction)
    {
        TSceneRecord &scene = RunSceneRecord();
        scene.column = static_cast<int16_t>(column);
        scene.row = static_cast<int16_t>(row);
        scene.direction = static_cast<int16_t>(direction);
    }
    TSceneRecord &scene() { return RunSceneRecord(); }

    TCurrent<TRunSceneState>::Scoped runScene;
    TCurrent<TCharacterState>::Scoped character;
    TCurrent<TPositionState>::Scoped positions;
    TCurrent<TCoordinateState>::Scoped coordinates;
    TCurrent<TVariablesState>::Scoped variables;
    TCurrent<TBlockState>::Scoped blocks;
    TCurrent<TAnimatedItemState>::Scoped animatedItems;
    TCurrent<TRunState>::Scoped runState;
};

TEST_F(Coordinates, FirstItemAheadWalksToTheFirstItem)
{
    place(3, 5, SceneEast);
    scene().cell(5, 4) = 5003; // column 6, row 5
    EXPECT_EQ(FirstItemAhead(false), 5003);
    EXPECT_EQ(FirstItemAhead(true), 2);
    place(3, 1, SceneNorth);
    EXPECT_EQ(FirstItemAhead(false), 151);
    EXPECT_EQ(FirstItemAhead(true), 0);
    place(1, 5, SceneEast);
    scene().cell(1, 4) = 7;
    EXPECT_EQ(FirstItemAhead(true), 0);
    place(14, 5, SceneWest);
    EXPECT_EQ(FirstItemAhead(false), 5003);
    EXPECT_EQ(FirstItemAhead(true), 7);
}

TEST_F(Coordinates, CharacterPixelPositionIsItsCellCorner)
{
    place(3, 5, SceneEast);
    int32_t x = 0, y = 0;
    CharacterPixelPosition(x, y);
    EXPECT_EQ(x, 78);
    EXPECT_EQ(y, 116);
}

TEST_F(Coordinates, PackedCharacterStateSetsLooksDirectionAndCell)
{
    place(1, 1, SceneEast);
    CharacterState().CloudEnabled = 1;
    CharacterState().CharacterShown = 0;
    load(ProgramBuilder().number(4757).add(Step)); // 1 + 4 + 2*8 + 4*32 + 9*512
    ExecuteCharacterCommand();
    EXPECT_EQ(CharacterState().CharacterShown, 1);
    EXPECT_EQ(CharacterState().CloudEnabled, 0);
    EXPECT_EQ(scene().direction, 3);
    EXPECT_EQ(scene().column, 5);
    EXPECT_EQ(scene().row, 10);
    EXPECT_EQ(token(), Step);
}

TEST_F(Coordinates, PackedCharacterStateKeepsACellOutsideTheGrid)
{
    place(2, 3, SceneEast);
    load(ProgramBuilder().number(15 * 32 + 10 * 512).add(Step));
    ExecuteCharacterCommand();
    EXPECT_EQ(scene().column, 2);
    EXPECT_EQ(scene().row, 3);
    EXPECT_EQ(scene().direction, 1);
}

TEST_F(Coordinates, CharacterSettingsList)
{
    place(2, 3, SceneEast);
    load(ProgramBuilder().add({200011, Sep, 200004, 200008, Cells}).number(4).add(Sep).number(6).add(Step));
    ExecuteCharacterCommand();
    EXPECT_EQ(CharacterState().CloudEnabled, 0);
    EXPECT_EQ(CharacterState().CharacterShown, 0);
    EXPECT_EQ(scene().direction, 3);
    EXPECT_EQ(scene().column, 5);
    EXPECT_EQ(scene().row, 7);
    EXPECT_EQ(token(), Step);

    // A position outside the grid leaves the character where it was.
    load(ProgramBuilder().add({200005, Cells}).number(20).add(Sep).number(1).add(Step));
    ExecuteCharacterCommand();
    EXPECT_EQ(CharacterState().CharacterShown, 1);
    EXPECT_EQ(scene().column, 5);
    EXPECT_EQ(scene().row, 7);
}

TEST_F(Coordinates, SettingTheCharactersPositionInPixels)
{
    place(2, 3, SceneEast);
    load(ProgramBuilder().add({Pixels, 200222}).number(40).add(Sep).number(10).add(Step));
    ExecuteSetPositionCommand(200236);
    EXPECT_EQ(scene().column, 0); // just outside the left edge
    EXPECT_EQ(scene().row, 1);

    load(ProgramBuilder().add(Pixels).number(100).add(Sep).number(60).add(Step));
    ExecuteSetPositionCommand(200236);
    EXPECT_EQ(scene().column, 3);
    EXPECT_EQ(scene().row, 3);
}

TEST_F(Coordinates, ObjectCoordinatesOfTheCharacterAndTheCellAhead)
{
    place(3, 5, SceneSouth);
    struct Case {
        std::vector<TIconCode> words;
        double value;
        bool inCells;
    } cases[] = {
        {{200231, 200236}, 2, true},  {{200232, 200236}, 4, true}, {{200234, 200236}, 78, false},
        {{200235, 200236}, 116, false}, {{200232, 200052}, 5, true}, {{200234, Step}, 78, false},
    };
    for (const Case &c : cases) {
        ProgramBuilder program;
        for (TIconCode w : c.words)
            program.add(w);
        load(program);
        bool inCells = !c.inCells;
        double value = -1;
        EXPECT_EQ(EvalObjectCoordinate(inCells, value), 0) << testing::PrintToString(c.words);
        EXPECT_EQ(value, c.value) << testing::PrintToString(c.words);
        EXPECT_EQ(inCells, c.inCells) << testing::PrintToString(c.words);
    }
    load(ProgramBuilder().add({200234, Step}));
    bool inCells = false;
    double value = 0;
    EvalObjectCoordinate(inCells, value);
    EXPECT_EQ(RunPos(), 0); // no object named: the word after the command stays to be read
}

TEST_F(Coordinates, AreaCornerIsAnObjectPosition)
{
    TAreaRecord &area = Document().Areas[4];
    area.defined = 1;
    area.x1 = 40;
    area.y1 = 50;
    load(ProgramBuilder().add({200234, 200097}).number(5).add(Step));
    bool inCells = false;
    double value = 0;
    EvalObjectCoordinate(inCells, value);
    EXPECT_EQ(value, 40);
    load(ProgramBuilder().add({200235, 200097}).number(7).add(Step)); // not defined
    EvalObjectCoordinate(inCells, value);
    EXPECT_EQ(value, 0);
    EXPECT_EQ(RunPos(), 2);
}

class AreaArguments : public Coordinates {
protected:
    void SetUp() override
    {
        Coordinates::SetUp();
        VariablesState().GlobalVariables = NewVariableBlock();
    }
    void setGlobalInt(int slot, int32_t value)
    {
        auto *cell = static_cast<TIntCell *>(VariableSlotAddress(*GlobalVariables(), 203, slot));
        cell->value = value;
        cell->defined = 1;
    }
    std::array<double, 4> read(const ProgramBuilder &program, int &count)
    {
        load(program);
        std::array<double, 4> r{-1, -1, -1, -1};
        count = ReadAreaArgs(0, r[0], r[1], r[2], r[3], 0, 0, 2147483647, 2147483647);
        return r;
    }
};

TEST_F(AreaArguments, CellPrefixSnapsAnAreaVariableToItsCells)
{
    setGlobalInt(140, 45);
    setGlobalInt(141, 40);
    setGlobalInt(142, 100);
    setGlobalInt(143, 70);
    int count = 0;
    EXPECT_EQ(read(ProgramBuilder().add({Cells, 203149, Step}), count), (std::array<double, 4>{39, 29, 78, 58}));
    EXPECT_EQ(count, 4);
    EXPECT_EQ(token(), Step);
    EXPECT_EQ(CoordinateState().AreaInPixels, 1);
    EXPECT_EQ(CoordinateState().AreaInCells, 0);
    EXPECT_EQ(read(ProgramBuilder().add({Pixels, 203149, Step}), count), (std::array<double, 4>{45, 40, 100, 70}));
    EXPECT_EQ(read(ProgramBuilder().add({203149, Step}), count), (std::array<double, 4>{45, 40, 100, 70}));
}

TEST_F(AreaArguments, TwoCellPositionsMakeAnAreaInCells)
{
    int count = 0;
    const auto r = read(ProgramBuilder().add(Cells).number(1).add(Sep).number(2).add(Cells).number(3).add(Sep).number(4).add(Step), count);
    EXPECT_EQ(count, 4);
    EXPECT_EQ(r, (std::array<double, 4>{39, 58, 117, 116}));
    EXPECT_EQ(CoordinateState().AreaInCells, 1);
    EXPECT_EQ(CoordinateState().AreaInPixels, 0);

    read(ProgramBuilder().add(Pixels).number(1).add(Sep).number(2).add(Pixels).number(3).add(Sep).number(4).add(Step), count);
    EXPECT_EQ(CoordinateState().AreaInCells, 0);
    EXPECT_EQ(CoordinateState().AreaInPixels, 1);
}

TEST_F(AreaArguments, LocalAreaVariableOutsideAHelperIsCodedErrorTwo)
{
    load(ProgramBuilder().add({204149, Step}));
    double a = 0, b = 0, c = 0, d = 0;
    EXPECT_THROW(ReadAreaArgs(0, a, b, c, d, 0, 0, 0, 0), ESyntaxError);
    EXPECT_EQ(EvaluationErrors().ProgramErrorCode, 2);
    load(ProgramBuilder().add({204150}).number(3).add(Step));
    scanMode();
    EXPECT_EQ(ReadAreaArgs(0, a, b, c, d, 0, 0, 0, 0), 4);
    EXPECT_EQ(token(), Step);
}

TEST_F(AreaArguments, IndexedAreaVariableGivesTheCoordinatesItHolds)
{
    TIndexedElement element = FindOrAddIndexedElement(*GlobalVariables(), RealType, 150, 2);
    auto *x1 = static_cast<TRealCell *>(element.components[0]);
    auto *y2 = static_cast<TRealCell *>(element.components[3]);
    x1->value = 12.5;
    x1->defined = 1;
    y2->value = 80;
    y2->defined = 1;
    int count = 0;
    EXPECT_EQ(read(ProgramBuilder().add(206150).number(2).add(Step), count), (std::array<double, 4>{12.5, -1, -1, 80}));
    EXPECT_EQ(count, 4);
    EXPECT_EQ(token(), Step);
}

TEST_F(AreaArguments, StackedAreaInScanModeReadsNoFile)
{
    // No program folder holds a stack 5: a run would stop here, a scan only passes the words.
    load(ProgramBuilder().add({200091, Digit(5), 203150, Digit(2), Step}));
    scanMode();
    double a = 1, b = 2, c = 3, d = 4;
    EXPECT_EQ(ReadAreaArgs(0, a, b, c, d, 0, 0, 0, 0), 4);
    EXPECT_EQ(token(), Step);
    EXPECT_EQ((std::array<double, 4>{a, b, c, d}), (std::array<double, 4>{1, 2, 3, 4}));
}

TEST_F(Coordinates, ObjectPositionsAfterEitherCoordinatesIcon)
{
    // The character in column 3, row 5 facing east; item 4 at (100, 47); area 2 from (50, 70).
    place(3, 5, SceneEast);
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
        {{200233, 200236, Step}, 78, 116, 2},
        {{200230, 200236, Step}, 78, 116, 2},
        {{200236, Step}, 78, 116, 1},
        {{200233, 200052, Step}, 117, 116, 2},
        {{200233, 200061, Digit(4), Step}, 100, 47, 3},
        // The cell form snaps the item's pixel position to the corner of its cell.
        {{200230, 200061, Digit(4), Step}, 78, 29, 3},
        {{200233, 200097, Digit(2), Step}, 50, 70, 3},
        {{200230, 200097, Digit(2), Step}, 39, 58, 3},
        // A coordinates icon without an object: the character, the next word is left.
        {{200233, Step}, 78, 116, 1},
        {{200230, Step}, 78, 116, 1},
    };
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
            EXPECT_EQ(token(), Step);
            EvaluationErrors().EffectsEnabled = 1;
        }
    }
}

TEST_F(Coordinates, CharacterSettingsTakeTheLooksOfItemIcons)
{
    place(2, 3, SceneEast);
    load(ProgramBuilder().add({200012, 5003, Sep, 5010, Step}));
    ExecuteCharacterCommand();
    EXPECT_EQ(CharacterState().CloudEnabled, 1);
    EXPECT_EQ(CharacterState().CloudGlyphBase, 5003);
    EXPECT_EQ(CharacterState().CharacterGlyphBase, 5010);
    EXPECT_EQ(token(), Step);

    load(ProgramBuilder().add({200012, 5003, Sep, 5010, Step}));
    scanMode();
    SkipCharacterCommand();
    EXPECT_EQ(token(), Step);
}

TEST_F(Coordinates, ObjectCoordinatesOfItemsTheMouseTheCursorAndJoysticks)
{
    TRunAnimatedItem &item = AnimatedItemState().AnimatedItems[4];
    item.x = 100;
    item.y = 50;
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
    const std::vector<Case> cases = {
        {"an animated item by number", ProgramBuilder().add({200234, 200061}).number(5).add(Step), 100, Step},
        {"its column", ProgramBuilder().add({200231, 200061}).number(5).add(Step), 2, Step},
        {"a number past the items is clamped", ProgramBuilder().add({200234, 200061}).number(500).add(Step), 0, Step},
        {"the left button's press", ProgramBuilder().add({200235, 200102, Step}), 11, Step},
        {"its release", ProgramBuilder().add({200234, 200102}).literal("\"u").add(Step), 12, Step},
        {"the pointer", ProgramBuilder().add({200234, 200238, Step}), 7, Step},
        {"the output cursor", ProgramBuilder().add({200235, 200237, Step}), 200, Step},
        {"a joystick that cannot be read", ProgramBuilder().add({200234, 200292}).number(2).add(Step), -1, Step},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        load(c.words);
        bool inCells = false;
        double value = -99;
        EXPECT_EQ(EvalObjectCoordinate(inCells, value), 0);
        EXPECT_EQ(value, c.value);
        NextToken();
        EXPECT_EQ(token(), c.after);
    }
    load(ProgramBuilder().add({200234, 200292}).number(3).add(Step));
    bool inCells = false;
    double value = 0;
    EXPECT_THROW(EvalObjectCoordinate(inCells, value), ESyntaxError);
    EXPECT_EQ(EvaluationErrors().ProgramErrorCode, 20);
}

TEST_F(Coordinates, SettingTheAnimatedItemsAndThePointersPosition)
{
    TRunAnimatedItem &item = AnimatedItemState().AnimatedItems[2];
    item.x = 10;
    item.y = 20;
    load(ProgramBuilder().number(3).add(Pixels).number(40).add(Sep).number(60).add(Step));
    ExecuteSetPositionCommand(200061);
    EXPECT_EQ(item.x, 40);
    EXPECT_EQ(item.y, 60);
    EXPECT_EQ(token(), Step);

    load(ProgramBuilder().number(101).add(Pixels).number(40).add(Sep).number(60).add(Step));
    EXPECT_THROW(ExecuteSetPositionCommand(200061), ESyntaxError);
    EXPECT_EQ(EvaluationErrors().ProgramErrorCode, 7);

    load(ProgramBuilder().add(Pixels).number(90).add(Sep).number(45).add(Step));
    ExecuteSetPositionCommand(200238);
    const TMouseRecord &pointer = RunState().MousePositions[MousePointerRecord];
    EXPECT_EQ(pointer.DownX, 90);
    EXPECT_EQ(pointer.UpY, 45);

    load(ProgramBuilder().add(Pixels).number(33).add(Sep).number(44).add(Step));
    ExecuteSetPositionCommand(200237);
    EXPECT_EQ(RunState().OutputCursor.X, 33);
    EXPECT_EQ(RunState().OutputCursor.Y, 44);
}

} // namespace
} // namespace tamrie
