// The input icon's argument list: what it asks of the box (place, width, limit, caret, text),
// what comes back, and a list that is not closed.
#include <gtest/gtest.h>

#include "core/run_flags.h"
#include "interpreter/run_state.h"
#include "interpreter/value_box_entry.h"
#include "runtime/event_queue.h"
#include "support/arguments_fixture.h"

namespace tamrie {
namespace {

// A box that answers at once with what the test gives it and keeps what it was asked.
struct RecordingBox final : TNoValueEntryBox {
    bool Execute(const TValueEntryRequest &request, TValueEntryResult &result) override
    {
        // The count lets a test tell a box that was not shown from one shown with default values.
        ++shown;
        asked = request;
        result = answer;
        return true;
    }
    int shown = 0;
    TValueEntryRequest asked;
    TValueEntryResult answer;
};

class ValueEntryArguments : public test::ArgumentsTest {
protected:
    ValueEntryArguments()
    {
        flags->RunActive = true;
        // The box is expected at 120, 70, which is 20 pixels further on each axis than this
        // cursor.
        run->OutputCursor.X = 100;
        run->OutputCursor.Y = 50;
    }
    TCurrent<TRunFlags>::Scoped flags;
    TCurrent<TRunState>::Scoped run;
    TCurrent<TValueEntryState>::Scoped entry;
    TCurrent<TEventQueueState>::Scoped queue;
    RecordingBox box;
    // Declared after box, so the slot is given back before the box it refers to is destroyed.
    ValueEntrySlot::Scoped install{box};
};

TEST_F(ValueEntryArguments, ArgumentList_LaysOutTheBox)
{
    struct Case {
        const char *name;
        ProgramBuilder program;
        int width;
        bool limit;
        bool caretGiven;
        int caret;
        const char *text;
    };
    // Without a length the width is the text's, or 15 when there is no text either. A number in
    // first place sets the width and also limits the typing, and it wins over a text: 8 with the
    // text ab stays 8. A number after a separator is the caret.
    const Case cases[] = {
        {"no list", ProgramBuilder().add(CmdKbdInput), 15, false, false, 0, ""},
        {"a text", ProgramBuilder().add({CmdKbdInput, ParenOpen}).literal("\"abc").add(ParenClose), 3, false, false, 0,
         "abc"},
        {"a length", ProgramBuilder().add({CmdKbdInput, ParenOpen, Digit(5), ParenClose}), 5, true, false, 0, ""},
        {"length and caret",
         ProgramBuilder().add({CmdKbdInput, ParenOpen, Digit(5), CommaSeparator, Digit(2), ParenClose}), 5, true, true,
         2, ""},
        {"length omitted", ProgramBuilder().add({CmdKbdInput, ParenOpen, CommaSeparator, Digit(3), ParenClose}), 15,
         false, true, 3, ""},
        // A separator before any number leaves the length out, even after a text.
        {"text, then a caret",
         ProgramBuilder().add({CmdKbdInput, ParenOpen}).literal("\"abcd").add({CommaSeparator, Digit(8), ParenClose}),
         4, false, true,
         8, "abcd"},
        {"length then text",
         ProgramBuilder().add({CmdKbdInput, ParenOpen, Digit(8), CommaSeparator}).literal("\"ab").add(ParenClose), 8,
         true, false, 0,
         "ab"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        load(c.program);
        // All cases share one box, so its count starts again for each.
        box.shown = 0;
        double value = -1;
        ReadInputValue(value);
        ASSERT_EQ(box.shown, 1);
        const TValueEntryRequest &r = box.asked;
        EXPECT_EQ(r.X, 120) << "scene to run-window pixels";
        EXPECT_EQ(r.Y, 70);
        EXPECT_FALSE(r.PositionGiven);
        EXPECT_EQ(r.Width, c.width);
        EXPECT_EQ(r.LimitLength, c.limit);
        EXPECT_EQ(r.CaretGiven, c.caretGiven);
        // The caret's position has a meaning only when one was given, so it is not compared
        // otherwise.
        if (c.caretGiven) {
            EXPECT_EQ(r.CaretPos, c.caret);
        }
        EXPECT_EQ(r.InitialText.str(), c.text);
    }
}

TEST_F(ValueEntryArguments, Colours_TakeTheBackgroundAndTheText)
{
    struct Case {
        const char *name;
        ProgramBuilder program;
        int32_t back;
        int32_t text;
        int width;
    };
    // Colours hold blue, green and red from the high byte to the low one, so red sits in the last
    // two digits.
    constexpr int32_t ButtonFace = 0xC0C0C0;
    constexpr int32_t Lime = 0x00FF00;  // palette colour 9
    constexpr int32_t Red = 0x0000AA;   // palette colour 5
    // A colour that is not named keeps its default, button face behind and 0 for the text. The
    // digit after a colour icon belongs to that icon: the 9 does not become a length, and the
    // width stays 15.
    const Case cases[] = {
        {"background", ProgramBuilder().add({CmdKbdInput, ParenOpen, BackPaletteColour, Digit(9), ParenClose}), Lime, 0,
         15},
        {"text", ProgramBuilder().add({CmdKbdInput, ParenOpen, TextPaletteColour, Digit(9), ParenClose}), ButtonFace,
         Lime, 15},
        // The separators before the number leave the length out: the 6 is the caret.
        {"both and a caret",
         ProgramBuilder().add({CmdKbdInput, ParenOpen, TextPaletteColour, Digit(5), CommaSeparator, BackPaletteColour,
                               Digit(9), CommaSeparator, Digit(6), ParenClose}),
         Lime, Red, 15},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        load(c.program);
        box.shown = 0;
        double value = -1;
        ReadInputValue(value);
        ASSERT_EQ(box.shown, 1);
        EXPECT_EQ(box.asked.BackColour, c.back);
        EXPECT_EQ(box.asked.TextColour, c.text);
        EXPECT_EQ(box.asked.Width, c.width);
    }
}

TEST_F(ValueEntryArguments, ListNotClosed_GivesAnErrorWithoutABox)
{
    // Length and caret use up the two numbers a list may have, so the 7 stands where the closing
    // parenthesis should be.
    load(ProgramBuilder().add({CmdKbdInput, ParenOpen, Digit(5), CommaSeparator, Digit(2), CommaSeparator, Digit(7),
                               ParenClose}));
    double value = -1;
    EXPECT_EQ(ReadInputValue(value), KindBad);
    // The whole list is read before the box is opened, so a bad one interrupts nobody.
    EXPECT_EQ(box.shown, 0);
    EXPECT_EQ(errors->EffectsEnabled, 1) << "the effects come back";
}

TEST_F(ValueEntryArguments, ScanMode_ShowsNoBox)
{
    const ProgramBuilder programs[] = {
        ProgramBuilder().add(CmdKbdInput),
        ProgramBuilder().add({CmdKbdInput, ParenOpen}).literal("\"abc").add(ParenClose),
    };
    for (const ProgramBuilder &program : programs) {
        load(program);
        scanMode();
        double value = -1;
        // The kind is integer even for the list that holds a text, since without a box there is no
        // answer to judge.
        EXPECT_EQ(ReadInputValue(value), KindInteger);
        EXPECT_EQ(box.shown, 0);
        EXPECT_EQ(RunPos(), ProgramBuffer().count - 1) << "the caller reads on from the last word";
        // Set back for the next program, so that each case enters scan mode only through its own
        // scanMode() call.
        errors->EffectsEnabled = 1;
    }
}

TEST_F(ValueEntryArguments, Answer_ComesBackByKindWithTheTypedText)
{
    struct Case {
        std::string typed;
        TValueKind kind;
        double value;
    };
    // Only a point makes a real here: 2,5 gives integer 0, the same as letters or an empty answer.
    const Case cases[] = {{"42", KindInteger, 42}, {"2,5", KindInteger, 0}, {"2.5", KindReal, 2.5},
                          {"ala", KindInteger, 0}, {"", KindInteger, 0}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        load(ProgramBuilder().add(CmdKbdInput));
        box.answer.Text = c.typed;
        double value = -1;
        EXPECT_EQ(ReadInputValue(value), c.kind);
        EXPECT_DOUBLE_EQ(value, c.value);
        // The typed text is kept as it was entered, so an answer that is no number can still be
        // used as text.
        EXPECT_EQ(entry->TypedText, c.typed);
    }
}

TEST_F(ValueEntryArguments, LongAnswer_KeepsItsFirst4096Characters)
{
    load(ProgramBuilder().add(CmdKbdInput));
    // 904 characters over the limit; the tail is cut off and the start is kept.
    box.answer.Text = std::string(5000, 'x');
    double value = -1;
    ReadInputValue(value);
    EXPECT_EQ(entry->TypedText, std::string(4096, 'x'));
}

} // namespace
} // namespace tamrie
