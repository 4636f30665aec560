/*
 * Installs short programs word by word and checks what assignments, helper argument binding,
 * random numbers and for loop heads do with them. The tests share the run's global state: the
 * reader's position and token, the error codes, the variable blocks and the ShortPathsOn switch,
 * so words have to be installed before anything reads them. Helper frames are made by binding
 * arguments and then raising the call depth, and are taken down in the reverse order. The later
 * tables hold no expected values: they run the same words with the short paths off and on and
 * compare everything noted about the two runs.
 */
#include <gtest/gtest.h>

#include <limits>
#include <ostream>
#include <string>
#include <typeinfo>
#include <vector>

#include "interpreter/conditions.h"
#include "interpreter/run_errors.h"
#include "interpreter/run_state.h"
#include "interpreter/error_trapping.h"
#include "interpreter/numbers.h"
#include "interpreter/switch_statement.h"
#include "runtime/arrays.h"
#include "platform/clock.h"
#include "runtime/assignment.h"
#include "variables_fixture.h"
#include "support/declared_array.h"

namespace tamrie {
namespace {

using Fixture = VariablesRunFixture;

const int A = Letter('A');
const int B = Letter('B');
const int C = Letter('C');
const int D = Letter('D');
const int E = Letter('E');

// The text of UI text n, to compare with a raised error's message.
std::string UiMessage(int n) { return EProgramError(TUiText{n}).message().str(); }

// start and expected are doubles for both target types; for a whole-number target they are cast to
// int32_t, so they must be whole and within its range.
struct OperatorCase {
    const char *name;
    std::vector<TIconCode> statement; // after the target
    bool real;                        // the target is a real variable
    double start;
    double expected;
};

TEST_F(Fixture, Assignment_OperatorTable)
{
    const OperatorCase cases[] = {
        {"assign", {AssignOp, Digit(7)}, false, 1, 7},
        {"assign truncates", {AssignOp, Digit(2), DecimalPointIcon, Digit(9)}, false, 0, 2},
        {"assign truncates toward zero", {AssignOp, Digit(0), MinusOp, Digit(2), DecimalPointIcon, Digit(9)}, false, 0,
         -2},
        {"assign real", {AssignOp, Digit(2), DecimalPointIcon, Digit(5)}, true, 0, 2.5},
        {"increase without value", {IncreaseOp}, false, 4, 5},
        {"decrease without value", {DecreaseOp}, true, 4, 3},
        {"increase by", {IncreaseOp, Digit(3)}, false, 4, 7},
        {"plus equals", {PlusOp, AssignOp, Digit(5)}, false, 4, 9},
        {"minus equals", {MinusOp, AssignOp, Digit(5)}, false, 4, -1},
        {"times equals", {TimesOp, AssignOp, Digit(3)}, false, 4, 12},
        {"divide integer", {DivideOp, AssignOp, Digit(2)}, false, 7, 3},
        {"divide real", {DivideOp, AssignOp, Digit(2)}, true, 7, 3.5},
        {"remainder", {ModuloOp, AssignOp, Digit(3)}, false, 7, 1},
        {"remainder of reals truncates both", {ModuloOp, AssignOp, Digit(3), DecimalPointIcon, Digit(9)}, true, 7.8, 1},
        {"remainder keeps the sign of the dividend", {ModuloOp, AssignOp, Digit(3)}, false, -7, -1},
    };
    // Target, operator and value are put together as one program for each row. The start value is
    // stored with its defined flag set, so a compound operator has something to work on.
    for (const OperatorCase &c : cases) {
        ProgramBuilder b;
        b.add(c.real ? GlobalReal(A) : GlobalInt(A));
        for (TIconCode code : c.statement)
            b.add(code);
        Install(b);
        if (c.real)
            Real(A) = {c.start, 1};
        else
            Int(A) = {static_cast<int32_t>(c.start), 1};
        try {
            ExecuteAssignment();
        } catch (const EProgramError &e) {
            ADD_FAILURE() << c.name << ": error " << EvaluationErrors().ProgramErrorCode;
            // An unexpected error is reported with its code and the table goes on, so one bad row
            // does not hide the others. The value checks are skipped for that row.
            continue;
        }
        if (c.real) {
            EXPECT_DOUBLE_EQ(Real(A).value, c.expected) << c.name;
            EXPECT_EQ(Real(A).defined, 1) << c.name;
        } else {
            EXPECT_EQ(Int(A).value, static_cast<int32_t>(c.expected)) << c.name;
            EXPECT_EQ(Int(A).defined, 1) << c.name;
        }
        // The statement is read to its end.
        EXPECT_EQ(TokenState().TokenCode, EndOfLine) << c.name;
    }
}

// A whole-number cell takes a value whose whole part (toward zero) lies within its range, and
// nothing else: the bounds themselves, fractions just inside them, and no NaN or infinity.
TEST(WholeNumberCell, TakesExactlyTheValuesWhoseWholePartFits)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The value is cut toward zero before its range is judged, so 2147483647.9 becomes 2147483647
    // and fits, while 2147483648.0 does not. At the lower end -2147483648.9 still fits as
    // INT32_MIN and -2147483649.0 is refused.
    const struct {
        double value;
        bool fits;
        int32_t stored;
    } cases[] = {
        {2147483647.0, true, 2147483647},   {2147483647.9, true, 2147483647},  {2147483648.0, false, 0},
        {-2147483648.0, true, INT32_MIN},   {-2147483648.9, true, INT32_MIN},  {-2147483649.0, false, 0},
        {-0.5, true, 0},                    {7.99, true, 7},                   {-7.99, true, -7},
        {inf, false, 0},                    {-inf, false, 0},                  {nan, false, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(NumberFits(0, c.value), c.fits);
        // The cell starts as -1 and undefined, and no row stores -1. A refused value must leave
        // both as they are, so a store before the range check would show up here.
        TIntCell cell{-1, 0};
        EXPECT_EQ(PutNumber(&cell, 0, c.value), c.fits);
        EXPECT_EQ(cell.value, c.fits ? c.stored : -1);
        EXPECT_EQ(cell.defined, c.fits ? 1 : 0);
    }
}

TEST_F(Fixture, Assignment_ValueFromAnotherVariable)
{
    Int(B) = {20, 1};
    // B holds 20, so the whole expression has to be read for A to become 21; stopping after the
    // first word of the value would give 20.
    Install({GlobalInt(A), AssignOp, GlobalInt(B), PlusOp, Digit(1)});
    ExecuteAssignment();
    EXPECT_EQ(Int(A).value, 21);
}

TEST_F(Fixture, Assignment_CompoundOperatorWithoutValue_IsWrongAssignment)
{
    // The program ends right behind the operator, so there is no value to multiply by. The error
    // has to come before anything is stored, which the undefined target shows at the end.
    Install({GlobalInt(A), TimesOp, AssignOp});
    try {
        ExecuteAssignment();
        FAIL() << "no error";
    } catch (const ESyntaxError &e) {
        EXPECT_EQ(e.message().str(), UiMessage(2143));
    }
    EXPECT_EQ(Int(A).defined, 0);
}

TEST_F(Fixture, Assignment_BadOperator_IsUnexpectedCommand)
{
    // Two ways to have no assignment operator behind the target: a number straight after it, and a
    // plus that is not followed by the assignment sign.
    for (std::vector<TIconCode> statement : {std::vector<TIconCode>{GlobalInt(A), Digit(5)},
                                             std::vector<TIconCode>{GlobalInt(A), PlusOp, Digit(5)}}) {
        ProgramBuilder b;
        for (TIconCode code : statement)
            b.add(code);
        Install(b);
        try {
            ExecuteAssignment();
            FAIL() << "no error";
        } catch (const ESyntaxError &e) {
            EXPECT_EQ(e.message().str(), UiMessage(2120));
        }
    }
}

TEST_F(Fixture, Assignment_DivisionByZero_StopsTheRun)
{
    Int(A) = {9, 1};
    // The words stand at positions 0 to 3: target, division sign, assignment sign, zero. The
    // position checked at the end is therefore that of the divisor.
    Install({GlobalInt(A), DivideOp, AssignOp, Digit(0)});
    EXPECT_THROW(ExecuteAssignment(), ESyntaxError);
    EXPECT_EQ(EvaluationErrors().ProgramErrorCode, 1);
    EXPECT_EQ(Int(A).value, 9);
    // The error stands at the value.
    EXPECT_EQ(RunPos(), 3);
}

TEST_F(Fixture, Assignment_DivisionByZeroWithTrapping_KeepsTheValueAndRecordsIt)
{
    // The run state is scoped before trapping is set. Setting 0 makes the fault below a recorded
    // one, so ExecuteAssignment returns normally.
    TCurrent<TRunState>::Scoped run;
    SetErrorTrappingTo(0);
    Int(A) = {9, 1};
    Int(B) = {5, 1};
    // Components after the failing one are not stored either.
    Install({GlobalInt(A), GlobalInt(B), ModuloOp, AssignOp, Digit(0)});
    ExecuteAssignment();
    EXPECT_EQ(Int(A).value, 9);
    EXPECT_EQ(Int(B).value, 5);
    // Error 1, a division by zero, is recorded as -2. The reader must also have gone on to the end
    // of the line, so that the program can continue with the next statement.
    EXPECT_EQ(EvaluationErrors().TrappedErrorNumber, -2);
    EXPECT_EQ(TokenState().TokenCode, EndOfLine);
}

TEST_F(Fixture, Assignment_ResultOutsideWholeNumbers_IsImpossibleOperation)
{
    // The sum would be 4000000000, above the largest whole number 2147483647. It has to be
    // refused, not wrapped round, and A keeps its old value.
    Int(A) = {2000000000, 1};
    Install({GlobalInt(A), PlusOp, AssignOp, Digit(2), Digit(0), Digit(0), Digit(0), Digit(0), Digit(0), Digit(0),
             Digit(0), Digit(0), Digit(0)});
    EXPECT_THROW(ExecuteAssignment(), ESyntaxError);
    EXPECT_EQ(EvaluationErrors().ProgramErrorCode, 6);
    EXPECT_EQ(Int(A).value, 2000000000);
}

TEST_F(Fixture, Assignment_SeveralTargets_AllGetTheValue)
{
    // Targets of both number types stand side by side without a separator, and each one converts
    // the value to its own type.
    Install({GlobalInt(A), GlobalReal(B), GlobalInt(C), AssignOp, Digit(4)});
    ExecuteAssignment();
    EXPECT_EQ(Int(A).value, 4);
    EXPECT_DOUBLE_EQ(Real(B).value, 4);
    EXPECT_EQ(Int(C).value, 4);
}

TEST_F(Fixture, Assignment_Range_AssignsEveryVariableBetween)
{
    // B and C are not named in the statement: they get the value because their slots lie between
    // those of A and D. E, the slot behind the end, has to stay undefined.
    Install({GlobalInt(A), CmdInterval, GlobalInt(D), AssignOp, Digit(6)});
    ExecuteAssignment();
    for (int s : {A, B, C, D})
        EXPECT_EQ(Int(s).value, 6) << s;
    EXPECT_EQ(Int(E).defined, 0);
}

TEST_F(Fixture, Assignment_RangeOfListElements_MakesTheElementsBetween)
{
    ProgramBuilder b;
    // Both ends name the same list, with the element number behind each. None of the elements
    // exist before, so the range has to create 1, 2, 3 and 4.
    b.add({GlobalInt(SlotList), Digit(1), CmdInterval, GlobalInt(SlotList), Digit(4), AssignOp, Digit(3)});
    Install(b);
    ExecuteAssignment();
    for (int32_t i = 1; i <= 4; ++i) {
        TIndexedElement e = FindIndexedElement(*GlobalVariables(), IntegerType, SlotList, i);
        // A null component means that the element was not made. ASSERT stops the test here,
        // because the next line goes through the pointer.
        ASSERT_NE(e.components[0], nullptr) << i;
        EXPECT_EQ(static_cast<TIntCell *>(e.components[0])->value, 3) << i;
    }
    // The upper end of the range is included, but nothing beyond it may be created.
    EXPECT_FALSE(HasIndexedElement(*GlobalVariables(), IntegerType, SlotList, 5));
}

TEST_F(Fixture, Assignment_HugeRangeOfListElements_IsOutOfMemory)
{
    ProgramBuilder b;
    // Creating two thousand million elements cannot be meant to succeed, so the range must end in
    // the out of memory message, raised as an ordinary program error.
    b.add({GlobalInt(SlotList), Digit(1), CmdInterval, GlobalInt(SlotList)})
        .number(2000000000)
        .add({AssignOp, Digit(1)});
    Install(b);
    try {
        ExecuteAssignment();
        FAIL() << "no error";
    } catch (const ESyntaxError &e) {
        EXPECT_EQ(e.message().str(), UiMessage(2140));
    }
}

TEST_F(Fixture, Assignment_TargetsWithDifferentComponentCounts_AreRefused)
{
    // A has one component and the point has two, so one list of values cannot suit both targets.
    // The statement is refused with an error of its own.
    Install({GlobalInt(A), GlobalInt(SlotXY), AssignOp, Digit(1)});
    try {
        ExecuteAssignment();
        FAIL() << "no error";
    } catch (const ESyntaxError &e) {
        EXPECT_EQ(e.message().str(), UiMessage(2142));
    }
}

TEST_F(Fixture, Assignment_LocalOutsideHelper_IsErrorTwo)
{
    // No helper frame exists here, so the local has no block to live in. The store has to raise
    // error 2 instead of reaching for one.
    Install({LocalInt(A), AssignOp, Digit(1)});
    EXPECT_THROW(ExecuteAssignment(), ESyntaxError);
    EXPECT_EQ(EvaluationErrors().ProgramErrorCode, 2);
}

TEST_F(Fixture, Assignment_PointFromPlainNumbers_KeepsThem)
{
    // The two values go to the point's components in order, and those are the plain variables in
    // SlotX and SlotY.
    Install({GlobalInt(SlotXY), AssignOp, Digit(3), CommaSeparator, Digit(4)});
    ExecuteAssignment();
    EXPECT_EQ(Int(SlotX).value, 3);
    EXPECT_EQ(Int(SlotY).value, 4);
}

TEST_F(Fixture, Assignment_IndexedVariable_CreatesTheElement)
{
    Install({GlobalInt(SlotList), Digit(7), AssignOp, Digit(5)});
    ExecuteAssignment();
    TIndexedElement e = FindIndexedElement(*GlobalVariables(), IntegerType, SlotList, 7);
    ASSERT_NE(e.components[0], nullptr);
    EXPECT_EQ(static_cast<TIntCell *>(e.components[0])->value, 5);
    // Creating element 7 must not fill the list up to it: elements that were not assigned stay
    // absent.
    EXPECT_FALSE(HasIndexedElement(*GlobalVariables(), IntegerType, SlotList, 6));
}

TEST_F(Fixture, IsAssignmentAhead_LooksWithoutMoving)
{
    // What decides is an assigning operator behind one or more targets. A plus with a number
    // behind it is part of an expression, and a number cannot be a target even when an assignment
    // sign follows.
    struct Case {
        std::vector<TIconCode> codes;
        bool ahead;
    } cases[] = {
        {{GlobalInt(A), AssignOp, Digit(1)}, true},
        {{GlobalInt(A), IncreaseOp}, true},
        {{GlobalInt(A), ModuloOp, AssignOp, Digit(1)}, true},
        {{GlobalInt(A), PlusOp, Digit(1)}, false},
        {{GlobalInt(A), GlobalInt(B), DecreaseOp}, true},
        {{GlobalInt(SlotList), Digit(3), AssignOp, Digit(1)}, true},
        {{GlobalText(A), IndexOpen, Digit(2), IndexClose, AssignOp, Digit(1)}, true},
        {{Digit(1), AssignOp}, false},
    };
    for (const Case &c : cases) {
        ProgramBuilder b;
        for (TIconCode code : c.codes)
            b.add(code);
        Install(b);
        // The failure text prints the first two words, so every row needs at least two of them.
        EXPECT_EQ(IsAssignmentAhead(), c.ahead) << c.codes[0] << " " << c.codes[1];
        EXPECT_EQ(RunPos(), 0);
        // Both the position and the current token have to be as before, because ExecuteAssignment
        // starts from them after a look ahead.
        EXPECT_EQ(TokenState().TokenCode, c.codes[0]);
    }
}

} // namespace
} // namespace tamrie

namespace tamrie {
namespace {

// A helper frame made by binding the arguments at RunPos, then counted as the caller does.
void CallWith(VariablesRunFixture &f, ProgramBuilder b)
{
    // The arguments are bound while the depth is still the caller's, so that a variable given as
    // an argument is looked up in the caller's frame. Raising the depth afterwards makes the new
    // block the one CurrentLocals gives.
    f.Install(b);
    BindHelperArguments();
    ++BlockState().CallDepth;
}

// Undoes one CallWith: the depth goes down first and the frame is freed after it. Nested calls
// need one Return each.
void Return()
{
    --BlockState().CallDepth;
    FreeHelperVariables();
}

TEST_F(VariablesRunFixture, BindHelperArguments_ValuesGoToTheLocals)
{
    // Of the three parameters only the first has an assignment sign; 2.5 and the text follow their
    // parameter directly. A literal value may therefore be given with or without the sign.
    CallWith(*this, ProgramBuilder().add({ParenOpen, LocalInt(Letter('A')), AssignOp, Digit(5), CommaSeparator,
                                          LocalReal(Letter('B')), Digit(2), DecimalPointIcon, Digit(5), CommaSeparator})
                        .add(LocalText(Letter('C')))
                        .literal("\"hej")
                        .add(ParenClose));
    TVariableBlock *locals = CurrentLocals();
    ASSERT_NE(locals, nullptr);
    // Slots count from 1 and the arrays of the block from 0, hence the - 1.
    EXPECT_EQ(locals->ints[static_cast<size_t>(Letter('A') - 1)].value, 5);
    EXPECT_DOUBLE_EQ(locals->reals[static_cast<size_t>(Letter('B') - 1)].value, 2.5);
    EXPECT_EQ(locals->texts[static_cast<size_t>(Letter('C') - 1)].chars, "hej");
    EXPECT_EQ(TokenState().TokenCode, EndOfLine);
    // A local of the helper reads and writes its own block.
    Install({LocalInt(Letter('A')), PlusOp, AssignOp, Digit(1)});
    ExecuteAssignment();
    EXPECT_EQ(locals->ints[static_cast<size_t>(Letter('A') - 1)].value, 6);
    // The local and the global A share a letter but not a cell: 5 + 1 lands in the helper's block
    // and the global stays undefined.
    EXPECT_EQ(Int(Letter('A')).defined, 0);
    Return();
    // Back in the main program there is no current helper, so no locals are found even if the
    // frame has kept its block.
    EXPECT_EQ(CurrentLocals(), nullptr);
    // The frame may keep its block for the next call at its depth, which empties it first.
    EXPECT_EQ(BlockState().CallStack[0].ParameterLinks, nullptr);
}

TEST_F(VariablesRunFixture, HelperLocals_StartEmptyAtEveryCall)
{
    const int A = Letter('A');
    // The checks come before the writes in each round, so the second and third rounds look at what
    // the round before left behind: an integer, a text, a list element and an array.
    for (int call = 0; call < 3; ++call) {
        // A lone separator serves as the argument list, so no parameter is given a value and every
        // local should be empty.
        CallWith(*this, ProgramBuilder().add(CommaSeparator));
        TVariableBlock *locals = CurrentLocals();
        ASSERT_NE(locals, nullptr);
        EXPECT_EQ(locals->ints[static_cast<size_t>(A - 1)].defined, 0) << call;
        EXPECT_EQ(locals->texts[static_cast<size_t>(A - 1)].length(), 0) << call;
        EXPECT_FALSE(locals->intArrays[0].declared()) << call;
        EXPECT_FALSE(HasIndexedElement(*locals, IntegerType, SlotList, 1)) << call;
        Install(ProgramBuilder().add({LocalInt(A), AssignOp, Digit(5)}));
        ExecuteAssignment();
        Install(ProgramBuilder().add({LocalText(A), AssignOp}).literal("\"abc"));
        ExecuteAssignment();
        Install(ProgramBuilder().add({LocalInt(SlotList), Digit(1), AssignOp, Digit(5)}));
        ExecuteAssignment();
        // Declares the array whose flag intArrays[0] was checked above. It would make the next
        // round fail if the block were handed on without being emptied.
        Install(ProgramBuilder().add({LocalInt(SlotArr1), CmdEqual, Digit(3)}));
        DimensionArray(LocalInt(SlotArr1));
        Return();
    }
}

// The first part of a block that differs from a fresh block's, "" when none does.
std::string FirstHeldPart(const TVariableBlock &block)
{
    // Goes through the plain slots, then the lists, then the arrays, and returns at the first
    // difference. Values are compared as well as defined flags, so a value left under a cleared
    // flag counts as held.
    for (size_t i = 0; i < VariableSlots; ++i) {
        const std::string slot = " of slot " + std::to_string(i + 1);
        if (block.ints[i].value != 0 || block.ints[i].defined != 0)
            return "the integer" + slot;
        if (block.reals[i].value != 0.0 || block.reals[i].defined != 0)
            return "the real" + slot;
        // A fresh text is more than an empty string: its edit position is -1 and its forward mark
        // 1, so a block that was merely filled with zeros would be reported here.
        const TStringValue &t = block.texts[i];
        if (!t.chars.empty() || t.defined != 0 || t.editPosition != -1 || t.forward != 1)
            return "the text" + slot;
    }
    // The sizes of the three element types are added up, so one element in a list of whichever
    // type is enough. The number reported is the list's index from 0, while slots and arrays are
    // named from 1.
    for (size_t l = 0; l < 3; ++l)
        if (block.intLists[l].size() + block.realLists[l].size() + block.textLists[l].size() != 0)
            return "list " + std::to_string(l);
    for (size_t a = 0; a < ArraysPerType; ++a)
        if (block.intArrays[a].declared() || block.realArrays[a].declared() || block.textArrays[a].declared())
            return "array " + std::to_string(a + 1);
    return "";
}

TEST_F(VariablesRunFixture, HelperLocals_WhateverACallWroteTheNextStartsEmpty)
{
    // Slots at both ends of the range and in each word of the slot marks; every call also
    // declares an array.
    using P = ProgramBuilder;
    // The writes are kept as separate programs because each is installed and carried out by itself
    // inside the helper.
    struct Case {
        const char *name;
        std::vector<ProgramBuilder> writes;
    };
    const std::vector<Case> cases = {
        {"integers", {P().add({LocalInt(1), AssignOp, Digit(5)}), P().add({LocalInt(64), AssignOp, Digit(6)}),
                      P().add({LocalInt(65), AssignOp, Digit(7)}), P().add({LocalInt(143), AssignOp, Digit(8)})}},
        {"reals", {P().add({LocalReal(2), AssignOp, Digit(2), DecimalPointIcon, Digit(5)}),
                   P().add({LocalReal(119), AssignOp, Digit(1)})}},
        {"texts", {P().add({LocalText(Letter('C')), AssignOp}).literal("\"abc"),
                   P().add({LocalText(100), AssignOp}).literal("\"d")}},
        {"a point and an area",
         {P().add({LocalInt(SlotXY), AssignOp, Digit(3), CommaSeparator, Digit(4)}),
          P().add({LocalReal(SlotArea), AssignOp, Digit(1), CommaSeparator, Digit(2), CommaSeparator, Digit(3),
                   CommaSeparator, Digit(4)})}},
        // Reading a text point joins its parts into the point's own cell.
        {"a text point read", {P().add({LocalText(1), AssignOp, LocalText(SlotXY)})}},
        {"list elements", {P().add({LocalInt(SlotList), Digit(1), AssignOp, Digit(5)}),
                           P().add({LocalText(SlotList), Digit(2), AssignOp}).literal("\"b")}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Two calls are needed: the second one finds the block after this case's own writes. The
        // first one also shows what the case before it, if there was one, left behind.
        for (int call = 0; call < 2; ++call) {
            CallWith(*this, ProgramBuilder().add(CommaSeparator));
            TVariableBlock *locals = CurrentLocals();
            ASSERT_NE(locals, nullptr);
            EXPECT_EQ(FirstHeldPart(*locals), "") << "call " << call;
            for (const ProgramBuilder &write : c.writes) {
                Install(write);
                // A write that throws is reported by its first word, the target, and the remaining
                // writes still run.
                EXPECT_NO_THROW(ExecuteAssignment()) << write.codes()[0];
            }
            // Shows that the writes did reach the helper's block; without this the empty check of
            // the next call could pass for nothing. It has to stand before the array is declared,
            // which would make the block differ by itself.
            EXPECT_NE(FirstHeldPart(*locals), "");
            Install(ProgramBuilder().add({LocalReal(SlotArr1), CmdEqual, Digit(3)}));
            DimensionArray(LocalReal(SlotArr1));
            Return();
        }
    }
}

TEST_F(VariablesRunFixture, BindHelperArguments_MissingCloseBracket_IsUnexpected)
{
    // The value is complete, but the bracket opened before the parameter is not closed when the
    // words end. Binding must report that and not accept the arguments.
    Install({ParenOpen, LocalInt(Letter('A')), AssignOp, Digit(5)});
    EXPECT_THROW(BindHelperArguments(), ESyntaxError);
}

TEST_F(VariablesRunFixture, BindHelperArguments_LinkedVariable_ChangesBothWays)
{
    const int A = Letter('A');
    const int B = Letter('B');
    Int(B) = {3, 1};
    // A variable directly behind the parameter, without an assignment sign, links the two instead
    // of passing a value. The local starts with the caller's 3.
    CallWith(*this, ProgramBuilder().add({LocalInt(A), GlobalInt(B)}));
    TVariableBlock *locals = CurrentLocals();
    EXPECT_EQ(locals->ints[static_cast<size_t>(A - 1)].value, 3);
    Install({LocalInt(A), AssignOp, Digit(9)});
    ExecuteAssignment();
    // The store to the local has gone through the link to the caller's variable. The statement
    // below tests the other direction, from the global to the helper's local.
    EXPECT_EQ(Int(B).value, 9);
    Install({GlobalInt(B), AssignOp, Digit(4)});
    ExecuteAssignment();
    EXPECT_EQ(locals->ints[static_cast<size_t>(A - 1)].value, 4);
    Return();
    // Links must not outlast their call, or a later store to B would write into a frame that has
    // been freed.
    EXPECT_EQ(VariablesState().ParameterLinkCount, 0u);
    // The caller's variable stays as the helper left it.
    EXPECT_EQ(Int(B).value, 4);
}

TEST_F(VariablesRunFixture, BindHelperArguments_NestedLinks_ReachTheOutermostVariable)
{
    const int A = Letter('A');
    Int(A) = {1, 1};
    // The outer parameter A is linked to the global A. The second call then links its own B to
    // that outer local, which makes a chain of two links.
    CallWith(*this, ProgramBuilder().add({LocalInt(A), GlobalInt(A)}));
    // The inner helper's parameter is bound to the outer helper's local.
    CallWith(*this, ProgramBuilder().add({LocalInt(Letter('B')), LocalInt(A)}));
    Install({LocalInt(Letter('B')), AssignOp, Digit(7)});
    ExecuteAssignment();
    // The 7 stored in the innermost local has to show at each step: in the outer helper's frame,
    // CallStack[0], and in the global variable behind it.
    EXPECT_EQ(BlockState().CallStack[0].Locals->ints[static_cast<size_t>(A - 1)].value, 7);
    EXPECT_EQ(Int(A).value, 7);
    Return();
    Return();
}

TEST_F(VariablesRunFixture, BindHelperArguments_PointParameterFromPixels_IsInCells)
{
    // The caller's variables are in pixels and the parameter is in cells, so the link converts.
    // Pixels 80, 60 arrive as cell 2, 2.
    Int(Slotx) = {80, 1};
    Int(Sloty) = {60, 1};
    CallWith(*this, ProgramBuilder().add({LocalInt(SlotXY), GlobalInt(Slotxy)}));
    TVariableBlock *locals = CurrentLocals();
    EXPECT_EQ(locals->ints[SlotX - 1].value, 2);
    EXPECT_EQ(locals->ints[SlotY - 1].value, 2);
    // Back through the link: cells become pixels again.
    Install({LocalInt(SlotXY), AssignOp, Digit(3), CommaSeparator, Digit(1)});
    ExecuteAssignment();
    // Storing cell 3, 1 in the parameter puts 117 and 29 into the caller's variables. They are
    // converted on the way back and do not receive the bare cell numbers.
    EXPECT_EQ(Int(Slotx).value, 117);
    EXPECT_EQ(Int(Sloty).value, 29);
    Return();
}

TEST_F(VariablesRunFixture, BindHelperArguments_LocalOfTheMainProgram_IsErrorTwo)
{
    // The second word asks for a local of the caller, but the caller is the main program and has
    // no locals. Binding must stop with error 2 without forming a link.
    Install({LocalInt(Letter('A')), LocalInt(Letter('B'))});
    EXPECT_THROW(BindHelperArguments(), ESyntaxError);
    EXPECT_EQ(EvaluationErrors().ProgramErrorCode, 2);
}

TEST_F(VariablesRunFixture, TheRunsEnd_FreesFramesStillOnTheStack)
{
    {
        // The inner run is given a scope of its own, so that it ends while both calls are still
        // open; there is deliberately no Return here.
        test::TTestRun inner;
        CallWith(*this, ProgramBuilder().add({LocalInt(Letter('A')), GlobalInt(Letter('B'))}));
        CallWith(*this, ProgramBuilder().add({LocalInt(Letter('A')), LocalInt(Letter('A'))}));
        EXPECT_NE(BlockState().CallStack[0].Locals, nullptr);
        EXPECT_NE(BlockState().CallStack[1].Locals, nullptr);
        // The run ends inside both helpers; its end must free them (the leak check of the
        // sanitizer build sees it otherwise).
    }
    // After the inner run neither frame may still point to a block.
    EXPECT_EQ(BlockState().CallStack[0].Locals, nullptr);
    EXPECT_EQ(BlockState().CallStack[1].Locals, nullptr);
}

// A generator that answers from a script of numbers (each taken modulo n), then 0.
class ScriptedRandom : public TRandomGenerator {
public:
    // Used up from the front, one for each draw with n above 0. A negative entry stands for n - 1,
    // the largest answer possible, so a case need not know which n will be asked for.
    std::vector<int64_t> answers;
    std::vector<int32_t> asked;
    double real = 0.25;
    int32_t Random(int32_t n) override
    {
        asked.push_back(n);
        // The check of n comes before the modulo below, which would divide by zero for n = 0. Such
        // a call returns 0 and uses up no answer.
        if (answers.empty() || n <= 0)
            return 0;
        int64_t a = answers.front();
        answers.erase(answers.begin());
        // With n = 6 the entry -1 gives 5 and the entry 0 gives 0, while 8 would give 2. The
        // result lies between 0 and n - 1 as from a true generator.
        return static_cast<int32_t>(a < 0 ? n - 1 : a % n);
    }
    double RandomReal() override { return real; }
    // Randomize and Seed do nothing, so a reseeding by the code under test cannot disturb the
    // script.
    void Randomize() override {}
    void Seed(uint64_t) override {}
};

// Installs the scripted generator for the length of one test. The destructor has to take the
// pointer out again, because the generator is a member of this object and is destroyed with it.
struct RandomFixture : VariablesRunFixture {
    ScriptedRandom random;
    RandomFixture() { RandomSlot::install(&random); }
    ~RandomFixture() override { RandomSlot::install(nullptr); }
};

TEST_F(RandomFixture, EvalRandomNumber_Ranges_Table)
{
    // lastPos is the position of the last word that belongs to the expression, counted from 0. The
    // reader must stop there and not on the word behind it.
    struct Case {
        const char *name;
        ProgramBuilder program;
        std::vector<int64_t> answers; // -1: the largest answer
        TValueKind kind;
        double value;
        int32_t lastPos;
    };
    std::vector<Case> cases;
    cases.push_back({"no argument is a real", ProgramBuilder().add(RandomNumber), {}, KindReal, 0.25, 0});
    cases.push_back({"below n, largest", ProgramBuilder().add(RandomNumber).number(6), {-1}, KindInteger, 5, 1});
    cases.push_back({"below n, smallest", ProgramBuilder().add(RandomNumber).number(6), {0}, KindInteger, 0, 1});
    // From 3 to 8 there are six numbers, so the largest answer is 5 and 3 + 5 gives 8: the upper
    // end can be drawn.
    cases.push_back({"a range", ProgramBuilder().add(RandomNumber).number(3).add(CmdInterval).number(8), {-1},
                     KindInteger, 8, 3});
    // The bounds are put in order first, so the smallest answer gives 3 and not 8.
    cases.push_back({"a reversed range", ProgramBuilder().add(RandomNumber).number(8).add(CmdInterval).number(3), {0},
                     KindInteger, 3, 3});
    cases.push_back({"in brackets", ProgramBuilder().add({RandomNumber, ParenOpen}).number(4).add(ParenClose), {-1},
                     KindInteger, 3, 3});
    // Wide ranges come in two draws, and the top of the range can be drawn (200000 is a number
    // here, not a word).
    cases.push_back({"wide range, top",
                     ProgramBuilder().add({RandomNumber, Digit(0), CmdInterval}).number(200000),
                     {3, 200000 - 3 * 65535}, KindInteger, 200000, 8});
    // For the wide range the two answers combine as 3 * 65535 + 3395, which is 200000, the top of
    // the range. Its last position is 8 because that number is written as six digit words, from
    // position 3 on.
    for (Case &c : cases) {
        // Replaces the script as a whole, so an answer that one case left unused cannot reach the
        // next.
        random.answers = c.answers;
        Install(c.program);
        // No case expects -1, so a value that was not written would be noticed.
        double value = -1;
        EXPECT_EQ(EvalRandomNumber(value), c.kind) << c.name;
        EXPECT_DOUBLE_EQ(value, c.value) << c.name;
        EXPECT_EQ(RunPos(), c.lastPos) << c.name;
    }
}

TEST_F(RandomFixture, EvalRandomNumber_FullRange_DoesNotOverflow)
{
    // -2147483648 .. 2147483647 written as (0 - 2147483647 - 1) .. 2147483647.
    ProgramBuilder b;
    b.add({RandomNumber, ParenOpen, Digit(0), MinusOp}).number(2147483647).add({MinusOp, Digit(1), CmdInterval});
    b.number(2147483647).add(ParenClose);
    // The first answer counts steps of 65535: 65537 * 65535 is 4294967295, and -2147483648 plus
    // that is 2147483647. Neither the product nor the size of the range, 4294967296, fits in 32
    // bits.
    random.answers = {65537, 0};
    Install(b);
    double value = 0;
    EXPECT_EQ(EvalRandomNumber(value), KindInteger);
    EXPECT_DOUBLE_EQ(value, 2147483647.0);
    // With both draws at 0 nothing is added, so the result must be the lower bound itself.
    random.answers = {0, 0};
    Install(b);
    EvalRandomNumber(value);
    EXPECT_DOUBLE_EQ(value, -2147483648.0);
}

} // namespace
} // namespace tamrie

namespace tamrie {
namespace {

// What one statement did: its error, where the reader stands, the error codes and the values.
struct TStatementOutcome {
    // The meaning depends on the reader that fills it: IsAssignmentAhead's answer for a statement,
    // the loop test's result for a for loop. It stays false when arguments are bound.
    bool ahead = false;
    std::string error;
    int32_t pos = 0;
    TIconCode token = 0;
    int32_t code = 0;
    int32_t trapped = 0;
    // Where a fault in the last number read would show, and what the value readers left for
    // the statements after (the comparison text's format, the value's kind text).
    int32_t numberStart = 0;
    char format = 0;
    std::string valueKind;
    std::vector<int32_t> ints;
    std::vector<double> reals;
    std::vector<int> defined;
    // The elements of the arrays RunStatement declares, with their defined flags.
    std::vector<double> elements;

    // The comparison is generated from the members, so a field added here takes part in it without
    // further work. Only the readers have to fill it.
    bool operator==(const TStatementOutcome &) const = default;
};

// Lets the test library print both outcomes when they differ. The defined flags are compared but
// not printed, so two outcomes that print alike differ there.
std::ostream &operator<<(std::ostream &out, const TStatementOutcome &o)
{
    out << "ahead " << o.ahead << " error '" << o.error << "' pos " << o.pos << " token " << o.token << " code "
        << o.code << " trapped " << o.trapped << " number at " << o.numberStart << " format " << o.format
        << " kind '" << o.valueKind << "' ints";
    for (int32_t v : o.ints)
        out << ' ' << v;
    out << " reals";
    for (double v : o.reals)
        out << ' ' << v;
    out << " elements";
    for (double v : o.elements)
        out << ' ' << v;
    return out;
}

// Arr1 of four whole numbers 1 .. 4, Arr1 of three reals 0.5 1.5 2.5 and Arr2 of 2 x 2 whole
// numbers, as their declarations leave them.
void DeclareArrays(TVariableBlock &block)
{
    // The functions get the element's number from 0, so the values are 1 to 4, then 0.5 to 2.5,
    // and 0, 10, 20, 30 for the 2 x 2 array. The values differ within each array, so reading the
    // wrong element shows up.
    test::FillDeclaredArray(block, block.intArrays[0], {4}, [](int32_t i) { return i + 1; });
    test::FillDeclaredArray(block, block.realArrays[0], {3}, [](int32_t i) { return i + 0.5; });
    test::FillDeclaredArray(block, block.intArrays[1], {2, 2}, [](int32_t i) { return i * 10; });
}

// Inside the caller's fresh run: fresh variables (A 7, B 3, real A 2.5, the arrays above) and the
// words installed, with the short paths of the readers on or off.
void InstallWithFreshVariables(VariablesRunFixture &f, const std::vector<TIconCode> &codes, bool shortPaths)
{
    // C and the real B are left alone, so the statements can also be tried on variables that have
    // no value yet.
    f.Int(Letter('A')) = {7, 1};
    f.Int(Letter('B')) = {3, 1};
    f.Real(Letter('A')) = {2.5, 1};
    DeclareArrays(*GlobalVariables());
    // Both error codes are part of the outcome that is compared, so what an earlier statement left
    // in them must be cleared.
    EvaluationErrors().ProgramErrorCode = 0;
    EvaluationErrors().TrappedErrorNumber = 0;
    // This is the one difference between two runs of a case. ReadAndNote turns the switch on
    // again.
    NumberState().ShortPathsOn = shortPaths;
    ProgramBuilder b;
    for (TIconCode code : codes)
        b.add(code);
    f.Install(b);
}

// Carries out what reads the words, then notes its error, where the reader stands and the error
// codes; the short paths are on again afterwards.
template <class Read>
void ReadAndNote(TStatementOutcome &o, Read read)
{
    // The error is kept and not passed on, because a faulty statement is a valid case here: both
    // paths must fail in the same way. What follows is noted with or without an error.
    try {
        read();
    } catch (const EProgramError &e) {
        // The exception's type goes into the text as well, so two errors with the same message but
        // of different classes count as different.
        o.error = std::string(typeid(e).name()) + ": " + e.message().str();
    }
    NumberState().ShortPathsOn = true;
    o.pos = RunPos();
    o.token = TokenState().TokenCode;
    o.code = EvaluationErrors().ProgramErrorCode;
    o.trapped = EvaluationErrors().TrappedErrorNumber;
    // These leftovers are compared because later statements can depend on them: a short path that
    // gives the right value but leaves them in another state would still change the program.
    o.numberStart = NumberState().NumberStartPos;
    o.format = SwitchValueState().ComparisonFormat;
    o.valueKind = RunValueBuffer().kind.str();
}

// The statement carried out from fresh variables, with the short paths on or off.
TStatementOutcome RunStatement(VariablesRunFixture &f, const std::vector<TIconCode> &codes, bool shortPaths)
{
    // The fresh run has to last to the end of the function, since the variables and arrays are
    // read out of it after the statement has been carried out.
    test::TTestRun fresh;
    InstallWithFreshVariables(f, codes, shortPaths);
    TStatementOutcome o;
    // Asked before the statement is carried out, while the reader still stands on its first word,
    // and under the same setting of the short paths.
    o.ahead = IsAssignmentAhead();
    EXPECT_EQ(RunPos(), 0) << "looking ahead moved the reader";
    ReadAndNote(o, [] { ExecuteAssignment(); });
    for (int slot = Letter('A'); slot <= Letter('C'); ++slot) {
        o.ints.push_back(f.Int(slot).value);
        o.reals.push_back(f.Real(slot).value);
        // Packs two flags into one number: 3 when the integer and the real are both defined, 2 for
        // the integer alone, 1 for the real alone. Before the statement A has 3, B has 2 and C has
        // 0.
        o.defined.push_back(f.Int(slot).defined * 2 + f.Real(slot).defined);
    }
    const TVariableBlock &globals = *GlobalVariables();
    // The whole arrays are noted and not just the element named, so a store to a wrong cell is
    // found too. Each value is followed by its defined flag.
    for (const auto *array : {&globals.intArrays[0], &globals.intArrays[1]}) {
        for (const TIntCell &cell : array->elements)
            o.elements.insert(o.elements.end(), {static_cast<double>(cell.value), static_cast<double>(cell.defined)});
    }
    for (const TRealCell &cell : globals.realArrays[0].elements)
        o.elements.insert(o.elements.end(), {cell.value, static_cast<double>(cell.defined)});
    return o;
}

// Each case read with the short paths on gives what it gives with them off, errors trapped or not.
void ExpectShortPathsAgree(VariablesRunFixture &f, const std::vector<std::vector<TIconCode>> &cases,
                           TStatementOutcome (*read)(VariablesRunFixture &, const std::vector<TIconCode> &, bool))
{
    TCurrent<TRunState>::Scoped run;
    for (int trapping : {1, 0}) {
        SetErrorTrappingTo(trapping);
        for (const std::vector<TIconCode> &c : cases) {
            // The general path is run first and serves as the reference. Each reading sets up its
            // own fresh run, so the first cannot change what the second finds.
            const TStatementOutcome general = read(f, c, false);
            const TStatementOutcome shortPath = read(f, c, true);
            // The words are spelled out as numbers in the failure text, because the table has no
            // names for its cases.
            std::string words;
            for (TIconCode code : c)
                words += std::to_string(code) + " ";
            EXPECT_EQ(shortPath, general) << "words " << words << "trapping " << trapping;
        }
    }
}

TEST_F(Fixture, PlainAssignments_DoWhatTheGeneralPathDoes)
{
    const TIconCode a = GlobalInt(A), b = GlobalInt(B), c = GlobalInt(C), ra = GlobalReal(A), rb = GlobalReal(B);
    const TIconCode arr = GlobalInt(SlotArr1), realArr = GlobalReal(SlotArr1), arr2 = GlobalInt(SlotArr1 + 1);
    // The start values matter for some cases: B is 3, so b - 3 is a zero divisor, and arr[b - 1]
    // += arr[1] works on element 2 and gives 2 + 1 = 3. A new form needs only its words here,
    // since the general path supplies the result.
    const std::vector<std::vector<TIconCode>> statements = {
        {a, AssignOp, b, PlusOp, Digit(1)},
        {c, AssignOp, a, PlusOp, b, ModuloOp, Digit(7)},
        {a, AssignOp, b, TimesOp, ParenOpen, b, PlusOp, Digit(2), ParenClose},
        {a, PlusOp, AssignOp, Digit(5)},
        {a, MinusOp, AssignOp, b},
        {a, TimesOp, AssignOp, b, PlusOp, Digit(1)},
        {a, DivideOp, AssignOp, Digit(2)},
        {a, ModuloOp, AssignOp, Digit(4)},
        {ra, DivideOp, AssignOp, Digit(4)},
        {a, IncreaseOp},
        {a, DecreaseOp, Digit(3)},
        {rb, AssignOp, Digit(1), DecimalPointIcon, Digit(5)},
        {a, AssignOp, Digit(2), DecimalPointIcon, Digit(9)},
        {a, AssignOp, ra, TimesOp, Digit(3)},
        {a, AssignOp, UnaryMinus, b},
        {a, AssignOp, MinusOp, b},
        {a, AssignOp, Digit(1), Digit(2), Digit(3)},
        {a, AssignOp, b, CommaSeparator, c},
        {a, AssignOp, b, Digit(5)},
        // Faults: division by zero in the store and in the value, numbers too big for an
        // integer, brackets left open or closed too often, a missing value.
        {a, DivideOp, AssignOp, Digit(0)},
        {a, ModuloOp, AssignOp, b, MinusOp, Digit(3)},
        {a, AssignOp, b, DivideOp, Digit(0)},
        {a, PlusOp, AssignOp, Digit(4), DivideOp, Digit(0), PlusOp, b},
        {a, AssignOp, Digit(2), Digit(0), Digit(0), Digit(0), Digit(0), Digit(0), Digit(0), Digit(0), Digit(0),
         Digit(0), TimesOp, Digit(9)},
        {a, PlusOp, AssignOp, Digit(2), Digit(1), Digit(4), Digit(7), Digit(4), Digit(8), Digit(3), Digit(6), Digit(4),
         Digit(7)},
        {a, AssignOp, ParenOpen, b, PlusOp, Digit(1)},
        {a, AssignOp, b, ParenClose},
        {a, AssignOp},
        {a, TimesOp, AssignOp},
        {a, PlusOp, Digit(1)},
        {a, Digit(5)},
        // An increase or a decrease without a value at a line end, a block end, the program's
        // end or another command, and a plain assignment without one.
        {a, IncreaseOp, EndOfLine, b, IncreaseOp},
        {ra, DecreaseOp, BlockClose},
        {a, IncreaseOp, LineSplit},
        {a, DecreaseOp, BlockOpen},
        {a, AssignOp, EndOfLine},
        // Array elements as targets and in values: the index and the value computed, faults
        // in either, indices outside the array, a two-dimensional array, an undeclared one.
        {arr, IndexOpen, Digit(2), IndexClose, AssignOp, b, TimesOp, b},
        {arr, IndexOpen, b, MinusOp, Digit(1), IndexClose, PlusOp, AssignOp, arr, IndexOpen, Digit(1), IndexClose},
        {realArr, IndexOpen, Digit(3), IndexClose, DivideOp, AssignOp, Digit(2)},
        {arr, IndexOpen, ra, IndexClose, AssignOp, realArr, IndexOpen, Digit(2), IndexClose},
        {arr, IndexOpen, Digit(4), IndexClose, IncreaseOp},
        {arr, IndexOpen, Digit(4), IndexClose, DecreaseOp, Digit(3)},
        {a, AssignOp, arr, IndexOpen, Digit(1), IndexClose},
        {a, AssignOp, arr, IndexOpen, Digit(3), IndexClose, TimesOp, b},
        // An element first, then a comparison or a shift: the general reader takes the element
        // alone as the value.
        {a, AssignOp, arr, IndexOpen, Digit(1), IndexClose, CmdGreater, Digit(2)},
        {a, AssignOp, arr, IndexOpen, Digit(1), IndexClose, ShiftLeft, Digit(2)},
        {arr, IndexOpen, Digit(2), IndexClose, AssignOp, arr, IndexOpen, Digit(1), IndexClose, CmdLess, Digit(3)},
        {a, PlusOp, AssignOp, arr, IndexOpen, arr, IndexOpen, Digit(1), IndexClose, IndexClose},
        // An element with an index of one word first in a value: alone before a line end, a block
        // end, a comparison or a word that is no command, outside the array, and before an
        // operator.
        {c, PlusOp, AssignOp, arr, IndexOpen, b, IndexClose, EndOfLine},
        {ra, PlusOp, AssignOp, realArr, IndexOpen, Digit(2), IndexClose, BlockClose},
        {c, AssignOp, arr, IndexOpen, ra, IndexClose, EndOfLine},
        {c, AssignOp, arr, IndexOpen, b, IndexClose, CmdEqual, Digit(3)},
        {c, AssignOp, arr, IndexOpen, b, IndexClose, GlobalText(A)},
        {c, AssignOp, arr, IndexOpen, Digit(7), IndexClose, EndOfLine},
        {c, MinusOp, AssignOp, arr, IndexOpen, b, IndexClose, TimesOp, Digit(2), EndOfLine},
        {c, AssignOp, arr2, IndexOpen, Digit(1), IndexClose, EndOfLine},
        {arr, IndexOpen, Digit(0), IndexClose, AssignOp, Digit(1)},
        {arr, IndexOpen, Digit(5), IndexClose, AssignOp, Digit(1)},
        {arr, IndexOpen, Digit(1), DivideOp, Digit(0), IndexClose, AssignOp, Digit(1)},
        {arr, IndexOpen, Digit(1), IndexClose, AssignOp, Digit(1), DivideOp, Digit(0)},
        {arr, IndexOpen, Digit(1), IndexClose, DivideOp, AssignOp, Digit(0)},
        {arr, IndexOpen, Digit(1), IndexClose, AssignOp, Digit(5), Digit(0), Digit(0), Digit(0), Digit(0), Digit(0),
         Digit(0), Digit(0), Digit(0), Digit(0), Digit(0)},
        {arr, IndexOpen, Digit(1), IndexClose, AssignOp, arr, IndexOpen, Digit(9), IndexClose},
        {arr, IndexOpen, Digit(1), IndexClose, AssignOp},
        {arr, IndexOpen, Digit(1), AssignOp, Digit(1)},
        {arr, IndexOpen, Digit(1), IndexClose, Digit(1)},
        {arr, IndexOpen, Digit(1), IndexClose, AssignOp, arr},
        {arr, IndexOpen, Digit(1), IndexClose, AssignOp, GlobalText(A)},
        {a, AssignOp, arr},
        {arr2, IndexOpen, Digit(2), CommaSeparator, Digit(1), IndexClose, AssignOp, Digit(7)},
        {arr2, IndexOpen, Digit(2), IndexClose, AssignOp, Digit(7)},
        {GlobalInt(SlotArr1 + 2), IndexOpen, Digit(1), IndexClose, AssignOp, Digit(7)},
        {LocalInt(SlotArr1), IndexOpen, Digit(1), IndexClose, AssignOp, Digit(7)},
        // Forms the short path leaves alone.
        {LocalInt(A), AssignOp, Digit(1)},
        {a, AssignOp, GlobalText(A)},
        {a, b, AssignOp, Digit(4)},
        {a, CmdInterval, c, AssignOp, Digit(4)},
        {GlobalInt(SlotList), Digit(2), AssignOp, Digit(4)},
    };
    ExpectShortPathsAgree(*this, statements, RunStatement);
}

// The for loop's test read from fresh variables with the short paths on or off, as the loop's
// first round (Pending 1: the start value is assigned) or a later one (the step is added); ahead
// is whether the body runs.
template <uint8_t Pending>
TStatementOutcome ForLoopRound(VariablesRunFixture &f, const std::vector<TIconCode> &codes, bool shortPaths)
{
    test::TTestRun fresh;
    InstallWithFreshVariables(f, codes, shortPaths);
    // Set after the installation, just before the test is read. It is a template parameter so that
    // each instance has the signature ExpectShortPathsAgree takes.
    ForLoopState().ForStartPending = Pending;
    TStatementOutcome o;
    // When the test throws, ahead keeps its false, and the two paths are then compared by their
    // errors.
    ReadAndNote(o, [&o] { o.ahead = ForLoopTest(); });
    // The flag goes in front of the variables, so the paths must also agree on whether the start
    // value still waits to be assigned after the test.
    o.ints.push_back(ForLoopState().ForStartPending);
    for (int slot = Letter('A'); slot <= Letter('C'); ++slot) {
        o.ints.push_back(f.Int(slot).value);
        o.reals.push_back(f.Real(slot).value);
        o.defined.push_back(f.Int(slot).defined * 2 + f.Real(slot).defined);
    }
    return o;
}

TEST_F(Fixture, ForLoopHeads_AreReadAndCarriedOutAsTheGeneralTestDoesThem)
{
    const TIconCode a = GlobalInt(A), b = GlobalInt(B), c = GlobalInt(C), ra = GlobalReal(A), rc = GlobalReal(C);
    const TIconCode arr = GlobalInt(SlotArr1), realArr = GlobalReal(SlotArr1);
    // Many heads begin at A or B because a later round adds the step to the fresh value: B goes
    // from 3 to 4 and lands on its bound of 4, while A goes from 7 to 8 and passes its bound of 7.
    // With the step 2147483647 A would become 2147483654, too big for a whole number.
    const std::vector<std::vector<TIconCode>> heads = {
        {c, AssignOp, Digit(1), CommaSeparator, Digit(3), BlockOpen},
        {c, CommaSeparator, Digit(1), CommaSeparator, Digit(3), EndOfLine},
        {ParenOpen, c, CommaSeparator, Digit(1), CommaSeparator, Digit(7), CommaSeparator, Digit(3), ParenClose},
        {c, AssignOp, Digit(3), CommaSeparator, Digit(1), CommaSeparator, UnaryMinus, Digit(1), BlockOpen},
        {a, AssignOp, Digit(1), CommaSeparator, Digit(7), BlockOpen},
        {a, AssignOp, Digit(1), CommaSeparator, Digit(6), BlockOpen},
        {b, AssignOp, Digit(1), CommaSeparator, Digit(4), BlockOpen},
        {c, AssignOp, Digit(1), CommaSeparator, Digit(1), BlockOpen},
        {a, AssignOp, Digit(1), CommaSeparator, Digit(5), CommaSeparator, Digit(0), BlockOpen},
        {rc, AssignOp, ra, TimesOp, Digit(2), CommaSeparator, b, PlusOp, Digit(1), CommaSeparator, Digit(0),
         DecimalPointIcon, Digit(5), BlockOpen},
        {ra, AssignOp, Digit(0), CommaSeparator, Digit(3), BlockOpen},
        {c, AssignOp, Digit(2), DecimalPointIcon, Digit(7), CommaSeparator, a, BlockOpen},
        {c, AssignOp, b, ModuloOp, Digit(2), CommaSeparator, a, TimesOp, b, CommaSeparator, b, BlockOpen},
        {c, AssignOp, arr, IndexOpen, Digit(2), IndexClose, CommaSeparator, arr, IndexOpen, b, IndexClose,
         CommaSeparator, realArr, IndexOpen, Digit(1), IndexClose, BlockOpen},
        {LocalInt(A), AssignOp, Digit(1), CommaSeparator, Digit(3), BlockOpen},
        // Faults: a division by zero in each number, a store too big for a whole number, an
        // element outside its array, an unclosed bracket, missing numbers.
        {c, AssignOp, Digit(1), DivideOp, Digit(0), CommaSeparator, Digit(3), BlockOpen},
        {c, AssignOp, Digit(1), CommaSeparator, Digit(3), DivideOp, Digit(0), BlockOpen},
        {c, AssignOp, Digit(1), CommaSeparator, Digit(3), CommaSeparator, b, ModuloOp, Digit(0), BlockOpen},
        {a, AssignOp, Digit(1), CommaSeparator, Digit(9), CommaSeparator, Digit(2), Digit(1), Digit(4), Digit(7),
         Digit(4), Digit(8), Digit(3), Digit(6), Digit(4), Digit(7), BlockOpen},
        {c, AssignOp, arr, IndexOpen, Digit(9), IndexClose, CommaSeparator, Digit(3), BlockOpen},
        {ParenOpen, c, AssignOp, Digit(1), CommaSeparator, Digit(3), BlockOpen},
        {c, AssignOp, Digit(1), CommaSeparator, BlockOpen},
        {c, AssignOp, CommaSeparator, Digit(3), BlockOpen},
        {c, AssignOp},
        // Forms the short path leaves alone: no separator, a comparison behind an element, a
        // text, a point, an array's whole, a constant.
        {c, Digit(1), CommaSeparator, Digit(3), BlockOpen},
        {c, AssignOp, Digit(1), Digit(3), BlockOpen},
        {c, AssignOp, Digit(1), CommaSeparator, arr, IndexOpen, Digit(1), IndexClose, CmdLess, Digit(3), BlockOpen},
        {c, AssignOp, GlobalText(A), CommaSeparator, Digit(3), BlockOpen},
        {c, AssignOp, Digit(1), CommaSeparator, arr, BlockOpen},
        {GlobalInt(144), AssignOp, Digit(1), CommaSeparator, Digit(3), BlockOpen},
        {GlobalInt(136), AssignOp, Digit(1), CommaSeparator, Digit(3), BlockOpen},
        {GlobalInt(SlotList), AssignOp, Digit(1), CommaSeparator, Digit(3), BlockOpen},
        {202001, AssignOp, Digit(1), CommaSeparator, Digit(3), BlockOpen},
    };
    // The same heads are read as a first round and as a later one. A fault in the start value or
    // the step may therefore matter in one of the two rounds and not in the other, and both paths
    // must agree on that.
    ExpectShortPathsAgree(*this, heads, ForLoopRound<1>);
    ExpectShortPathsAgree(*this, heads, ForLoopRound<0>);
}

// The arguments at RunPos bound into a fresh helper frame from fresh variables, with the short
// paths on or off: what the helper's locals hold afterwards.
TStatementOutcome BindArguments(VariablesRunFixture &f, const std::vector<TIconCode> &codes, bool shortPaths)
{
    // There is no Return here: the frame is left on the stack, and the end of this run frees it.
    test::TTestRun fresh;
    InstallWithFreshVariables(f, codes, shortPaths);
    TStatementOutcome o;
    ReadAndNote(o, [] { BindHelperArguments(); });
    // The depth has not been raised after binding, so the new frame stands at CallDepth itself and
    // CurrentLocals would not give it.
    const TVariableBlock *locals = BlockState().CallStack[BlockState().CallDepth].Locals;
    // When no block is there after a fault, the error, the position and the codes noted so far are
    // all that is compared.
    if (!locals)
        return o;
    for (int slot = Letter('A'); slot <= Letter('C'); ++slot) {
        const auto i = static_cast<size_t>(slot - 1);
        o.ints.push_back(locals->ints[i].value);
        o.reals.push_back(locals->reals[i].value);
        o.defined.push_back(locals->ints[i].defined * 2 + locals->reals[i].defined);
    }
    return o;
}

TEST_F(Fixture, HelperParametersGivenNumbers_AreBoundAsTheGeneralBindingBindsThem)
{
    const TIconCode a = GlobalInt(A), b = GlobalInt(B), ra = GlobalReal(A), arr = GlobalInt(SlotArr1);
    const TIconCode la = LocalInt(A), lb = LocalInt(B), lra = LocalReal(A);
    // A parameter with an operator takes a computed value: la = b * b, lb = 4 gives 9 and 4.
    // Without an operator a variable becomes a link, so those forms are listed to show that the
    // short path does not claim them.
    const std::vector<std::vector<TIconCode>> bindings = {
        {ParenOpen, la, AssignOp, a, ParenClose},
        {ParenOpen, la, CmdEqual, a, PlusOp, Digit(1), ParenClose},
        {ParenOpen, la, AssignOp, b, TimesOp, b, CommaSeparator, lb, AssignOp, Digit(4), ParenClose},
        {ParenOpen, lra, AssignOp, ra, TimesOp, Digit(3), CommaSeparator, la, AssignOp, Digit(2), ParenClose},
        {ParenOpen, la, AssignOp, Digit(2), DecimalPointIcon, Digit(9), ParenClose},
        {ParenOpen, la, AssignOp, arr, IndexOpen, Digit(2), IndexClose, ParenClose},
        {ParenOpen, la, AssignOp, arr, IndexOpen, Digit(2), IndexClose, CmdEqual, Digit(1), ParenClose},
        {la, AssignOp, Digit(6)},
        // Faults: a division by zero, a number too big for a whole one, an element outside its
        // array, a missing value, an unclosed bracket.
        {ParenOpen, la, AssignOp, b, DivideOp, Digit(0), ParenClose},
        {ParenOpen, la, AssignOp, Digit(9), Digit(9), Digit(9), Digit(9), Digit(9), Digit(9), Digit(9), Digit(9),
         Digit(9), Digit(9), Digit(9), ParenClose},
        {ParenOpen, la, AssignOp, arr, IndexOpen, Digit(9), IndexClose, ParenClose},
        {ParenOpen, la, AssignOp, ParenClose},
        {ParenOpen, la, AssignOp, Digit(5)},
        // Forms the short path leaves alone: a link, a value without an operator, a text.
        {ParenOpen, la, a, ParenClose},
        {ParenOpen, la, Digit(5), ParenClose},
        {ParenOpen, la, AssignOp, GlobalText(A), ParenClose},
        {ParenOpen, la, AssignOp, UnaryMinus, b, ParenClose},
    };
    ExpectShortPathsAgree(*this, bindings, BindArguments);
}

TEST_F(Fixture, PlainAssignments_StopAtTheEndOfASelectedBlock)
{
    // The block ends after the operator: the value is outside it, as the general path sees it.
    for (bool shortPaths : {false, true}) {
        // Each path gets its own run, so that the target is undefined at the start of both.
        test::TTestRun fresh;
        Install({GlobalInt(A), AssignOp, Digit(5)});
        TokenReaderState().RunSelectionOnly = 1;
        // The end is the first position that no longer belongs to the block: target and operator
        // stand at 0 and 1, and the value at 2 is cut off. The error expected is the one for a
        // missing value.
        TokenReaderState().RunRangeEnd = 2;
        NumberState().ShortPathsOn = shortPaths;
        try {
            ExecuteAssignment();
            ADD_FAILURE() << "no error";
        } catch (const ESyntaxError &e) {
            EXPECT_EQ(e.message().str(), UiMessage(2143));
        }
        // Reached after the expected error as well as without one. Both switches are put back
        // here, so the limit to a block does not carry over to later statements.
        NumberState().ShortPathsOn = true;
        TokenReaderState().RunSelectionOnly = 0;
        EXPECT_EQ(Int(A).defined, 0);
    }
}

} // namespace
} // namespace tamrie
