#include "interpreter/math_functions.h"

#include <cmath>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "support/numbers_fixture.h"

namespace tamrie {
namespace {

constexpr double Pi = 3.14159265358979323846;
constexpr TIconCode Open = 200068;
constexpr TIconCode Close = 200069;
constexpr TIconCode Comma = 200110;
constexpr TIconCode Inverse = 200260;
constexpr TIconCode Power = 200262;

class MathFunctions : public NumbersFixture {};

struct MathCase {
    const char *name;
    std::vector<TIconCode> codes;
    double real1; // the value of real variable 1 before the run
    TValueKind kind;
    double value;
};

TEST_F(MathFunctions, FunctionValuesAndKinds)
{
    const std::vector<MathCase> cases = {
        {"power of one number squares it", {Power, Digit(3)}, 0, 15, 9},
        {"root of one number is the square root", {Inverse, Power, Digit(1), Digit(6)}, 0, 15, 4},
        {"power of two numbers in brackets", {Power, Open, Digit(2), Comma, Digit(1), Digit(0), Close}, 0, 15, 1024},
        {"root of two numbers in brackets", {Inverse, Power, Open, Digit(2), Digit(7), Comma, Digit(3), Close}, 0, 15, 3},
        {"power with a separated second argument", {Power, Digit(2), Comma, Digit(5)}, 0, 15, 32},
        {"arcus cosinus of -1 is pi", {Inverse, 200134, RealVar(1)}, -1, 15, Pi},
        {"arcus cosinus of 0 is half pi", {Inverse, 200134, Digit(0)}, 0, 15, Pi / 2},
        {"arcus sinus of 1", {Inverse, 200133, Digit(1)}, 0, 15, Pi / 2},
        {"e to the power 0", {Inverse, 200139, Digit(0)}, 0, 15, 1},
        {"sine of 0", {200133, Digit(0)}, 0, 15, 0},
        {"cosine of 0", {200134, Digit(0)}, 0, 15, 1},
        {"absolute value", {200136, RealVar(1)}, -2.5, 15, 2.5},
        {"integer part truncates toward zero", {200138, RealVar(1)}, -2.7, 0, -2},
        {"logarithm of e", {200139, RealVar(1)}, std::exp(1.0), 15, 1},
        {"tangent of 0", {200261, Digit(0)}, 0, 15, 0},
    };
    for (const MathCase &c : cases) {
        SCOPED_TRACE(c.name);
        ProgramBuilder program;
        for (TIconCode code : c.codes)
            program.add(code);
        program.add(200015);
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

TEST_F(MathFunctions, ImpossibleOperationsGiveKind2WithTheirErrorNumbers)
{
    const std::vector<FaultCase> cases = {
        {"logarithm of 0", {200139, Digit(0)}, 0, 6, -3},
        {"logarithm of a negative number", {200139, RealVar(1)}, -1, 6, -3},
        {"arcus sinus outside -1..1", {Inverse, 200133, Digit(2)}, 0, 6, -3},
        {"e to a power that overflows", {Inverse, 200139, Digit(9), Digit(9), Digit(9), Digit(9)}, 0, 6, -3},
        {"root of degree 0", {Inverse, Power, Open, Digit(4), Comma, Digit(0), Close}, 0, 6, -4},
        {"broken power of a negative number", {Power, Open, RealVar(1), Comma, RealVar(1), Close}, -0.5, 6, -4},
        {"function without its argument", {200133}, 0, 5, 0},
    };
    for (const FaultCase &c : cases) {
        SCOPED_TRACE(c.name);
        ProgramBuilder program;
        for (TIconCode code : c.codes)
            program.add(code);
        program.add(200015);
        Load(program);
        SetReal(1, c.real1);
        double value = -99;
        EXPECT_EQ(EvaluateOperand(0, value), 2);
        EXPECT_EQ(EvaluationErrors().ProgramErrorCode, c.errorCode);
        EXPECT_EQ(EvaluationErrors().TrappedErrorNumber, c.trapped);
    }
}

TEST(MathFunctionValues, CosineOfAnArgumentTooLargeToReduceIsZero)
{
    double value = -1;
    EXPECT_EQ(ComputeMathFunction(200134, false, 1e19, value), 15);
    EXPECT_EQ(value, 0);
    EXPECT_EQ(ComputeMathFunction(200136, true, 1, value), 2) << "absolute value has no inverse";
    EXPECT_EQ(ComputePower(-8, 3, false, value), 15);
    EXPECT_EQ(value, -512);
}

TEST_F(MathFunctions, CharCodeWithoutTextIsTheLastTypedCharacter)
{
    EventQueueState().EventQueue->SetLastEvent(TInputEvent{3, 'A'}, true, 'A');
    Load(ProgramBuilder().add({200269, 200015}));
    double value = 0;
    EXPECT_EQ(EvaluateOperand(0, value), 0);
    EXPECT_EQ(value, 'A');
    EXPECT_EQ(RunPos(), 0);
}

} // namespace
} // namespace tamrie

namespace tamrie {
namespace {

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

TEST(AreaSearch, TheNthOrTheLastAreaThatTheProbeMeets)
{
    TAreaList areas{};
    areas[2] = Area(0, 0, 100, 100);   // area 3
    areas[6] = Area(150, 150, 50, 50); // area 7, corners the other way round
    areas[9] = Area(300, 300, 400, 400);
    TAreaRecord undefined = Area(0, 0, 500, 500);
    undefined.defined = 0;
    areas[11] = undefined;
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
