/*
 * Runs function words through EvaluateOperand() and calls the computing functions directly,
 * checking kinds, values, error numbers and the word where evaluation ended. A program is built,
 * closed with EndOfLine and loaded before the operand is evaluated. The word tamrie::MathFunctions
 * in front of a function selects its inverse: sine turns into arcus sinus, the logarithm into a
 * power of e, the power into a root. The area search at the end needs no program; it takes a list
 * of areas, a probe rectangle and the number of the wanted hit.
 */
#include "interpreter/math_functions.h"

#include <cmath>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "support/numbers_fixture.h"

namespace tamrie {
namespace {

constexpr double Pi = 3.14159265358979323846;

// The fixture hides the word of the same name, which the cases name as tamrie::MathFunctions.
class MathFunctions : public NumbersFixture {};

struct MathCase {
    const char *name;
    // Digits side by side form one number, so Digit(1), Digit(6) is 16.
    std::vector<TIconCode> codes;
    double real1; // the value of real variable 1 before the run
    TValueKind kind;
    double value;
};

// With a single argument, power and root both use 2: 3 gives 9 and 16 gives 4. A second argument
// follows a comma, with or without brackets, so 2 and 5 give 32. FceInt is the one function here
// with an integer kind, and it cuts -2.7 to -2, where rounding down would give -3.
TEST_F(MathFunctions, FunctionValuesAndKinds)
{
    const std::vector<MathCase> cases = {
        {"power of one number squares it", {FcePower, Digit(3)}, 0, KindReal, 9},
        {"root of one number is the square root", {tamrie::MathFunctions, FcePower, Digit(1), Digit(6)}, 0, KindReal,
         4},
        {"power of two numbers in brackets",
         {FcePower, ParenOpen, Digit(2), CommaSeparator, Digit(1), Digit(0), ParenClose}, 0, KindReal, 1024},
        {"root of two numbers in brackets",
         {tamrie::MathFunctions, FcePower, ParenOpen, Digit(2), Digit(7), CommaSeparator, Digit(3), ParenClose}, 0,
         KindReal, 3},
        {"power with a separated second argument", {FcePower, Digit(2), CommaSeparator, Digit(5)}, 0, KindReal, 32},
        {"arcus cosinus of -1 is pi", {tamrie::MathFunctions, FceCos, RealVar(1)}, -1, KindReal, Pi},
        {"arcus cosinus of 0 is half pi", {tamrie::MathFunctions, FceCos, Digit(0)}, 0, KindReal, Pi / 2},
        {"arcus sinus of 1", {tamrie::MathFunctions, FceSin, Digit(1)}, 0, KindReal, Pi / 2},
        {"e to the power 0", {tamrie::MathFunctions, FceLn, Digit(0)}, 0, KindReal, 1},
        {"sine of 0", {FceSin, Digit(0)}, 0, KindReal, 0},
        {"cosine of 0", {FceCos, Digit(0)}, 0, KindReal, 1},
        {"absolute value", {FceAbsValue, RealVar(1)}, -2.5, KindReal, 2.5},
        {"integer part truncates toward zero", {FceInt, RealVar(1)}, -2.7, KindInteger, -2},
        {"logarithm of e", {FceLn, RealVar(1)}, std::exp(1.0), KindReal, 1},
        {"tangent of 0", {FceTan, Digit(0)}, 0, KindReal, 0},
    };
    for (const MathCase &c : cases) {
        SCOPED_TRACE(c.name);
        ProgramBuilder program;
        for (TIconCode code : c.codes)
            program.add(code);
        // Ends the last number and is not counted in codes. The bracketed power has seven codes,
        // so evaluation must stop at index 6, on the closing bracket.
        program.add(EndOfLine);
        Load(program);
        SetReal(1, c.real1);
        double value = -99;
        const TValueKind kind = EvaluateOperand(0, value);
        EXPECT_EQ(kind, c.kind);
        EXPECT_NEAR(value, c.value, 1e-12);
        EXPECT_EQ(RunPos(), static_cast<int32_t>(c.codes.size()) - 1) << "ends on the operand's last word";
    }
}

struct FaultCase {
    const char *name;
    std::vector<TIconCode> codes;
    double real1;
    int32_t errorCode;
    int32_t trapped;
};

// Code 6 goes with a trapped number: -3 for a function whose argument or result is out of range,
// -4 for power and root. A missing argument is code 5 with nothing trapped. 9999 is too much for e
// to a power, since a double ends near e to the 709th. -0.5 to the power -0.5 has no real value
// because the exponent is not whole.
TEST_F(MathFunctions, ImpossibleOperationsGiveKind2WithTheirErrorNumbers)
{
    const std::vector<FaultCase> cases = {
        {"logarithm of 0", {FceLn, Digit(0)}, 0, 6, -3},
        {"logarithm of a negative number", {FceLn, RealVar(1)}, -1, 6, -3},
        {"arcus sinus outside -1..1", {tamrie::MathFunctions, FceSin, Digit(2)}, 0, 6, -3},
        {"e to a power that overflows", {tamrie::MathFunctions, FceLn, Digit(9), Digit(9), Digit(9), Digit(9)}, 0, 6,
         -3},
        {"root of degree 0",
         {tamrie::MathFunctions, FcePower, ParenOpen, Digit(4), CommaSeparator, Digit(0), ParenClose}, 0, 6, -4},
        {"broken power of a negative number", {FcePower, ParenOpen, RealVar(1), CommaSeparator, RealVar(1), ParenClose},
         -0.5, 6, -4},
        {"function without its argument", {FceSin}, 0, 5, 0},
    };
    for (const FaultCase &c : cases) {
        SCOPED_TRACE(c.name);
        ProgramBuilder program;
        for (TIconCode code : c.codes)
            program.add(code);
        program.add(EndOfLine);
        Load(program);
        SetReal(1, c.real1);
        double value = -99;
        EXPECT_EQ(EvaluateOperand(0, value), KindBad);
        EXPECT_EQ(EvaluationErrors().ProgramErrorCode, c.errorCode);
        EXPECT_EQ(EvaluationErrors().TrappedErrorNumber, c.trapped);
    }
}

// A cosine argument as large as 1e19 gives 0 with a real kind instead of an error. A negative base
// is allowed when the exponent is whole, and the result keeps its sign: -8 to the third is -512.
TEST(MathFunctionValues, CosineOfAnArgumentTooLargeToReduceIsZero)
{
    double value = -1;
    EXPECT_EQ(ComputeMathFunction(FceCos, false, 1e19, value), KindReal);
    EXPECT_EQ(value, 0);
    EXPECT_EQ(ComputeMathFunction(FceAbsValue, true, 1, value), KindBad) << "absolute value has no inverse";
    EXPECT_EQ(ComputePower(-8, 3, false, value), KindReal);
    EXPECT_EQ(value, -512);
}

// EndOfLine directly behind the word means that no text was given, so the value comes from the
// character stored with the last event, 65 for 'A'. The position stays on the word itself.
TEST_F(MathFunctions, CharCodeWithoutTextIsTheLastTypedCharacter)
{
    EventQueueState().EventQueue->SetLastEvent(TInputEvent{3, 'A'}, true, 'A');
    Load(ProgramBuilder().add({KbdCharCode, EndOfLine}));
    double value = 0;
    EXPECT_EQ(EvaluateOperand(0, value), KindInteger);
    EXPECT_EQ(value, 'A');
    EXPECT_EQ(RunPos(), 0);
}

} // namespace
} // namespace tamrie

namespace tamrie {
namespace {

// Stores the corners unsorted, so that a case can pass them the other way round.
TAreaRecord Area(int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    TAreaRecord a;
    a.defined = 1;
    a.x1 = x1;
    a.y1 = y1;
    a.x2 = x2;
    a.y2 = y2;
    return a;
}

// The first probe spans one cell, 60, 60 to 98, 88, and meets area 3, which reaches to 100, and
// area 7, which covers 50 to 150 once its corners are put in order. Hits count in table order: 3,
// then 7, then 0 for none. Area 12 would meet these probes as well but is undefined and must be
// passed over, or the last hit would be 12.
TEST(AreaSearch, TheNthOrTheLastAreaThatTheProbeMeets)
{
    TAreaList areas{};
    areas[2] = Area(0, 0, 100, 100);   // area 3
    areas[6] = Area(150, 150, 50, 50); // area 7, corners the other way round
    areas[9] = Area(300, 300, 400, 400);
    TAreaRecord undefined = Area(0, 0, 500, 500);
    undefined.defined = 0;
    areas[11] = undefined;
    // The largest number asks for the last hit however many there are; without any hit the answer
    // is still 0.
    const int32_t last = std::numeric_limits<int32_t>::max();
    EXPECT_EQ(NthAreaHit(areas, 60, 60, 98, 88, 1), 3);
    EXPECT_EQ(NthAreaHit(areas, 60, 60, 98, 88, 2), 7);
    EXPECT_EQ(NthAreaHit(areas, 60, 60, 98, 88, last), 7);
    EXPECT_EQ(NthAreaHit(areas, 60, 60, 98, 88, 3), 0) << "fewer hits than asked";
    EXPECT_EQ(NthAreaHit(areas, 10, 10, 10, 10, 2), 0);
    EXPECT_EQ(NthAreaHit(areas, 10, 10, 10, 10, last), 3);
    EXPECT_EQ(NthAreaHit(areas, 101, 101, 101, 101, 1), 7) << "bounds are included";
    EXPECT_EQ(NthAreaHit(areas, 200, 200, 250, 250, last), 0);
}

} // namespace
} // namespace tamrie
