/*
 * Loads short programs of icon codes and evaluates the operand at their start, checking the kind
 * that EvaluateOperand returns, the value it writes to its argument and the word on which RunPos
 * stops. Variables, the scene, the last event and the error code are run state shared through
 * accessor functions, so a test sets what it needs between loading and evaluating. The first
 * argument is the mode: 0 takes a time unit behind a number as part of the value, 1 leaves it to
 * the caller. The last test runs whole assignments through the harness instead and reads the
 * variables afterwards.
 */
#include "interpreter/operands.h"

#include <cmath>
#include <functional>
#include <vector>

#include <gtest/gtest.h>

#include "core/key_constants.h"
#include "interpreter/run_errors.h"
#include "support/fake_clock.h"
#include "support/numbers_fixture.h"
#include "support/run_harness.h"

namespace tamrie {
namespace {

class Operands : public NumbersFixture {
protected:
    void SetUp() override
    {
        NumbersFixture::SetUp();
        TSceneRecord &scene = RunSceneRecord();
        scene.column = 3;
        scene.row = 4;
        scene.direction = 1;
    }
    // The rows about today and now expect fixed results, so they depend on this clock. They agree
    // with each other: day 42430, counted from 30 December 1899, is 1 March 2016, a Tuesday, which
    // is 3 when Sunday is 1.
    test::FakeClock clock_;
};

// The lastPos field is the index of the last word that belongs to the operand, not of the one
// after it: the two digits of 42 end at 1. The prepare function runs after the program is loaded
// and the scene is reset.
struct OperandCase {
    const char *name;
    std::vector<TIconCode> codes;
    TValueKind kind;
    double value;
    int32_t lastPos; // where RunPos ends
    std::function<void()> prepare;
};

TEST_F(Operands, EachRowGivesItsValueAndKind)
{
    auto none = [] {};
    // The scene rows start from column 3, row 4, which count as 2 and 3 from 0. Direction 1 adds
    // one to the column, giving 3, and direction 4 takes one from the row, giving 2. The item in
    // front is therefore placed in cell(3, 3). In the time rows, 0.5 + 1/48 of a day is 12:30, so
    // its minutes are 30.
    const std::vector<OperandCase> cases = {
        {"the trapped error number", {SystemError}, KindInteger, -3, 0,
         [] { EvaluationErrors().TrappedErrorNumber = -3; }},
        {"digits", {Digit(4), Digit(2)}, KindInteger, 42, 1, none},
        {"a digit number with a decimal point", {Digit(1), DecimalPointIcon, Digit(5)}, KindReal, 1.5, 2, none},
        {"an integer variable", {IntVar(1)}, KindInteger, 5, 0, [this] { SetInt(1, 5); }},
        {"a real variable", {RealVar(2)}, KindReal, 2.5, 0, [this] { SetReal(2, 2.5); }},
        {"a text variable is a text", {209001}, KindText, 0, 0, none},
        {"an integer constant", {202001}, KindInteger, 12, 0,
         [] { Document().IconNames.entry(202, 1).text = ShortString("dwanaście=12"); }},
        {"a real constant", {205001}, KindReal, 0.25, 0,
         [] { Document().IconNames.entry(205, 1).text = ShortString("ćwierć=0.25"); }},
        {"the indexed variable with a bracketed index", {203120, ParenOpen, Digit(2), ParenClose}, KindInteger, 7, 3,
         [] {
             // The element has to exist under the same variable number and index that the codes
             // name, 120 and 2. The cast holds because the element is made with the integer type.
             TIndexedElement e = FindOrAddIndexedElement(*GlobalVariables(), IntegerType, 120, 2);
             static_cast<TIntCell *>(e.components[0])->value = 7;
         }},
        {"a minus sign", {UnaryMinus, Digit(5)}, KindInteger, -5, 1, none},
        {"a plus sign on a real", {UnaryPlus, RealVar(1)}, KindReal, 1.5, 1, [this] { SetReal(1, 1.5); }},
        {"Esc stops the run", {KbdEsc}, KindInteger, 1, 0, none},
        {"the scan-code word of the last key", {KbdScanCode}, KindInteger, 0x1E, 0,
         [] { EventQueueState().EventQueue->SetLastEvent(TInputEvent{1, (0x1E << 16) | 'A'}); }},
        {"the character's direction", {TamriesDirection}, KindInteger, 1, 0, none},
        {"the column in front of the character", {TamriesDirection, TamriesX}, KindInteger, 3, 1, none},
        {"the row in front of a character facing north", {TamriesDirection, TamriesY}, KindInteger, 2, 1,
         [] { RunSceneRecord().direction = 4; }},
        {"the character's column from 0", {TamriesX}, KindInteger, 2, 0, none},
        {"the character's row from 0", {TamriesY}, KindInteger, 3, 0, none},
        {"the item in front of the character", {AnyObject}, KindInteger, 5003, 0,
         [] { RunSceneRecord().cell(3, 3) = 5003; }},
        {"an empty cell in front of the character", {AnyObject}, KindInteger, 0, 0, none},
        {"the grid edge in front of the character", {AnyObject}, KindInteger, 151, 0,
         [] { RunSceneRecord().column = 15; }},
        {"the day of the week today", {Date, Digit(4)}, KindInteger, 3, 1, none},
        {"the year of today", {Date, Digit(1)}, KindInteger, 2016, 1, none},
        {"today", {Date}, KindDate, 42430, 0, none},
        {"a time in milliseconds", {Time, Digit(0), CommaSeparator, Digit(1), Digit(5), Digit(0), Digit(0)},
         KindMilliseconds, 1500, 6, none},
        {"the minutes of a time", {Time, Digit(2), CommaSeparator, RealVar(1)}, KindInteger, 30, 3,
         [this] { SetReal(1, 0.5 + 1.0 / 48); }},
        {"the hour now", {Time, Digit(1)}, KindInteger, 12, 1, none},
        {"the number of a key constant", {NumberOfObject, 201005}, KindInteger, 5, 1, none},
        {"the number of an item", {NumberOfObject, 5003}, KindInteger, 5003, 1, none},
        {"the number of the word after the number word", {NumberOfObject, NumberOfObject, CmdStep}, KindInteger,
         CmdStep, 2, none},
        {"the key constant of the last key", {NumberOfObject, CmdKey}, KindInteger, 1, 1,
         [] { EventQueueState().EventQueue->SetLastEvent(TInputEvent{1, KeyConstantTable[0]}); }},
        {"the key constant of the last left click", {NumberOfObject, MouseAnyButton}, KindInteger, 76, 1,
         [] { EventQueueState().EventQueue->SetLastEvent(TInputEvent{1, (1 << 24) | 1}); }},
        {"the key constant of the right button", {NumberOfObject, MouseRightButton}, KindInteger, 78, 1, none},
        {"the number of a numeric value", {NumberOfObject, Digit(8)}, KindInteger, 8, 1, none},
        {"the number of a bracketed expression", {NumberOfObject, ParenOpen, Digit(2), TimesOp, Digit(3), ParenClose},
         KindInteger, 6, 5, none},
    };
    for (const OperandCase &c : cases) {
        SCOPED_TRACE(c.name);
        ProgramBuilder program;
        for (TIconCode code : c.codes)
            program.add(code);
        program.add(EndOfLine);
        Load(program);
        // Rows change the direction, the cells and the column, so each one begins with a fresh
        // scene. This also drops what SetUp wrote, and the direction returns to the default of the
        // record, which the direction row expects to be 1.
        RunSceneRecord() = TSceneRecord();
        RunSceneRecord().column = 3;
        RunSceneRecord().row = 4;
        // Preparing any earlier would let the scene reset wipe out the settings of the row.
        c.prepare();
        // No row expects -99, so a value left unwritten is noticed. Even the text row expects a
        // written 0.
        double value = -99;
        EXPECT_EQ(EvaluateOperand(0, value), c.kind);
        EXPECT_NEAR(value, c.value, 1e-9);
        EXPECT_EQ(RunPos(), c.lastPos);
        // The word at RunPos still counts as left, so the difference is taken from lastPos itself
        // and not from the position after it.
        EXPECT_EQ(RunItemsLeft(), ProgramBuffer().count - c.lastPos);
    }
}

// An item code such as 5003 is no operand alone, though the table above accepts it behind
// NumberOfObject. The caller can tell this case from a bad value, because the kind is KindNone and
// neither the value nor the position moves.
TEST_F(Operands, AWordThatIsNoOperandGivesKind1AndLeavesTheValue)
{
    for (TIconCode code : {TIconCode{CmdStep}, TIconCode{5003}, TIconCode{CommaSeparator}}) {
        Load(ProgramBuilder().add({code, EndOfLine}));
        double value = 77;
        EXPECT_EQ(EvaluateOperand(0, value), KindNone);
        EXPECT_EQ(value, 77);
        EXPECT_EQ(RunPos(), 0);
    }
}

// The same program is evaluated twice: with effects enabled the error is thrown and leaves code 2,
// and with EffectsEnabled at 0 it comes back only as KindBad. A caller in scan mode must therefore
// look at the kind.
TEST_F(Operands, ALocalVariableOutsideAHelperIsAnError)
{
    Load(ProgramBuilder().add({204001, EndOfLine}));
    double value = 0;
    EXPECT_THROW(EvaluateOperand(0, value), ESyntaxError);
    EXPECT_EQ(EvaluationErrors().ProgramErrorCode, 2);
    // Loaded again so that the second evaluation does not start from what the thrown error left
    // behind.
    Load(ProgramBuilder().add({204001, EndOfLine}));
    EvaluationErrors().EffectsEnabled = 0;
    EXPECT_EQ(EvaluateOperand(0, value), KindBad) << "scan mode raises nothing";
}

TEST_F(Operands, ATimeSelectorOutOfRangeIsASyntaxError)
{
    Load(ProgramBuilder().add({Time, Digit(5), EndOfLine}));
    double value = 0;
    EXPECT_THROW(EvaluateOperand(0, value), ESyntaxError);
}

// In mode 1 the number ends on its digit at position 0 with the plain value 5. In mode 0 the unit
// at position 1 is taken too, and 5 hours become 5 * 3600000 = 18000000 milliseconds.
TEST_F(Operands, AUnitAfterANumberIsLeftToTheCallerInMode1)
{
    Load(ProgramBuilder().add({Digit(5), TimeOf, EndOfLine}));
    double value = 0;
    EXPECT_EQ(EvaluateOperand(1, value), KindInteger);
    EXPECT_EQ(value, 5);
    EXPECT_EQ(RunPos(), 0);
    Load(ProgramBuilder().add({Digit(5), TimeOf, EndOfLine}));
    EXPECT_EQ(EvaluateOperand(0, value), KindHours) << "hours make a time";
    EXPECT_EQ(value, 5 * 3600000.0);
    EXPECT_EQ(RunPos(), 1);
}

// In the bad rows RunPos stays on the last digit before the unit that does not fit. For 12 time 3
// date this is the 3 at position 3, since a date unit cannot follow a time part. A closing bracket
// ends a value just as the end of the line does and is not consumed.
TEST_F(Operands, ComposedTimeOrDate_EndsOnItsLastPartAndAnIconPastItIsABadValue)
{
    struct Case {
        std::vector<TIconCode> words;
        TValueKind kind;
        int32_t lastWord;
    } cases[] = {
        {{Digit(1), Digit(2), TimeOf, Digit(3), Digit(0), EndOfLine}, KindHoursMinutes, 4},
        {{Digit(1), Digit(3), TimeOf, Digit(5), TimeOf, Digit(7), ParenClose}, KindHoursMinutesSeconds, 5},
        {{Digit(2), Digit(0), Digit(2), Digit(1), DateOf, Digit(3), DateOf, Digit(0), EndOfLine}, KindYearMonthDay, 7},
        {{Digit(2), Digit(0), Digit(2), Digit(1), DateOf, Digit(3), DateOf, Digit(5), DateOf, EndOfLine}, KindBad, 7},
        {{Digit(1), TimeOf, Digit(2), TimeOf, Digit(3), TimeOf, Digit(4), TimeOf, EndOfLine}, KindBad, 6},
        {{Digit(1), Digit(2), TimeOf, Digit(3), DateOf, EndOfLine}, KindBad, 3},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.words));
        ProgramBuilder program;
        for (TIconCode w : c.words)
            program.add(w);
        Load(program);
        double value = 0;
        EXPECT_EQ(EvaluateOperand(0, value), c.kind);
        EXPECT_EQ(RunPos(), c.lastWord);
    }
}

struct RealCase {
    int32_t selector;
    double x;
    TValueKind kind;
    double value;
};

// Negative arguments tell similar selectors apart: for -2.25, selector 1 keeps the sign and gives
// -0.25, while selector 3 measures from the next lower whole number, -2.25 - (-3) = 0.75. For
// -2.5, selector 5 goes down to -3, and 6 and 7 give -2.
TEST_F(Operands, RealFunctionSelectors)
{
    const std::vector<RealCase> cases = {
        {1, -2.25, KindReal, -0.25},   {2, -3.5, KindReal, 3.5},   {3, -2.25, KindReal, 0.75},
        {3, -2, KindReal, 0},          {5, -2.5, KindInteger, -3}, {5, -2, KindInteger, -2},
        {6, -2.5, KindInteger, -2},    {7, -2.5, KindInteger, -2}, {8, -4, KindInteger, -1},
        {8, 0, KindInteger, 0},
        // Rounding goes to the even neighbour at one half.
        {4, 2.5, KindReal, 2},         {4, 3.5, KindReal, 4},      {4, -2.5, KindReal, -2},
    };
    for (const RealCase &c : cases) {
        SCOPED_TRACE(testing::Message() << "selector " << c.selector << " of " << c.x);
        // The selector is a single digit word here, so the closing bracket stands at position 5,
        // where RunPos must stop. A selector of two digits would shift it.
        Load(ProgramBuilder().add({FceFunctionSet, ParenOpen, Digit(c.selector), CommaSeparator, RealVar(1), ParenClose,
                                   EndOfLine}));
        SetReal(1, c.x);
        double value = 0;
        EXPECT_EQ(EvaluateOperand(0, value), c.kind);
        EXPECT_DOUBLE_EQ(value, c.value);
        EXPECT_EQ(RunPos(), 5);
    }
}

// Selector 9 stores the number of decimals and returns the one before it. The setting outlives the
// next Load, so selector 4 then rounds 3.14159 to 3.14.
TEST_F(Operands, RealFunctionPrecisionSettingRoundsLaterValues)
{
    Load(ProgramBuilder().add({FceFunctionSet, ParenOpen, Digit(9), CommaSeparator, Digit(2), ParenClose, EndOfLine}));
    // Starting from -1 shows that the 0 was really written as the previous precision.
    double value = -1;
    EXPECT_EQ(EvaluateOperand(0, value), KindInteger);
    EXPECT_EQ(value, 0) << "the previous precision";
    Load(ProgramBuilder().add({FceFunctionSet, ParenOpen, Digit(4), CommaSeparator, RealVar(1), ParenClose,
                               EndOfLine}));
    SetReal(1, 3.14159);
    EXPECT_EQ(EvaluateOperand(0, value), KindReal);
    EXPECT_DOUBLE_EQ(value, 3.14);
    // The two digits form selector 11, which is not known: the result is KindBad with error code
    // 6, and nothing is thrown.
    Load(ProgramBuilder().add({FceFunctionSet, ParenOpen, Digit(1), Digit(1), CommaSeparator, Digit(1), ParenClose,
                               EndOfLine}));
    EXPECT_EQ(EvaluateOperand(0, value), KindBad);
    EXPECT_EQ(EvaluationErrors().ProgramErrorCode, 6);
}

TEST(ComposedValueRun, TimesAndDatesInsideBracketsAreReadWhole)
{
    // A = (12 time 30) / 60000, B = (2021 date 3 date 0) - (2021 date 2 date 1), C = 1: the
    // last part of each value once stayed behind, before the closing bracket.
    constexpr TIconCode A = 203031, B = 203032, C = 203033;
    ProgramBuilder p;
    // 12:30 is 45000000 milliseconds, and divided by 60000 this gives 750 minutes.
    p.add({A, AssignOp, ParenOpen, Digit(1), Digit(2), TimeOf, Digit(3), Digit(0), ParenClose, DivideOp})
        .number(60000)
        .add(EndOfLine);
    // Day 0 of March is the last day of February, the 28th in 2021, and from 1 February to it are
    // 27 days.
    p.add({B, AssignOp, ParenOpen}).number(2021).add({DateOf, Digit(3), DateOf, Digit(0), ParenClose, MinusOp, ParenOpen});
    p.number(2021).add({DateOf, Digit(2), DateOf, Digit(1), ParenClose, EndOfLine});
    // This plain assignment shows that the run gets past both bracketed lines and reads the next
    // statement from its start.
    p.add({C, AssignOp, Digit(1)});
    test::TRunHarness h;
    h.start(p);
    h.run(100);
    // The program must have come to its end by itself within the run, and the empty error text
    // then rules out an end caused by an error.
    EXPECT_FALSE(h.running());
    EXPECT_EQ(h.errorText(), "");
    EXPECT_EQ(h.number(A), 750);
    EXPECT_EQ(h.number(B), 27);
    EXPECT_EQ(h.number(C), 1);
}

} // namespace
} // namespace tamrie
