// Whole runs of assignments whose values are positions: point variables from points, the
// character's place and the cell in front of it, areas from areas and from two points, object
// positions, areas kept in a variable stack, and the errors of such assignments.
#include <gtest/gtest.h>

#include <QDir>

#include <functional>
#include <string>
#include <vector>

#include "core/document.h"
#include "core/icon_codes.h"
#include "core/ui_text.h"
#include "interpreter/positions.h"
#include "interpreter/run_start.h"
#include "platform/codepage.h"
#include "platform/host.h"
#include "runtime/assignment.h"
#include "support/program_builder.h"
#include "support/run_harness.h"
#include "support/scripted_host.h"
#include "support/temp_dir.h"

namespace tamrie {
namespace {

using test::TRunHarness;

// Variables of the integer bank 203 and the real bank 206: XY (in cells), xy, x1y1, the point
// list, the area and the area list, and a local point.
constexpr TIconCode IntXY = 203144, IntXy = 203145, IntX1y1 = 203146, IntArea = 203149, IntAreas = 203150;
// The thousands are the bank and the last three digits the slot, so slot 145 is xy in the integer,
// local and real banks alike.
constexpr TIconCode IntPoints = 203148, IntA = 203001, LocalXy = 204145;
constexpr TIconCode RealXy = 206145, RealArea = 206149;
constexpr int SlotX1 = 140, SlotY1 = 141, SlotX2 = 142, SlotY2 = 143;

// Keeps the bank and replaces the slot: Var(206149, 140) is 206149 / 1000 * 1000 + 140 = 206140.
TIconCode Var(TIconCode bankBase, int slot) { return bankBase / 1000 * 1000 + slot; }

// A text of the string table as the user reads it.
std::string Text(int n) { return ToQString(GetUiText(n)).toStdString(); }

// Words with whole numbers written as digits.
struct N {
    int64_t value;
};
// One item of a test program. The constructors convert implicitly so that one braced list can mix
// icon codes with numbers; N keeps the two apart, since a bare 10 would be taken as an icon code.
struct Word {
    Word(TIconCode c) : code(c) {}
    Word(N n) : code(-1), number(n.value) {}
    // -1 marks a number, whose value is then in the number field.
    TIconCode code;
    int64_t number = 0;
};
ProgramBuilder &Add(ProgramBuilder &p, const std::vector<Word> &words)
{
    for (const Word &w : words) {
        if (w.code == -1)
            p.number(w.number);
        else
            p.add(w.code);
    }
    return p;
}

// Runs assignments through the harness and reads the results from the variables. The document
// points into a temporary folder, so stack files end up there under the name poz.
class AssignmentPositions : public ::testing::Test {
protected:
    void SetUp() override
    {
        Document().ProgramFolder = ToShortString(dir.path() + "/");
        Document().ProgramName = "poz";
    }
    void run(const std::vector<Word> &words)
    {
        ProgramBuilder p;
        Add(p, words);
        h.start(p);
        h.run(1000);
    }
    // The four components of an area variable.
    std::vector<double> area(TIconCode code) const
    {
        return {h.number(Var(code, SlotX1)), h.number(Var(code, SlotY1)), h.number(Var(code, SlotX2)),
                h.number(Var(code, SlotY2))};
    }
    // The components of a plain point or area variable, read through the slots behind it.
    std::vector<double> components(TIconCode code) const
    {
        // XY at 144 has its components in slots 136 and 137, xy at 145 in 138 and 139, x1y1 at 146
        // in 140 and 141. x1y1 therefore shares its slots with the first corner of the area at
        // 149.
        switch (code % 1000) {
        case 144: return {h.number(Var(code, 136)), h.number(Var(code, 137))};
        case 145: return {h.number(Var(code, 138)), h.number(Var(code, 139))};
        case 146: return {h.number(Var(code, 140)), h.number(Var(code, 141))};
        case 147: return {h.number(Var(code, 142)), h.number(Var(code, 143))};
        default: return area(code);
        }
    }

    // Declared before the harness, because members are destroyed in reverse order and the folder
    // has to outlast the run.
    test::TempDir dir;
    TCurrent<TDocument>::Scoped document;
    TRunHarness h;
};

TEST_F(AssignmentPositions, AStackedAreaComesBackFromItsFile)
{
    // A stack keeps the elements of the area lists. L[2] := area (10, 20)-(100, 50);
    // stack 3 =; L[2] := (1, 2)-(3, 4); B := stack 3 L[2]
    run({IntAreas, Digit(2), AssignOp, PixelX, N{10}, PixelY, N{20}, PixelX, N{100}, PixelY, N{50}, EndOfLine,
         Heap, Digit(3), AssignOp, EndOfLine,
         IntAreas, Digit(2), AssignOp, PixelX, Digit(1), PixelY, Digit(2),
         PixelX, Digit(3), PixelY, Digit(4), EndOfLine,
         RealArea, AssignOp, Heap, Digit(3), IntAreas, Digit(2), EndOfLine,
         IntArea, AssignOp, IntAreas, Digit(2), EndOfLine});
    EXPECT_EQ(h.errorText(), "");
    // The saved value comes back although the list element was overwritten after the stack was
    // written; the live element, copied to the integer area, has the newer one.
    EXPECT_EQ(area(RealArea), (std::vector<double>{10, 20, 100, 50}));
    EXPECT_EQ(area(IntArea), (std::vector<double>{1, 2, 3, 4}));
    EXPECT_TRUE(QDir(dir.path()).exists("poz.V03"));
}

TEST_F(AssignmentPositions, AStackWithoutANumberIsTheLiveArea)
{
    run({IntArea, AssignOp, PixelX, Digit(5), PixelY, Digit(6), PixelX, Digit(7), PixelY, Digit(8), EndOfLine,
         RealArea, AssignOp, Heap, IntArea, EndOfLine});
    EXPECT_EQ(h.errorText(), "");
    EXPECT_EQ(area(RealArea), (std::vector<double>{5, 6, 7, 8}));
}

TEST_F(AssignmentPositions, AStackedAreaWithoutItsFileStopsTheRun)
{
    test::ScriptedHost host;
    TScopedHost installed{host};
    // The stack error asks whether to stop; the answer is yes.
    host.answer(TMsgAnswer::Yes);
    // Stack 4 was never written. The answer has to be queued before the run, which asks during the
    // assignment.
    run({RealArea, AssignOp, Heap, Digit(4), IntArea, EndOfLine, CmdStep});
    EXPECT_EQ(h.errorClass(), "EStackFileError");
    EXPECT_FALSE(h.running());
    EXPECT_EQ(area(RealArea), (std::vector<double>{0, 0, 0, 0}));
}


// The run before each value: the character stands in column 3 of row 5 facing east (its cell's
// corner is (78, 116), the cell ahead (117, 116)); animated item 4 stands at (100, 50); area 2 of
// the table runs from (50, 70) to (200, 150).
class PositionValues : public AssignmentPositions {
protected:
    void SetUp() override
    {
        AssignmentPositions::SetUp();
        // Areas are numbered from 1, so area 2 is at index 1. Area 3 is left undefined, which the
        // error test relies on.
        TAreaRecord &a = Document().Areas[1];
        a.defined = 1;
        a.x1 = 50;
        a.y1 = 70;
        a.x2 = 200;
        a.y2 = 150;
    }
    // A cell is 39 by 29 pixels, and cells count from 0: pixel 78, 116 is column 78 / 39 = 2, row
    // 116 / 29 = 4. With the character there, the cell ahead begins at 78 + 39 = 117.
    static std::vector<Word> Prelude()
    {
        return {CmdTamrie, PixelsPrefix, N{78}, CommaSeparator, N{116}, EndOfLine,
                AniIDDef, Digit(4), PixelX, N{100}, PixelY, N{50}, EndOfLine};
    }
    // The target is the variable that is read back, which need not be the one assigned: x1y1 is
    // read to check the first corner of an area.
    struct Case {
        const char *name;
        std::vector<Word> words; // the whole assignment
        TIconCode target;
        std::vector<double> expected;
    };
    void check(const std::vector<Case> &cases)
    {
        // The prelude puts the character and item 4 in place before each case, and finish() closes
        // one run before the harness starts the next.
        for (const Case &c : cases) {
            SCOPED_TRACE(c.name);
            std::vector<Word> words = Prelude();
            words.insert(words.end(), c.words.begin(), c.words.end());
            words.push_back(EndOfLine);
            run(words);
            EXPECT_EQ(h.errorText(), "");
            EXPECT_EQ(components(c.target), c.expected);
            h.finish();
        }
    }
};

// Arithmetic goes component by component with the usual precedence: 10 + 2 * 4 = 18 and 20 + 3 * 5
// = 35. A real point keeps fractions, 10 / 4 = 2.5. Increasing without a value adds 1 to both
// components, and a pixel point is turned into cells before it is added to XY, so 39, 29 counts as
// 1, 1.
TEST_F(PositionValues, PointVariablesFromPoints)
{
    // Points are in pixels except in XY, which holds cells. Cell 3, 4 gives xy 3 * 39 = 117 and 4
    // * 29 = 116; pixel 80, 60 gives XY 80 / 39 = 2 and 60 / 29 = 2, rounded down. Plain numbers
    // are not converted for either variable.
    check({
        {"pixels", {IntXy, AssignOp, PixelX, N{10}, PixelY, N{20}}, IntXy, {10, 20}},
        {"cells are pixels of the cell's corner", {IntXy, AssignOp, CellX, Digit(3), CellY, Digit(4)}, IntXy,
         {117, 116}},
        {"XY holds cells", {IntXY, AssignOp, CellX, Digit(3), CellY, Digit(4)}, IntXY, {3, 4}},
        {"XY from pixels", {IntXY, AssignOp, PixelX, N{80}, PixelY, N{60}}, IntXY, {2, 2}},
        {"plain numbers stay as they are", {IntXY, AssignOp, Digit(3), CommaSeparator, Digit(4)}, IntXY, {3, 4}},
        {"plain numbers into xy", {IntXy, AssignOp, N{15}, CommaSeparator, N{25}}, IntXy, {15, 25}},
        {"a sum of points", {IntXy, AssignOp, PixelX, N{10}, PixelY, N{20}, PlusOp, PixelX, Digit(1), PixelY, Digit(2)},
         IntXy, {11, 22}},
        {"products bind tighter",
         {IntXy, AssignOp, PixelX, N{10}, PixelY, N{20}, PlusOp, PixelX, Digit(2), PixelY, Digit(3), TimesOp, PixelX,
          Digit(4), PixelY, Digit(5)},
         IntXy, {18, 35}},
        {"a difference", {IntXy, AssignOp, PixelX, N{10}, PixelY, N{20}, MinusOp, PixelX, Digit(4), PixelY, Digit(5)},
         IntXy, {6, 15}},
        {"a quotient", {IntXy, AssignOp, PixelX, N{10}, PixelY, N{20}, DivideOp, PixelX, Digit(2), PixelY, Digit(4)},
         IntXy, {5, 5}},
        {"into a real point",
         {RealXy, AssignOp, PixelX, N{10}, PixelY, N{21}, DivideOp, PixelX, Digit(4), PixelY, Digit(2)}, RealXy,
         {2.5, 10.5}},
        {"a point from another point",
         {IntXy, AssignOp, PixelX, N{7}, PixelY, N{8}, EndOfLine, IntX1y1, AssignOp, IntXy}, IntX1y1, {7, 8}},
        {"an element of the point list",
         {IntPoints, Digit(3), AssignOp, PixelX, N{7}, PixelY, N{8}, EndOfLine, IntXy, AssignOp, IntPoints, Digit(3)},
         IntXy,
         {7, 8}},
        {"two targets at once",
         {IntXy, RealXy, AssignOp, PixelX, N{7}, PixelY, N{8}, EndOfLine, IntX1y1, AssignOp, RealXy}, IntX1y1, {7, 8}},
        {"increased by a point",
         {IntXy, AssignOp, PixelX, N{7}, PixelY, N{8}, EndOfLine, IntXy, IncreaseOp, PixelX, Digit(1), PixelY,
          Digit(2)},
         IntXy, {8, 10}},
        {"increased without a value", {IntXy, AssignOp, PixelX, N{7}, PixelY, N{8}, EndOfLine, IntXy, IncreaseOp},
         IntXy, {8, 9}},
        {"XY increased by a pixel point",
         {IntXY, AssignOp, Digit(1), CommaSeparator, Digit(1), EndOfLine, IntXY, IncreaseOp, PixelX, N{39}, PixelY,
          N{29}}, IntXY, {2, 2}},
    });
}

TEST_F(PositionValues, PointsOfTheCharacterAndTheCellAhead)
{
    // From the character at 78, 116 the cell ahead is 117, 116 with either prefix. A cell point
    // added to it counts in pixels: 117 + 1 * 39 = 156, and row 0 adds nothing.
    check({
        {"the character's cell", {IntXy, AssignOp, CmdTamrie}, IntXy, {78, 116}},
        {"the character into XY", {IntXY, AssignOp, CmdTamrie}, IntXY, {2, 4}},
        {"the cell ahead as an object", {IntXy, AssignOp, ObjectPosition, TamriesDirection}, IntXy, {117, 116}},
        {"the cell ahead after the pixel prefix", {IntXy, AssignOp, PixelsPrefix, TamriesDirection}, IntXy, {117, 116}},
        {"the cell ahead plus a cell",
         {IntXy, AssignOp, PixelsPrefix, TamriesDirection, PlusOp, CellX, Digit(1), CellY, Digit(0)}, IntXy,
         {156, 116}},
    });
}

// The cell prefix in front of an area snaps both corners, so 45, 40 becomes 39, 29 and 100, 70
// becomes 78, 58. Four plain numbers are taken unchanged, while two cell points are multiplied up
// to pixels.
TEST_F(PositionValues, AreasFromAreasAndFromTwoPoints)
{
    // The two points are stored in the order given, without sorting: the character at 78, 116
    // followed by the cell of area 2 leaves the larger coordinates first. That second point is the
    // corner 50, 70 snapped down to 1 * 39 = 39 and 2 * 29 = 58.
    check({
        {"two points", {IntArea, AssignOp, PixelX, N{10}, PixelY, N{20}, PixelX, N{30}, PixelY, N{40}}, IntArea,
         {10, 20, 30, 40}},
        {"two cell points", {IntArea, AssignOp, CellX, Digit(1), CellY, Digit(2), CellX, Digit(3), CellY, Digit(4)},
         IntArea, {39, 58, 117, 116}},
        {"four plain numbers",
         {IntArea, AssignOp, Digit(1), CommaSeparator, Digit(2), CommaSeparator, Digit(3), CommaSeparator, Digit(4)},
         IntArea, {1, 2, 3, 4}},
        {"the character and the cell ahead", {IntArea, AssignOp, CmdTamrie, ObjectPosition, TamriesDirection}, IntArea,
         {78, 116, 117, 116}},
        {"the character and an area's corner in its cell",
         {IntArea, AssignOp, CmdTamrie, ObjectCell, Area, Digit(2)}, IntArea, {78, 116, 39, 58}},
        {"an area of the table", {IntArea, AssignOp, Area, Digit(2)}, IntArea, {50, 70, 200, 150}},
        {"an area from another area",
         {RealArea, AssignOp, PixelX, N{10}, PixelY, N{20}, PixelX, N{30}, PixelY, N{40}, EndOfLine, IntArea, AssignOp,
          RealArea}, IntArea,
         {10, 20, 30, 40}},
        {"an element of the area list",
         {IntAreas, Digit(5), AssignOp, Area, Digit(2), EndOfLine, IntArea, AssignOp, IntAreas, Digit(5)}, IntArea,
         {50, 70, 200, 150}},
        {"its first corner is x1y1", {IntArea, AssignOp, Area, Digit(2)}, IntX1y1, {50, 70}},
        {"the cell prefix snaps an area variable",
         {RealArea, AssignOp, N{45}, CommaSeparator, N{40}, CommaSeparator, N{100}, CommaSeparator, N{70}, EndOfLine,
          IntArea, AssignOp, CellsPrefix, RealArea},
         IntArea, {39, 29, 78, 58}},
    });
}

TEST_F(PositionValues, ObjectPositions)
{
    // ObjectPosition gives the exact pixels and ObjectCell the corner of the cell holding them:
    // 100, 50 falls in cell 2, 1, whose corner is 78, 29. Assigned to XY, the same object gives
    // the cell numbers 2, 1. An area used as an object stands for its first corner.
    check({
        {"an animated item", {IntXy, AssignOp, ObjectPosition, AniIDDef, Digit(4)}, IntXy, {100, 50}},
        {"an animated item, snapped to its cell", {IntXy, AssignOp, ObjectCell, AniIDDef, Digit(4)}, IntXy, {78, 29}},
        {"the corner of an area", {IntXy, AssignOp, ObjectPosition, Area, Digit(2)}, IntXy, {50, 70}},
        {"the corner of an area, snapped", {IntXy, AssignOp, ObjectCell, Area, Digit(2)}, IntXy, {39, 58}},
        {"the character", {IntXy, AssignOp, ObjectPosition, CmdTamrie}, IntXy, {78, 116}},
        {"two objects make an area",
         {IntArea, AssignOp, ObjectPosition, AniIDDef, Digit(4), ObjectCell, Area, Digit(2)}, IntArea,
         {100, 50, 39, 58}},
        {"an object into XY", {IntXY, AssignOp, ObjectPosition, AniIDDef, Digit(4)}, IntXY, {2, 1}},
    });
}

TEST_F(PositionValues, ErrorsOfPositionAssignments)
{
    struct ErrorCase {
        const char *name;
        std::vector<Word> words;
        std::string errorClass;
        // An empty message means the wording is not compared, just that some message was shown.
        std::string message;
    };
    // Targets of one assignment must have the same number of components, so a point beside a plain
    // number is refused. Dividing by a point fails even if one component alone is zero; here x is
    // 0 and y is 5.
    const std::vector<ErrorCase> cases = {
        {"an area from one point", {IntArea, AssignOp, PixelX, N{10}, PixelY, N{20}}, "ESyntaxError", Text(2143)},
        {"an area from one object", {IntArea, AssignOp, ObjectPosition, AniIDDef, Digit(4)}, "ESyntaxError",
         Text(2143)},
        {"targets of different sizes", {IntXy, IntA, AssignOp, Digit(1)}, "ESyntaxError", Text(2142)},
        {"a local point outside a helper", {LocalXy, AssignOp, PixelX, Digit(1), PixelY, Digit(2)}, "ESyntaxError",
         "Zmienna lokalna (koszyk) nie należy do tego pomocnika."},
        {"an area of the table out of range", {IntArea, AssignOp, Area, N{201}}, "EAreaError", ""},
        {"an area of the table not defined", {IntArea, AssignOp, Area, Digit(3)}, "EAreaError", ""},
        {"a point divided by a zero point",
         {IntXy, AssignOp, PixelX, N{10}, PixelY, N{20}, DivideOp, PixelX, Digit(0), PixelY, Digit(5)}, "ESyntaxError",
         "Dzielenie przez zero."},
    };
    for (const ErrorCase &c : cases) {
        SCOPED_TRACE(c.name);
        // A new host for each case, so that leftover answers and earlier messages do not carry
        // over to the next.
        test::ScriptedHost host;
        TScopedHost installed{host};
        // Recoverable errors ask whether to stop: yes. Every error then tells what it was.
        host.answer(TMsgAnswer::Yes).answer(TMsgAnswer::Ok);
        std::vector<Word> words = Prelude();
        words.insert(words.end(), c.words.begin(), c.words.end());
        words.push_back(EndOfLine);
        words.push_back(CmdStep);
        run(words);
        EXPECT_FALSE(h.running());
        EXPECT_EQ(h.errorClass(), c.errorClass);
        ASSERT_FALSE(host.messageTexts().empty());
        if (!c.message.empty()) {
            EXPECT_EQ(host.messageTexts()[0].toStdString(), c.message);
        }
        h.finish();
    }
}

} // namespace
} // namespace tamrie
