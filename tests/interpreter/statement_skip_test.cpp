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

constexpr TIconCode If = 200034;
constexpr TIconCode For = 200057;
constexpr TIconCode Step = 200001;
constexpr TIconCode Eol = 200015;
constexpr TIconCode Begin = 200027, End = 200028;
constexpr TIconCode Open = 200068, Close = 200069;
constexpr TIconCode Assign = 200085;
constexpr TIconCode Separator = 200110;
constexpr TIconCode Minus = 200043;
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
        {"a for loop", {For, Global1, Assign, Digit(1), Separator, Digit(3), Step}, 5, 4},
        {"a for loop in brackets", {For, Open, Global1, Assign, Digit(1), Separator, Digit(3), Close, Step}, 5, 4},
        {"a for loop with a step", {For, Global1, Separator, Digit(3), Separator, Digit(1), Separator, Minus, Digit(1),
                                    Step},
         5, 0},
        {"a for loop over a block", {For, Global1, Assign, Digit(1), Separator, Digit(2), Eol, Begin, Step, Step, End},
         6, 3},
        {"an assignment", {Global1, Assign, Digit(7)}, 2, 7},
        {"an if taken inside", {If, Digit(1), Step}, 3, 0},
        {"a block", {Begin, Step, Eol, Global1, Assign, Digit(2), Eol, End}, 3, 2},
    };
    SceneFixture scene;
    for (const Form &f : forms) {
        for (bool taken : {false, true}) {
            SCOPED_TRACE(std::string(f.name) + (taken ? ", taken" : ", not taken"));
            InstallStatementGroups();
            TRunHarness h;
            ProgramBuilder p;
            p.add({If, Digit(taken ? 1 : 0)});
            for (TIconCode w : f.statement)
                p.add(w);
            p.add({Eol, Step});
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
    constexpr TIconCode Divide = 200086;
    SceneFixture scene;
    for (bool taken : {false, true}) {
        SCOPED_TRACE(taken ? "taken" : "not taken");
        InstallStatementGroups();
        TRunHarness h;
        h.start(ProgramBuilder().add({If, Digit(taken ? 1 : 0), Global1, Assign, Digit(1), Divide, Digit(0), Eol, Step}));
        h.run(1000);
        EXPECT_EQ(h.errorText().empty(), !taken);
        EXPECT_EQ(RunSceneRecord().column, taken ? 1 : 2);
    }
}

} // namespace
} // namespace tamrie
