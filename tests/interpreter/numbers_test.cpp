/*
 * Checks how numbers and expressions are read from a program by several routes that must agree:
 * the expression tree, the direct computation of simple expressions, and the replay of a reading
 * kept from before. The tree is the reference, so many tests read the same words with ShortPathsOn
 * off and then on, and compare value, kind, stopping position and error reports. A test loads its
 * words, sets variables and error state, and then reads from the current position. ShortPathsOn
 * has to be switched on again after a tree reading, or later comparisons would set the tree
 * against itself. EffectsEnabled at 0 selects scan mode, in which an expression is passed over
 * without raising errors.
 */
#include "interpreter/numbers.h"

#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "interpreter/operator_routine.h"
#include "interpreter/run_errors.h"
#include "interpreter/switch_statement.h"
#include "language/num_exp_tree.h"
#include "support/declared_array.h"
#include "support/numbers_fixture.h"

namespace tamrie {
namespace {

class Numbers : public NumbersFixture {};

// A command word is not a number. The reading answers 0 and leaves the position on the command, so
// the caller can still handle it.
TEST_F(Numbers, ReadNumberOnACommandReadsNothingAndStays)
{
    Load(ProgramBuilder().add({CmdStep, Digit(1)}));
    double value = 5;
    EXPECT_EQ(ReadNumber(0, value), 0);
    EXPECT_EQ(RunPos(), 0);
}

// The result is 1 for a whole number and 2 for a real one. ReadNumber answers 0 when it has no
// usable number.
struct ExpressionCase {
    const char *name;
    std::vector<TIconCode> codes;
    uint8_t result; // of ReadNumber
    double value;
};

TEST_F(Numbers, ReadNumberComputesWholeExpressions)
{
    // A is 10 and the real variable is 3.5 in these cases. Two whole numbers divide to a whole
    // one, so 7 / 2 is 3, while 3.5 / 2 stays 1.75. Comparisons yield 1 or 0 and come after
    // arithmetic: in the last case 10 * 2 is 20, its remainder by 3 is 2, and 2 = 2 gives 1.
    // "Less" followed by "equal" is taken as one operator made of two words.
    const std::vector<ExpressionCase> cases = {
        {"one digit", {Digit(7)}, 1, 7},
        {"priority of times over plus", {Digit(2), PlusOp, Digit(3), TimesOp, Digit(4)}, 1, 14},
        {"minus associates to the left", {Digit(8), MinusOp, Digit(3), MinusOp, Digit(2)}, 1, 3},
        {"brackets", {ParenOpen, Digit(2), PlusOp, Digit(3), ParenClose, TimesOp, Digit(4)}, 1, 20},
        {"whole numbers divide to a whole number", {Digit(7), DivideOp, Digit(2)}, 1, 3},
        {"a real variable makes the result real", {RealVar(1), DivideOp, Digit(2)}, 2, 1.75},
        {"modulo", {IntVar(1), ModuloOp, Digit(7)}, 1, 3},
        {"comparison after arithmetic", {Digit(2), TimesOp, Digit(3), CmdEqual, Digit(6)}, 1, 1},
        {"less or equal folds", {Digit(3), CmdLess, CmdEqual, Digit(3)}, 1, 1},
        {"not equal folds", {Digit(3), CmdLess, CmdGreater, Digit(3)}, 1, 0},
        {"greater than", {Digit(4), CmdGreater, Digit(3)}, 1, 1},
        {"nested brackets",
         {ParenOpen, ParenOpen, IntVar(1), TimesOp, Digit(2), ParenClose, ModuloOp, Digit(3), ParenClose, CmdEqual,
          Digit(2)}, 1, 1},
    };
    for (const ExpressionCase &c : cases) {
        SCOPED_TRACE(c.name);
        ProgramBuilder program;
        for (TIconCode code : c.codes)
            program.add(code);
        program.add(EndOfLine);
        Load(program);
        SetInt(1, 10);
        SetReal(1, 3.5);
        double value = 0;
        EXPECT_EQ(ReadNumber(0, value), c.result);
        EXPECT_DOUBLE_EQ(value, c.value);
        // The line end stands right after the expression, so its index equals the number of words
        // in the expression. It is the single item left and already the current token.
        EXPECT_EQ(RunPos(), static_cast<int32_t>(c.codes.size())) << "ends on the word after it";
        EXPECT_EQ(RunItemsLeft(), 1);
        EXPECT_EQ(TokenState().TokenCode, EndOfLine);
    }
}

// What the expression tree gives for an expression, read from the program's first word.
struct TreeResult {
    TValueKind kind;
    double value;
    int32_t pos;
    // The program error code and the trapped error number are separate reports. A division by
    // zero, for instance, sets the first to 1 and the second to -2.
    int32_t errorCode;
    int32_t trapped;
    // Where the last computed operand began, which is the place a fault is shown at.
    int32_t numberStart;
    TIconCode token;
};

// Arr1 of whole numbers 10 20 30 40 50, Arr1 of reals 1.5 2.5 3.5 and Arr2 of 2 x 3 whole
// numbers 1 .. 6, as their declarations leave them.
void DeclareArrays(int32_t firstSize = 5)
{
    TVariableBlock &globals = *GlobalVariables();
    // The array index counts from 0 and the program's arrays from 1, so intArrays[0] is Arr1,
    // written IntVar(121), and intArrays[1] is Arr2, written IntVar(122). Elements follow the
    // formula for any size, so an array declared larger keeps the same first values.
    test::FillDeclaredArray(globals, globals.intArrays[0], {firstSize}, [](int32_t i) { return (i + 1) * 10; });
    test::FillDeclaredArray(globals, globals.realArrays[0], {3}, [](int32_t i) { return i + 1.5; });
    test::FillDeclaredArray(globals, globals.intArrays[1], {2, 3}, [](int32_t i) { return i + 1; });
}

// No expected values are written down: each expression is read through the tree, and the other
// entries must give the same result. That lets the list hold faults, unclosed brackets and very
// large numbers whose exact outcome matters only in being the same on every route. A new shape
// taken over by the direct computation needs its expressions added here.
TEST_F(Numbers, TheDirectComputationAgreesWithTheExpressionTree)
{
    // A is 17, B is 5 and the real variable is 0.5 here. Arr1[B - 1] is then Arr1[4], which is 40,
    // with remainder 5 by 7. Arr1[Arr1[1] / 5] becomes Arr1[10 / 5] and gives 20. Indices 0 and 6
    // fall outside the five elements.
    const std::vector<std::vector<TIconCode>> expressions = {
        {IntVar(1)},
        {RealVar(1)},
        {ParenOpen, Digit(4), Digit(2), ParenClose},
        {IntVar(1), PlusOp, Digit(1)},
        {IntVar(1), PlusOp, IntVar(2), ModuloOp, Digit(7)},
        {ParenOpen, Digit(0), MinusOp, IntVar(1), ParenClose, ModuloOp, Digit(5)},
        {IntVar(1), ModuloOp, ParenOpen, Digit(0), MinusOp, IntVar(2), ParenClose},
        {IntVar(1), ModuloOp, ParenOpen, Digit(0), MinusOp, Digit(1), ParenClose},
        {RealVar(1), ModuloOp, Digit(2)},
        {Digit(9), Digit(9), Digit(9), Digit(9), Digit(9), Digit(9), Digit(9), Digit(9), Digit(9), Digit(9), Digit(9),
         ModuloOp, IntVar(1)},
        {IntVar(2), CmdLess, IntVar(1)},
        {RealVar(1), CmdGreater, Digit(0)},
        {IntVar(2), CmdGreater, CmdEqual, Digit(5)},
        {ParenOpen, IntVar(1), TimesOp, IntVar(2), ParenClose, ModuloOp, Digit(3), CmdEqual, Digit(0)},
        {IntVar(1), DivideOp, Digit(0)},
        {Digit(0), DivideOp, Digit(0)},
        {IntVar(1), ModuloOp, Digit(0)},
        {ParenOpen, IntVar(1), DivideOp, Digit(0), ParenClose, DivideOp, Digit(0)},
        {RealVar(1), TimesOp, IntVar(1), MinusOp, Digit(1)},
        {IntVar(2), ShiftLeft, Digit(3)},
        {IntVar(1), BitAnd, IntVar(2), BitOr, Digit(1)},
        {IntVar(1), CmdLess, CmdEqual, IntVar(2), BitXor, Digit(1)},
        {Digit(9), Digit(9), Digit(9), Digit(9), Digit(9), Digit(9), Digit(9), Digit(9), Digit(9), TimesOp, Digit(9),
         Digit(9), Digit(9), Digit(9), Digit(9), Digit(9), Digit(9), Digit(9), Digit(9), Digit(9), Digit(9)},
        {IntVar(1), ParenClose, PlusOp, Digit(1)},
        {ParenOpen, IntVar(1), PlusOp, ParenOpen, Digit(2), TimesOp, ParenOpen, IntVar(2), MinusOp, Digit(1),
         ParenClose, ParenClose, ParenClose},
        {IntVar(1), MinusOp, UnaryMinus, Digit(2)},
        {UnaryMinus, IntVar(1), PlusOp, Digit(2)},
        {IntVar(1), CmdAnd, Digit(0)},
        {Digit(2), TimesOp, FceSin, Digit(0)},
        {ParenOpen, IntVar(1), PlusOp, Digit(1)},
        // Faults inside and in front of further operands: the position is the last operand's.
        {Digit(4), DivideOp, Digit(0), PlusOp, IntVar(1)},
        {IntVar(1), PlusOp, Digit(4), DivideOp, ParenOpen, IntVar(2), MinusOp, Digit(5), ParenClose},
        {Digit(2), DecimalPointIcon, Digit(5), DivideOp, Digit(0)},
        {IntVar(1), DivideOp, Digit(0), CmdEqual, Digit(0)},
        {Digit(1), DivideOp, Digit(0), Digit(7)},
        // Array elements, a comparison that composes two words, a word past the comparison.
        {IntVar(2), PlusOp, IntVar(121), IndexOpen, Digit(2), IndexClose},
        {IntVar(1), CmdGreater, CmdEqual, Digit(9), CmdStep},
        {IntVar(1), CmdLess, CmdGreater, IntVar(2)},
        // Declared arrays: one-dimensional integer (Arr1: 10 20 30 40 50) and real (Arr1: 1.5 2.5
        // 3.5) ones, a 2 x 3 one (Arr2) and an undeclared one (Arr3).
        {IntVar(121), IndexOpen, Digit(2), IndexClose},
        {IntVar(2), PlusOp, IntVar(121), IndexOpen, IntVar(2), IndexClose, TimesOp, Digit(3)},
        {IntVar(121), IndexOpen, IntVar(2), MinusOp, Digit(1), IndexClose, ModuloOp, Digit(7)},
        {IntVar(121), IndexOpen, IntVar(121), IndexOpen, Digit(1), IndexClose, DivideOp, Digit(5), IndexClose},
        {RealVar(121), IndexOpen, Digit(3), IndexClose, DivideOp, Digit(2)},
        {IntVar(121), IndexOpen, RealVar(1), PlusOp, Digit(2), IndexClose},
        {ParenOpen, IntVar(121), IndexOpen, ParenOpen, Digit(1), PlusOp, Digit(1), ParenClose, IndexClose, PlusOp,
         Digit(1), ParenClose, TimesOp, Digit(2)},
        {IntVar(121), IndexOpen, Digit(0), IndexClose},
        {IntVar(121), IndexOpen, Digit(6), IndexClose, PlusOp, Digit(1)},
        {IntVar(121), IndexOpen, Digit(1), DivideOp, Digit(0), IndexClose},
        {IntVar(121), IndexOpen, Digit(2), ParenClose, PlusOp, Digit(1)},
        {ParenOpen, IntVar(121), IndexOpen, Digit(2), ParenClose, IndexClose},
        {IntVar(121), IndexOpen, Digit(2), PlusOp, Digit(1)},
        {IntVar(121), IndexOpen, Digit(2), IndexClose, Time, Digit(2)},
        {IntVar(122), IndexOpen, Digit(1), IndexClose},
        {IntVar(122), IndexOpen, Digit(2), CommaSeparator, Digit(3), IndexClose, PlusOp, Digit(1)},
        {IntVar(123), IndexOpen, Digit(1), IndexClose},
        {IntVar(121) + 1000, IndexOpen, Digit(1), IndexClose}, // a helper's Arr1 outside a helper
        {IntVar(121), IndexOpen, Digit(2), IndexClose, TimeOf},
        {IntVar(1), PlusOp, IntVar(121), IndexClose},
    };
    for (const auto &codes : expressions) {
        ProgramBuilder program;
        for (TIconCode code : codes)
            program.add(code);
        program.add(EndOfLine);
        SCOPED_TRACE(testing::Message() << "expression of " << codes.size() << " words from " << codes[0]);
        // Each reading starts with nothing remembered, unless it is to be read again.
        auto prepare = [&](bool forget = true) {
            // Clearing the cache forces a first reading. The third entry below passes false, so
            // that what the reading just before it kept can be used.
            if (forget)
                NumberState().FastCache->fill(TFastCacheEntry{});
            // Everything a reading changes is set up again: the position through Load, then the
            // variables, the arrays and the error state.
            Load(program);
            SetInt(1, 17);
            SetInt(2, 5);
            SetReal(1, 0.5);
            DeclareArrays();
            EvaluationErrors() = TEvaluationErrors();
            // Set after the assignment above, which replaces the whole error record and this field
            // with it.
            EvaluationErrors().EffectsEnabled = 1;
        };
        // In scan mode (effects off) as when running.
        for (uint8_t effects : {1, 0}) {
            SCOPED_TRACE(effects ? "running" : "scan mode");
            // The tree alone: the fast path is off, and the number is read as a whole or, as
            // the conditions read it, straight from the tree.
            NumberState().ShortPathsOn = false;
            prepare();
            // Comes after prepare, which always turns effects on. The same order is needed at each
            // reading below.
            EvaluationErrors().EffectsEnabled = effects;
            TreeResult tree{};
            tree.kind = EvaluateNumber(0, tree.value, false, effects != 0);
            // Both sides fetch once more after the evaluation, so the position and the token
            // compared are those of the word where reading goes on.
            FetchToken();
            tree.pos = RunPos();
            tree.errorCode = EvaluationErrors().ProgramErrorCode;
            tree.trapped = EvaluationErrors().TrappedErrorNumber;
            tree.numberStart = NumberState().NumberStartPos;
            tree.token = TokenState().TokenCode;
            // Needed before the entries below, as they would otherwise go through the tree as well
            // and the comparison would show nothing.
            NumberState().ShortPathsOn = true;

            // Entries 0 and 1 are first readings through two different functions. Entry 2 reads
            // the expression twice, so its second result can come from the kept reading.
            for (int entry = 0; entry < 3; ++entry) {
                SCOPED_TRACE(entry == 0   ? "EvaluateExpressionAt"
                             : entry == 1 ? "EvaluateNumberQuick"
                                          : "EvaluateExpressionAt, read again");
                prepare();
                EvaluationErrors().EffectsEnabled = effects;
                double value = 0;
                if (entry == 2) {
                    // Only the kept reading matters here, and the value is overwritten below. The
                    // errors it may have left are wiped by prepare(false), so the reports compared
                    // later come from the second reading alone.
                    EvaluateExpressionAt(0, value, false);
                    prepare(false);
                    EvaluationErrors().EffectsEnabled = effects;
                }
                const TValueKind kind = entry == 1 ? EvaluateNumberQuick(0, value, false, effects != 0)
                                                   : EvaluateExpressionAt(0, value, false);
                FetchToken();
                EXPECT_EQ(kind, tree.kind);
                // Compared exactly and not within a tolerance, since the routes must agree to the
                // last bit of the magnitude. A NaN on either side would fail, as it equals
                // nothing.
                EXPECT_EQ(value, tree.value);
                EXPECT_EQ(RunPos(), tree.pos);
                // Position and items left must move together; their sum stays the number of words
                // in the program.
                EXPECT_EQ(RunItemsLeft(), ProgramBuffer().count - tree.pos);
                EXPECT_EQ(EvaluationErrors().ProgramErrorCode, tree.errorCode);
                EXPECT_EQ(EvaluationErrors().TrappedErrorNumber, tree.trapped);
                EXPECT_EQ(NumberState().NumberStartPos, tree.numberStart) << "where a fault is shown";
                EXPECT_EQ(TokenState().TokenCode, tree.token);
            }
        }
    }
}

// An expression read again at the same place is computed from what its first reading kept, as
// long as its words are the same: changed words, a shorter readable range and changed values
// give what a first reading gives.
TEST_F(Numbers, AnExpressionReadAgainAgreesWithAFirstReading)
{
    // The first list of words is read and kept, and the second is then read at the same place.
    // Where the lists differ, a kept reading used by mistake would give the first list's result.
    struct Case {
        const char *name;
        std::vector<TIconCode> first, second;
        int32_t rangeEnd; // of a selected block, 0 for the whole program
        // The first integer array's size at the second reading (5 at the first), and whether
        // the second reading is in scan mode.
        int32_t secondSize = 5;
        bool secondScan = false;
    };
    // Arr1[B - 1] + A. B is 5, so the index is 4 and the element 40; A is 0 at the second reading,
    // which makes the sum 40. An array of 9 gives the same 40, while one of 3 puts the index
    // outside.
    const std::vector<TIconCode> element = {IntVar(121), IndexOpen, IntVar(2), MinusOp, Digit(1), IndexClose,
                                            PlusOp, IntVar(1)};
    // Words added behind an expression can change it even though all its own words are the same. A
    // + 1 followed by "* 3" is A + 3, since times binds tighter, and 4 + 1 followed by a point and
    // a 5 is 5.5. The block that ends at 2 cuts A * B before its second operand. So a kept reading
    // has to check what follows it and where the readable range ends, and not only its own words.
    const std::vector<Case> cases = {
        {"the same words", {IntVar(1), PlusOp, Digit(1)}, {IntVar(1), PlusOp, Digit(1)}, 0},
        {"one operand", {IntVar(1)}, {IntVar(1)}, 0},
        {"one operand, another behind it", {IntVar(1)}, {IntVar(1), TimesOp, Digit(2)}, 0},
        {"a real and a whole number", {RealVar(1), TimesOp, IntVar(2)}, {RealVar(1), TimesOp, IntVar(2)}, 0},
        {"a whole number and a real", {IntVar(1), PlusOp, RealVar(1)}, {IntVar(1), PlusOp, RealVar(1)}, 0},
        {"a longer chain", {IntVar(1), PlusOp, IntVar(2), ModuloOp, Digit(3)},
         {IntVar(1), PlusOp, IntVar(2), ModuloOp, Digit(3)}, 0},
        {"another operand", {IntVar(1), PlusOp, Digit(1)}, {IntVar(1), PlusOp, Digit(2)}, 0},
        {"another variable", {IntVar(1), PlusOp, Digit(1)}, {IntVar(2), PlusOp, Digit(1)}, 0},
        {"an operator behind it", {IntVar(1), PlusOp, Digit(1)}, {IntVar(1), PlusOp, Digit(1), TimesOp, Digit(3)}, 0},
        {"a digit behind it", {Digit(4), PlusOp, Digit(1)}, {Digit(4), PlusOp, Digit(1), Digit(7)}, 0},
        {"a point behind it", {Digit(4), PlusOp, Digit(1)}, {Digit(4), PlusOp, Digit(1), DecimalPointIcon, Digit(5)},
         0},
        {"a selected block ending inside it", {IntVar(1), TimesOp, IntVar(2)}, {IntVar(1), TimesOp, IntVar(2)}, 2},
        {"a fault", {Digit(4), DivideOp, IntVar(1)}, {Digit(4), DivideOp, IntVar(1)}, 0},
        {"an array element", element, element, 0},
        {"an array declared again, larger", element, element, 0, 9},
        {"an array declared again, too small for the index", element, element, 0, 3},
        {"an array element in scan mode", element, element, 0, 5, true},
        {"read again in scan mode", {IntVar(1), PlusOp, Digit(1)}, {IntVar(1), PlusOp, Digit(1)}, 0, 5, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Does one complete reading from fresh state, with the cache deliberately left as it is:
        // clearing it here would turn the second reading into a first one.
        auto read = [&](const std::vector<TIconCode> &codes, bool shortPaths, int32_t a, int32_t rangeEnd,
                        int32_t arraySize = 5, bool scan = false) {
            ProgramBuilder program;
            for (TIconCode code : codes)
                program.add(code);
            program.add(EndOfLine);
            Load(program);
            SetInt(1, a);
            SetInt(2, 5);
            DeclareArrays(arraySize);
            // Limits reading to the words before rangeEnd, as when only a selected block is run.
            // It is set after Load and before the evaluation, and both readings compared use the
            // same limit.
            TokenReaderState().RunSelectionOnly = rangeEnd > 0 ? 1 : 0;
            TokenReaderState().RunRangeEnd = rangeEnd;
            EvaluationErrors() = TEvaluationErrors();
            EvaluationErrors().EffectsEnabled = scan ? 0 : 1;
            NumberState().ShortPathsOn = shortPaths;
            TreeResult result{};
            result.kind = EvaluateExpressionAt(0, result.value, false);
            FetchToken();
            result.pos = RunPos();
            result.errorCode = EvaluationErrors().ProgramErrorCode;
            result.trapped = EvaluationErrors().TrappedErrorNumber;
            result.numberStart = NumberState().NumberStartPos;
            result.token = TokenState().TokenCode;
            // The switches are put back before returning, because the next call loads its program
            // before it sets them again.
            NumberState().ShortPathsOn = true;
            TokenReaderState().RunSelectionOnly = 0;
            return result;
        };
        // Run only for what it leaves in the cache. A is 17 here, so 4 / A succeeds and is kept;
        // at the second reading A is 0, and the kept form must notice the division by zero from
        // the variable's new value.
        read(c.first, true, 17, 0);
        // The second reading sees a changed variable: A is 0 there, which the fault case
        // divides by.
        const TreeResult again = read(c.second, true, 0, c.rangeEnd, c.secondSize, c.secondScan);
        // The expected result: the same words, values, range and mode, read through the tree.
        const TreeResult tree = read(c.second, false, 0, c.rangeEnd, c.secondSize, c.secondScan);
        EXPECT_EQ(again.kind, tree.kind);
        EXPECT_EQ(again.value, tree.value);
        EXPECT_EQ(again.pos, tree.pos);
        EXPECT_EQ(again.errorCode, tree.errorCode);
        EXPECT_EQ(again.trapped, tree.trapped);
        EXPECT_EQ(again.numberStart, tree.numberStart);
        EXPECT_EQ(again.token, tree.token);
    }
}

// A kept reading held flat computes what the reading computes and what the tree gives: its value,
// kind and reports, for each shape a child writes (an operand joined to a term that binds tighter,
// elements with a one-word index as operands) and for values that fault, pass 2^31 or 2^53, or
// put an index outside the array. A reading of any other shape is not held flat.
TEST_F(Numbers, AKeptChainComputesWhatItsReadingComputes)
{
    const TIconCode A = IntVar(1), B = IntVar(2), C = IntVar(3), R = RealVar(1), Arr = IntVar(121),
                    RealArr = RealVar(121);
    struct Case {
        const char *name;
        std::vector<TIconCode> codes;
        // Whether the reading can be held as a flat chain. A shape marked false must give a chain
        // without links, so code that widens the supported shapes has to change this mark too.
        bool flat;
    };
    // The flat shapes go as far as one bracketed or tighter binding term beside an operand, such
    // as R / (A - B), and elements whose index is one word. A bracket inside a bracket, a bracket
    // inside a tighter term, or an index that is itself an expression is not held flat.
    const std::vector<Case> cases = {
        {"a chain", {ParenOpen, A, TimesOp, B, ParenClose, ModuloOp, Digit(3), CmdEqual, Digit(0)}, true},
        {"an operand and a remainder by a literal", {A, PlusOp, B, ModuloOp, Digit(7)}, true},
        {"an operand and a product", {A, PlusOp, B, TimesOp, C}, true},
        {"two products", {A, TimesOp, B, PlusOp, C, TimesOp, A}, true},
        {"a longer term", {A, MinusOp, B, TimesOp, C, TimesOp, Digit(3), PlusOp, Digit(1)}, true},
        {"a term in brackets", {R, DivideOp, ParenOpen, A, MinusOp, B, ParenClose}, true},
        {"a divisor that reaches 0", {Digit(9), DivideOp, ParenOpen, Digit(5), MinusOp, A, ParenClose}, true},
        {"a comparison of a sum", {A, CmdLess, B, PlusOp, C}, true},
        {"a shift and a bit operation", {A, BitOr, B, ShiftLeft, Digit(2), BitAnd, C}, true},
        {"an element by a variable", {R, PlusOp, Arr, IndexOpen, B, IndexClose}, true},
        {"an element first, by a digit", {Arr, IndexOpen, Digit(2), IndexClose, TimesOp, Digit(2), PlusOp, A}, true},
        {"real elements in a term", {RealArr, IndexOpen, C, IndexClose, PlusOp, A, TimesOp, RealArr, IndexOpen, B,
                                     IndexClose},
         true},
        {"an element by a real", {Arr, IndexOpen, R, IndexClose, MinusOp, Digit(1)}, true},
        {"brackets nested deeper", {A, MinusOp, ParenOpen, B, MinusOp, ParenOpen, C, MinusOp, Digit(1), ParenClose,
                                    ParenClose},
         false},
        {"a term's bracket inside a term", {A, PlusOp, B, TimesOp, ParenOpen, C, MinusOp, Digit(1), ParenClose}, false},
        {"an element by an expression", {Arr, IndexOpen, B, MinusOp, Digit(1), IndexClose, PlusOp, A}, false},
    };
    // Whole numbers, a 0 that divides, values past 2^31 and 2^53, indices outside the arrays, and
    // the arrays declared anew (the whole-number one 2 x 3, the real one not at all).
    struct Values {
        // One set of values for A, B, C and the real variable. The same kept chain is computed
        // with each set, so it must take its operands from the variables each time and not
        // remember them.
        int32_t a, b, c;
        double r;
        bool redeclared = false;
    };
    // The first set is the one the reading is kept with: its indices are inside the arrays and no
    // divisor is 0. With a at 5 the divisor in 9 / (5 - A) becomes 0. In the fourth set A + B is
    // 4294966000, past 2^31, and B * C is about 2 * 10^17, past 2^53, where a double no longer
    // holds every whole number. With b at 6 the index leaves the five whole-number elements, and
    // with c at 4 the three real ones.
    const std::vector<Values> values = {{17, 2, 3, 2.5},  {0, 0, 0, 0},    {5, 2, -7, -1.5},
                                        {2147483000, 2147483000, 94906267, 1e308},
                                        {9, 6, 4, 3.75},  {-3, 1, 2, 7.0}, {1, 2, 3, 1.0, true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ProgramBuilder program;
        for (TIconCode code : c.codes)
            program.add(code);
        program.add(EndOfLine);
        const auto prepare = [&](const Values &v) {
            Load(program);
            SetInt(1, v.a);
            SetInt(2, v.b);
            SetInt(3, v.c);
            SetReal(1, v.r);
            DeclareArrays();
            // Arr1 now has two dimensions and the real array is empty, while the kept words still
            // use a single index. The computation must look at the declaration as it is now and
            // not as it was when the reading was kept.
            if (v.redeclared) {
                TVariableBlock &globals = *GlobalVariables();
                test::FillDeclaredArray(globals, globals.intArrays[0], {2, 3}, [](int32_t i) { return i; });
                globals.realArrays[0] = TArrayOf<TRealCell>();
            }
            EvaluationErrors() = TEvaluationErrors();
            EvaluationErrors().EffectsEnabled = 1;
            // A number left before, which each computation puts back as it reports.
            EvaluationErrors().TrappedErrorNumber = 77;
        };
        // The first reading, which is kept.
        NumberState().FastCache->fill(TFastCacheEntry{});
        // Effects are on and the cache is empty, so the next evaluation is a first reading and the
        // entry fetched below comes from it.
        prepare(values[0]);
        double first = 0;
        EvaluateExpressionAt(0, first, false);
        TFastCacheEntry entry;
        // Stops the test when nothing was kept, as the chain and every comparison below are built
        // from this entry.
        ASSERT_TRUE(KeptExpressionAt(0, entry));
        TKeptChain chain;
        KeptChainOf(entry, chain);
        // A chain with 0 links means that the shape is not held flat. There is then nothing to
        // compute, and the value sets are skipped.
        EXPECT_EQ(chain.links != 0, c.flat);
        if (chain.links == 0)
            continue;
        for (const Values &v : values) {
            SCOPED_TRACE(testing::Message() << "a " << v.a << ", b " << v.b << ", c " << v.c << ", r " << v.r);
            // Prepared again before each computation, as the one before may have written error
            // reports.
            prepare(v);
            double readingValue = 0;
            TValueKind readingKind = KindNone;
            const bool reading = ComputeKeptExpression(entry, readingValue, readingKind);
            // A copy and not a reference, because the next prepare resets the error state it is
            // taken from.
            const TEvaluationErrors readingErrors = EvaluationErrors();
            prepare(v);
            double chainValue = 0;
            TValueKind chainKind = KindNone;
            // The chain is handed its error record and variables as arguments, while
            // ComputeKeptExpression above finds them itself. Both must work on the same state for
            // the comparison to hold.
            const bool computed = ComputeKeptChain(chain, EvaluationErrors(), VariablesState(), chainValue, chainKind);
            // Refusing counts as a result too: the chain has to decline exactly where the kept
            // reading declines, and with the same reports.
            EXPECT_EQ(computed, reading);
            EXPECT_EQ(EvaluationErrors().ProgramErrorCode, readingErrors.ProgramErrorCode);
            EXPECT_EQ(EvaluationErrors().TrappedErrorNumber, readingErrors.TrappedErrorNumber);
            // After a refusal there is no value or kind to compare, so only the reports above are
            // checked for this set.
            if (!computed || !reading)
                continue;
            EXPECT_EQ(chainKind, readingKind);
            // Checked separately, because 0 and -0 compare as equal in the value check below.
            EXPECT_EQ(std::signbit(chainValue), std::signbit(readingValue));
            EXPECT_EQ(chainValue, readingValue);
            // And what the tree gives for it.
            NumberState().ShortPathsOn = false;
            prepare(v);
            double tree = 0;
            // Computed from the words with the short paths off, so this result depends on neither
            // the kept reading nor the chain.
            const TValueKind treeKind = EvaluateNumber(0, tree, false, true);
            NumberState().ShortPathsOn = true;
            EXPECT_EQ(treeKind, chainKind);
            EXPECT_EQ(tree, chainValue);
            EXPECT_EQ(EvaluationErrors().TrappedErrorNumber, readingErrors.TrappedErrorNumber);
        }
    }
}

// Proves that the direct computation really is used, which the agreement tests cannot show, as
// falling back to the tree would satisfy them too. (3 + 1) * 0.5 gives 2, and the result is 2 for
// a real number although the value is whole.
TEST_F(Numbers, PlainNumbersAndVariablesAreComputedWithoutATree)
{
    // Without the tree's reader only the direct computation can give these.
    OperandReaderSlot::install(nullptr);
    Load(ProgramBuilder().add({ParenOpen, IntVar(1), PlusOp, Digit(1), ParenClose, TimesOp, RealVar(1), EndOfLine}));
    SetInt(1, 3);
    SetReal(1, 0.5);
    double value = 0;
    EXPECT_EQ(ReadNumber(0, value), 2);
    EXPECT_EQ(value, 2);

    // Elements of one-dimensional arrays too, their indices being such expressions.
    DeclareArrays();
    // A is still 3 from above, so the index is 2 and the sum is 20 + 1.5. The program is loaded
    // after the arrays are declared here, and they stay declared.
    Load(ProgramBuilder().add({IntVar(121), IndexOpen, IntVar(1), MinusOp, Digit(1), IndexClose, PlusOp,
                               RealVar(121), IndexOpen, Digit(1), IndexClose, EndOfLine}));
    EXPECT_EQ(ReadNumber(0, value), 2);
    EXPECT_EQ(value, 21.5);
}

// The fourth argument is the scale: 3 read with 39 gives 117. It must be back at 1 afterwards, or
// the next number read would be multiplied as well.
TEST_F(Numbers, AResultScaleMultipliesTheValue)
{
    Load(ProgramBuilder().add({Digit(3), EndOfLine}));
    double value = 0;
    EXPECT_EQ(ReadNumericExpression(0, value, 0, 39, 1, false), KindInteger);
    EXPECT_EQ(value, 117);
    EXPECT_EQ(NumberState().ResultScale, 1) << "the scale is the enclosing reading's only";
}

// The reading takes the 2 and leaves the position on the plus, so the rest of the sum is the
// caller's to deal with.
TEST_F(Numbers, AnOperandOnlyReadingStopsAfterTheOperand)
{
    Load(ProgramBuilder().add({Digit(2), PlusOp, Digit(3), EndOfLine}));
    double value = 0;
    EXPECT_TRUE(ReadScaledNumber(value, 1, 1));
    EXPECT_EQ(value, 2);
    EXPECT_EQ(RunPos(), 1);
}

// The tree computes its operands from left to right, each marking where it starts: a fault is
// shown at the last operand computed, on the short path as in the tree.
TEST_F(Numbers, DivisionByZeroIsReportedAtTheLastOperand)
{
    // Both routes have to name the same place. Counting from the command at 0, the operands are
    // words 1 and 3, and the fault is shown at 3, the divisor, and not at the start of the
    // expression.
    for (bool shortPaths : {true, false}) {
        SCOPED_TRACE(shortPaths ? "short path" : "tree");
        NumberState().ShortPathsOn = shortPaths;
        Load(ProgramBuilder().add({CmdStep, Digit(1), DivideOp, Digit(0), EndOfLine}));
        // Skips the command word: position 1 and 4 items left add up to the program's 5 words.
        RunPos() = 1;
        RunItemsLeft() = 4;
        double value = 0;
        // At this level the fault comes back as KindBad with the codes set, and nothing is thrown.
        // ReadNumber below is what turns the same fault into an exception.
        EXPECT_EQ(ReadNumericExpression(0, value, 0, 1, 1, false), KindBad);
        EXPECT_EQ(EvaluationErrors().ProgramErrorCode, 1);
        EXPECT_EQ(EvaluationErrors().TrappedErrorNumber, -2);
        EXPECT_EQ(NumberState().NumberStartPos, 3);

        // The first reading moved the position, so it is put back for the second one.
        RunPos() = 1;
        RunItemsLeft() = 4;
        EXPECT_THROW(ReadNumber(0, value), ESyntaxError);
        EXPECT_EQ(RunPos(), 3) << "the error is shown at the divisor";
    }
    // The last pass of the loop leaves the short paths off, so they are switched on again.
    NumberState().ShortPathsOn = true;
}

// The same division that raises an error when running only answers 0 here, and the position still
// moves past the whole expression to word 3. Passing over a block depends on that, as it has to
// find the next statement without computing anything for real.
TEST_F(Numbers, InScanModeABadNumberRaisesNothing)
{
    Load(ProgramBuilder().add({Digit(1), DivideOp, Digit(0), EndOfLine}));
    // Set after Load, which turns effects on.
    EvaluationErrors().EffectsEnabled = 0;
    double value = 0;
    EXPECT_EQ(ReadNumber(0, value), 0);
    EXPECT_EQ(RunPos(), 3);
}

// The skip uses scan mode for itself and must then restore the mode it found instead of simply
// switching effects on. Otherwise a skip nested in a skipped block would make the rest of that
// block run. The second half checks the other case, where effects were on before.
TEST_F(Numbers, SkipIntegerExpressionKeepsTheModeItFound)
{
    Load(ProgramBuilder().add({Digit(1), PlusOp, Digit(2), EndOfLine}));
    EvaluationErrors().EffectsEnabled = 0;
    SkipIntegerExpression(0);
    EXPECT_EQ(EvaluationErrors().EffectsEnabled, 0) << "a skip inside a skipped block stays in scan mode";
    EXPECT_EQ(RunPos(), 3);
    Load(ProgramBuilder().add({Digit(1), EndOfLine}));
    SkipIntegerExpression(0);
    EXPECT_EQ(EvaluationErrors().EffectsEnabled, 1);
}

// With trapping on, the fault does not throw: the error number is kept for the program, the answer
// is 0, and the earlier 5 in the value is replaced by 0. The position ends behind the whole
// expression at 3, and not on the divisor as in the untrapped error, so the run can continue from
// there.
TEST_F(Numbers, WithErrorTrappingADivisionByZeroIsRecordedAndReadingGoesOn)
{
    Load(ProgramBuilder().add({Digit(1), DivideOp, Digit(0), EndOfLine}));
    RunState().ErrorTrapping = 1;
    double value = 5;
    EXPECT_EQ(ReadNumber(0, value), 0);
    EXPECT_EQ(value, 0);
    EXPECT_EQ(EvaluationErrors().TrappedErrorNumber, -2);
    EXPECT_EQ(RunPos(), 3) << "after the bad number";
}

// An operand that stands right after a complete operand ends the expression; reading goes on
// at its first word, however many words it has.
TEST_F(Numbers, AnOperandAfterAnOperandIsLeftFromItsFirstWord)
{
    // The position after the reading is the index of the second operand's first word. In the
    // bracket case the minus, the opening bracket, the digit and the closing bracket are words 0
    // to 3, so reading stops at 4.
    struct Case {
        const char *name;
        ProgramBuilder program;
        double value;
        int32_t posAfter;
    };
    const std::vector<Case> cases = {
        // The leading sign sends both through the expression tree.
        {"a text length", ProgramBuilder().add({UnaryMinus, Digit(5), StrLen}).literal("\"abc").add(CmdStep), -5, 2},
        {"a time of day with its argument", ProgramBuilder().add({UnaryMinus, Digit(5), Time, Digit(2), CmdStep}), -5,
         2},
        {"in brackets", ProgramBuilder().add({UnaryMinus, ParenOpen, Digit(5), ParenClose, StrLen}).literal("\"ab"), -5,
         4},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Load(c.program);
        double value = 0;
        EXPECT_EQ(ReadNumber(0, value), 1);
        EXPECT_EQ(value, c.value);
        EXPECT_EQ(RunPos(), c.posAfter);
    }
}

// "and" and "or" in front of a comparison join case comparisons: the number ends before them,
// and a case line "> 1 and < 5" tests both bounds.
TEST_F(Numbers, AndOrBeforeAComparisonEndTheNumber)
{
    // After the 1 the joining word stands in front of a comparison without a left operand. It
    // cannot be an operator between two numbers, so it is left at position 1 for the case line to
    // handle.
    for (const TIconCode join : {CmdAnd, CmdOr}) {
        Load(ProgramBuilder().add({Digit(1), join, CmdLess, Digit(5)}));
        double value = 0;
        EXPECT_EQ(ReadNumber(0, value), 1);
        EXPECT_EQ(value, 1);
        EXPECT_EQ(RunPos(), 1);
    }
    Load(ProgramBuilder().add({Digit(1), CmdAnd, Digit(0), CmdStep}));
    double value = 0;
    EXPECT_EQ(ReadNumber(0, value), 1);
    EXPECT_EQ(value, 0) << "and between numbers stays an operator";

    // Gives the case lines below their own switch value, which is what their comparisons have on
    // the left side.
    TCurrent<TSwitchValueState>::Scoped switchValue;
    struct Case {
        double switchValue;
        TIconCode join;
        bool matches;
    } cases[] = {{3, CmdAnd, true}, {5, CmdAnd, false}, {1, CmdAnd, false}, {0, CmdOr, true}, {3, CmdOr, true}};
    for (const Case &c : cases) {
        SwitchValueState().SwitchKind = KindInteger;
        SwitchValueState().SwitchNumber = c.switchValue;
        // "> 1 and < 5" / "< 1 or > 2"
        if (c.join == CmdAnd)
            Load(ProgramBuilder().add({CmdGreater, Digit(1), CmdAnd, CmdLess, Digit(5), CmdStep}));
        else
            Load(ProgramBuilder().add({CmdLess, Digit(1), CmdOr, CmdGreater, Digit(2), CmdStep}));
        EXPECT_EQ(CaseLineMatches(), c.matches) << c.switchValue;
        // The whole line must be consumed whichever comparison decides it. With 1 the first bound
        // already fails, and with 0 the first alternative already matches, yet reading still ends
        // on the step behind the line.
        EXPECT_EQ(TokenState().TokenCode, CmdStep);
    }
}

// Besides the value this guards the cost of nesting. If each level read its argument twice, forty
// levels would take about 2^40 readings and the test would not finish in practice.
TEST_F(Numbers, NestedOperands_PassedOverInScanModeEndWhereTheRunEnds)
{
    // Every level is an operand whose argument is the next level: a pass over the expression
    // reads each level once, so forty levels end at once.
    for (int depth : {1, 3, 40}) {
        SCOPED_TRACE(testing::Message() << depth << " levels");
        ProgramBuilder program;
        // A sine is followed directly by the next one, so the number of sines is the nesting
        // depth. The innermost argument is 0 + 1.
        for (int i = 0; i < depth; ++i)
            program.add(FceSin);
        program.add({Digit(0), PlusOp, Digit(1), EndOfLine});
        Load(program);
        // Each sine takes all that follows it as its argument.
        double expected = 1;
        // Starts from the innermost sum of 1 and applies one sine per level, from the inside
        // outwards: depth 1 gives sin(1), about 0.84.
        for (int i = 0; i < depth; ++i)
            expected = std::sin(expected);
        double value = -1;
        EXPECT_EQ(ReadNumericExpression(0, value, 0, 1, 1, false), KindReal);
        EXPECT_DOUBLE_EQ(value, expected);
        // The place where the real run stopped is what both passes in scan mode must reach. If
        // they ended elsewhere, a skipped statement would leave reading on a different word from
        // an executed one.
        const int32_t runEnd = RunPos();
        for (bool shortPaths : {true, false}) {
            NumberState().ShortPathsOn = shortPaths;
            Load(program);
            // Has to follow Load for scan mode to be in force during the reading.
            EvaluationErrors().EffectsEnabled = 0;
            ReadNumericExpression(0, value, 0, 1, 1, false);
            EXPECT_EQ(RunPos(), runEnd);
            // Forty nested operands must each leave the mode as they found it; one that turned
            // effects on would let the rest of a skipped expression run.
            EXPECT_EQ(EvaluationErrors().EffectsEnabled, 0);
        }
        NumberState().ShortPathsOn = true;
    }
}

} // namespace
} // namespace tamrie
