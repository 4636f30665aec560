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
constexpr TIconCode TurnRight = 200004;

// Variables of the integer bank 203 and the real bank 206: XY, xy, x1y1, x2y2, the point list,
// the area and the area list, and the plain components behind them.
constexpr TIconCode IntXY = 203144, IntXy = 203145, IntX1y1 = 203146, IntArea = 203149;
constexpr TIconCode RealXy = 206145, RealArea = 206149, IntAreas = 203150;
constexpr TIconCode IntPoints = 203148;
constexpr int SlotX = 136, SlotY = 137, SlotXs = 138, SlotYs = 139, SlotX1 = 140, SlotY1 = 141, SlotX2 = 142,
              SlotY2 = 143;

TIconCode Var(TIconCode bankBase, int slot) { return bankBase / 1000 * 1000 + slot; }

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
    // The four components of an area variable (or the first two, of a point).
    std::vector<double> area(TIconCode code) const
    {
        return {h.number(Var(code, SlotX1)), h.number(Var(code, SlotY1)), h.number(Var(code, SlotX2)),
                h.number(Var(code, SlotY2))};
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

} // namespace
} // namespace tamrie
