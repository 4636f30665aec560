// Statements behind an if not taken are skipped whole, and the run goes on behind them; the same
// statements behind an if taken run. Each form is checked both ways in a whole run.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/icon_codes.h"
#include "interpreter/run_scene.h"
#include "interpreter/run_start.h"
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

} // namespace
} // namespace tamrie
