// Statements behind an if not taken are skipped whole, and the run goes on behind them; the same
// statements behind an if taken run. Each form is checked both ways in a whole run.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/icon_codes.h"
#include "interpreter/numbers.h"
#include "interpreter/run_errors.h"
#include "interpreter/run_scene.h"
#include "interpreter/run_start.h"
#include "interpreter/statement_skip.h"
#include "interpreter/token_reader.h"
#include "language/evaluation_errors.h"
#include "core/token_state.h"
#include "support/program_builder.h"
#include "support/run_harness.h"
#include "support/scene_fixture.h"

namespace tamrie {
namespace {

using test::SceneFixture;
using test::TRunHarness;

constexpr TIconCode Global1 = 203001;

struct Form {
    const char *name;
    std::vector<TIconCode> statement;
    int columnWhenRun;   // the character's column after the statement and one more step
    double globalWhenRun; // the first global after the run when the statement ran
};

TEST(StatementSkip, NotTaken_SkipsTheWholeStatement_TakenRunsIt)
{
    const std::vector<Form> forms = {
        {"a for loop", {ForCycle, Global1, AssignOp, Digit(1), CommaSeparator, Digit(3), CmdStep}, 5, 4},
        {"a for loop in brackets",
         {ForCycle, ParenOpen, Global1, AssignOp, Digit(1), CommaSeparator, Digit(3), ParenClose, CmdStep}, 5, 4},
        {"a for loop with a step",
         {ForCycle, Global1, CommaSeparator, Digit(3), CommaSeparator, Digit(1), CommaSeparator, MinusOp, Digit(1),
          CmdStep}, 5, 0},
        {"a for loop over a block",
         {ForCycle, Global1, AssignOp, Digit(1), CommaSeparator, Digit(2), EndOfLine, BlockOpen, CmdStep, CmdStep,
          BlockClose}, 6, 3},
        {"an assignment", {Global1, AssignOp, Digit(7)}, 2, 7},
        {"an if taken inside", {CmdIf, Digit(1), CmdStep}, 3, 0},
        {"a block", {BlockOpen, CmdStep, EndOfLine, Global1, AssignOp, Digit(2), EndOfLine, BlockClose}, 3, 2},
    };
    SceneFixture scene;
    for (const Form &f : forms) {
        for (bool taken : {false, true}) {
            SCOPED_TRACE(std::string(f.name) + (taken ? ", taken" : ", not taken"));
            TRunHarness h;
            ProgramBuilder p;
            p.add({CmdIf, Digit(taken ? 1 : 0)});
            for (TIconCode w : f.statement)
                p.add(w);
            p.add({EndOfLine, CmdStep});
            h.start(p);
            h.run(1000);
            EXPECT_EQ(h.errorText(), "");
            EXPECT_FALSE(h.running());
            EXPECT_EQ(RunSceneRecord().column, taken ? f.columnWhenRun : 2);
            EXPECT_EQ(h.number(Global1), taken ? f.globalWhenRun : 0);
        }
    }
}

TEST(StatementSkip, NotTaken_ItsValuesRaiseNothing)
{
    // Behind an if taken the division stops the run; behind one not taken it is only passed.
    SceneFixture scene;
    for (bool taken : {false, true}) {
        SCOPED_TRACE(taken ? "taken" : "not taken");
        TRunHarness h;
        h.start(ProgramBuilder().add({CmdIf, Digit(taken ? 1 : 0), Global1, AssignOp, Digit(1), DivideOp, Digit(0),
                                      EndOfLine, CmdStep}));
        h.run(1000);
        EXPECT_EQ(h.errorText().empty(), !taken);
        EXPECT_EQ(RunSceneRecord().column, taken ? 1 : 2);
    }
}

// Where passing over an assignment in scan mode leaves the reader, and what it raised.
struct TSkipOutcome {
    int32_t pos = 0;
    int32_t left = 0;
    TIconCode token = 0;
    std::string error;
    bool operator==(const TSkipOutcome &) const = default;
};

std::ostream &operator<<(std::ostream &out, const TSkipOutcome &o)
{
    return out << "pos " << o.pos << " left " << o.left << " token " << o.token << " error '" << o.error << "'";
}

TEST(StatementSkip, PlainAssignments_ArePassedOverAsTheGeneralPathPassesThem)
{
    constexpr TIconCode A = 203001, B = 203002, C = 203003, RealA = 206001, Local = 204001, Arr = 203121;
    const TIconCode literal = -1; // a text literal
    const std::vector<std::vector<TIconCode>> statements = {
        {A, AssignOp, B, PlusOp, Digit(1)},
        {A, AssignOp, ParenOpen, A, TimesOp, B, ParenClose, ModuloOp, Digit(3)},
        {A, PlusOp, AssignOp, Digit(5)},
        {A, TimesOp, AssignOp, B},
        {RealA, DivideOp, AssignOp, Digit(4)},
        {A, IncreaseOp},
        {A, DecreaseOp, Digit(3)},
        {Local, AssignOp, Digit(1)},
        {A, AssignOp, Digit(2), DecimalPointIcon, Digit(5)},
        {A, AssignOp, B, DivideOp, Digit(0)},
        {A, AssignOp, Arr, IndexOpen, Digit(2), IndexClose},
        {A, AssignOp, literal},
        {A, AssignOp, UnaryMinus, B},
        {A, AssignOp, B, CommaSeparator, C},
        // Malformed: a missing value, brackets left open or closed too often.
        {A, AssignOp},
        {A, AssignOp, ParenOpen, B, PlusOp, Digit(1)},
        {A, AssignOp, B, ParenClose},
        // Forms the short path leaves alone.
        {A, B, AssignOp, Digit(4)},
        {A, CmdInterval, C, AssignOp, Digit(4)},
        {Arr, IndexOpen, Digit(1), IndexClose, AssignOp, Digit(7)},
    };
    SceneFixture scene;
    for (const std::vector<TIconCode> &statement : statements) {
        auto skip = [&](bool shortPaths) {
            TRunHarness h;
            ProgramBuilder p;
            p.add(statement, literal, "\"ab").add({EndOfLine, CmdStep});
            h.startAtFirstWord(p, 0);
            NumberState().ShortPathsOn = shortPaths;
            TSkipOutcome o;
            try {
                SkipStatements();
            } catch (const EProgramError &e) {
                o.error = e.what();
            }
            NumberState().ShortPathsOn = true;
            o.pos = RunPos();
            o.left = RunItemsLeft();
            o.token = TokenState().TokenCode;
            return o;
        };
        std::string words;
        for (TIconCode code : statement)
            words += std::to_string(code) + " ";
        const TSkipOutcome general = skip(false);
        EXPECT_EQ(skip(true), general) << "statement " << words;
    }
}

} // namespace
} // namespace tamrie
