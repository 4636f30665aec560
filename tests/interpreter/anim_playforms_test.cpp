// The play forms of the animated-item statement read directly: which ones end the statement,
// the direction they play in and the ticks they ask for.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "core/icon_codes.h"
#include "interpreter/animated_items.h"
#include "interpreter/run_start.h"
#include "interpreter/run_state.h"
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

class AnimPlayForms : public ::testing::Test {
protected:
    // A started run of the program, the reader behind its first word (the item word), as the
    // step loop leaves it before the statement.
    void program(const std::vector<TIconCode> &words)
    {
        ProgramBuilder b;
        for (TIconCode w : words)
            b.add(w);
        h.start(b);
        RunPos() = 1;
        RunItemsLeft() = static_cast<int32_t>(words.size()) - 1;
        EvaluationErrors().EffectsEnabled = 1;
        FetchToken();
    }

    SceneFixture scene;
    TRunHarness h;
};

TEST_F(AnimPlayForms, MarkDecidesDirectionAndEnd)
{
    struct Case {
        const char *name;
        std::vector<TIconCode> words;
        bool ends;  // the statement ended at the play
        bool backwards;
        uint16_t ticks;
    };
    const std::vector<Case> cases = {
        {"play n", {AniIDDef, Digit(1), CmdAniPlay, Digit(3), CmdAniVisibility, Digit(2), EndOfLine}, false, false, 3},
        {"play - n", {AniIDDef, Digit(1), CmdAniPlay, MinusOp, Digit(3), CmdAniVisibility, Digit(2), EndOfLine}, true,
         true, 3},
        {"play (-n)",
         {AniIDDef, Digit(1), CmdAniPlay, ParenOpen, MinusOp, Digit(3), ParenClose, CmdAniVisibility, Digit(2),
          EndOfLine}, true, true, 3},
        {"play - (-n)",
         {AniIDDef, Digit(1), CmdAniPlay, MinusOp, ParenOpen, MinusOp, Digit(3), ParenClose, CmdAniVisibility, Digit(2),
          EndOfLine}, false, false, 3},
        {"play without a count", {AniIDDef, Digit(1), CmdAniPlay, CmdAniVisibility, Digit(2), EndOfLine}, false, false,
         65535},
        {"play 65536",
         {AniIDDef, Digit(1), CmdAniPlay, Digit(6), Digit(5), Digit(5), Digit(3), Digit(6), CmdAniVisibility, Digit(2),
          EndOfLine},
         false, false, 65535},
        {"play 65537",
         {AniIDDef, Digit(1), CmdAniPlay, Digit(6), Digit(5), Digit(5), Digit(3), Digit(7), CmdAniVisibility, Digit(2),
          EndOfLine},
         false, false, 65535},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        program(c.words);
        ExecuteAnimatedItemCommand();
        const TRunAnimatedItem &a = AnimatedItemState().AnimatedItems[0];
        EXPECT_EQ(AnimatedItemState().RunningAnimItem, 0);
        EXPECT_EQ(a.backwards, c.backwards);
        // The first tick is done at once.
        EXPECT_EQ(a.remaining, c.ticks - 1);
        if (c.ends) {
            EXPECT_EQ(TokenState().TokenCode, CmdAniVisibility);
            EXPECT_EQ(AnimatedItemState().CurrentAnimItem, 0);
        } else {
            EXPECT_EQ(a.visibilityStepper.start, 9);
            EXPECT_EQ(a.visibility, 2);
            EXPECT_EQ(AnimatedItemState().CurrentAnimItem, -1);
        }
    }
}


} // namespace
} // namespace tamrie
