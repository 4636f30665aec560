// Whole statements rendered as the editor's hint line: the text, the faulty icon and where the
// statement ends; and the editor's entry points over the renderer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/document.h"
#include "core/resource_table.h"
#include "core/settings.h"
#include "core/icon_codes.h"
#include "language/argument_text.h"
#include "language/describers.h"
#include "language/scanner.h"
#include "language/statement_text.h"
#include "core/token_state.h"
#include "language/value_text.h"
#include "language_fixture.h"
#include "platform/codepage.h"

namespace tamrie {
namespace {

constexpr TIconCode Step = 200001, Hide = 200004, TurnEast = 200006, BlockStart = 200027, BlockEnd = 200028;
constexpr TIconCode Assign = 200085, Plus = 200042, Minus = 200043, Infinity = 200108, Item = 12005;
constexpr TIconCode AnyItem = 200045, Open = 200068, Close = 200069, Comma = 200110, VarX = 203001;
constexpr TIconCode Array = 203121, Equal = 200082, IndexOpen = 200267, IndexClose = 200268;

std::string W(int n) { return GetCommandWord(n).str(); }

// The name CommandNameText gives a code.
std::string Name(TIconCode code)
{
    const TIconCode saved = TokenState().TokenCode;
    TokenState().TokenCode = code;
    ShortString text;
    CommandNameText(text);
    TokenState().TokenCode = saved;
    return text.str();
}

std::string Ms(int32_t milliseconds)
{
    ShortString text;
    MillisecondsText(milliseconds, text);
    return text.str();
}

std::string Razy(const std::string &count, const std::string &body) { return count + W(9) + "{" + body + "}"; }

struct StatementTextTest : LanguageFixture {
    TCurrent<TStatementTextState>::Scoped render;
    TCurrent<TSettings>::Scoped settings;

    StatementTextTest() { Document().IconNames.entry(203, 1).text = "x"; }

    struct Case {
        std::vector<TIconCode> codes;
        std::string text;
        int32_t bad;
        int32_t end;
    };

    void Check(const std::vector<Case> &cases)
    {
        for (const Case &c : cases) {
            Install(c.codes);
            // Every expected text is written from the program's own words (code page 1250).
            ShortString text;
            RenderStatementText(0, text);
            EXPECT_EQ(Utf8(text), Utf8(ShortString(c.text))) << "program of " << c.codes.size() << " icons, first " << c.codes[0];
            EXPECT_EQ(TokenState().FirstBadPos, c.bad) << Utf8(ShortString(c.text));
            EXPECT_EQ(TokenState().ScanPos, c.end) << Utf8(ShortString(c.text));
        }
    }
};

TEST_F(StatementTextTest, RepeatCounts_WrapTheStatementInBraces)
{
    Check({
        {{Digit(5), Step}, Razy("5", Name(Step)), -1, 2},
        {{Digit(5), BlockStart, Step, BlockEnd}, Razy("5", W(78)), -1, 2},
        {{Digit(5), EndOfLine}, "5", -1, 1},
        // Two counts in a row keep the last one; the statement still begins at the first.
        {{VarX, Digit(3), Step}, Razy("3", Name(Step)), -1, 3},
        {{Digit(0), Digit(0), Step}, Razy(W(83), Name(Step)), -1, 3},
        {{Infinity, Assign, Digit(3)}, W(207) + " = 3", -1, 3},
        {{Infinity, Plus, Assign, Digit(3)}, W(207) + " = " + W(207) + " + 3", -1, 4},
        // "-" before an item is a transparency prefix, not a count.
        {{Minus, Item}, W(68) + W(42) + W(8) + "12005", -1, 2},
    });
}

TEST_F(StatementTextTest, BadHeads_AreMarkedOnTheStatementsFirstIcon)
{
    Check({
        {{Assign}, "???", 0, 1},
        {{Digit(5), 200079}, Razy("5", "???"), 0, 1},
        {{Comma, Step}, "???", 0, 1},
        // A loop's closing condition must follow a block end; at the start it marks itself.
        {{200291, Digit(1)}, "???", 0, -1},
    });
}

TEST_F(StatementTextTest, Assignments_ShowTargetOperatorAndValue)
{
    Document().IconNames.entry(203, 121).text = "t";
    ShortString arrayName;
    IndexSuffixText(arrayName, 121, ShortString(), 203);
    Check({
        {{VarX, Plus, Assign, Digit(2)}, "x = x + 2", -1, 4},
        {{VarX, Assign, Digit(2)}, "x = 2", -1, 3},
        // Without "=" after the operator it is no assignment: the variable is a count.
        {{VarX, Plus, Digit(2)}, "x", -1, 1},
        {{Array, Equal, IndexOpen, Digit(1), Comma, Digit(2), IndexClose}, arrayName.str() + " = 1,2", -1, 7},
        {{Array, Equal, IndexOpen, Digit(1), Comma, Digit(2)}, arrayName.str() + " = ???", 6, 6},
    });
}

TEST_F(StatementTextTest, SimpleCommands_UseTheirWords)
{
    Check({
        {{200030, Digit(0)}, W(321), -1, 2},
        {{200030, Digit(1)}, W(320), -1, 2},
        {{200030}, W(334), -1, 1},
        {{200201}, W(297), -1, 1},
        {{EndOfLine}, Name(EndOfLine), -1, 1},
        {{200140, 200140, Digit(0)}, W(375), -1, 3},
        {{200140}, W(91), -1, 1},
        {{200111, Digit(0)}, W(86), -1, 2},
        {{200052, Digit(4)}, W(136) + W(40), -1, 2},
        {{200052, Digit(6)}, W(136) + W(38), -1, 2},
        {{200148, Assign}, W(139), -1, 1},
        // Area coordinates must be assigned.
        {{200097, Digit(5), Step}, "???", 2, 2},
        {{200093, Infinity}, Name(200093) + W(355), -1, 2},
        {{200093, Digit(2)}, Name(200093) + W(354) + "2)", -1, 2},
    });
}

TEST_F(StatementTextTest, BlockCommentEnd_WithoutItsStart_IsMarked)
{
    Check({
        {{200051}, "???", 0, 1},
        {{200050, Step}, Name(200050), -1, 1},
    });
    Install({200050, 200051});
    ShortString text;
    RenderStatementText(1, text);
    EXPECT_EQ(text.str(), W(296));
    EXPECT_EQ(TokenState().FirstBadPos, -1);
}

TEST_F(StatementTextTest, LoopCondition_FollowsItsBlock)
{
    Install({BlockStart, Step, BlockEnd, 200291, Digit(1), Step, 200291, Digit(1)});
    ShortString text;
    RenderStatementText(3, text);
    EXPECT_EQ(TokenState().FirstBadPos, -1);
    EXPECT_EQ(TokenState().ScanPos, 5);
    RenderStatementText(6, text);
    EXPECT_EQ(text.str(), "???");
    EXPECT_EQ(TokenState().FirstBadPos, 5);
    EXPECT_EQ(TokenState().ScanPos, 5);
}

TEST_F(StatementTextTest, Comment_RendersItsOwnText)
{
    ProgramBuilder().comment("uwaga").install();
    ShortString text;
    RenderStatementText(0, text);
    EXPECT_EQ(text.str(), "uwaga");
    EXPECT_EQ(TokenState().ScanPos, 1);
}

TEST_F(StatementTextTest, Conjuring_NamesTheItemAndItsPlace)
{
    Check({
        {{Item}, W(42) + W(8) + "12005", -1, 1},
        {{AnyItem, Digit(1), Digit(2)}, W(42) + W(8) + "12", -1, 3},
        // 151 names no item: the piece is shown as "???" and marked.
        {{AnyItem, Digit(1), Digit(5), Digit(1)}, W(42) + W(8) + "???", 1, 4},
        {{AnyItem, Open, Digit(0), Close}, W(42) + W(8) + "(?\?\?)", 3, 4},
        {{AnyItem, Open, Digit(0)}, "???", 3, 3},
        {{TurnEast}, Name(TurnEast), -1, 1},
        {{Hide}, Name(Hide), -1, 1},
    });
}

TEST_F(StatementTextTest, AnimationStatements_ShowTheirSettings)
{
    Check({
        {{Digit(5), Digit(0), Digit(0), 200031}, W(45) + Ms(500), -1, 4},
        {{200061, Minus}, W(300), -1, 2},
        {{200061, Minus, Digit(3)}, W(299) + "3", -1, 3},
        {{200063, Minus, Digit(5)}, W(165) + "5" + W(48), -1, 3},
        {{200080}, Name(200080) + W(29), -1, 1},
    });
}

TEST_F(StatementTextTest, AnimatedItems_DefinitionAndOptions)
{
    Check({
        {{200061, Digit(2), Item, 12006}, Name(200061) + W(1) + "2" + W(2) + W(8) + "12005" + W(3) + W(8) + "12006", -1, 4},
        {{200061, Item}, Name(200061) + W(1) + "1" + W(2) + W(8) + "12005", -1, 2},
        {{200061, Digit(1), 200077, Digit(3)}, Name(200061) + W(1) + "1" + W(25) + W(5) + "3", -1, 4},
        {{200066, 200077, Digit(3)}, Name(200066) + W(25) + W(5) + "3", -1, 3},
        {{200066, AnyItem}, "???", 1, 2},
        {{200066, 12007}, Name(200066) + W(34) + W(8) + "12007", -1, 2},
        {{200064, Digit(5), Digit(0), Digit(0)}, Name(200064) + Ms(500), -1, 4},
        {{200076, Digit(0)}, Name(200076) + W(27), -1, 2},
        {{200076}, Name(200076) + W(26), -1, 1},
        // The options of a definition end at a turn icon, which starts the next statement.
        {{200061, Digit(1), TurnEast}, Name(200061) + W(1) + "1", -1, 2},
    });
}

TEST_F(StatementTextTest, TextStatements_ShowOrAssign)
{
    Document().IconNames.entry(209, 1).text = "a";
    Check({
        {{209001}, W(118) + "a", -1, 1},
        {{209001, 200079}, W(118) + "???", 2, 2},
        {{200118, 200054, Digit(3), Assign, 209001},
         W(244) + "[" + W(247) + ", 3]  (?\?\?) = a", -1, 5},
    });
}

TEST_F(StatementTextTest, MediaStatement_NamesTheResourceCell)
{
    Document().ResourceTable.cell(ColumnWave, 2) = "\"dzwon.wav\"";
    Check({
        {{200054, Digit(3)}, Name(200054) + "3 (\"dzwon.wav\")", -1, 2},
        {{200054, 200222, Digit(1)}, W(70) + W(72), -1, 3},
    });
}

TEST_F(StatementTextTest, PositionOutsideTheProgram)
{
    Install({Step});
    ShortString text;
    RenderStatementText(1, text);
    EXPECT_EQ(text.str(), "???");
    EXPECT_EQ(TokenState().FirstBadPos, 1);
    RenderStatementText(2, text);
    EXPECT_EQ(text.str(), "");
    RenderStatementText(-1, text);
    EXPECT_EQ(text.str(), "");
}

TEST_F(StatementTextTest, GetStatementTextAt_GivesTheWholeStatementAroundAnIcon)
{
    Install({Step, Digit(5), Hide, EndOfLine, Step});
    ShortString first, second;
    GetStatementTextAt(1, first);
    GetStatementTextAt(2, second);
    EXPECT_EQ(first.str(), Razy("5", Name(Hide)));
    EXPECT_EQ(second.str(), first.str());
    GetStatementTextAt(3, first);
    EXPECT_EQ(first.str(), Name(EndOfLine));
    GetStatementTextAt(-1, first);
    EXPECT_EQ(first.str(), "???");
}

TEST_F(StatementTextTest, GetStatementTextAt_EmptyFieldAfterALineSplit)
{
    Install({Step, LineSplit, EmptyField, EmptyField, Step, EmptyField});
    ShortString text;
    GetStatementTextAt(3, text);
    EXPECT_EQ(text.str(), W(343));
    GetStatementTextAt(5, text);
    EXPECT_EQ(text.str(), W(297));
}

TEST_F(StatementTextTest, CheckStatementAt_FollowsTheSettings)
{
    Install({AnyItem, Open, Digit(0), Close, Step});
    int32_t bad = 0;
    EXPECT_EQ(CheckStatementAt(0, bad), 3);
    EXPECT_EQ(bad, 3);
    Settings().ShowErrors = false;
    EXPECT_EQ(CheckStatementAt(0, bad), 3);
    EXPECT_EQ(bad, -1);
    Settings().WholeCommands = false;
    EXPECT_EQ(CheckStatementAt(0, bad), 0);
    EXPECT_EQ(bad, -1);
}

TEST_F(StatementTextTest, GetStatementExtent_BlocksPairAndTheEndIsClamped)
{
    struct Case {
        int32_t pos;
        int32_t start;
        int32_t end;
    };
    Install({BlockStart, Step, BlockStart, Hide, BlockEnd, BlockEnd, Digit(5), Step});
    for (const Case &c : std::vector<Case>{{0, 0, 5}, {5, 0, 5}, {2, 2, 4}, {4, 2, 4}, {1, 1, 1}, {7, 6, 7}}) {
        int32_t start = -9, end = -9;
        GetStatementExtent(start, end, c.pos);
        EXPECT_EQ(start, c.start) << c.pos;
        EXPECT_EQ(end, c.end) << c.pos;
    }
    int32_t start = 0, end = 0;
    GetStatementExtent(start, end, 8);
    EXPECT_LE(end, 7);
}

TEST_F(StatementTextTest, EntryPoints_KeepTheSharedTokenState)
{
    Install({Digit(5), Step, AnyItem, Open, Digit(0), BlockStart, BlockEnd});
    TTokenState &s = TokenState();
    for (int call = 0; call < 4; ++call) {
        for (int32_t pos = -1; pos <= 8; ++pos) {
            s.ScanPos = 4;
            s.TokenCode = 123456;
            s.TokenClass = 5;
            ShortString text;
            int32_t a = 0, b = 0;
            switch (call) {
            case 0: GetStatementTextAt(pos, text); break;
            case 1: CheckStatementAt(pos, a); break;
            case 2: GetStatementExtent(a, b, pos); break;
            default: a = pos; SkipArgumentAt(a); break;
            }
            EXPECT_EQ(s.ScanPos, 4) << call << " at " << pos;
            EXPECT_EQ(s.TokenCode, 123456) << call << " at " << pos;
            EXPECT_EQ(s.TokenClass, 5) << call << " at " << pos;
        }
    }
}

} // namespace
} // namespace tamrie
