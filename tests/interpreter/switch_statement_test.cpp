#include "interpreter/switch_statement.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/flow_fixture.h"

namespace tamrie {
namespace {

constexpr TIconCode Equal = 200082, Less = 200083, Greater = 200084;
constexpr TIconCode Separator = 200110, Interval = 200096;
constexpr int32_t KeyA = 65;

class Switch : public FlowFixture {
public:
    void numberSwitch(double value, TValueKind kind = 0)
    {
        SwitchValueState().SwitchKind = kind;
        SwitchValueState().SwitchNumber = value;
    }
};

struct CaseLine {
    const char *name;
    std::vector<TIconCode> line;
    std::vector<std::pair<double, bool>> values; // switch value, matches
};

TEST_F(Switch, CaseLines_MatchTheirValuesListsAndRanges)
{
    const std::vector<CaseLine> cases = {
        {"= 1, 2, 3", {Equal, Digit(1), Separator, Digit(2), Separator, Digit(3)},
         {{2, true}, {1, true}, {3, true}, {4, false}, {0, false}}},
        {"<> 1, 2", {Less, Greater, Digit(1), Separator, Digit(2)}, {{3, true}, {1, false}, {2, false}}},
        {"= 2 .. 5", {Equal, Digit(2), Interval, Digit(5)},
         {{2, true}, {3, true}, {5, true}, {1, false}, {6, false}}},
        {"<> 2 .. 5", {Less, Greater, Digit(2), Interval, Digit(5)},
         {{1, true}, {6, true}, {2, false}, {4, false}, {5, false}}},
        {"<= 3", {Less, Equal, Digit(3)}, {{3, true}, {2, true}, {4, false}}},
        {"> 3", {Greater, Digit(3)}, {{4, true}, {3, false}}},
        {"= nothing", {Equal, 200001}, {{1, false}}},
        {"< nothing", {Less, 200001}, {{1, true}}},
    };
    for (const CaseLine &c : cases) {
        for (auto [value, matches] : c.values) {
            SCOPED_TRACE(std::string(c.name) + " with " + std::to_string(value));
            ProgramBuilder b;
            for (TIconCode code : c.line)
                b.add(code);
            b.add(200001);
            Load(b);
            numberSwitch(value);
            bool matched = !matches;
            EXPECT_NO_THROW(matched = CaseLineMatches());
            EXPECT_EQ(matched, matches);
        }
    }
}

TEST_F(Switch, IntegerSwitch_TruncatesTheCaseValue_RealSwitchDoesNot)
{
    Load({Equal, Digit(2), 200131, Digit(5), 200001});
    numberSwitch(2);
    EXPECT_TRUE(CaseLineMatches());
    Load({Equal, Digit(2), 200131, Digit(5), 200001});
    numberSwitch(2, 15);
    EXPECT_FALSE(CaseLineMatches());
}

TEST_F(Switch, CaseLine_LeavesRunPosOnItsStatement)
{
    Load({Equal, Digit(1), Separator, Digit(2), 200001, 200002});
    numberSwitch(2);
    EXPECT_TRUE(CaseLineMatches());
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
    const Case cases[] = {
        {"= abc", Equal, "\"abc", true},
        {"< b", Less, "\"b", true},
        {"> b", Greater, "\"b", false},
        {"= ab", Equal, "\"ab", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Load(ProgramBuilder().add(c.comparison).literal(c.text).add(200001));
        SwitchValueState().SwitchKind = 14;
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
    const std::vector<Case> cases = {
        {"a number", ProgramBuilder().add({Digit(4), Digit(2), 200001}), {}, 0, 42, 2},
        {"the last key as a key constant", ProgramBuilder().add({200147, 200001}), {EventPressed, KeyA}, 0, 1, 1},
        {"no key", ProgramBuilder().add({200147, 200001}), {}, 0, 0, 1},
        {"the left button", ProgramBuilder().add({200105, 200001}), {EventPressed, 1 | (1 << 24)}, 0, 76, 1},
        {"the right button", ProgramBuilder().add({200105, 200001}), {EventPressed, 2 | (3 << 24)}, 0, 78, 1},
        {"the middle button icon", ProgramBuilder().add({200103, 200001}), {}, 0, 77, 1},
        {"the pointer", ProgramBuilder().add({200106, 200001}), {}, 0, 0, 1},
        {"a key constant", ProgramBuilder().add({201005, 200001}), {}, 0, 5, 1},
        {"an item", ProgramBuilder().add({5001, 200001}), {}, 0, 5001, 1},
        {"a text", ProgramBuilder().literal("\"xyz").add(200001), {}, 14, 'x', 1},
        {"a command is no operand", ProgramBuilder().add({200001, 200002}), {}, 1, 1, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        queue().SetLastEvent(c.last);
        Load(c.program);
        double value = -1;
        EXPECT_EQ(ReadComparisonOperand(value), c.kind);
        EXPECT_EQ(value, c.value);
        EXPECT_EQ(RunPos(), c.endPos);
    }
    EXPECT_EQ(SwitchValueState().ComparisonFormat, 'r');
    Load(ProgramBuilder().literal("\"q").add(200001));
    double value = 0;
    ReadComparisonOperand(value);
    EXPECT_EQ(SwitchValueState().ComparisonFormat, 's');
    EXPECT_EQ(SwitchValueState().ComparisonText.view(), "q");
}

} // namespace
} // namespace tamrie
