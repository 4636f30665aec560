/*
 * Tests how a switch's case lines are read and matched. Each test loads a short program, sets the
 * switch value directly in the shared switch state, and then calls CaseLineMatches, or
 * ReadComparisonOperand for a single operand. No switch statement is run; the value and its kind
 * stand in the state as if one had been read. Reading moves the run position, so a program has to
 * be loaded again before its line can be matched a second time.
 */
#include "interpreter/switch_statement.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/flow_fixture.h"

namespace tamrie {
namespace {

// The key code as it stands in an input event. The operand read from it below is 1, not 65.
constexpr int32_t KeyA = 65;

class Switch : public FlowFixture {
public:
    // Sets the kind together with the number, since the kind decides whether case values are
    // truncated before they are compared.
    void numberSwitch(double value, TValueKind kind = KindInteger)
    {
        SwitchValueState().SwitchKind = kind;
        SwitchValueState().SwitchNumber = value;
    }
};

// One case line tried against several switch values, inside and outside its list or range, with
// both ends of a range among them.
struct CaseLine {
    const char *name;
    std::vector<TIconCode> line;
    std::vector<std::pair<double, bool>> values; // switch value, matches
};

TEST_F(Switch, CaseLines_MatchTheirValuesListsAndRanges)
{
    const std::vector<CaseLine> cases = {
        {"= 1, 2, 3", {CmdEqual, Digit(1), CommaSeparator, Digit(2), CommaSeparator, Digit(3)},
         {{2, true}, {1, true}, {3, true}, {4, false}, {0, false}}},
        {"<> 1, 2", {CmdLess, CmdGreater, Digit(1), CommaSeparator, Digit(2)}, {{3, true}, {1, false}, {2, false}}},
        {"= 2 .. 5", {CmdEqual, Digit(2), CmdInterval, Digit(5)},
         {{2, true}, {3, true}, {5, true}, {1, false}, {6, false}}},
        {"<> 2 .. 5", {CmdLess, CmdGreater, Digit(2), CmdInterval, Digit(5)},
         {{1, true}, {6, true}, {2, false}, {4, false}, {5, false}}},
        {"<= 3", {CmdLess, CmdEqual, Digit(3)}, {{3, true}, {2, true}, {4, false}}},
        {"> 3", {CmdGreater, Digit(3)}, {{4, true}, {3, false}}},
        {"= nothing", {CmdEqual, CmdStep}, {{1, false}}},
        {"< nothing", {CmdLess, CmdStep}, {{1, true}}},
    };
    for (const CaseLine &c : cases) {
        for (auto [value, matches] : c.values) {
            SCOPED_TRACE(std::string(c.name) + " with " + std::to_string(value));
            ProgramBuilder b;
            for (TIconCode code : c.line)
                b.add(code);
            // Gives the line a statement to stop at. The lines without a value already end in one,
            // which is what makes their list empty.
            b.add(CmdStep);
            Load(b);
            numberSwitch(value);
            // Starts as the wrong answer, so a call that throws cannot leave the expected one
            // behind.
            bool matched = !matches;
            EXPECT_NO_THROW(matched = CaseLineMatches());
            EXPECT_EQ(matched, matches);
        }
    }
}

// The case value is 2.5. For a whole number switch it is cut to 2 and equals the switch value 2;
// for a real switch it stays 2.5 and does not.
TEST_F(Switch, IntegerSwitch_TruncatesTheCaseValue_RealSwitchDoesNot)
{
    Load({CmdEqual, Digit(2), DecimalPointIcon, Digit(5), CmdStep});
    numberSwitch(2);
    EXPECT_TRUE(CaseLineMatches());
    Load({CmdEqual, Digit(2), DecimalPointIcon, Digit(5), CmdStep});
    numberSwitch(2, KindReal);
    EXPECT_FALSE(CaseLineMatches());
}

TEST_F(Switch, CaseLine_LeavesRunPosOnItsStatement)
{
    Load({CmdEqual, Digit(1), CommaSeparator, Digit(2), CmdStep, CmdLeft});
    numberSwitch(2);
    EXPECT_TRUE(CaseLineMatches());
    // The line takes positions 0 to 3 (the sign, 1, the comma, 2), so its statement stands at 4.
    EXPECT_EQ(RunPos(), 4);
}

TEST_F(Switch, TextSwitch_ComparesTexts)
{
    struct Case {
        const char *name;
        TIconCode comparison;
        const char *text;
        bool matches;
    };
    // The switch text is "abc". It sorts before "b" by its first letter, and "ab" is not equal to
    // it although it is its beginning.
    const Case cases[] = {
        {"= abc", CmdEqual, "\"abc", true},
        {"< b", CmdLess, "\"b", true},
        {"> b", CmdGreater, "\"b", false},
        {"= ab", CmdEqual, "\"ab", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Load(ProgramBuilder().add(c.comparison).literal(c.text).add(CmdStep));
        SwitchValueState().SwitchKind = KindText;
        StringValueFromView(SwitchValueState().SwitchText, "abc");
        EXPECT_EQ(CaseLineMatches(), c.matches);
    }
}

TEST_F(Switch, ComparisonOperand_ReadsKeysButtonsItemsAndTexts)
{
    struct Case {
        const char *name;
        ProgramBuilder program;
        TInputEvent last;
        TValueKind kind;
        double value;
        int32_t endPos;
    };
    // The end position shows how much was consumed: 42 takes two codes, a text one, and a command
    // none, as it is left for the dispatch. A text also gives a number, the code of its first
    // character.
    const std::vector<Case> cases = {
        {"a number", ProgramBuilder().add({Digit(4), Digit(2), CmdStep}), {}, KindInteger, 42, 2},
        {"the last key as a key constant", ProgramBuilder().add({CmdKey, CmdStep}), {EventPressed, KeyA}, KindInteger,
         1, 1},
        {"no key", ProgramBuilder().add({CmdKey, CmdStep}), {}, KindInteger, 0, 1},
        {"the left button", ProgramBuilder().add({MouseAnyButton, CmdStep}), {EventPressed, 1 | (1 << 24)}, KindInteger,
         76, 1},
        {"the right button", ProgramBuilder().add({MouseAnyButton, CmdStep}), {EventPressed, 2 | (3 << 24)},
         KindInteger, 78, 1},
        {"the middle button icon", ProgramBuilder().add({MouseMiddleButton, CmdStep}), {}, KindInteger, 77, 1},
        {"the pointer", ProgramBuilder().add({MouseNoButton, CmdStep}), {}, KindInteger, 0, 1},
        {"a key constant", ProgramBuilder().add({201005, CmdStep}), {}, KindInteger, 5, 1},
        {"an item", ProgramBuilder().add({5001, CmdStep}), {}, KindInteger, 5001, 1},
        {"a text", ProgramBuilder().literal("\"xyz").add(CmdStep), {}, KindText, 'x', 1},
        {"a command is no operand", ProgramBuilder().add({CmdStep, CmdLeft}), {}, KindNone, 1, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        queue().SetLastEvent(c.last);
        Load(c.program);
        // No case expects -1, so the reader must have written a value itself, even for the
        // command, where it gives 1 with KindNone.
        double value = -1;
        EXPECT_EQ(ReadComparisonOperand(value), c.kind);
        EXPECT_EQ(value, c.value);
        EXPECT_EQ(RunPos(), c.endPos);
    }
    // The last case above was a command, so the format is back to 'r' although a text was read
    // just before it.
    EXPECT_EQ(SwitchValueState().ComparisonFormat, 'r');
    Load(ProgramBuilder().literal("\"q").add(CmdStep));
    double value = 0;
    ReadComparisonOperand(value);
    EXPECT_EQ(SwitchValueState().ComparisonFormat, 's');
    EXPECT_EQ(SwitchValueState().ComparisonText.view(), "q");
}

} // namespace
} // namespace tamrie
