// Random and cut-off programs through the statement renderer and the editor's entry points:
// nothing raises, nothing reads outside the program (the sanitizers watch), every walk moves
// on, and a statement shown as "???" names its faulty icon.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "core/command_codes.h"
#include "core/document.h"
#include "core/icon_codes.h"
#include "core/settings.h"
#include "interpreter/token_reader.h"
#include "language/describers.h"
#include "language/evaluation_errors.h"
#include "language/operand_reader.h"
#include "language/stack_guard.h"
#include "language/statement_text.h"
#include "core/token_state.h"
#include "operand_reader_double.h"
#include "support/program_builder.h"

namespace tamrie {
namespace {

// Takes every code from CmdStep through WhileAfterBlock, unassigned ones included, so a command
// added inside that range is covered without a change here. The list adds value, item and position
// codes and the extremes 0, -1 and 0x7FFFFFFF.
std::vector<TIconCode> CodePool()
{
    std::vector<TIconCode> pool;
    for (TIconCode c = CmdStep; c <= WhileAfterBlock; ++c)
        pool.push_back(c);
    for (TIconCode c : {201005, 201070, 201016, 202007, 202122, 203001, 203121, 203145, 203149, 204001, 205003,
                        206001, 207145, 208131, 209001, 210001, 5012, 12005, 0, -1, 0x7FFFFFFF})
        pool.push_back(c);
    return pool;
}

// Used in failure messages. It stops at the current count, so it shows the program as cut, which
// together with the position is enough to rebuild the case.
std::string Listing()
{
    std::string out;
    for (int i = 0; i < ProgramBuffer().count; ++i)
        out += std::to_string(ProgramBuffer().at(i)) + " ";
    return out;
}

TEST(StatementRobustness, RandomAndCutProgramsAlwaysRender)
{
    TCurrent<TDocument>::Scoped doc;
    TCurrent<TTokenState>::Scoped tokens;
    TCurrent<TEvaluationErrors>::Scoped errors;
    OperandReaderSlot::Scoped slot{nullptr};
    TCurrent<TStackBudget>::Scoped budget;
    TCurrent<TStatementTextState>::Scoped render;
    TCurrent<TSettings>::Scoped settings;
    TCurrent<TTokenReaderState>::Scoped runReader;
    OperandReaderDouble reader;
    OperandReaderSlot::install(&reader);

    const std::vector<TIconCode> pool = CodePool();
    // A fixed seed, so a failing round comes back on the next run of the same build.
    std::mt19937 random(151215);
    std::uniform_int_distribution<size_t> pick(0, pool.size() - 1);
    std::uniform_int_distribution<int> length(0, 30);
    for (int round = 0; round < 300; ++round) {
        ProgramBuilder b;
        const int n = length(random);
        for (int i = 0; i < n; ++i) {
            b.add(pool[pick(random)]);
            // A literal follows the icons drawn at i = 3, 10, 17 and 24: a text at the odd ones, 3
            // and 17, and a number at the even ones, 10 and 24.
            if (i % 7 == 3)
                b.literal(i % 2 ? "\"tekst" : "#12");
        }
        b.comment("uwaga");
        b.install();
        const int count = ProgramBuffer().count;
        for (int cut = count; cut >= 0; cut -= 4) {
            ProgramBuffer().count = static_cast<int16_t>(cut);
            for (int32_t pos = -1; pos <= cut + 1; ++pos) {
                TTokenState &s = TokenState();
                ShortString text;
                ASSERT_NO_THROW(RenderStatementText(pos, text));
                // Every "???" names its icon, but for a block comment's end without its start,
                // whose search runs off the program's start and so names none.
                if (text.str() == "???" && !(pos >= 0 && pos < cut && EffectiveCommandCode(ProgramBuffer()[pos]) == BlockCommentEnd)) {
                    // FirstBadPos belongs to the render just made, so it has to be checked before
                    // the other entry points run.
                    EXPECT_GE(s.FirstBadPos, 0) << "round " << round << " at " << pos << " in " << Listing();
                }
                ASSERT_NO_THROW(GetStatementTextAt(pos, text));
                int32_t bad = 0;
                int32_t last = 0;
                ASSERT_NO_THROW(last = CheckStatementAt(pos, bad));
                // The end never lies before the position asked for, even outside the program, so a
                // caller stepping to last + 1 always gets ahead. A faulty icon lies within the
                // statement or is -1.
                EXPECT_GE(last, pos);
                EXPECT_LE(bad, last);
                int32_t start = 0, end = 0;
                ASSERT_NO_THROW(GetStatementExtent(start, end, pos));
                // The end is held to the last icon, and to 0 for an empty program, where cut - 1
                // would be -1.
                EXPECT_LE(end, cut == 0 ? 0 : cut - 1);
                int32_t position = pos;
                ASSERT_NO_THROW(SkipArgumentAt(position));
                // The position may stay where it is but must not go back, or a walk over arguments
                // could loop for ever.
                EXPECT_GE(position, pos);
            }
        }
    }
    // Checked once after all rounds: a single path that took depth and did not return it would
    // leave a remainder here.
    EXPECT_EQ(StackBudget().Depth, 0);
}

// The statement has 1 + 60 * 2 = 121 icons, and their names need more room than the 255 characters
// a ShortString holds.
TEST(StatementRobustness, LongStatementIsCutAt255Characters)
{
    TCurrent<TDocument>::Scoped doc;
    TCurrent<TTokenState>::Scoped tokens;
    TCurrent<TStatementTextState>::Scoped render;
    ProgramBuilder b;
    b.add(CmdTamrie);
    for (int i = 0; i < 60; ++i)
        b.add({CmdHide, CmdUnhide});
    b.install();
    ShortString text;
    RenderStatementText(0, text);
    EXPECT_EQ(text.length(), 255);
    // Reading goes on after the text is full. If it stopped with the text, the rest of the icons
    // would be taken for a new statement.
    EXPECT_EQ(TokenState().ScanPos, 121);
}

} // namespace
} // namespace tamrie
