#include "interpreter/operands.h"

#include <cmath>
#include <functional>
#include <vector>

#include <gtest/gtest.h>

#include "core/key_constants.h"
#include "interpreter/run_errors.h"
#include "support/fake_clock.h"
#include "support/numbers_fixture.h"

namespace tamrie {
namespace {

constexpr TIconCode Open = 200068;
constexpr TIconCode Close = 200069;
constexpr TIconCode Comma = 200110;
constexpr TIconCode LineEnd = 200015;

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
    test::FakeClock clock_;
};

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
    const std::vector<OperandCase> cases = {
        {"the trapped error number", {200289}, 0, -3, 0, [] { EvaluationErrors().TrappedErrorNumber = -3; }},
        {"digits", {Digit(4), Digit(2)}, 0, 42, 1, none},
        {"a digit number with a decimal point", {Digit(1), 200131, Digit(5)}, 15, 1.5, 2, none},
        {"an integer variable", {IntVar(1)}, 0, 5, 0, [this] { SetInt(1, 5); }},
        {"a real variable", {RealVar(2)}, 15, 2.5, 0, [this] { SetReal(2, 2.5); }},
        {"a text variable is a text", {209001}, 14, 0, 0, none},
        {"an integer constant", {202001}, 0, 12, 0,
         [] { Document().IconNames.entry(202, 1).text = ShortString("dwanaście=12"); }},
        {"a real constant", {205001}, 15, 0.25, 0,
         [] { Document().IconNames.entry(205, 1).text = ShortString("ćwierć=0.25"); }},
        {"the indexed variable with a bracketed index", {203120, Open, Digit(2), Close}, 0, 7, 3,
         [] {
             TIndexedElement e = FindOrAddIndexedElement(*GlobalVariables(), IntegerType, 120, 2);
             static_cast<TIntCell *>(e.components[0])->value = 7;
         }},
        {"a minus sign", {200222, Digit(5)}, 0, -5, 1, none},
        {"a plus sign on a real", {200223, RealVar(1)}, 15, 1.5, 1, [this] { SetReal(1, 1.5); }},
        {"Esc stops the run", {200216}, 0, 1, 0, none},
        {"the scan-code word of the last key", {200214}, 0, 0x1E, 0,
         [] { EventQueueState().EventQueue->SetLastEvent(TInputEvent{1, (0x1E << 16) | 'A'}); }},
        {"the character's direction", {200052}, 0, 1, 0, none},
        {"the column in front of the character", {200052, 200070}, 0, 3, 1, none},
        {"the row in front of a character facing north", {200052, 200071}, 0, 2, 1,
         [] { RunSceneRecord().direction = 4; }},
        {"the character's column from 0", {200070}, 0, 2, 0, none},
        {"the character's row from 0", {200071}, 0, 3, 0, none},
        {"the item in front of the character", {200045}, 0, 5003, 0,
         [] { RunSceneRecord().cell(3, 3) = 5003; }},
        {"an empty cell in front of the character", {200045}, 0, 0, 0, none},
        {"the grid edge in front of the character", {200045}, 0, 151, 0, [] { RunSceneRecord().column = 15; }},
        {"the day of the week today", {200114, Digit(4)}, 0, 3, 1, none},
        {"the year of today", {200114, Digit(1)}, 0, 2016, 1, none},
        {"today", {200114}, 13, 42430, 0, none},
        {"a time in milliseconds", {200112, Digit(0), Comma, Digit(1), Digit(5), Digit(0), Digit(0)}, 7, 1500, 6,
         none},
        {"the minutes of a time", {200112, Digit(2), Comma, RealVar(1)}, 0, 30, 3, [this] { SetReal(1, 0.5 + 1.0 / 48); }},
        {"the hour now", {200112, Digit(1)}, 0, 12, 1, none},
        {"the number of a key constant", {200059, 201005}, 0, 5, 1, none},
        {"the number of an item", {200059, 5003}, 0, 5003, 1, none},
        {"the number of the word after the number word", {200059, 200059, 200001}, 0, 200001, 2, none},
        {"the key constant of the last key", {200059, 200147}, 0, 1, 1,
         [] { EventQueueState().EventQueue->SetLastEvent(TInputEvent{1, KeyConstantTable[0]}); }},
        {"the key constant of the last left click", {200059, 200105}, 0, 76, 1,
         [] { EventQueueState().EventQueue->SetLastEvent(TInputEvent{1, (1 << 24) | 1}); }},
        {"the key constant of the right button", {200059, 200104}, 0, 78, 1, none},
        {"the number of a numeric value", {200059, Digit(8)}, 0, 8, 1, none},
        {"the number of a bracketed expression", {200059, Open, Digit(2), 200026, Digit(3), Close}, 0, 6, 5, none},
    };
    for (const OperandCase &c : cases) {
        SCOPED_TRACE(c.name);
        ProgramBuilder program;
        for (TIconCode code : c.codes)
            program.add(code);
        program.add(LineEnd);
        Load(program);
        RunSceneRecord() = TSceneRecord();
        RunSceneRecord().column = 3;
        RunSceneRecord().row = 4;
        c.prepare();
        double value = -99;
        EXPECT_EQ(EvaluateOperand(0, value), c.kind);
        EXPECT_NEAR(value, c.value, 1e-9);
        EXPECT_EQ(RunPos(), c.lastPos);
        EXPECT_EQ(RunItemsLeft(), ProgramBuffer().count - c.lastPos);
    }
}

TEST_F(Operands, AWordThatIsNoOperandGivesKind1AndLeavesTheValue)
{
    for (TIconCode code : {TIconCode{200001}, TIconCode{5003}, TIconCode{200110}}) {
        Load(ProgramBuilder().add({code, LineEnd}));
        double value = 77;
        EXPECT_EQ(EvaluateOperand(0, value), 1);
        EXPECT_EQ(value, 77);
        EXPECT_EQ(RunPos(), 0);
    }
}

TEST_F(Operands, ALocalVariableOutsideAHelperIsAnError)
{
    Load(ProgramBuilder().add({204001, LineEnd}));
    double value = 0;
    EXPECT_THROW(EvaluateOperand(0, value), ESyntaxError);
    EXPECT_EQ(EvaluationErrors().ProgramErrorCode, 2);
    Load(ProgramBuilder().add({204001, LineEnd}));
    EvaluationErrors().EffectsEnabled = 0;
    EXPECT_EQ(EvaluateOperand(0, value), 2) << "scan mode raises nothing";
}

TEST_F(Operands, ATimeSelectorOutOfRangeIsASyntaxError)
{
    Load(ProgramBuilder().add({200112, Digit(5), LineEnd}));
    double value = 0;
    EXPECT_THROW(EvaluateOperand(0, value), ESyntaxError);
}

TEST_F(Operands, AUnitAfterANumberIsLeftToTheCallerInMode1)
{
    Load(ProgramBuilder().add({Digit(5), 200113, LineEnd}));
    double value = 0;
    EXPECT_EQ(EvaluateOperand(1, value), 0);
    EXPECT_EQ(value, 5);
    EXPECT_EQ(RunPos(), 0);
    Load(ProgramBuilder().add({Digit(5), 200113, LineEnd}));
    EXPECT_EQ(EvaluateOperand(0, value), 4) << "hours make a time";
    EXPECT_EQ(value, 5 * 3600000.0);
    EXPECT_EQ(RunPos(), 1);
}

struct RealCase {
    int32_t selector;
    double x;
    TValueKind kind;
    double value;
};

TEST_F(Operands, RealFunctionSelectors)
{
    const std::vector<RealCase> cases = {
        {1, -2.25, 15, -0.25}, {2, -3.5, 15, 3.5}, {3, -2.25, 15, 0.75}, {3, -2, 15, 0},
        {5, -2.5, 0, -3},      {5, -2, 0, -2},     {6, -2.5, 0, -2},     {7, -2.5, 0, -2},
        {8, -4, 0, -1},        {8, 0, 0, 0},
        // Rounding goes to the even neighbour at one half.
        {4, 2.5, 15, 2},      {4, 3.5, 15, 4},      {4, -2.5, 15, -2},
    };
    for (const RealCase &c : cases) {
        SCOPED_TRACE(testing::Message() << "selector " << c.selector << " of " << c.x);
        Load(ProgramBuilder().add({200137, Open, Digit(c.selector), Comma, RealVar(1), Close, LineEnd}));
        SetReal(1, c.x);
        double value = 0;
        EXPECT_EQ(EvaluateOperand(0, value), c.kind);
        EXPECT_DOUBLE_EQ(value, c.value);
        EXPECT_EQ(RunPos(), 5);
    }
}

TEST_F(Operands, RealFunctionPrecisionSettingRoundsLaterValues)
{
    Load(ProgramBuilder().add({200137, Open, Digit(9), Comma, Digit(2), Close, LineEnd}));
    double value = -1;
    EXPECT_EQ(EvaluateOperand(0, value), 0);
    EXPECT_EQ(value, 0) << "the previous precision";
    Load(ProgramBuilder().add({200137, Open, Digit(4), Comma, RealVar(1), Close, LineEnd}));
    SetReal(1, 3.14159);
    EXPECT_EQ(EvaluateOperand(0, value), 15);
    EXPECT_DOUBLE_EQ(value, 3.14);
    Load(ProgramBuilder().add({200137, Open, Digit(1), Digit(1), Comma, Digit(1), Close, LineEnd}));
    EXPECT_EQ(EvaluateOperand(0, value), 2);
    EXPECT_EQ(EvaluationErrors().ProgramErrorCode, 6);
}

} // namespace
} // namespace tamrie
