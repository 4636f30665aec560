// Which kind a literal's text may take while it is edited, and the order Up and Down walk.
#include <gtest/gtest.h>

#include "interpreter/value_box_entry.h"
#include "language/evaluation_errors.h"

namespace tamrie {
namespace {

constexpr int32_t Aqua = IntegerKindColour;
constexpr int32_t Lime = RealKindColour;
constexpr int32_t Yellow = TextKindColour;

TEST(ValueBoxKinds, NextKindColour_WalksIntegerRealTextBothWays)
{
    struct Case {
        int32_t colour;
        bool down;
        int32_t next;
    };
    const Case cases[] = {
        {Aqua, true, Lime},   {Lime, true, Yellow}, {Yellow, true, Aqua},
        {Aqua, false, Yellow}, {Lime, false, Aqua}, {Yellow, false, Lime},
        // A colour that is no kind walks as real does.
        {LiteralEntryColour, true, Yellow}, {LiteralEntryColour, false, Aqua},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.colour << (c.down ? " down" : " up"));
        EXPECT_EQ(NextKindColour(c.colour, c.down), c.next);
    }
}

TEST(ValueBoxKinds, KindColourOfText_FollowsTheTextAndTheChoice)
{
    struct Case {
        const char *text;
        int32_t asked;
        int32_t chosenBefore;
        int32_t colour;
        int32_t chosenAfter;
    };
    const Case cases[] = {
        {"12", Aqua, Aqua, Aqua, Aqua},
        {"12", Lime, Aqua, Lime, Lime},
        {"12", Yellow, Aqua, Yellow, Yellow},
        {"12", Aqua, Lime, Lime, Lime},      // the choice of real holds while typing
        {"12", Aqua, Yellow, Yellow, Yellow}, // so does the choice of text
        {"1.5", Aqua, Aqua, Lime, Aqua},
        {"1,5", Aqua, Aqua, Lime, Aqua},     // a decimal comma is a real too
        {"1,5", Yellow, Aqua, Yellow, Yellow},
        {"abc", Aqua, Aqua, Yellow, Aqua},   // no number: only text, the choice unchanged
        {"abc", Lime, Aqua, Yellow, Aqua},
        {"", Aqua, Aqua, Yellow, Aqua},      // empty: text
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << '"' << c.text << "\" asked " << c.asked << " chosen " << c.chosenBefore);
        int32_t chosen = c.chosenBefore;
        EXPECT_EQ(KindColourOfText(ShortString(c.text), c.asked, chosen), c.colour);
        EXPECT_EQ(chosen, c.chosenAfter);
    }
}

TEST(ValueBoxKinds, KindColourOfText_LeavesTheRunsErrorStateAlone)
{
    TCurrent<TEvaluationErrors>::Scoped errors;
    errors->ProgramErrorCode = 3;
    errors->TrappedErrorNumber = -7;
    int32_t chosen = Aqua;
    KindColourOfText(ShortString("x1"), Aqua, chosen);
    EXPECT_EQ(errors->ProgramErrorCode, 3);
    EXPECT_EQ(errors->TrappedErrorNumber, -7);
}

} // namespace
} // namespace tamrie
