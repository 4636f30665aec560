/*
 * Exercises the readers that turn program words into points, rectangles, cell contents and
 * animation settings. The fixture installs a list of words, puts the reader on the first and sets
 * the character in the scene; a test then calls one reader and compares the values, the number of
 * coordinates given and the word where reading stopped. Cells are 39 by 29 pixels, and cell
 * results are the upper left corner of the cell. EffectsEnabled decides the mode: at 1 bad input
 * raises, at 0 (scan mode) the words are only passed over. As this flag and the error code are
 * shared state, tests set them back between steps.
 */
#include "interpreter/positions.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/resource_table.h"
#include "interpreter/animated_items.h"
#include "platform/codepage.h"
#include "runtime/variable_files.h"
#include "support/temp_dir.h"
#include "interpreter/run_errors.h"
#include "interpreter/run_state.h"
#include "interpreter/token_reader.h"
#include "language/evaluation_errors.h"
#include "support/program_builder.h"
#include "support/scene_fixture.h"

namespace tamrie {
namespace {

using test::SceneFixture;

class PositionsTest : public ::testing::Test {
protected:
    // Runs after the scoped members below are constructed, so the flag is set in this test's own
    // error state.
    void SetUp() override { EvaluationErrors().EffectsEnabled = 1; }

    // Installs the words as the program and puts the reader on the first.
    void program(const std::vector<TIconCode> &words)
    {
        ProgramBuilder b;
        for (TIconCode w : words)
            b.add(w);
        b.install();
        RunPos() = 0;
        RunItemsLeft() = static_cast<int32_t>(words.size());
    }
    // Column and row count from 1, while scene.record().cell() counts from 0: column 3, row 2 is
    // the cell whose corner is at 2 * 39 = 78 and 1 * 29 = 29.
    void place(int col1, int row1, int dir)
    {
        scene.record().column = static_cast<int16_t>(col1);
        scene.record().row = static_cast<int16_t>(row1);
        scene.record().direction = static_cast<int16_t>(dir);
    }

    SceneFixture scene;
    TCurrent<TTokenReaderState>::Scoped reader;
    TCurrent<TTokenState>::Scoped tokens;
    TCurrent<TEvaluationErrors>::Scoped errors;
    TCurrent<TPositionState>::Scoped positions;
    TCurrent<TRunState>::Scoped runState;
};

TEST_F(PositionsTest, PointTerm_CoordinateWords)
{
    // x and y go in as well as out: a coordinate that the words don't give keeps what the caller
    // passed. The count says how many were given, and posAfter is the index of the first word not
    // consumed.
    struct Case {
        std::vector<TIconCode> words;
        uint8_t mode;
        double inX, inY;
        double x, y;
        int count;
        uint8_t inPixels;
        int32_t posAfter;
    };
    // In the first case the y of 40 lies in the second cell row and is snapped to 29. In mode 1
    // the first word fills x and the second fills y whatever their axis, but each keeps its own
    // cell size: Y 2 gives 2 * 29 = 58 in x and X 3 gives 117 in y.
    const Case cases[] = {
        // X 3 alone: x in cells, y kept but snapped to its cell.
        {{CellX, Digit(3)}, 0, 10, 40, 117, 29, 1, 0, 2},
        {{CellY, Digit(2), CellX, Digit(3)}, 0, 0, 0, 117, 58, 2, 0, 4},
        // A second X is left for the caller.
        {{CellX, Digit(3), CellX, Digit(4)}, 0, 0, 0, 117, 0, 1, 0, 2},
        // Mode 1 takes the words in their order and snaps nothing.
        {{CellY, Digit(2), CellX, Digit(3)}, 1, 0, 0, 58, 117, 2, 0, 4},
        {{PixelX, Digit(1), Digit(0), Digit(0), PixelY, Digit(5), Digit(0)}, 0, 0, 0, 100, 50, 2, 1, 7},
        // Not a position: nothing read.
        {{Digit(5)}, 0, 7, 8, 7, 8, 0, 0, 0},
    };
    for (const Case &c : cases) {
        program(c.words);
        double x = c.inX, y = c.inY;
        EXPECT_EQ(EvaluatePointTerm(c.mode, x, y, 0, 0), c.count);
        EXPECT_DOUBLE_EQ(x, c.x);
        EXPECT_DOUBLE_EQ(y, c.y);
        EXPECT_EQ(PositionState().PositionInPixels, c.inPixels);
        EXPECT_EQ(RunPos(), c.posAfter);
    }
}

TEST_F(PositionsTest, PointExpression_ProductsBeforeSumsPerComponent)
{
    // X 10 Y 5 - X 2 Y 1 * X 3 Y 2: (390, 145) - (78, 29) * (117, 58).
    program({CellX, Digit(1), Digit(0), CellY, Digit(5), MinusOp, CellX, Digit(2), CellY, Digit(1), TimesOp, CellX,
             Digit(3), CellY, Digit(2)});
    double x = 0, y = 0;
    EXPECT_EQ(EvaluatePointExpression(0, x, y, 0, 0), 2);
    // TimesOp binds tighter than MinusOp, so 78 * 117 is taken off 390, giving -8736. Working from
    // left to right would give (390 - 78) * 117 instead.
    EXPECT_DOUBLE_EQ(x, 390 - 78 * 117);
    EXPECT_DOUBLE_EQ(y, 145 - 29 * 58);
    EXPECT_EQ(RunPos(), 15);
}

TEST_F(PositionsTest, PointExpression_DivisionByAZeroComponentIsAnError)
{
    // X 4 Y 2 / X 2: the right term's y is 0.
    program({CellX, Digit(4), CellY, Digit(2), DivideOp, CellX, Digit(2)});
    double x = 0, y = 0;
    // The x parts alone would divide well, 156 / 78. One zero component is enough to raise, and
    // the error code is then 1.
    EXPECT_THROW(EvaluatePointExpression(0, x, y, 0, 0), ESyntaxError);
    EXPECT_EQ(EvaluationErrors().ProgramErrorCode, 1);

    // A division whose right side is missing divides by the empty term.
    program({CellX, Digit(4), CellY, Digit(2), DivideOp, Digit(2)});
    EXPECT_THROW(EvaluatePointExpression(0, x, y, 0, 0), ESyntaxError);

    // In scan mode the step is skipped.
    EvaluationErrors().EffectsEnabled = 0;
    // Looking east from column 3, row 3 gives the point (117, 58). The division has no right side,
    // so in scan mode this left term comes back unchanged with a count of 2.
    place(3, 3, SceneEast);
    program({CellsPrefix, TamriesDirection, DivideOp, EndOfLine});
    x = y = 0;
    EXPECT_EQ(EvaluatePointExpression(0, x, y, 0, 0), 2);
    EXPECT_DOUBLE_EQ(x, 117);
    EXPECT_DOUBLE_EQ(y, 58);
}

TEST_F(PositionsTest, PointExpression_DivisionAndModuloOfWholePoints)
{
    // Both points are scaled to pixels before dividing, so the cell size cancels out: 156 / 78 and
    // 174 / 87 are both 2. The quotient is a bare number and is not scaled to cells again.
    program({CellX, Digit(4), CellY, Digit(6), DivideOp, CellX, Digit(2), CellY, Digit(3)});
    double x = 0, y = 0;
    EvaluatePointExpression(0, x, y, 0, 0);
    EXPECT_DOUBLE_EQ(x, 2.0);
    EXPECT_DOUBLE_EQ(y, 2.0);
    program({PixelX, Digit(7), PixelY, Digit(9), ModuloOp, PixelX, Digit(4), PixelY, Digit(5)});
    EvaluatePointExpression(0, x, y, 0, 0);
    // The remainder is taken for each component on its own: 7 by 4 leaves 3 and 9 by 5 leaves 4.
    EXPECT_DOUBLE_EQ(x, 3.0);
    EXPECT_DOUBLE_EQ(y, 4.0);

    // 2^31 and 2^32 - 1 are the lowest int32 and -1 in whole 32-bit parts: a remainder by -1 is
    // 0, and the lowest int32 divided by -1 does not overflow.
    std::vector<TIconCode> words = {PixelX};
    // A number in a program is one word per decimal digit, so the long values are spelled out
    // digit by digit.
    auto digits = [&words](const char *n) {
        for (const char *c = n; *c; ++c)
            words.push_back(Digit(*c - '0'));
    };
    digits("2147483648");
    words.insert(words.end(), {PixelY, Digit(9), ModuloOp, PixelX});
    digits("4294967295");
    words.insert(words.end(), {PixelY, Digit(5)});
    program(words);
    EvaluatePointExpression(0, x, y, 0, 0);
    EXPECT_DOUBLE_EQ(x, 0.0);
    EXPECT_DOUBLE_EQ(y, 4.0);
}

TEST_F(PositionsTest, CellAhead_IsNotClippedToTheScene)
{
    struct Case {
        int col, row, dir;
        int32_t x, y;
    };
    // Each case stands at one edge of the scene and looks outwards. From column 15 looking east, x
    // is 15 * 39 = 585; from column 1 looking west, x is -39. The other coordinate stays on the
    // character's own cell, as in (3 - 1) * 29 = 58.
    const Case cases[] = {
        {15, 3, SceneEast, 585, 58}, {2, 10, SceneSouth, 39, 290}, {1, 4, SceneWest, -39, 87}, {6, 1, SceneNorth, 195, -29},
    };
    for (const Case &c : cases) {
        place(c.col, c.row, c.dir);
        int32_t x = 0, y = 0;
        GetCellAheadPosition(x, y);
        EXPECT_EQ(x, c.x);
        EXPECT_EQ(y, c.y);
    }
}

TEST_F(PositionsTest, ReadItemAtPosition_CellContentsEmptyAndOutside)
{
    // Indexes here count from 0. Column 3, row 5 is cell (2, 4), and one step east leads to (3,
    // 4).
    scene.record().cell(3, 4) = 5007;
    place(3, 5, SceneEast); // in front: cell (3, 4)
    program({});
    int32_t item = -5;
    ReadItemAtPosition(item, true);
    EXPECT_EQ(item, 5007);

    // The cell ahead would be column 16. Outside the scene the reader gives 151 instead of a
    // cell's content.
    place(15, 5, SceneEast);
    ReadItemAtPosition(item, true);
    EXPECT_EQ(item, 151);

    // X 2 (y defaults to the character's row): an empty cell.
    place(1, 1, SceneEast);
    // The character stands in row 1, so the position is cell (2, 0). An empty cell gives 0, which
    // differs from the 151 for outside.
    program({CellX, Digit(2)});
    ReadItemAtPosition(item, false);
    EXPECT_EQ(item, 0);
}

TEST_F(PositionsTest, PrefixedArea_TakesItsFirstCornerAndBadNumbersRaise)
{
    Document().Areas[2].defined = 1;
    Document().Areas[2].x1 = 50;
    // A corner with this y leaves the caller's y in place: 77 comes back unchanged although the
    // area supplies x. The count is still 2.
    Document().Areas[2].y1 = 2147483647;
    program({PixelsPrefix, Area, Digit(3)});
    double x = 0, y = 77;
    EXPECT_EQ(EvaluatePointTerm(0, x, y, 0, 0), 2);
    EXPECT_DOUBLE_EQ(x, 50);
    EXPECT_DOUBLE_EQ(y, 77);
    EXPECT_EQ(RunPos(), 3);

    program({CellsPrefix, Area, Digit(3)});
    x = 0;
    y = 77;
    EvaluatePointTerm(0, x, y, 0, 0);
    // With the cell prefix both values are snapped: 50 falls into the column at 39, and the
    // caller's 77 into the row at 58.
    EXPECT_DOUBLE_EQ(x, 39);
    EXPECT_DOUBLE_EQ(y, 58);

    // Area 201 does not exist, and the number is rejected before a corner is used.
    program({PixelsPrefix, Area, Digit(2), Digit(0), Digit(1)});
    EXPECT_THROW(EvaluatePointTerm(0, x, y, 0, 0), EAreaError);
}

TEST_F(PositionsTest, PrefixedDirection_IsTheCellAhead)
{
    place(4, 4, SceneSouth);
    program({CellsPrefix, TamriesDirection});
    double x = 0, y = 0;
    EXPECT_EQ(EvaluatePointTerm(0, x, y, 0, 0), 2);
    // From column 4, row 4 looking south, x stays at 3 * 39 = 117 and y moves on to 4 * 29 = 116.
    EXPECT_DOUBLE_EQ(x, 117);
    EXPECT_DOUBLE_EQ(y, 116);
    EXPECT_EQ(RunPos(), 2);
}

TEST_F(PositionsTest, MeasurePositionExpression_StepsBackOntoADanglingOperator)
{
    program({CellsPrefix, TamriesDirection, PlusOp, Digit(5)});
    // The digit 5 is no position, so PlusOp has no right side. The reader returns to index 2, the
    // operator itself, which leaves it for the caller to read.
    EXPECT_EQ(MeasurePositionExpression(), 2);
    EXPECT_EQ(RunPos(), 2);
    EXPECT_EQ(EvaluationErrors().EffectsEnabled, 1);
    program({CellsPrefix, TamriesDirection, TimesOp, PixelsPrefix, TamriesDirection, Digit(5)});
    EXPECT_EQ(MeasurePositionExpression(), 2);
    // Here the operator has a right side, so both terms are consumed and reading stops at index 5,
    // on the digit.
    EXPECT_EQ(RunPos(), 5);
}

TEST_F(PositionsTest, MouseAndOutputCursor_AsPoints)
{
    // The results use only the first two numbers of a record, the pixel position. For cells, 100
    // falls into the column at 78 and 50 into the row at 29.
    RunState().MousePositions[MouseLeftRecord] = {100, 50, 7, 8};
    RunState().MousePositions[MouseRightRecord] = {300, 200, 0, 0};
    RunState().OutputCursor.X = 130;
    RunState().OutputCursor.Y = 65;
    struct Case {
        std::vector<TIconCode> words;
        double x, y;
        uint8_t inPixels;
        int32_t posAfter;
    };
    // A mouse word without a prefix gives pixels. The cursor at (130, 65) lies in the cell with
    // its corner at (117, 58), which is what the cell forms return.
    const Case cases[] = {
        {{CellsPrefix, MouseLeftButton}, 78, 29, 0, 2},
        {{PixelsPrefix, MouseLeftButton}, 100, 50, 1, 2},
        {{MouseRightButton}, 300, 200, 1, 1},
        {{PixelsPrefix, Screen}, 130, 65, 1, 2},
        {{CellsPrefix, Screen}, 117, 58, 0, 2},
        // The coordinate words take the cursor's pixel, or its cell's corner.
        {{PixelX, Screen, PixelY, Screen}, 130, 65, 1, 4},
        {{CellX, Screen, CellY, Screen}, 117, 58, 0, 4},
    };
    for (const Case &c : cases) {
        program(c.words);
        double x = 0, y = 0;
        EXPECT_EQ(EvaluatePointTerm(0, x, y, 0, 0), 2);
        EXPECT_DOUBLE_EQ(x, c.x);
        EXPECT_DOUBLE_EQ(y, c.y);
        EXPECT_EQ(PositionState().PositionInPixels, c.inPixels);
        EXPECT_EQ(RunPos(), c.posAfter);
    }
}

TEST_F(PositionsTest, ObjectWords_GiveTheObjectsPlaces)
{
    place(3, 2, 1);
    struct Case {
        const char *name;
        std::vector<TIconCode> words;
        double x, y;
        uint8_t inPixels;
    };
    // A word without a prefix brings its own unit: the character counts in cells, the output
    // cursor in pixels. A prefix overrides this. The character's place is a cell corner already,
    // so there only the unit flag changes; the cursor is snapped.
    const std::vector<Case> cases = {
        {"the character", {CmdTamrie}, 78, 29, 0},
        {"the output cursor", {OutText}, 130, 65, 1},
        {"xy and the character", {PixelsPrefix, CmdTamrie}, 78, 29, 1},
        {"XY and the output cursor, snapped", {CellsPrefix, OutText}, 117, 58, 0},
    };
    RunState().OutputCursor.X = 130;
    RunState().OutputCursor.Y = 65;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        program(c.words);
        double x = 0, y = 0;
        EXPECT_EQ(EvaluatePointTerm(0, x, y, 0, 0), 2);
        EXPECT_DOUBLE_EQ(x, c.x);
        EXPECT_DOUBLE_EQ(y, c.y);
        EXPECT_EQ(PositionState().PositionInPixels, c.inPixels);
        EXPECT_EQ(RunPos(), static_cast<int32_t>(c.words.size()));
    }
}

TEST_F(PositionsTest, MeasurePositionExpression_KeepsTheCallersMode)
{
    // Measuring changes EffectsEnabled while it runs, so both start values are tried: restoring a
    // fixed 1 would pass the second round and fail the first.
    for (uint8_t effects : {uint8_t{0}, uint8_t{1}}) {
        program({CellsPrefix, TamriesDirection, PlusOp, PixelsPrefix, TamriesDirection, EndOfLine});
        EvaluationErrors().EffectsEnabled = effects;
        EXPECT_EQ(MeasurePositionExpression(), 2);
        EXPECT_EQ(RunPos(), 5);
        EXPECT_EQ(EvaluationErrors().EffectsEnabled, effects);
    }
}

TEST_F(PositionsTest, CellWordAlone_KeepsTheLowestYWithoutOverflow)
{
    // Snapping the lowest int32 goes below it (no wrap into a large positive value).
    program({CellX, Digit(2)});
    double x = 0, y = -2147483648.0;
    EXPECT_EQ(EvaluatePointTerm(0, x, y, 0, 0), 1);
    EXPECT_DOUBLE_EQ(x, 78);
    // -2147483648 is no multiple of 29, and the next one below is -2147483669, which fits a double
    // but not an int32. Rounding towards zero would give a larger value and fail here.
    EXPECT_LE(y, -2147483648.0);
}

TEST_F(PositionsTest, StackedPointVariable_ComesFromItsFile)
{
    test::TempDir dir;
    Document().ProgramFolder = ToShortString(dir.path() + "/");
    Document().ProgramName = "prog";
    // The third point of the global point list of stack 3.
    std::vector<TVarFileRecord> records(1);
    // The record names the variable 203148 and the index 3, and its value is the point (100, 50).
    // The program asks for the same three things: stack, variable and index.
    records[0] = {203148, 3, VarKindPoint, {}, {100, 50}, {}};
    WriteVariableFile(3, records);
    program({Heap, Digit(3), 203148, Digit(3), CmdStep});
    double x = 1, y = 2;
    EXPECT_EQ(EvaluatePointTerm(0, x, y, 0, 0), 2);
    EXPECT_DOUBLE_EQ(x, 100);
    EXPECT_DOUBLE_EQ(y, 50);
    // Index 4 is CmdStep, the first word after the index of the point.
    EXPECT_EQ(RunPos(), 4);

    // In scan mode the file is not read.
    program({Heap, Digit(4), 203148, Digit(3), CmdStep});
    // Stack 4 has no file, so reading it would raise. The scan getting through shows that it is
    // left alone.
    EvaluationErrors().EffectsEnabled = 0;
    x = 1;
    EXPECT_NO_THROW(EvaluatePointTerm(0, x, y, 0, 0));
    EvaluationErrors().EffectsEnabled = 1;
    // A stack without its file is the stack file's error.
    program({Heap, Digit(4), 203148, Digit(3), CmdStep});
    EXPECT_ANY_THROW(EvaluatePointTerm(0, x, y, 0, 0));
}

class RectanglesAndAnimationValues : public PositionsTest {
protected:
    // Items are numbered from 1 in programs and stored from 0, so item(5) is entry 4. n must be at
    // least 1, because 0 would wrap to a huge index.
    TRunAnimatedItem &item(int n) { return AnimatedItemState().AnimatedItems[static_cast<size_t>(n - 1)]; }
    TCurrent<TAnimatedItemState>::Scoped animated;
};

TEST_F(RectanglesAndAnimationValues, Rectangle_AreasAndItemsNormalised)
{
    // The corners are stored the wrong way round, (200, 100) before (50, 20), so the reader has to
    // swap both axes.
    TAreaRecord &area = Document().Areas[2];
    area.defined = 1;
    area.x1 = 200;
    area.y1 = 100;
    area.x2 = 50;
    area.y2 = 20;
    item(4).x = 10;
    item(4).y = 20;
    struct Case {
        const char *name;
        std::vector<TIconCode> words;
        int32_t l, t, r, b;
        // The result tells what the rectangle came from: -1 for an area, otherwise the item's
        // index from 0, so item 4 gives 3.
        int32_t result;
        // 0 when the item number was left out and item 1 stands in, 1 when a number was read.
        uint8_t given;
    };
    // An item's rectangle is its place plus the size of one cell: 10 + 39 = 49 and 20 + 29 = 49.
    const std::vector<Case> cases = {
        {"an area, swapped into order", {Area, Digit(3)}, 50, 20, 200, 100, -1, 1},
        {"an animated item's picture", {AniIDDef, Digit(4)}, 10, 20, 49, 49, 3, 1},
        {"item 1 without a number", {AniIDDef}, 0, 0, 39, 29, 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        program(c.words);
        int32_t l = -5, t = -5, r = -5, b = -5;
        // Neither 0 nor 1, so that a flag left unwritten is noticed.
        uint8_t given = 9;
        EXPECT_EQ(ReadRectangleArgument(l, t, r, b, given), c.result);
        EXPECT_EQ((std::vector<int32_t>{l, t, r, b}), (std::vector<int32_t>{c.l, c.t, c.r, c.b}));
        EXPECT_EQ(given, c.given);
        EXPECT_EQ(RunPos(), static_cast<int32_t>(c.words.size()));
    }
}

TEST_F(RectanglesAndAnimationValues, Rectangle_BadNumbersRaiseExceptInScanMode)
{
    // Two different ways to fail with the same error: area 5 is not defined in this test, and 201
    // lies outside the table.
    for (const std::vector<TIconCode> &words :
         {std::vector<TIconCode>{Area, Digit(5)}, {Area, Digit(2), Digit(0), Digit(1)}}) {
        program(words);
        int32_t l = 1, t = 2, r = 3, b = 4;
        uint8_t given = 0;
        EXPECT_THROW(ReadRectangleArgument(l, t, r, b, given), EAreaError);
    }
    program({AniIDDef, Digit(0)});
    int32_t l = 1, t = 2, r = 3, b = 4;
    uint8_t given = 0;
    EXPECT_THROW(ReadRectangleArgument(l, t, r, b, given), ESyntaxError);
    // A bad item number is a syntax error with code 7, unlike a bad area number, which raises
    // EAreaError.
    EXPECT_EQ(EvaluationErrors().ProgramErrorCode, 7);

    // In scan mode nothing raises.
    EvaluationErrors().EffectsEnabled = 0;
    program({AniIDDef, Digit(0), CmdStep});
    EXPECT_NO_THROW(ReadRectangleArgument(l, t, r, b, given));
    program({Area, Digit(5), CmdStep});
    EXPECT_NO_THROW(ReadRectangleArgument(l, t, r, b, given));
}

TEST_F(RectanglesAndAnimationValues, AnimationValue_SettingsOfTheItem)
{
    // The setters get values that mostly differ from each other, so that a reader returning the
    // wrong field is caught.
    TRunAnimatedItem &a = item(5);
    a.SetFirstItem(5001);
    a.SetLastItem(5004);
    a.SetRepetitions(2);
    a.SetEndPhase(3);
    a.SetDuration(550);
    a.SetVisibility(6);
    a.SetTrace(3);
    a.SetPhase(2);
    struct Case {
        std::vector<TIconCode> words;
        int32_t value;
    };
    // AniIDDef in front changes what the same setting word asks for: CmdAniPhase gives 2 alone and
    // 7 with it, CmdAniNumber 0 and 2, CmdAniStyle 1 and 0. The time does not come back as it was
    // set: 550 reads as 10.
    const std::vector<Case> cases = {
        {{CmdAniVisibility, Digit(5)}, 6},
        {{CmdAniTrail, Digit(5)}, 3},
        {{CmdAniTime, Digit(5)}, 10},
        {{CmdAniEnd, Digit(5)}, 5004},
        {{CmdAniStart, Digit(5)}, 5001},
        {{CmdAniPhase, Digit(5)}, 2},
        {{AniIDDef, CmdAniPhase, Digit(5)}, 7},
        {{AniIDDef, CmdAniNumber, Digit(5)}, 2},
        {{CmdAniNumber, Digit(5)}, 0},
        {{AniIDDef, CmdAniStyle, Digit(5)}, 0},
        {{CmdAniStyle, Digit(5)}, 1},
        {{CmdAniPlay, Digit(5)}, 0},
        {{CmdAniHidePlay, Digit(5)}, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.words.size() == 3 ? "prefixed" : "plain");
        // The number is the last word, so the one before it is the setting being tested.
        SCOPED_TRACE(c.words[c.words.size() - 2]);
        program(c.words);
        int32_t value = -99;
        ReadAnimationValue(value);
        EXPECT_EQ(value, c.value);
        // The operand ends on its last word.
        EXPECT_EQ(RunPos(), static_cast<int32_t>(c.words.size()) - 1);
    }
}

TEST_F(RectanglesAndAnimationValues, AnimationValue_WithoutNumberTheCurrentItemOrItem1)
{
    item(5).SetVisibility(7);
    item(1).SetVisibility(2);
    program({CmdAniVisibility, CmdStep});
    int32_t value = 0;
    // The current item is an index from 0, so 4 means item 5. With -1 there is no current item and
    // item 1 is used.
    AnimatedItemState().CurrentAnimItem = 4;
    ReadAnimationValue(value);
    EXPECT_EQ(value, 7);
    // Without a number the setting word itself is the last word read, so the position stays at 0.
    EXPECT_EQ(RunPos(), 0);
    AnimatedItemState().CurrentAnimItem = -1;
    program({CmdAniVisibility, CmdStep});
    ReadAnimationValue(value);
    EXPECT_EQ(value, 2);
}

TEST_F(RectanglesAndAnimationValues, AnimationValue_BadNumberAndItemWordAlone)
{
    program({CmdAniVisibility, Digit(0)});
    int32_t value = 0;
    EXPECT_THROW(ReadAnimationValue(value), ESyntaxError);
    EXPECT_EQ(EvaluationErrors().ProgramErrorCode, 7);
    EvaluationErrors().EffectsEnabled = 0;
    program({CmdAniVisibility, Digit(0)});
    // In scan mode the same bad number gives 0 and raises nothing.
    ReadAnimationValue(value);
    EXPECT_EQ(value, 0);
    EvaluationErrors().EffectsEnabled = 1;

    // The item word without a setting: the item in front of the character.
    place(1, 10, 1);
    scene.record().cell(1, 9) = 5003;
    program({AniIDDef, CmdStep});
    ReadAnimationValue(value);
    EXPECT_EQ(value, 5003);
    EXPECT_EQ(RunPos(), 0);
}

TEST_F(PositionsTest, ReleaseInputState_NothingCountsAsHeld)
{
    TRunState &s = RunState();
    // Tables and counters are filled first, since on a fresh state the checks would pass without
    // any release.
    s.KeyDownTable[65] = 1;
    s.KeyDownTable[1] = 1;
    s.ScanCodeDownTable[30] = 1;
    s.HeldKeyCount = 2;
    s.HeldButtonCount = 1;
    ReleaseInputState();
    for (uint8_t b : s.KeyDownTable)
        ASSERT_EQ(b, 0);
    for (uint8_t b : s.ScanCodeDownTable)
        ASSERT_EQ(b, 0);
    EXPECT_EQ(s.HeldKeyCount, 0);
    EXPECT_EQ(s.HeldButtonCount, 0);
}

// "0,000...01" with the 1 at the given decimal place.
void AddTinyNumber(std::vector<TIconCode> &words, int place)
{
    words.push_back(Digit(0));
    words.push_back(DecimalPointIcon);
    // Writes place - 1 zeros: for place 170 that is 169 zeros before the final 1. For place 1 the
    // loop does nothing and the number is 0,1.
    for (int i = 1; i < place; ++i)
        words.push_back(Digit(0));
    words.push_back(Digit(1));
}

// The division by zero is a component of 0, not a product of the components that comes out 0:
// two tiny components whose product is below the smallest double still divide.
TEST_F(PositionsTest, PointQuotient_EachComponentIsTestedForZero)
{
    const struct { const char *what; int placeX, placeY; bool error; } cases[] = {
        // 1e-170 * 1e-170 is 0 in doubles; neither component is.
        {"two tiny components", 170, 170, false},
        {"a tiny and a zero component", 170, 0, true},
        {"a zero and a tiny component", 0, 170, true},
    };
    for (const auto &c : cases) {
        // X 8 Y 8 / X 0,0..1 Y 0,0..1 in pixels; a place of 0 is the component 0.
        std::vector<TIconCode> words = {PixelX, Digit(8), PixelY, Digit(8), DivideOp, PixelX};
        if (c.placeX)
            AddTinyNumber(words, c.placeX);
        else
            words.push_back(Digit(0));
        words.push_back(PixelY);
        if (c.placeY)
            AddTinyNumber(words, c.placeY);
        else
            words.push_back(Digit(0));
        program(words);
        // The code stays set after an error. Without this reset the third case could pass on the 1
        // left by the second.
        EvaluationErrors().ProgramErrorCode = 0;
        double x = 0, y = 0;
        if (c.error) {
            EXPECT_THROW(EvaluatePointExpression(0, x, y, 0, 0), ESyntaxError) << c.what;
            EXPECT_EQ(EvaluationErrors().ProgramErrorCode, 1) << c.what;
        } else {
            EXPECT_NO_THROW(EvaluatePointExpression(0, x, y, 0, 0)) << c.what;
            EXPECT_EQ(EvaluationErrors().ProgramErrorCode, 0) << c.what;
            // 8 / 1e-170 is 8e170, still within the range of a double. Comparing the ratio with 1
            // makes the tolerance relative; an absolute 1e-9 would mean nothing at this size.
            EXPECT_NEAR(x / 8e170, 1.0, 1e-9) << c.what;
            EXPECT_NEAR(y / 8e170, 1.0, 1e-9) << c.what;
        }
    }
}

} // namespace
} // namespace tamrie
