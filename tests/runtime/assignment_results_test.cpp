// The result of an assignment with an operator is the same whichever store carries it out: the
// plain assignment's short path, the general statement, an array element, a whole array, a list
// element and a helper's local variable.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "interpreter/run_errors.h"
#include "interpreter/run_state.h"
#include "interpreter/error_trapping.h"
#include "runtime/arrays.h"
#include "runtime/assignment.h"
#include "support/test_run.h"
#include "variables_fixture.h"

namespace tamrie {
namespace {

using Fixture = VariablesRunFixture;

// Slots count from 1, which is why the cell arrays of a variable block are read at A - 1 further
// down.
const int A = Letter('A');

// One statement without its target, so that the same words can follow whatever target words a path
// gives. Numbers are held as double for both target types.
struct ResultCase {
    const char *name;
    bool real;                       // the target holds reals
    double start;                    // its value before the statement
    std::vector<TIconCode> statement; // after the target: the operator and the value
    const char *text;                // a text literal ending the value, or null
    double expected;                 // its value afterwards
    int error;                       // the program error code the store gives, 0 for none
};

// One way of storing: makes the target hold `start`, gives the words that name it, and reads
// its value back afterwards.
struct StorePath {
    const char *name;
    std::function<std::vector<TIconCode>(Fixture &, bool real, double start)> prepare;
    // The helper path's read also takes down the frame that its prepare set up, so read has to run
    // exactly once after each prepare.
    std::function<double(Fixture &, bool real)> read;
    // Goes into NumberState().ShortPathsOn while the statement under test is carried out.
    bool shortPaths = true;
};

TIconCode Target(bool real, int slot) { return real ? GlobalReal(slot) : GlobalInt(slot); }

// Writes the cell directly, past the assignment code under test, and marks it as defined. For a
// whole-number cell the value must lie within the range of int32_t, because it is cast; the
// largest start used is 2000000000.
void PutCell(void *cell, bool real, double v)
{
    if (real)
        *static_cast<TRealCell *>(cell) = {v, 1};
    else
        *static_cast<TIntCell *>(cell) = {static_cast<int32_t>(v), 1};
}

double GetCell(const void *cell, bool real) { return CellValue(cell, real ? NodeReal : 0); }

// "Arr1 = 2": an array of two elements of the target's type.
void DeclareArray(Fixture &f, bool real)
{
    // DimensionArray works from the installed words, so Install has to come first. The statement
    // under test is installed later by the test itself.
    f.Install({Target(real, SlotArr1), CmdEqual, Digit(2)});
    DimensionArray(Target(real, SlotArr1));
}

void *ArrayCell(bool real, int64_t number)
{
    return ArrayElementAddress(*GlobalVariables(), Target(real, SlotArr1), number);
}

// A prepare hands back the target's words instead of installing them, because some paths install
// and carry out words of their own first. The test puts the operator and the value behind them.
std::vector<StorePath> Paths()
{
    auto plainPrepare = [](Fixture &f, bool real, double start) {
        // The cast gives both branches of the conditional one type, since the two addresses are
        // pointers to different cell types.
        PutCell(real ? static_cast<void *>(&f.Real(A)) : &f.Int(A), real, start);
        return std::vector<TIconCode>{Target(real, A)};
    };
    auto plainRead = [](Fixture &f, bool real) { return real ? f.Real(A).value : f.Int(A).value; };
    return {
        {"plain variable", plainPrepare, plainRead, true},
        {"plain variable, general path", plainPrepare, plainRead, false},
        {"array element",
         [](Fixture &f, bool real, double start) {
             DeclareArray(f, real);
             PutCell(ArrayCell(real, 1), real, start);
             // The program counts elements from 1 and ArrayCell from 0, so index 2 here names the
             // cell that ArrayCell(real, 1) filled.
             return std::vector<TIconCode>{Target(real, SlotArr1), IndexOpen, Digit(2), IndexClose};
         },
         [](Fixture &, bool real) { return GetCell(ArrayCell(real, 1), real); }},
        {"whole array",
         [](Fixture &f, bool real, double start) {
             DeclareArray(f, real);
             PutCell(ArrayCell(real, 0), real, start);
             // With both cells at the start value a compound operator must act on each of them:
             // start 4 with += 5 has to give 9 twice.
             PutCell(ArrayCell(real, 1), real, start);
             return std::vector<TIconCode>{Target(real, SlotArr1)};
         },
         [](Fixture &, bool real) {
             // Both elements get the same result.
             const double first = GetCell(ArrayCell(real, 0), real);
             // When the elements differ, a number that no case expects comes back, so the
             // comparison in the test fails instead of passing on the first element alone.
             return first == GetCell(ArrayCell(real, 1), real) ? first : -123456.0;
         }},
        {"list element",
         [](Fixture &f, bool real, double start) {
             f.Install({Target(real, SlotList), Digit(3), AssignOp, Digit(0)});
             // Assigning 0 makes sure that element 3 exists. PutCell then overwrites its cell, so
             // the statement under test finds an element that already holds the start value.
             ExecuteAssignment();
             const TIndexedElement e =
                 FindOrAddIndexedElement(*GlobalVariables(), real ? RealType : IntegerType, SlotList, 3);
             PutCell(e.components[0], real, start);
             // The element number in brackets, so that a compound operator is not read into it.
             return std::vector<TIconCode>{Target(real, SlotList), ParenOpen, Digit(3), ParenClose};
         },
         [](Fixture &, bool real) {
             const TIndexedElement e =
                 FindOrAddIndexedElement(*GlobalVariables(), real ? RealType : IntegerType, SlotList, 3);
             return GetCell(e.components[0], real);
         }},
        {"helper local",
         [](Fixture &f, bool real, double start) {
             f.Install({ParenOpen, ParenClose});
             BindHelperArguments();
             // BindHelperArguments fills the frame at the current depth, and CurrentLocals finds
             // that frame once the depth is raised, so the increment has to stand between the two.
             ++BlockState().CallDepth;
             TVariableBlock &locals = *CurrentLocals();
             PutCell(real ? static_cast<void *>(&locals.reals[A - 1]) : &locals.ints[A - 1], real, start);
             return std::vector<TIconCode>{real ? LocalReal(A) : LocalInt(A)};
         },
         [](Fixture &, bool real) {
             const TVariableBlock &locals = *CurrentLocals();
             // The value is copied out before its frame is freed. The depth is lowered first and
             // the frame freed afterwards, the reverse of the order in prepare.
             const double v = real ? locals.reals[A - 1].value : locals.ints[A - 1].value;
             --BlockState().CallDepth;
             FreeHelperVariables();
             return v;
         }},
    };
}

TEST_F(Fixture, AssignmentResults_AreTheSameOnEveryStore)
{
    // Some results worth tracing: 3 *= 2.5 is 7.5 and is cut to 7; 7.8 %= 3.9 becomes 7 % 3, which
    // is 1; 1e308 * 10 is beyond what a double can hold. A divisor of 0.5 in a remainder gives
    // error 6, whereas a plain 0 gives error 1.
    const ResultCase cases[] = {
        {"assign", false, 1, {AssignOp, Digit(7)}, nullptr, 7, 0},
        {"assign truncates", false, 0, {AssignOp, Digit(2), DecimalPointIcon, Digit(9)}, nullptr, 2, 0},
        {"assign truncates toward zero", false, 0, {AssignOp, Digit(0), MinusOp, Digit(2), DecimalPointIcon, Digit(9)},
         nullptr, -2, 0},
        {"assign real", true, 0, {AssignOp, Digit(2), DecimalPointIcon, Digit(5)}, nullptr, 2.5, 0},
        {"increase without value", false, 4, {IncreaseOp}, nullptr, 5, 0},
        {"decrease without value", true, 4, {DecreaseOp}, nullptr, 3, 0},
        {"increase by", false, 4, {IncreaseOp, Digit(3)}, nullptr, 7, 0},
        {"decrease a real by a fraction", true, 4, {DecreaseOp, Digit(0), DecimalPointIcon, Digit(5)}, nullptr, 3.5,
         0},
        {"plus equals", false, 4, {PlusOp, AssignOp, Digit(5)}, nullptr, 9, 0},
        {"minus equals", false, 4, {MinusOp, AssignOp, Digit(5)}, nullptr, -1, 0},
        {"times equals", false, 4, {TimesOp, AssignOp, Digit(3)}, nullptr, 12, 0},
        {"times a fraction truncates", false, 3, {TimesOp, AssignOp, Digit(2), DecimalPointIcon, Digit(5)}, nullptr,
         7, 0},
        {"divide integer", false, 7, {DivideOp, AssignOp, Digit(2)}, nullptr, 3, 0},
        {"divide negative integer toward zero", false, -7, {DivideOp, AssignOp, Digit(2)}, nullptr, -3, 0},
        {"divide real", true, 7, {DivideOp, AssignOp, Digit(2)}, nullptr, 3.5, 0},
        {"remainder", false, 7, {ModuloOp, AssignOp, Digit(3)}, nullptr, 1, 0},
        {"remainder keeps the sign of the dividend", false, -7, {ModuloOp, AssignOp, Digit(3)}, nullptr, -1, 0},
        {"remainder of reals truncates both", true, 7.8, {ModuloOp, AssignOp, Digit(3), DecimalPointIcon, Digit(9)},
         nullptr, 1, 0},
        {"text value gives its first character", false, 0, {AssignOp}, "\"a", 'a', 0},
        // Faults: the value stays as it was.
        {"divide by zero", false, 7, {DivideOp, AssignOp, Digit(0)}, nullptr, 7, 1},
        {"remainder by zero", true, 7, {ModuloOp, AssignOp, Digit(0)}, nullptr, 7, 1},
        {"remainder by a fraction below one", false, 7,
         {ModuloOp, AssignOp, Digit(0), DecimalPointIcon, Digit(5)}, nullptr, 7, 6},
        {"sum beyond whole numbers", false, 2000000000,
         {PlusOp, AssignOp, Digit(2), Digit(0), Digit(0), Digit(0), Digit(0), Digit(0), Digit(0), Digit(0), Digit(0),
          Digit(0)},
         nullptr, 2000000000, 6},
        {"product beyond whole numbers", false, 7,
         {TimesOp, AssignOp, Digit(1), Digit(0), Digit(0), Digit(0), Digit(0), Digit(0), Digit(0), Digit(0), Digit(0),
          Digit(0)},
         nullptr, 7, 6},
        {"real product beyond every number", true, 1e308, {TimesOp, AssignOp, Digit(1), Digit(0)}, nullptr, 1e308, 6},
    };
    for (const StorePath &path : Paths()) {
        // Under setting 0 a fault is recorded and the run goes on; under 1 it is thrown as an
        // ESyntaxError. The checks below split on this.
        for (int trapping : {1, 0}) {
            for (const ResultCase &c : cases) {
                test::TTestRun run;
                SetErrorTrappingTo(trapping);
                EvaluationErrors().ProgramErrorCode = 0;
                EvaluationErrors().TrappedErrorNumber = 0;
                const std::string where = std::string(path.name) + ", " + c.name + ", trapping " +
                                          std::to_string(trapping);
                ProgramBuilder b;
                // prepare runs before Install(b), because it may install words of its own. The
                // builder b is separate from those.
                for (TIconCode code : path.prepare(*this, c.real, c.start))
                    b.add(code);
                for (TIconCode code : c.statement)
                    b.add(code);
                if (c.text)
                    b.literal(c.text);
                Install(b);
                // Set after the preparation, so that it governs the statement under test and not
                // the words a prepare carries out.
                NumberState().ShortPathsOn = path.shortPaths;
                bool raised = false;
                try {
                    ExecuteAssignment();
                } catch (const ESyntaxError &) {
                    raised = true;
                }
                // Stands behind the try so that it is reached after a caught fault too, before the
                // value is read and the next path is prepared.
                NumberState().ShortPathsOn = true;
                EXPECT_EQ(EvaluationErrors().ProgramErrorCode, c.error) << where;
                if (trapping == 0) {
                    EXPECT_FALSE(raised) << where;
                    // The recorded number follows from the program error code: 1 is recorded as -2
                    // and 6 as -4. A case with another error code would need its own branch here.
                    EXPECT_EQ(EvaluationErrors().TrappedErrorNumber, c.error == 0 ? 0 : (c.error == 1 ? -2 : -4))
                        << where;
                    // Even after a recorded fault the statement must have been read to its end, or
                    // the run would go on in the middle of it.
                    EXPECT_EQ(TokenState().TokenCode, EndOfLine) << where;
                } else {
                    EXPECT_EQ(raised, c.error != 0) << where;
                }
                // Comes last because the helper path's read frees the frame. In the fault cases
                // the expected value equals the start, so this also shows that nothing was stored.
                EXPECT_DOUBLE_EQ(path.read(*this, c.real), c.expected) << where;
            }
        }
    }
}

} // namespace
} // namespace tamrie
