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

constexpr TIconCode Assign = AssignIcon;
constexpr TIconCode X = CellXWord, Y = CellYWord, PX = PixelXWord, PY = PixelYWord;
constexpr TIconCode Stack = 200091;
constexpr TIconCode Separator = 200110;
constexpr TIconCode Plus = 200042;
constexpr TIconCode Minus = 200043;
constexpr TIconCode Times = 200026;
constexpr TIconCode Step = 200001;

// Variables of the integer bank 203 and the real bank 206: XY (in cells), xy, x1y1, the point
// list, the area and the area list, and a local point.
constexpr TIconCode IntXY = 203144, IntXy = 203145, IntX1y1 = 203146, IntArea = 203149, IntAreas = 203150;
constexpr TIconCode IntPoints = 203148, IntA = 203001, LocalXy = 204145;
constexpr TIconCode RealXy = 206145, RealArea = 206149;
constexpr TIconCode Ani = 200061, CharacterWord = 200236, Ahead = 200052, Pixels = 200099;
constexpr TIconCode ObjectAt = 200233, ObjectCellAt = 200230, AreaIcon = 200097, Divide = 200086;
constexpr TIconCode Increase = 200094;
constexpr int SlotX1 = 140, SlotY1 = 141, SlotX2 = 142, SlotY2 = 143;

TIconCode Var(TIconCode bankBase, int slot) { return bankBase / 1000 * 1000 + slot; }

// A text of the string table as the user reads it.
std::string Text(int n) { return ToQString(GetUiText(n)).toStdString(); }

// Words with whole numbers written as digits.
struct N {
    int64_t value;
};
struct Word {
    Word(TIconCode c) : code(c) {}
    Word(N n) : code(-1), number(n.value) {}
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

class AssignmentPositions : public ::testing::Test {
protected:
    void SetUp() override
    {
        InstallStatementGroups();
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
        switch (code % 1000) {
        case 144: return {h.number(Var(code, 136)), h.number(Var(code, 137))};
        case 145: return {h.number(Var(code, 138)), h.number(Var(code, 139))};
        case 146: return {h.number(Var(code, 140)), h.number(Var(code, 141))};
        case 147: return {h.number(Var(code, 142)), h.number(Var(code, 143))};
        default: return area(code);
        }
    }

    test::TempDir dir;
    TCurrent<TDocument>::Scoped document;
    TRunHarness h;
};

TEST_F(AssignmentPositions, AStackedAreaComesBackFromItsFile)
{
    // A stack keeps the elements of the area lists. L[2] := area (10, 20)-(100, 50);
    // stack 3 =; L[2] := (1, 2)-(3, 4); B := stack 3 L[2]
    run({IntAreas, Digit(2), Assign, PX, N{10}, PY, N{20}, PX, N{100}, PY, N{50}, EndOfLine,
         Stack, Digit(3), Assign, EndOfLine,
         IntAreas, Digit(2), Assign, PX, Digit(1), PY, Digit(2), PX, Digit(3), PY, Digit(4), EndOfLine,
         RealArea, Assign, Stack, Digit(3), IntAreas, Digit(2), EndOfLine,
         IntArea, Assign, IntAreas, Digit(2), EndOfLine});
    EXPECT_EQ(h.errorText(), "");
    EXPECT_EQ(area(RealArea), (std::vector<double>{10, 20, 100, 50}));
    EXPECT_EQ(area(IntArea), (std::vector<double>{1, 2, 3, 4}));
    EXPECT_TRUE(QDir(dir.path()).exists("poz.V03"));
}

TEST_F(AssignmentPositions, AStackWithoutANumberIsTheLiveArea)
{
    run({IntArea, Assign, PX, Digit(5), PY, Digit(6), PX, Digit(7), PY, Digit(8), EndOfLine,
         RealArea, Assign, Stack, IntArea, EndOfLine});
    EXPECT_EQ(h.errorText(), "");
    EXPECT_EQ(area(RealArea), (std::vector<double>{5, 6, 7, 8}));
}

TEST_F(AssignmentPositions, AStackedAreaWithoutItsFileStopsTheRun)
{
    test::ScriptedHost host;
    TScopedHost installed{host};
    // The stack error asks whether to stop; the answer is yes.
    host.answer(TMsgAnswer::Yes);
    run({RealArea, Assign, Stack, Digit(4), IntArea, EndOfLine, Step});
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
        TAreaRecord &a = Document().Areas[1];
        a.defined = 1;
        a.x1 = 50;
        a.y1 = 70;
        a.x2 = 200;
        a.y2 = 150;
    }
    static std::vector<Word> Prelude()
    {
        return {CharacterWord, Pixels, N{78}, Separator, N{116}, EndOfLine,
                Ani, Digit(4), PX, N{100}, PY, N{50}, EndOfLine};
    }
    struct Case {
        const char *name;
        std::vector<Word> words; // the whole assignment
        TIconCode target;
        std::vector<double> expected;
    };
    void check(const std::vector<Case> &cases)
    {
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

TEST_F(PositionValues, PointVariablesFromPoints)
{
    check({
        {"pixels", {IntXy, Assign, PX, N{10}, PY, N{20}}, IntXy, {10, 20}},
        {"cells are pixels of the cell's corner", {IntXy, Assign, X, Digit(3), Y, Digit(4)}, IntXy, {117, 116}},
        {"XY holds cells", {IntXY, Assign, X, Digit(3), Y, Digit(4)}, IntXY, {3, 4}},
        {"XY from pixels", {IntXY, Assign, PX, N{80}, PY, N{60}}, IntXY, {2, 2}},
        {"plain numbers stay as they are", {IntXY, Assign, Digit(3), Separator, Digit(4)}, IntXY, {3, 4}},
        {"plain numbers into xy", {IntXy, Assign, N{15}, Separator, N{25}}, IntXy, {15, 25}},
        {"a sum of points", {IntXy, Assign, PX, N{10}, PY, N{20}, Plus, PX, Digit(1), PY, Digit(2)}, IntXy, {11, 22}},
        {"products bind tighter",
         {IntXy, Assign, PX, N{10}, PY, N{20}, Plus, PX, Digit(2), PY, Digit(3), Times, PX, Digit(4), PY, Digit(5)},
         IntXy, {18, 35}},
        {"a difference", {IntXy, Assign, PX, N{10}, PY, N{20}, Minus, PX, Digit(4), PY, Digit(5)}, IntXy, {6, 15}},
        {"a quotient", {IntXy, Assign, PX, N{10}, PY, N{20}, Divide, PX, Digit(2), PY, Digit(4)}, IntXy, {5, 5}},
        {"into a real point", {RealXy, Assign, PX, N{10}, PY, N{21}, Divide, PX, Digit(4), PY, Digit(2)}, RealXy,
         {2.5, 10.5}},
        {"a point from another point", {IntXy, Assign, PX, N{7}, PY, N{8}, EndOfLine, IntX1y1, Assign, IntXy}, IntX1y1,
         {7, 8}},
        {"an element of the point list",
         {IntPoints, Digit(3), Assign, PX, N{7}, PY, N{8}, EndOfLine, IntXy, Assign, IntPoints, Digit(3)}, IntXy,
         {7, 8}},
        {"two targets at once", {IntXy, RealXy, Assign, PX, N{7}, PY, N{8}, EndOfLine, IntX1y1, Assign, RealXy},
         IntX1y1, {7, 8}},
        {"increased by a point", {IntXy, Assign, PX, N{7}, PY, N{8}, EndOfLine, IntXy, Increase, PX, Digit(1), PY, Digit(2)},
         IntXy, {8, 10}},
        {"increased without a value", {IntXy, Assign, PX, N{7}, PY, N{8}, EndOfLine, IntXy, Increase}, IntXy, {8, 9}},
        {"XY increased by a pixel point", {IntXY, Assign, Digit(1), Separator, Digit(1), EndOfLine, IntXY, Increase,
                                           PX, N{39}, PY, N{29}}, IntXY, {2, 2}},
    });
}

TEST_F(PositionValues, PointsOfTheCharacterAndTheCellAhead)
{
    check({
        {"the character's cell", {IntXy, Assign, CharacterWord}, IntXy, {78, 116}},
        {"the character into XY", {IntXY, Assign, CharacterWord}, IntXY, {2, 4}},
        {"the cell ahead as an object", {IntXy, Assign, ObjectAt, Ahead}, IntXy, {117, 116}},
        {"the cell ahead after the pixel prefix", {IntXy, Assign, Pixels, Ahead}, IntXy, {117, 116}},
        {"the cell ahead plus a cell", {IntXy, Assign, Pixels, Ahead, Plus, X, Digit(1), Y, Digit(0)}, IntXy,
         {156, 116}},
    });
}

TEST_F(PositionValues, AreasFromAreasAndFromTwoPoints)
{
    check({
        {"two points", {IntArea, Assign, PX, N{10}, PY, N{20}, PX, N{30}, PY, N{40}}, IntArea, {10, 20, 30, 40}},
        {"two cell points", {IntArea, Assign, X, Digit(1), Y, Digit(2), X, Digit(3), Y, Digit(4)}, IntArea,
         {39, 58, 117, 116}},
        {"four plain numbers", {IntArea, Assign, Digit(1), Separator, Digit(2), Separator, Digit(3), Separator, Digit(4)},
         IntArea, {1, 2, 3, 4}},
        {"the character and the cell ahead", {IntArea, Assign, CharacterWord, ObjectAt, Ahead}, IntArea,
         {78, 116, 117, 116}},
        {"the character and an area's corner in its cell",
         {IntArea, Assign, CharacterWord, ObjectCellAt, AreaIcon, Digit(2)}, IntArea, {78, 116, 39, 58}},
        {"an area of the table", {IntArea, Assign, AreaIcon, Digit(2)}, IntArea, {50, 70, 200, 150}},
        {"an area from another area",
         {RealArea, Assign, PX, N{10}, PY, N{20}, PX, N{30}, PY, N{40}, EndOfLine, IntArea, Assign, RealArea}, IntArea,
         {10, 20, 30, 40}},
        {"an element of the area list",
         {IntAreas, Digit(5), Assign, AreaIcon, Digit(2), EndOfLine, IntArea, Assign, IntAreas, Digit(5)}, IntArea,
         {50, 70, 200, 150}},
        {"its first corner is x1y1", {IntArea, Assign, AreaIcon, Digit(2)}, IntX1y1, {50, 70}},
        {"the cell prefix snaps an area variable",
         {RealArea, Assign, N{45}, Separator, N{40}, Separator, N{100}, Separator, N{70}, EndOfLine, IntArea, Assign,
          200101, RealArea},
         IntArea, {39, 29, 78, 58}},
    });
}

TEST_F(PositionValues, ObjectPositions)
{
    check({
        {"an animated item", {IntXy, Assign, ObjectAt, Ani, Digit(4)}, IntXy, {100, 50}},
        {"an animated item, snapped to its cell", {IntXy, Assign, ObjectCellAt, Ani, Digit(4)}, IntXy, {78, 29}},
        {"the corner of an area", {IntXy, Assign, ObjectAt, AreaIcon, Digit(2)}, IntXy, {50, 70}},
        {"the corner of an area, snapped", {IntXy, Assign, ObjectCellAt, AreaIcon, Digit(2)}, IntXy, {39, 58}},
        {"the character", {IntXy, Assign, ObjectAt, CharacterWord}, IntXy, {78, 116}},
        {"two objects make an area", {IntArea, Assign, ObjectAt, Ani, Digit(4), ObjectCellAt, AreaIcon, Digit(2)},
         IntArea, {100, 50, 39, 58}},
        {"an object into XY", {IntXY, Assign, ObjectAt, Ani, Digit(4)}, IntXY, {2, 1}},
    });
}

TEST_F(PositionValues, ErrorsOfPositionAssignments)
{
    struct ErrorCase {
        const char *name;
        std::vector<Word> words;
        std::string errorClass;
        std::string message;
    };
    const std::vector<ErrorCase> cases = {
        {"an area from one point", {IntArea, Assign, PX, N{10}, PY, N{20}}, "ESyntaxError", Text(2143)},
        {"an area from one object", {IntArea, Assign, ObjectAt, Ani, Digit(4)}, "ESyntaxError", Text(2143)},
        {"targets of different sizes", {IntXy, IntA, Assign, Digit(1)}, "ESyntaxError", Text(2142)},
        {"a local point outside a helper", {LocalXy, Assign, PX, Digit(1), PY, Digit(2)}, "ESyntaxError",
         "Zmienna lokalna (koszyk) nie należy do tego pomocnika."},
        {"an area of the table out of range", {IntArea, Assign, AreaIcon, N{201}}, "EAreaError", ""},
        {"an area of the table not defined", {IntArea, Assign, AreaIcon, Digit(3)}, "EAreaError", ""},
        {"a point divided by a zero point",
         {IntXy, Assign, PX, N{10}, PY, N{20}, Divide, PX, Digit(0), PY, Digit(5)}, "ESyntaxError",
         "Dzielenie przez zero."},
    };
    for (const ErrorCase &c : cases) {
        SCOPED_TRACE(c.name);
        test::ScriptedHost host;
        TScopedHost installed{host};
        // Recoverable errors ask whether to stop: yes. Every error then tells what it was.
        host.answer(TMsgAnswer::Yes).answer(TMsgAnswer::Ok);
        std::vector<Word> words = Prelude();
        words.insert(words.end(), c.words.begin(), c.words.end());
        words.push_back(EndOfLine);
        words.push_back(Step);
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
