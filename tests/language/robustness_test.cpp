// Random and cut-off icon sequences: the scanner and both expression trees must neither raise
// nor read outside the program (the sanitizers watch the reads).
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "core/command_codes.h"
#include "core/document.h"
#include "interpreter/token_reader.h"
#include "language/evaluation_errors.h"
#include "language/hint_exp_tree.h"
#include "language/num_exp_tree.h"
#include "language/operand_reader.h"
#include "language/scanner.h"
#include "language/stack_guard.h"
#include "core/token_state.h"
#include "language/value_reader.h"
#include "operand_reader_double.h"
#include "support/program_builder.h"

namespace tamrie {
namespace {

// Codes that matter to the readers, and some that do not.
const std::vector<TIconCode> Pool = {
    DigitZero, DigitOne, DigitNine, DecimalPointIcon, ExponentIcon, ParenOpen, ParenClose, PlusOp, MinusOp, TimesOp,
    DivideOp, ModuloOp, CmdEqual, CmdLess, CmdGreater, CmdAnd, CmdOr, CmdNot, UnaryMinus, UnaryPlus, BitNot, FceReal,
    BitAnd, BitOr, BitXor, CmdExclusiveOr, ShiftLeft, ShiftRight, ShiftRightLogical, CmdKbdInput, Num2Str, Files,
    CellX, CellY, PixelX, PixelY, PixelsPrefix, CellsPrefix, CommaSeparator, CmdHide, CmdUnhide, AniIDDef, LiteralIcon,
    EndOfLine, 203001, 203149, 209001, 202007, 205003, 201005, 5012, CmdStep, 300001, 310001, 0x7FFFFFFF,
    -1, 0,
};

TEST(LanguageRobustness, RandomAndCutProgramsNeverRaise)
{
    // These scoped objects hold the shared state that the code under test reaches through
    // accessors such as ProgramBuffer() and TokenState(), so they must exist before the first
    // program is installed.
    TCurrent<TDocument>::Scoped doc;
    TCurrent<TTokenState>::Scoped tokens;
    TCurrent<TEvaluationErrors>::Scoped errors;
    OperandReaderSlot::Scoped slot{nullptr};
    TCurrent<TStackBudget>::Scoped budget;
    TCurrent<TTokenReaderState>::Scoped runReader;
    OperandReaderDouble reader;
    OperandReaderSlot::install(&reader);

    // The fixed seed draws the same programs on each run of one build, which makes a failing round
    // repeatable. Another standard library may draw others, since the standard leaves the
    // distributions' algorithm open.
    std::mt19937 random(20261215);
    std::uniform_int_distribution<size_t> pick(0, Pool.size() - 1);
    std::uniform_int_distribution<int> length(0, 40);
    std::uniform_int_distribution<int> any(-2000000000, 2000000000);
    for (int round = 0; round < 400; ++round) {
        ProgramBuilder b;
        int n = length(random);
        // Rounds 4, 9, 14 and so on take arbitrary integers instead of pool codes, which covers
        // codes in no known range.
        for (int i = 0; i < n; ++i)
            b.add(round % 5 == 4 ? any(random) : Pool[pick(random)]);
        // One literal of each leading kind closes the program: a number, a text, a colour and an
        // empty one.
        b.literal("#12").literal("\"tekst").literal("R1").literal("");
        b.install();
        const int count = ProgramBuffer().count;
        // Steps of three keep the run short: a program of 10 icons is tried at 10, 7, 4 and 1.
        for (int cut = count; cut >= 0; cut -= 3) {
            // Shrinking the count alone cuts the program. The codes behind the cut stay in the
            // buffer, so the readers have to go by the count.
            ProgramBuffer().count = static_cast<int16_t>(cut);
            // The range takes in one position before the program and the one just behind its last
            // icon.
            for (int start = -1; start <= cut; ++start) {
                TTokenState &s = TokenState();
                s.ScanPos = start;
                ShortString text;
                double value = 0;
                // The parity of start switches the flag, so both settings run over each program.
                // At -1 the remainder is -1, which gives false here and in the coordinate call
                // below.
                ASSERT_NO_THROW(ExpressionToText(text, 255, start % 2 == 0, 1, value));
                EXPECT_GE(s.ScanPos, start);
                EXPECT_LE(s.ScanPos, cut + 2);
                // Each reader moves ScanPos, so it is set back before the next one starts.
                s.ScanPos = start;
                ASSERT_NO_THROW(ScanValueArgument());
                s.ScanPos = start;
                ASSERT_NO_THROW(ReadValueAt(false));
                s.ScanPos = start;
                int32_t number = 0;
                ASSERT_NO_THROW(ScanConstantNumber(number, 0));
                s.ScanPos = start;
                int32_t point[2] = {0, 0};
                uint8_t cells[2] = {0, 0};
                int32_t mask = 0;
                uint8_t axes = 0;
                ASSERT_NO_THROW(ScanCoordinateModifiers(point, cells, mask, start % 2 == 1, axes));

                // The double gets no negative position: -1 becomes 0, and the check after the call
                // uses the same lower bound.
                reader.Start(start < 0 ? 0 : start);
                ASSERT_NO_THROW(EvaluateNumber(0, value, start % 3 == 0, true));
                EXPECT_GE(reader.pos, start < 0 ? 0 : start);
            }
        }
    }
}

// The program has 10000 + 1 + 10000 = 20001 icons, which still fits a 16-bit count.
TEST(LanguageRobustness, DeepBracketsStayWithinTheBudget)
{
    TCurrent<TDocument>::Scoped doc;
    TCurrent<TTokenState>::Scoped tokens;
    TCurrent<TStackBudget>::Scoped budget;
    TCurrent<TTokenReaderState>::Scoped runReader;
    ProgramBuilder b;
    for (int i = 0; i < 10000; ++i)
        b.add(ParenOpen);
    b.add(DigitZero);
    for (int i = 0; i < 10000; ++i)
        b.add(ParenClose);
    b.install();
    TokenState().ScanPos = 0;
    // Brackets nest inside one tree: no recursion, the whole expression is read and folded.
    EXPECT_EQ(ScanValueArgument(), KindInteger);
    EXPECT_EQ(TokenState().ScanValue, 0);
    // One behind the last icon, index 20000: no closing bracket was left unread.
    EXPECT_EQ(TokenState().ScanPos, 20001);
    // Any depth counted during the scan must be given back by its end, or later scans would start
    // with less room.
    EXPECT_EQ(StackBudget().Depth, 0);
}

} // namespace
} // namespace tamrie
