/*
 * Checks declaring, filling and reading the arrays of the program language. Declare and
 * AssignElement build a short icon program, install it and call DimensionArray or
 * ExecuteAssignment directly; the tests then look into GlobalVariables, where the elements lie in
 * one flat list. Elements can be assigned only after a declaration, and a new declaration empties
 * them. The last test sends an oversized declaration through a whole run instead, to see that the
 * error stops it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/ui_text.h"
#include "support/fake_run_host.h"
#include "interpreter/run_errors.h"
#include "runtime/arrays.h"
#include "runtime/assignment.h"
#include "support/run_harness.h"
#include "variables_fixture.h"

namespace tamrie {
namespace {

using Fixture = VariablesRunFixture;

// Builds the error itself and reads its message back, so expected and thrown texts go through the
// same conversion.
std::string UiMessage(int n) { return EProgramError(TUiText{n}).message().str(); }

// Arrays are numbered from 1 and have consecutive slots; the three functions address the same slot
// in the integer, real and text banks.
TIconCode Arr(int n) { return GlobalInt(SlotArr1 + n - 1); }
TIconCode RealArr(int n) { return GlobalReal(SlotArr1 + n - 1); }
TIconCode TextArr(int n) { return GlobalText(SlotArr1 + n - 1); }

// "ArrN = s1, s2, ..." and the declaration carried out.
void Declare(Fixture &f, TIconCode array, const std::vector<int> &sizes)
{
    ProgramBuilder b;
    b.add({array, CmdEqual});
    for (size_t i = 0; i < sizes.size(); ++i) {
        if (i > 0)
            b.add(CommaSeparator);
        b.number(sizes[i]);
    }
    f.Install(b);
    DimensionArray(array);
}

TArrayOf<TIntCell> &IntArray(int n) { return GlobalVariables()->intArrays[static_cast<size_t>(n - 1)]; }

// "ArrN [i1, i2, ...] := value".
void AssignElement(Fixture &f, TIconCode array, const std::vector<int> &index, int value)
{
    ProgramBuilder b;
    b.add(array);
    if (!index.empty()) {
        b.add(IndexOpen);
        for (size_t i = 0; i < index.size(); ++i) {
            if (i > 0)
                b.add(CommaSeparator);
            b.number(index[i]);
        }
        b.add(IndexClose);
    }
    b.add(AssignOp).number(value);
    f.Install(b);
    ExecuteAssignment();
}

TEST_F(Fixture, DimensionArray_SizesAndCount)
{
    // The count is the product of the sizes, so an empty list gives one element and no dimensions,
    // and ten twos give 1024.
    struct Case {
        std::vector<int> sizes;
        int32_t count;
        int dimensions;
    } cases[] = {
        {{2, 3}, 6, 2},
        {{}, 1, 0},
        {{7}, 7, 1},
        {{2, 2, 2, 2, 2, 2, 2, 2, 2, 2}, 1024, 10},
    };
    for (const Case &c : cases) {
        Declare(*this, Arr(1), c.sizes);
        const TArrayOf<TIntCell> &a = IntArray(1);
        EXPECT_EQ(a.count, c.count);
        EXPECT_EQ(static_cast<int32_t>(a.elements.size()), c.count);
        EXPECT_EQ(DimensionCount(a), c.dimensions);
        for (size_t d = 0; d < c.sizes.size(); ++d)
            EXPECT_EQ(a.sizes[d], c.sizes[d]);
        // The size after the last one holds -1 as the end mark; it is looked up here only when
        // fewer than ten sizes were given.
        if (c.sizes.size() < 10) {
            EXPECT_EQ(a.sizes[c.sizes.size()], -1);
        }
        for (const TIntCell &e : a.elements)
            EXPECT_EQ(e.defined, 0);
    }
}

TEST_F(Fixture, DimensionArray_InBrackets)
{
    Install({Arr(2), CmdEqual, IndexOpen, Digit(4), CommaSeparator, Digit(5), IndexClose});
    DimensionArray(Arr(2));
    EXPECT_EQ(IntArray(2).count, 20);
    Install({Arr(2), CmdEqual, IndexOpen, Digit(4)});
    EXPECT_THROW(DimensionArray(Arr(2)), ESyntaxError);
    EXPECT_EQ(EvaluationErrors().ProgramErrorCode, 4);
}

TEST_F(Fixture, DimensionArray_SizeBelowOne_IsBadArraySize)
{
    Install({Arr(1), CmdEqual, Digit(3), CommaSeparator, Digit(0)});
    try {
        DimensionArray(Arr(1));
        FAIL() << "no error";
    } catch (const ESyntaxError &e) {
        EXPECT_EQ(e.message().str(), UiMessage(2122));
    }
    EXPECT_EQ(EvaluationErrors().ProgramErrorCode, 9);
}

TEST_F(Fixture, DimensionArray_HugeSize_IsOutOfMemoryWithoutAllocating)
{
    // The products must not wrap round: 100000 cubed is 10^15, beyond 32 bits, and ten factors of
    // 2147483 make more than 10^63, beyond 64 bits. One billion fits in 32 bits but is still
    // refused.
    const std::vector<std::vector<int>> huge = {
        {100000, 100000, 100000},
        {2147483, 2147483, 2147483, 2147483, 2147483, 2147483, 2147483, 2147483, 2147483, 2147483},
        {1000000000},
    };
    for (const auto &sizes : huge) {
        for (TIconCode array : {Arr(3), TextArr(3)}) {
            try {
                Declare(*this, array, sizes);
                FAIL() << "no error";
            } catch (const ESyntaxError &e) {
                EXPECT_EQ(e.message().str(), UiMessage(2140));
            }
        }
    }
    EXPECT_FALSE(IntArray(3).declared());
}

TEST_F(Fixture, DimensionArray_LocalOutsideHelper_IsRefused)
{
    Install({LocalInt(SlotArr1), CmdEqual, Digit(3)});
    try {
        DimensionArray(LocalInt(SlotArr1));
        FAIL() << "no error";
    } catch (const ESyntaxError &e) {
        EXPECT_EQ(e.message().str(), UiMessage(2120));
    }
    EXPECT_EQ(EvaluationErrors().ProgramErrorCode, 2);
}

TEST_F(Fixture, DimensionArray_StoppedRun_Aborts)
{
    RunFlags().RunActive = false;
    // The size is valid, four digits read as 9999, so the abort comes from the stopped run alone.
    Install({Arr(1), CmdEqual, Digit(9), Digit(9), Digit(9), Digit(9)});
    EXPECT_THROW(DimensionArray(Arr(1)), ERunAborted);
}

TEST_F(Fixture, ArrayElements_AreRowMajor)
{
    Declare(*this, Arr(1), {2, 3});
    struct Case {
        std::vector<int> index;
        // The position is (first - 1) * 3 + (second - 1), so [2, 1] is element 3. [1, 4] lands
        // there too, because the bounds check is on the resulting position and not on each index.
        int element;
    } cases[] = {{{1, 1}, 0}, {{1, 3}, 2}, {{2, 1}, 3}, {{2, 3}, 5}, {{1, 4}, 3}};
    // Each write has its own value, so the last case is seen to replace 13 with 15 in element 3.
    int value = 10;
    for (const Case &c : cases) {
        AssignElement(*this, Arr(1), c.index, ++value);
        EXPECT_EQ(IntArray(1).elements[static_cast<size_t>(c.element)].value, value);
    }
}

TEST_F(Fixture, ArrayElement_OutsideTheArray_IsMissing)
{
    Declare(*this, Arr(1), {2, 3});
    // Both come to position 6, one past the last element 5.
    for (const std::vector<int> &index : {std::vector<int>{3, 1}, std::vector<int>{2, 4}}) {
        try {
            AssignElement(*this, Arr(1), index, 1);
            FAIL() << "no error";
        } catch (const ESyntaxError &e) {
            EXPECT_EQ(e.message().str(), UiMessage(2141));
        }
    }
    // An array that was never declared.
    EXPECT_THROW(AssignElement(*this, Arr(5), {1}, 1), ESyntaxError);
}

TEST_F(Fixture, ArrayIndexZero_IsBadIndex)
{
    Declare(*this, Arr(1), {4});
    // Indices count from 1; zero gives error code 9, the same as a size below one.
    Install({Arr(1), IndexOpen, Digit(0), IndexClose, AssignOp, Digit(1)});
    EXPECT_THROW(ExecuteAssignment(), ESyntaxError);
    EXPECT_EQ(EvaluationErrors().ProgramErrorCode, 9);
}

TEST_F(Fixture, ArraySlice_ValueGoesToEveryElement)
{
    Declare(*this, Arr(1), {5});
    // With no index the target is the whole array; with a full list it is one element, as in the
    // next assignment.
    AssignElement(*this, Arr(1), {}, 7);
    for (const TIntCell &e : IntArray(1).elements)
        EXPECT_EQ(e.value, 7);
    AssignElement(*this, Arr(1), {2}, 0);
    EXPECT_EQ(IntArray(1).elements[1].value, 0);
    EXPECT_EQ(IntArray(1).elements[0].value, 7);
    EXPECT_EQ(IntArray(1).elements[2].value, 7);

    // A row of a two-dimensional array.
    Declare(*this, Arr(2), {2, 3});
    // One index of two picks row 2, elements 3 to 5. The first row keeps the 0 of a fresh
    // declaration.
    AssignElement(*this, Arr(2), {2}, 4);
    const std::vector<int> expected = {0, 0, 0, 4, 4, 4};
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(IntArray(2).elements[i].value, expected[i]) << i;
}

TEST_F(Fixture, ArraySlice_FromSlice_CopiesElementByElement)
{
    Declare(*this, Arr(1), {4});
    for (int i = 1; i <= 4; ++i)
        AssignElement(*this, Arr(1), {i}, i * 10);
    Declare(*this, RealArr(2), {6});
    // A single source element goes into each of the six target elements, hence 20 in the last one.
    // That also prepares the next step: the four values of Arr1 cover the first four, and the 20s
    // behind them show what was left alone.
    Install({RealArr(2), AssignOp, Arr(1), IndexOpen, Digit(2), IndexClose});
    // Arr1[2] alone is one element; the whole Arr1 is a slice.
    ExecuteAssignment();
    EXPECT_DOUBLE_EQ(GlobalVariables()->realArrays[1].elements[5].value, 20);
    Install({RealArr(2), AssignOp, Arr(1)});
    ExecuteAssignment();
    const auto &target = GlobalVariables()->realArrays[1].elements;
    EXPECT_DOUBLE_EQ(target[0].value, 10);
    EXPECT_DOUBLE_EQ(target[3].value, 40);
    // The source ran out: the rest keeps its value.
    EXPECT_DOUBLE_EQ(target[4].value, 20);
}

TEST_F(Fixture, DimensionArray_Again_EmptiesTheElements)
{
    Declare(*this, TextArr(1), {3});
    Install(ProgramBuilder().add({TextArr(1), IndexOpen, Digit(2), IndexClose, AssignOp}).literal("\"abc"));
    ExecuteAssignment();
    EXPECT_EQ(GlobalVariables()->textArrays[0].elements[1].chars, "abc");
    EXPECT_EQ(GlobalVariables()->textArrays[0].elements[1].defined, 1);
    // The same size again, so emptying cannot be a side effect of resizing.
    Declare(*this, TextArr(1), {3});
    for (const TStringValue &e : GlobalVariables()->textArrays[0].elements) {
        EXPECT_EQ(e.length(), 0);
        EXPECT_EQ(e.defined, 0);
    }
}

TEST_F(Fixture, EvalArrayElementValue_ReadsTheElement)
{
    Declare(*this, Arr(1), {2, 2});
    AssignElement(*this, Arr(1), {2, 1}, 33);
    // The plus after the bracket must stay unread: reading ends at position 5, the closing
    // bracket, and the caller goes on from there.
    Install({Arr(1), IndexOpen, Digit(2), CommaSeparator, Digit(1), IndexClose, PlusOp});
    TStringValue text;
    double value = 0;
    EXPECT_EQ(EvalArrayElementValue(text, GlobalVariables(), nullptr, value), KindInteger);
    EXPECT_EQ(value, 33);
    // RunPos on the reference's last icon.
    EXPECT_EQ(RunPos(), 5);
    // Position (3 - 1) * 2 + 0 = 4 is outside the four elements. Reading reports that as KindBad,
    // where an assignment throws.
    Install({Arr(1), IndexOpen, Digit(3), CommaSeparator, Digit(1), IndexClose});
    EXPECT_EQ(EvalArrayElementValue(text, GlobalVariables(), nullptr, value), KindBad);
}

TEST_F(Fixture, ReadIndexList_OmittedIndexKeepsThePrevious)
{
    // Indices are stored from 0: 3 becomes 2, the omitted one repeats that 2, and the last 2
    // becomes 1. The fourth, not given, is 0, and -1 follows the four.
    Install({IndexOpen, Digit(3), CommaSeparator, CommaSeparator, Digit(2), IndexClose});
    TIndexVector v;
    int given = 0;
    EXPECT_EQ(ReadIndexList(v, 4, given), 1);
    EXPECT_EQ(given, 3);
    EXPECT_EQ(v[0], 2);
    EXPECT_EQ(v[1], 2);
    EXPECT_EQ(v[2], 1);
    EXPECT_EQ(v[3], 0);
    EXPECT_EQ(v[4], -1);
}

TEST_F(Fixture, DimensionArray_RefreshesTheVariablesPanel)
{
    // A run window whose variables panel is shown: each refresh presents the panel once.
    test::TFakeRunHost window;
    window.watchPanelShown = true;
    Declare(*this, Arr(2), {4, 5});
    EXPECT_EQ(window.count("PresentWatchPanel"), 1);
    EXPECT_TRUE(IntArray(2).declared());
}

TEST(ArrayDeclarationRun, SizeBeyondMemory_StopsTheRunWithItsError)
{
    // Arr1 = 100000, 100000, 100000: then a statement that must not run.
    ProgramBuilder p;
    p.add({GlobalInt(SlotArr1),
           CmdEqual}).number(100000).add(CommaSeparator).number(100000).add(CommaSeparator).number(100000);
    p.add({EndOfLine, GlobalInt(Letter('A')), AssignOp, Digit(1)});
    test::TRunHarness h;
    h.start(p);
    h.run(100);
    EXPECT_FALSE(h.running());
    EXPECT_EQ(h.errorClass(), "ESyntaxError");
    EXPECT_EQ(h.errorText(), std::string(GetUiText(2140).view()));
    EXPECT_EQ(h.number(GlobalInt(Letter('A'))), 0);
}

} // namespace
} // namespace tamrie
