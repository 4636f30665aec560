/*
 * Checks how numeric literals are read from a program, how a starting run takes values for its
 * globals from the document's icon names, how variables are read by icon code, and how a used
 * variable block is renewed. The literal tests install a program, which sets the shared position
 * and item count and fetches the first token, and then call the reader and look at what moved. The
 * tests of globals work on the block that the current run provides, while the renewal test builds
 * its own blocks and compares them cell by cell with new ones.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <memory>
#include <vector>

#include "core/command_codes.h"
#include "core/document.h"
#include "core/icon_name_table.h"
#include "interpreter/blocks.h"
#include "interpreter/token_reader.h"
#include "language/evaluation_errors.h"
#include "core/token_state.h"
#include "runtime/variables.h"
#include "support/program_builder.h"
#include "support/test_run.h"

namespace tamrie {
namespace {

// Slots count from 1 and the letters start at 31, so 'A' is 31 and 'C' is 33.
int Letter(char c) { return 31 + (c - 'A'); }
constexpr int SlotX = 136, SlotXY = 144, SlotList = 120;
// An icon code is a bank times 1000 plus the slot: whole number A is 203031. The same bank
// numbers, 203, 206 and 209, select the entries of the icon name table below.
TIconCode GlobalInt(int slot) { return 203000 + slot; }
TIconCode GlobalReal(int slot) { return 206000 + slot; }
TIconCode GlobalText(int slot) { return 209000 + slot; }

// Members are constructed in the order declared, and the run must stay after the document because
// starting a run reads the document's icon names.
struct VariablesFixture : ::testing::Test {
    TCurrent<TDocument>::Scoped doc;
    TCurrent<TTokenState>::Scoped tokens;
    TCurrent<TTokenReaderState>::Scoped reader;
    TCurrent<TEvaluationErrors>::Scoped errors;
    test::TTestRun run;

    VariablesFixture() { EvaluationErrors().EffectsEnabled = 1; }

    // The slot must be at least 1, since the array counts from 0: slot 31 is element 30, and slot
    // 0 would wrap to a huge index.
    TIntCell &Int(int slot) { return GlobalVariables()->ints[static_cast<size_t>(slot - 1)]; }
    TRealCell &Real(int slot) { return GlobalVariables()->reals[static_cast<size_t>(slot - 1)]; }
    TStringValue &Text(int slot) { return GlobalVariables()->texts[static_cast<size_t>(slot - 1)]; }

    // Makes the builder's words the program and puts the reader on word `at`. The position and the
    // item count must be set before FetchToken, which loads the token there without moving past
    // it. No line end is added here, so a literal may be the very last word.
    void Install(const ProgramBuilder &b, int32_t at = 0)
    {
        b.install();
        RunPos() = at;
        RunItemsLeft() = Document().Program.count - at;
        FetchToken();
    }
};

struct LiteralCase {
    std::vector<TIconCode> codes;
    TValueKind kind;
    double value;
    // Index of the last word belonging to the literal, not of the word after it.
    int32_t lastPos;
};

TEST_F(VariablesFixture, ReadNumericLiteral_DigitIcons_Table)
{
    // Digits may be missing on either side of the point, but the point alone makes the result
    // real: "3." is real 3. The exponent's sign is accepted both as the binary and as the unary
    // operator, so 2 E - 2 gives 0.02 and ends on word 3. An operator after the digits ends the
    // literal: 7 + 1 reads only 7 and stays on word 0.
    const LiteralCase cases[] = {
        {{Digit(4), Digit(2)}, KindInteger, 42, 1},
        {{Digit(7), PlusOp, Digit(1)}, KindInteger, 7, 0},
        {{Digit(1), DecimalPointIcon, Digit(2), Digit(5)}, KindReal, 1.25, 3},
        {{DecimalPointIcon, Digit(5)}, KindReal, 0.5, 1},
        {{Digit(3), DecimalPointIcon}, KindReal, 3, 1},
        {{Digit(2), ExponentIcon, Digit(3)}, KindReal, 2000, 2},
        {{Digit(2), ExponentIcon, MinusOp, Digit(2)}, KindReal, 0.02, 3},
        {{Digit(2), ExponentIcon, UnaryMinus, Digit(1)}, KindReal, 0.2, 3},
        {{Digit(5), ExponentIcon, UnaryPlus, Digit(1)}, KindReal, 50, 3},
        {{Digit(1), DecimalPointIcon, Digit(5), ExponentIcon, Digit(2), PlusOp}, 15, 150, 4},
    };
    for (const LiteralCase &c : cases) {
        ProgramBuilder b;
        for (TIconCode code : c.codes)
            b.add(code);
        Install(b);
        // No row expects -1, so a reader that stored nothing would fail the comparison.
        double value = -1;
        // Taken after Install, which sets the count anew for each row.
        const int32_t itemsBefore = RunItemsLeft();
        EXPECT_EQ(ReadNumericLiteral(value), c.kind);
        EXPECT_DOUBLE_EQ(value, c.value);
        EXPECT_EQ(RunPos(), c.lastPos);
        // The items left move with the position.
        EXPECT_EQ(itemsBefore - RunItemsLeft(), c.lastPos);
        // The current token is still the literal's last word, so the caller has to fetch the next
        // one itself.
        EXPECT_EQ(TokenState().TokenCode, c.codes[static_cast<size_t>(c.lastPos)]);
    }
}

// The digit in the second word shows that the reader judges only the current token and doesn't
// search ahead. The caller's value stays as it was.
TEST_F(VariablesFixture, ReadNumericLiteral_NotANumber_MovesNothing)
{
    Install(ProgramBuilder().add({CmdStep, Digit(1)}));
    double value = 5;
    EXPECT_EQ(ReadNumericLiteral(value), KindNone);
    EXPECT_EQ(RunPos(), 0);
    EXPECT_EQ(value, 5);
}

// The first character of the text is only a mark, '0' for whole and '.' for real, and the number
// follows it. So "012" is 12, ".7" is 7 and not 0.7, and "01e3" is the whole number 1000.
TEST_F(VariablesFixture, ReadNumericLiteral_LiteralText_KindByItsMark)
{
    struct Case {
        const char *text;
        TValueKind kind;
        double value;
    } cases[] = {{"012", KindInteger, 12}, {".2.5", KindReal, 2.5}, {".7", KindReal, 7}, {"0-3", KindInteger, -3},
                 {"01e3", KindInteger, 1000}};
    for (const Case &c : cases) {
        // The digit after the literal must not be joined to it: "012" stays 12, and the position
        // stays 0 because the whole text is one word.
        Install(ProgramBuilder().literal(c.text).add(Digit(1)));
        double value = 0;
        EXPECT_EQ(ReadNumericLiteral(value), c.kind) << c.text;
        EXPECT_DOUBLE_EQ(value, c.value) << c.text;
        EXPECT_EQ(RunPos(), 0) << c.text;
    }
}

// After the mark '0' the rest, "x12q", is no number. The result is KindBad, not KindNone, because
// the token is a literal, and the position stays on it.
TEST_F(VariablesFixture, ReadNumericLiteral_BadLiteralText_IsBad)
{
    Install(ProgramBuilder().add(CmdStep).literal("0x12q"), 1);
    double value = 0;
    EXPECT_EQ(ReadNumericLiteral(value), KindBad);
    EXPECT_EQ(RunPos(), 1);
}

// 9E999 is beyond the range of a double, which ends near 1.8E308. The failure is reported through
// both the result and the error code, and the value handed back must still not be infinite.
TEST_F(VariablesFixture, ReadNumericLiteral_Overflow_IsAnImpossibleOperation)
{
    ProgramBuilder b;
    b.add({Digit(9), ExponentIcon});
    b.number(999);
    Install(b);
    double value = 0;
    EXPECT_EQ(ReadNumericLiteral(value), KindBad);
    EXPECT_EQ(EvaluationErrors().ProgramErrorCode, 6);
    EXPECT_TRUE(std::isfinite(value));
}

TEST_F(VariablesFixture, ApplyInitialGlobals_TakesTheValuesOfTheIconNames)
{
    // The fixture's own run has already started, so names set here can only reach a run started
    // later.
    TIconNameTable &names = Document().IconNames;
    names.entry(203, Letter('A')).text = ShortString("start=5");
    names.entry(203, Letter('B')).text = ShortString("zła=abc");
    names.entry(203, Letter('C')).text = ShortString("bez wartości");
    names.entry(206, Letter('A')).text = ShortString("pi=3.25");
    names.entry(209, Letter('A')).text = ShortString("imię=Ala");
    names.entry(203, SlotXY).text = ShortString("punkt=3");
    names.entry(203, SlotX).text = ShortString("x=7");
    // The next run starts with them.
    test::TTestRun next;
    // The value is what follows '=' in the name. Text that is no number still defines the
    // variable, as 0, while a name without '=' leaves it undefined.
    EXPECT_EQ(Int(Letter('A')).value, 5);
    EXPECT_EQ(Int(Letter('A')).defined, 1);
    EXPECT_EQ(Int(Letter('B')).value, 0);
    EXPECT_EQ(Int(Letter('B')).defined, 1);
    EXPECT_EQ(Int(Letter('C')).defined, 0);
    EXPECT_DOUBLE_EQ(Real(Letter('A')).value, 3.25);
    EXPECT_EQ(Text(Letter('A')).chars, "Ala");
    EXPECT_EQ(Text(Letter('A')).defined, 1);
    EXPECT_EQ(Int(SlotX).value, 7);
    // The compound XY is not given its value although its name holds "=3", whereas the plain X
    // takes 7.
    EXPECT_EQ(Int(SlotXY).defined, 0);
    EXPECT_EQ(Text(Letter('B')).defined, 0);
}

// The icon's bank decides the kind returned and whether the text or the number is filled in.
TEST_F(VariablesFixture, ReadVariableValue_KindsAndAbsentElements)
{
    Int(Letter('A')) = {4, 1};
    Real(Letter('A')) = {1.5, 1};
    StringValueFromView(Text(Letter('A')), "t");
    TStringValue text;
    double number = -1;
    EXPECT_EQ(ReadVariableValue(text, number, *GlobalVariables(), 0, GlobalInt(Letter('A'))), KindInteger);
    EXPECT_EQ(number, 4);
    EXPECT_EQ(ReadVariableValue(text, number, *GlobalVariables(), 0, GlobalReal(Letter('A'))), KindReal);
    EXPECT_EQ(number, 1.5);
    EXPECT_EQ(ReadVariableValue(text, number, *GlobalVariables(), 0, GlobalText(Letter('A'))), KindText);
    EXPECT_EQ(text.chars, "t");
    // Element 9 was never added to the list, and reading it gives a whole number 0 and not an
    // error.
    EXPECT_EQ(ReadVariableValue(text, number, *GlobalVariables(), 9, GlobalInt(SlotList)), KindInteger);
    EXPECT_EQ(number, 0);
    EXPECT_EQ(ReadVariableValue(text, number, *GlobalVariables(), 0, 203151), KindInteger);
    EXPECT_EQ(ReadNumericVariable(*GlobalVariables(), GlobalReal(Letter('A')), 0), 1.5);
}

// Every variable of two blocks, cell by cell: the values, the defined flags, the texts, the lists'
// elements and the arrays' shapes.
void ExpectSameVariables(TVariableBlock &a, TVariableBlock &b, const char *what)
{
    for (size_t i = 0; i < VariableSlots; ++i) {
        EXPECT_EQ(a.ints[i].value, b.ints[i].value) << what << ", whole number " << i + 1;
        EXPECT_EQ(a.ints[i].defined, b.ints[i].defined) << what << ", whole number " << i + 1;
        // Comparing bits tells 0.0 from -0.0 and lets equal NaN patterns match, which comparing
        // doubles would not.
        EXPECT_EQ(std::bit_cast<uint64_t>(a.reals[i].value), std::bit_cast<uint64_t>(b.reals[i].value))
            << what << ", real " << i + 1;
        EXPECT_EQ(a.reals[i].defined, b.reals[i].defined) << what << ", real " << i + 1;
        EXPECT_EQ(a.texts[i].chars, b.texts[i].chars) << what << ", text " << i + 1;
        EXPECT_EQ(a.texts[i].defined, b.texts[i].defined) << what << ", text " << i + 1;
    }
    // Only sizes are compared, which is enough to show leftovers when the other block never had an
    // element added.
    for (int slot : {120, 148, 150}) {
        const auto l = static_cast<size_t>(IndexedListNumber(slot));
        EXPECT_EQ(a.intLists[l].size(), b.intLists[l].size()) << what << ", list " << slot;
        EXPECT_EQ(a.realLists[l].size(), b.realLists[l].size()) << what << ", list " << slot;
        EXPECT_EQ(a.textLists[l].size(), b.textLists[l].size()) << what << ", list " << slot;
    }
    for (size_t k = 0; k < ArraysPerType; ++k) {
        EXPECT_EQ(a.intArrays[k].elements.size(), b.intArrays[k].elements.size()) << what << ", array " << k;
        EXPECT_EQ(a.realArrays[k].elements.size(), b.realArrays[k].elements.size()) << what << ", array " << k;
        EXPECT_EQ(a.textArrays[k].count, b.textArrays[k].count) << what << ", array " << k;
    }
}

// A block renewed for a call's parameters, then given their values, is a new block given them,
// whatever the last call left in it.
TEST_F(VariablesFixture, RenewVariableBlockBut_LeavesANewBlockOnceTheKeptCellsAreStored)
{
    struct Case {
        const char *what;
        // Whole-number and real slots the last call set, and the parameters' slots.
        std::vector<int> ints, reals, keptInts, keptReals;
        bool text = false, list = false, array = false;
    };
    // The marks hold 64 slots a word, so slots 64 and 65 lie on either side of a word boundary,
    // and 129, 130, 140 and 150 fall in the third word.
    const Case cases[] = {
        {"only the parameters set", {1}, {2}, {1}, {2}},
        {"locals besides the parameters, in every word of the marks", {1, 64, 65, 130, 150}, {3, 129}, {1, 65}, {129}},
        {"locals besides the parameters in the first two words alone", {1, 2, 70}, {5, 64, 100}, {1}, {100}},
        {"no parameters", {5}, {6, 140}, {}, {}},
        {"a parameter's slot not set by the last call", {7}, {}, {7, 8}, {9}},
        {"a text set", {1, 2}, {}, {1}, {}, true},
        {"a list element added", {1}, {4}, {1}, {}, false, true},
        {"an array declared", {}, {1}, {}, {1}, false, false, true},
    };
    for (const Case &c : cases) {
        std::unique_ptr<TVariableBlock> used = NewVariableBlock();
        // Plays the last call: slot 64 gets 640. The bank passed must agree with the cell type of
        // the cast, 204 for whole numbers, 207 for reals and 210 for texts.
        for (int slot : c.ints)
            *static_cast<TIntCell *>(VariableSlotAddress(*used, 204, slot)) = {slot * 10, 1};
        for (int slot : c.reals)
            *static_cast<TRealCell *>(VariableSlotAddress(*used, 207, slot)) = {slot + 0.5, 1};
        if (c.text)
            StringValueFromView(*static_cast<TStringValue *>(VariableSlotAddress(*used, 210, 3)), "ab");
        if (c.list)
            FindOrAddIndexedElement(*used, RealType, SlotList, 4);
        if (c.array) {
            // The array is filled directly, so its mark in `touched` has to be set by hand.
            used->intArrays[2].elements.resize(6);
            used->intArrays[2].count = 6;
            used->touched |= TouchedArrays;
        }
        std::array<uint64_t, 3> keptInts{}, keptReals{};
        // Slot 64 is bit 63 of word 0, slot 65 is bit 0 of word 1, and slot 150 is bit 21 of word
        // 2.
        for (int slot : c.keptInts)
            keptInts[static_cast<size_t>(slot - 1) >> 6] |= uint64_t(1) << ((slot - 1) & 63);
        for (int slot : c.keptReals)
            keptReals[static_cast<size_t>(slot - 1) >> 6] |= uint64_t(1) << ((slot - 1) & 63);
        // Kept cells need not be reset by this call, so they must be stored before anything reads
        // them, and the comparison waits until then.
        RenewVariableBlockBut(*used, keptInts, keptReals);
        std::unique_ptr<TVariableBlock> fresh = NewVariableBlock();
        // Both blocks get the same values, negative so that they can't match leftovers: whole
        // number 1 held 10 and now gets -1.
        for (TVariableBlock *block : {used.get(), fresh.get()}) {
            for (int slot : c.keptInts)
                *static_cast<TIntCell *>(VariableSlotAddress(*block, 204, slot)) = {-slot, 1};
            for (int slot : c.keptReals)
                *static_cast<TRealCell *>(VariableSlotAddress(*block, 207, slot)) = {-slot - 0.25, 1};
        }
        ExpectSameVariables(*used, *fresh, c.what);
        // What the block holds now is all its marks tell: emptying it leaves a new block.
        ClearVariableBlock(*used);
        // Compared with another new block, because `fresh` now holds the parameters' values.
        ExpectSameVariables(*used, *NewVariableBlock(), c.what);
    }
}

} // namespace
} // namespace tamrie
