// Whole runs of programs that call helpers with arguments and locals, and that take loop counts
// from variables.
#include <gtest/gtest.h>

#include <string>

#include "core/ui_text.h"
#include "interpreter/run_scene.h"
#include "support/program_builder.h"
#include "support/run_harness.h"

namespace tamrie {
namespace {

using test::TRunHarness;

constexpr TIconCode Step = 200001;
constexpr TIconCode Eol = 200015;
constexpr TIconCode Call = 200048;
constexpr TIconCode Label = 200047;
constexpr TIconCode Assign = 200085;
constexpr TIconCode Plus = 200042;
constexpr TIconCode Times = 200026;
constexpr TIconCode Open = 200068;
constexpr TIconCode Close = 200069;
constexpr TIconCode Begin = 200027;
constexpr TIconCode End = 200028;

constexpr TIconCode Global(int n) { return 203000 + n; }
constexpr TIconCode Local(int n) { return 204000 + n; }

TEST(HelperCalls, ArgumentsReachTheLocalsOfEveryCall)
{
    // helper 1 adds its local 1 (the argument) and local 2 (its own) to global 1.
    ProgramBuilder p;
    p.add({Call, Digit(1), Open, Local(1), Assign, Digit(5), Close, Eol});
    p.add({Call, Digit(1), Open, Local(1), Assign, Digit(7), Close, Eol});
    p.add({Call, Digit(2), Eol});
    p.add({Label, Digit(1), Eol});
    p.add({Local(2), Assign, Digit(1), Digit(0), Eol});
    p.add({Global(1), Plus, Assign, Local(1), Plus, Local(2), Eol});
    p.add({Label, Digit(2), Eol});
    p.add({Global(2), Assign, Global(1), Eol});
    TRunHarness h;
    h.start(p);
    h.run(1000);
    EXPECT_FALSE(h.running());
    EXPECT_EQ(h.errorText(), "") << "at " << h.errorPos();
    EXPECT_EQ(h.number(Global(1)), 5 + 10 + 7 + 10);
    EXPECT_EQ(h.number(Global(2)), 32);
}

TEST(HelperCalls, ALocalOutsideAHelperStopsTheRun)
{
    ProgramBuilder p;
    p.add({Global(1), Assign, Local(1), Eol});
    TRunHarness h;
    h.start(p);
    h.run(100);
    EXPECT_FALSE(h.running());
    EXPECT_EQ(h.errorClass(), "ESyntaxError");
    // The message shown follows the error code; the error itself carries the general text.
    EXPECT_EQ(h.errorText(), std::string(GetUiText(2122).view()));
    EXPECT_EQ(h.errorPos(), 2);
}

TEST(LoopCounts, RepeatCountsAreReadFromVariablesAndExpressions)
{
    struct Case {
        const char *name;
        ProgramBuilder program;
        int column; // the character starts in column 1
    };
    const std::vector<Case> cases = {
        {"a variable", ProgramBuilder().add({Global(1), Assign, Digit(3), Eol, Global(1), Times, Step}), 4},
        {"an expression in brackets",
         ProgramBuilder().add({Global(1), Assign, Digit(2), Eol, Open, Global(1), Plus, Digit(2), Close, Times, Begin, Step, End}),
         5},
        {"a count of zero", ProgramBuilder().add({Global(1), Assign, Digit(0), Eol, Global(1), Times, Step, Eol, Global(2), Assign, Digit(1)}), 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TRunHarness h;
        h.start(c.program);
        h.run(1000);
        EXPECT_FALSE(h.running());
        EXPECT_EQ(h.errorText(), "");
        EXPECT_EQ(RunSceneRecord().column, c.column);
    }
}

} // namespace
} // namespace tamrie
