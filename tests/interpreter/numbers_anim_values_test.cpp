// Whole runs that set up an animated item and read its settings back into variables through
// the number-of value: the settings as the statement left them, the current item's number by
// default, and a bad item number stopping the run.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/icon_codes.h"
#include "platform/host.h"
#include "interpreter/animated_items.h"
#include "interpreter/run_start.h"
#include "runtime/assignment.h"
#include "support/program_builder.h"
#include "support/run_harness.h"
#include "support/scene_fixture.h"
#include "support/scripted_host.h"

namespace tamrie {
namespace {

using test::Palette;
using test::SceneFixture;
using test::TRunHarness;

constexpr TIconCode IntA = 203001;

class AnimationValueRuns : public ::testing::Test {
protected:
    void SetUp() override
    {
        SceneFixture::InstallBank(
            5, [](int item, int, int) { return Palette(item % 16); }, [](int) -> uint8_t { return 255; });
    }

    // Item 3 shows pictures 5002..5004 at a quarter's visibility, with a trail, three
    // repetitions, 550 ms and phase 2; item 1 stays as its first statement puts it.
    static ProgramBuilder SetUpItems()
    {
        ProgramBuilder p;
        p.add({AniIDDef, Digit(3), 5002, 5004, CmdAniVisibility, Digit(4), CmdAniTrail, Digit(2), CmdAniNumber,
               Digit(3), CmdAniTime})
            .number(550)
            .add({CmdAniPhase, Digit(2), EndOfLine, AniIDDef, Digit(1), CmdAniVisibility, Digit(7), EndOfLine});
        return p;
    }

    SceneFixture scene;
    TRunHarness h;
};

TEST_F(AnimationValueRuns, SettingsOfAnItemReachVariables)
{
    struct Case {
        const char *name;
        std::vector<TIconCode> value;
        double expected;
    };
    const std::vector<Case> cases = {
        {"visibility", {NumberOfObject, CmdAniVisibility, Digit(3)}, 4},
        {"trail", {NumberOfObject, CmdAniTrail, Digit(3)}, 2},
        // Ticks of 55 ms.
        {"duration", {NumberOfObject, CmdAniTime, Digit(3)}, 10},
        {"last picture", {NumberOfObject, CmdAniEnd, Digit(3)}, 5004},
        {"first picture", {NumberOfObject, CmdAniStart, Digit(3)}, 5002},
        // The plain forms: the current phase, cycles done, the way through the pictures.
        {"current phase", {NumberOfObject, CmdAniPhase, Digit(3)}, 1},
        {"cycles done", {NumberOfObject, CmdAniNumber, Digit(3)}, 0},
        {"direction", {NumberOfObject, CmdAniStyle, Digit(3)}, 1},
        {"play", {NumberOfObject, CmdAniPlay, Digit(3)}, 0},
        {"wind forward", {NumberOfObject, CmdAniHidePlay, Digit(3)}, 0},
        // Outside an animated-item statement an item without a number is item 1.
        {"item 1 by default", {NumberOfObject, CmdAniVisibility}, 7},
        // The value is an operand: an expression goes on after its item number.
        // The item number is a whole number argument: what follows it belongs to the number,
        // unless the number is in brackets.
        {"item number from a sum", {NumberOfObject, CmdAniVisibility, Digit(2), PlusOp, Digit(1)}, 4},
        {"inside a sum", {NumberOfObject, CmdAniVisibility, ParenOpen, Digit(3), ParenClose, PlusOp, Digit(1)}, 5},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ProgramBuilder p = SetUpItems();
        p.add({IntA, AssignOp});
        for (TIconCode code : c.value)
            p.add(code);
        p.add(EndOfLine);
        h.start(p);
        h.run(1000);
        EXPECT_EQ(h.errorText(), "");
        EXPECT_EQ(h.number(IntA), c.expected);
        h.finish();
    }
}

TEST_F(AnimationValueRuns, InsideTheStatementTheCurrentItemIsMeant)
{
    // Item 3's visibility is set from its own trail level: ani 3 visibility (number of trail).
    ProgramBuilder p = SetUpItems();
    p.add({AniIDDef, Digit(3), CmdAniVisibility, ParenOpen, NumberOfObject, CmdAniTrail, ParenClose, EndOfLine});
    p.add({IntA, AssignOp, NumberOfObject, CmdAniVisibility, Digit(3), EndOfLine});
    h.start(p);
    h.run(1000);
    EXPECT_EQ(h.errorText(), "");
    EXPECT_EQ(h.number(IntA), 2);
}

TEST_F(AnimationValueRuns, AnItemNumberOutOfRangeStopsTheRun)
{
    for (int64_t n : {0, 101}) {
        SCOPED_TRACE(n);
        test::ScriptedHost host;
        TScopedHost installed{host};
        host.answer(TMsgAnswer::Ok);
        h.start(ProgramBuilder().add({IntA, AssignOp, NumberOfObject, CmdAniVisibility}).number(n).add(EndOfLine));
        h.run(1000);
        EXPECT_EQ(h.errorClass(), "ESyntaxError");
        // Inside a whole expression the error reaches the user as the expression's failure.
        ASSERT_EQ(host.messageTexts().size(), 1u);
        EXPECT_EQ(host.messageTexts()[0].toStdString(), "Niewykonalna operacja matematyczna.");
        EXPECT_FALSE(h.running());
        h.finish();
    }
}

} // namespace
} // namespace tamrie
