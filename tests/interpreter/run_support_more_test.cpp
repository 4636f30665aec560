/*
 * Exercises readers that work straight on the program words: local values of a helper call, the
 * skipping of coordinate commands, and a file name taken from a text. The reading and skipping
 * tests build a word list, load it, call one function and compare RunPos with the word where it
 * should stop. With EffectsEnabled at 0 the words are scanned without raising errors.
 */
#include "core/command_codes.h"
#include "interpreter/helper_calls.h"
#include "interpreter/statement_skip.h"
#include "interpreter/file_arguments.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "interpreter/blocks.h"
#include "interpreter/positions.h"
#include "interpreter/run_errors.h"
#include "interpreter/run_state.h"
#include "interpreter/token_reader.h"
#include "runtime/assignment.h"
#include "runtime/variables.h"
#include "support/numbers_fixture.h"

namespace tamrie {
namespace {

class RunSupportMore : public NumbersFixture {
protected:
    // A helper call is active; its local integers and reals get values.
    void EnterHelper()
    {
        // The depth goes up first, because TopCallFrame depends on it. Slots count from 0 while
        // the words count from 1: 204001 reads ints[0], giving 11, and 207002 reads reals[1],
        // giving 2.5.
        ++BlockState().CallDepth;
        AttachFreshLocals(*TopCallFrame());
        TVariableBlock &locals = *CurrentLocals();
        locals.ints[0].value = 11;
        locals.reals[1].value = 2.5;
        TIndexedElement e = FindOrAddIndexedElement(locals, IntegerType, IndexedSlot, 3);
        static_cast<TIntCell *>(e.components[0])->value = 33;
        TIndexedElement r = FindOrAddIndexedElement(locals, RealType, IndexedSlot, 4);
        static_cast<TRealCell *>(r.components[0])->value = 4.25;
    }
    void TearDown() override
    {
        // Frees the innermost frame's variables before lowering the depth, since afterwards
        // TopCallFrame no longer names that frame. Tests that entered no helper skip the loop.
        while (BlockState().CallDepth > 0) {
            FreeFrameVariables(*TopCallFrame());
            --BlockState().CallDepth;
        }
    }
};

struct LocalCase {
    const char *name;
    std::vector<TIconCode> codes;
    TValueKind kind;
    double value;
    int32_t lastPos; // where RunPos ends
};

TEST_F(RunSupportMore, ReadLocalValue_ReadsTheInnermostHelpersNumbers)
{
    // A read ends on the last word it used, not past it. With the bracketed index, 204120 is word
    // 0, the bracket 1, the digit 2 and the closing bracket 3, so RunPos ends at 3.
    const LocalCase cases[] = {
        {"integer", {204001, EndOfLine}, KindInteger, 11, 0},
        {"real", {207002, EndOfLine}, KindReal, 2.5, 0},
        {"unset integer", {204005, EndOfLine}, KindInteger, 0, 0},
        {"indexed, plain index", {204120, Digit(3), EndOfLine}, KindInteger, 33, 1},
        {"indexed, bracketed index", {204120, ParenOpen, Digit(3), ParenClose, EndOfLine}, KindInteger, 33, 3},
        {"indexed real", {207120, ParenOpen, Digit(4), ParenClose, EndOfLine}, KindReal, 4.25, 3},
        {"indexed, missing element", {204120, Digit(7), EndOfLine}, KindInteger, 0, 1},
        {"global bank", {203001, EndOfLine}, KindBad, -1, 0},
        {"text bank", {210001, EndOfLine}, 2, -1, 0},
    };
    EnterHelper();
    for (const LocalCase &c : cases) {
        SCOPED_TRACE(c.name);
        ProgramBuilder b;
        for (TIconCode w : c.codes)
            b.add(w);
        Load(b);
        // Starting at -1 tells two outcomes apart: an unset variable or missing element gives 0,
        // while a word from another bank leaves the value untouched.
        double value = -1;
        EXPECT_EQ(ReadLocalValue(value), c.kind);
        EXPECT_EQ(value, c.value);
        EXPECT_EQ(RunPos(), c.lastPos);
    }
}

TEST_F(RunSupportMore, ReadLocalValue_OutsideAHelperOrUnclosedBracketStopsTheRun)
{
    const std::vector<std::vector<TIconCode>> programs = {
        {204001, EndOfLine},
        {207120, ParenOpen, Digit(2), EndOfLine},
    };
    for (size_t i = 0; i < programs.size(); ++i) {
        SCOPED_TRACE(i);
        // The first program is well formed and fails because no helper is active; the second has a
        // helper but lacks its closing bracket.
        if (i == 1)
            EnterHelper();
        ProgramBuilder b;
        for (TIconCode w : programs[i])
            b.add(w);
        Load(b);
        double value = 0;
        EXPECT_THROW(ReadLocalValue(value), ESyntaxError);
        EXPECT_EQ(EvaluationErrors().ProgramErrorCode, 2);
        // Loading again puts RunPos back on the first word after the failed read.
        Load(b);
        EvaluationErrors().EffectsEnabled = 0;
        EvaluationErrors().ProgramErrorCode = 0;
        EXPECT_EQ(ReadLocalValue(value), KindBad) << "scan mode raises nothing";
    }
}

struct SkipCase {
    const char *name;
    std::vector<TIconCode> codes;
    int32_t endPos; // the word RunPos ends on
};

TEST_F(RunSupportMore, SkipCoordinatesCommand_PassesTheWholeStatement)
{
    // The skip stops on the line end itself: with two arguments the words run from the prefix at 0
    // to the last digit at 6, so RunPos must be 7.
    const SkipCase cases[] = {
        {"screen assignment, one argument", {CellX, Screen, 203001, AssignOp, Digit(5), EndOfLine}, 5},
        {"screen assignment, two arguments",
         {PixelsPrefix, Screen, 206001, AssignOp, Digit(1), CommaSeparator, Digit(2), EndOfLine},
         7},
        {"screen assignment, two arguments in cells",
         {CellsPrefix, Screen, 206001, AssignOp, Digit(1), CommaSeparator, Digit(2), EndOfLine},
         7},
    };
    for (const SkipCase &c : cases) {
        SCOPED_TRACE(c.name);
        ProgramBuilder b;
        for (TIconCode w : c.codes)
            b.add(w);
        Load(b);
        EvaluationErrors().EffectsEnabled = 0;
        SkipCoordinatesCommand(c.codes.front());
        EXPECT_EQ(RunPos(), c.endPos);
    }
}

TEST_F(RunSupportMore, SkipCoordinatesCommand_WithoutAssignmentPassesAPositionFromTheCommand)
{
    // The same position expression, read by the measuring reader from the command word.
    const std::vector<std::vector<TIconCode>> programs = {
        {CellX, EndOfLine},
        {CellX, Screen, EndOfLine},
    };
    for (const auto &codes : programs) {
        ProgramBuilder b;
        for (TIconCode w : codes)
            b.add(w);
        Load(b);
        EvaluationErrors().EffectsEnabled = 0;
        MeasurePositionExpression();
        const int32_t expected = RunPos();
        Load(b);
        EvaluationErrors().EffectsEnabled = 0;
        SkipCoordinatesCommand(codes.front());
        EXPECT_EQ(RunPos(), expected);
    }
}

TEST_F(RunSupportMore, SetNamedFileEntry_TakesTheTextOrNone)
{
    std::optional<ShortString> entry = ShortString("old.txt");
    // The leading quote does not become part of the name, and the old entry shows that the name is
    // replaced.
    Load(ProgramBuilder().literal("\"data.txt").add(EndOfLine));
    SetNamedFileEntry(entry);
    ASSERT_TRUE(entry.has_value());
    EXPECT_EQ(std::string(entry->view()), "data.txt");

    Load(ProgramBuilder().literal("\"").add(EndOfLine));
    SetNamedFileEntry(entry);
    EXPECT_FALSE(entry.has_value()) << "an empty text names no file";
}

} // namespace
} // namespace tamrie
