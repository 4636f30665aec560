// Whole statements rendered as the editor's hint line: the text, the faulty icon and where the
// statement ends; and the editor's entry points over the renderer.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/command_codes.h"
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

// The last three digits of a value icon choose its name entry: 203001 is entry (203, 1) and 203121
// is entry (203, 121). Item has no name here and is shown by its number.
constexpr TIconCode Item = 12005, VarX = 203001, Array = 203121;

// Expected texts are put together from the command table, so they follow its wording and its code
// page 1250 bytes.
std::string W(int n) { return GetCommandWord(n).str(); }

// The name CommandNameText gives a code.
std::string Name(TIconCode code)
{
    // CommandNameText takes its code from the shared TokenCode. The old value is put back so that
    // building an expected text does not disturb the state a test is checking.
    const TIconCode saved = TokenState().TokenCode;
    TokenState().TokenCode = code;
    ShortString text;
    CommandNameText(text);
    TokenState().TokenCode = saved;
    return text.str();
}

// Uses the program's own formatting of a duration, so a test states the milliseconds and not their
// wording.
std::string Ms(int32_t milliseconds)
{
    ShortString text;
    MillisecondsText(milliseconds, text);
    return text.str();
}

// The form of a repeated statement: the count, word 9, then the body in braces.
std::string Razy(const std::string &count, const std::string &body) { return count + W(9) + "{" + body + "}"; }

// Adds the renderer's state and the settings to the language fixture. Every test gets new ones, so
// a setting switched off in one test is back at its default in the next.
struct StatementTextTest : LanguageFixture {
    TCurrent<TStatementTextState>::Scoped render;
    TCurrent<TSettings>::Scoped settings;

    // Names entry (203, 1), which is why VarX appears as "x" in the expected texts.
    StatementTextTest() { Document().IconNames.entry(203, 1).text = "x"; }

    struct Case {
        std::vector<TIconCode> codes;
        std::string text;
        // The position of the icon marked as faulty, or -1 for none. It can equal the program's
        // length when something is missing at the end.
        int32_t bad;
        // Where ScanPos is left, normally the first icon that no longer belongs to the statement.
        int32_t end;
    };

    void Check(const std::vector<Case> &cases)
    {
        // The rows run one after another on the same state, so a row expecting -1 behind a row
        // with a faulty icon also shows that the mark does not carry over.
        for (const Case &c : cases) {
            Install(c.codes);
            // Every expected text is written from the program's own words (code page 1250).
            ShortString text;
            RenderStatementText(0, text);
            // Both sides are converted to UTF-8, which changes nothing in the comparison but keeps
            // Polish words readable in a failure message.
            EXPECT_EQ(Utf8(text), Utf8(ShortString(c.text))) << "program of " << c.codes.size() << " icons, first " << c.codes[0];
            EXPECT_EQ(TokenState().FirstBadPos, c.bad) << Utf8(ShortString(c.text));
            EXPECT_EQ(TokenState().ScanPos, c.end) << Utf8(ShortString(c.text));
        }
    }
};

// A count takes the statement behind it into its braces. Before a block it reads no further than
// the opening bracket, so the end is 2 and the body is word 78, not the block's contents. Before
// an end of line there is nothing to repeat: the count stands alone and the line end is left for
// the next statement.
TEST_F(StatementTextTest, RepeatCounts_WrapTheStatementInBraces)
{
    Check({
        {{DigitIcon(5), CmdStep}, Razy("5", Name(CmdStep)), -1, 2},
        {{DigitIcon(5), BlockOpen, CmdStep, BlockClose}, Razy("5", W(78)), -1, 2},
        {{DigitIcon(5), EndOfLine}, "5", -1, 1},
        // Two counts in a row keep the last one; the statement still begins at the first.
        {{VarX, DigitIcon(3), CmdStep}, Razy("3", Name(CmdStep)), -1, 3},
        {{DigitIcon(0), DigitIcon(0), CmdStep}, Razy(W(83), Name(CmdStep)), -1, 3},
        {{CmdInfinity, AssignOp, DigitIcon(3)}, W(207) + " = 3", -1, 3},
        {{CmdInfinity, PlusOp, AssignOp, DigitIcon(3)}, W(207) + " = " + W(207) + " + 3", -1, 4},
        // "-" before an item is a transparency prefix, not a count.
        {{MinusOp, Item}, W(68) + W(42) + W(8) + "12005", -1, 2},
    });
}

TEST_F(StatementTextTest, BadHeads_AreMarkedOnTheStatementsFirstIcon)
{
    Check({
        {{AssignOp}, "???", 0, 1},
        {{DigitIcon(5), Format}, Razy("5", "???"), 0, 1},
        {{CommaSeparator, CmdStep}, "???", 0, 1},
        // A loop's closing condition must follow a block end; at the start it marks itself.
        {{WhileAfterBlock, DigitIcon(1)}, "???", 0, -1},
    });
}

TEST_F(StatementTextTest, Assignments_ShowTargetOperatorAndValue)
{
    // The entry must be named before IndexSuffixText runs, since the expected array name is built
    // from it.
    Document().IconNames.entry(203, 121).text = "t";
    ShortString arrayName;
    IndexSuffixText(arrayName, 121, ShortString(), 203);
    Check({
        {{VarX, PlusOp, AssignOp, DigitIcon(2)}, "x = x + 2", -1, 4},
        {{VarX, AssignOp, DigitIcon(2)}, "x = 2", -1, 3},
        // Without "=" after the operator it is no assignment: the variable is a count.
        {{VarX, PlusOp, DigitIcon(2)}, "x", -1, 1},
        {{Array, CmdEqual, IndexOpen, DigitIcon(1), CommaSeparator, DigitIcon(2), IndexClose},
         arrayName.str() + " = 1,2", -1, 7},
        {{Array, CmdEqual, IndexOpen, DigitIcon(1), CommaSeparator, DigitIcon(2)}, arrayName.str() + " = ???", 6, 6},
    });
}

// A point takes two numbers and an area four, written with commas or, for a point, with X and Y
// modifiers, and the value may also be an object's position. In each row the end lies on
// EndOfLine, which shows that the commas did not end the statement early.
TEST_F(StatementTextTest, PointAndAreaAssignments_ReadTheirWholeValue)
{
    Document().IconNames.entry(203, 144).text = "p";
    Document().IconNames.entry(203, 149).text = "q";
    Check({
        {{203144, AssignOp, DigitIcon(3), CommaSeparator, DigitIcon(4), EndOfLine}, "XY p = 3, 4", -1, 5},
        {{203144, AssignOp, CellX, DigitIcon(3), CellY, DigitIcon(4), EndOfLine}, "XY p =  (3, 4)", -1, 6},
        {{203144, AssignOp, CmdTamrie, EndOfLine}, "XY p = " + W(142) + W(81), -1, 3},
        {{203149, AssignOp, DigitIcon(1), CommaSeparator, DigitIcon(2), CommaSeparator, DigitIcon(3), CommaSeparator,
          DigitIcon(4), EndOfLine},
         "x1y1x2y2 q = 1, 2, 3, 4", -1, 9},
    });
}

TEST_F(StatementTextTest, SimpleCommands_UseTheirWords)
{
    // Many commands have an optional number, and its absence selects another word instead of an
    // error: CmdBeep alone uses word 334 and consumes one icon, with 0 or 1 it uses 321 or 320 and
    // consumes two. In the KbdChar row the "=" is not part of the statement, so the end stays at
    // 1.
    Check({
        {{CmdBeep, DigitIcon(0)}, W(321), -1, 2},
        {{CmdBeep, DigitIcon(1)}, W(320), -1, 2},
        {{CmdBeep}, W(334), -1, 1},
        {{EmptyField}, W(297), -1, 1},
        {{EndOfLine}, Name(EndOfLine), -1, 1},
        {{Freeze, Freeze, DigitIcon(0)}, W(375), -1, 3},
        {{Freeze}, W(91), -1, 1},
        {{CmdTransparent, DigitIcon(0)}, W(86), -1, 2},
        {{TamriesDirection, DigitIcon(4)}, W(136) + W(40), -1, 2},
        {{TamriesDirection, DigitIcon(6)}, W(136) + W(38), -1, 2},
        {{KbdChar, AssignOp}, W(139), -1, 1},
        // Area coordinates must be assigned.
        {{Area, DigitIcon(5), CmdStep}, "???", 2, 2},
        {{CmdBreak, CmdInfinity}, Name(CmdBreak) + W(355), -1, 2},
        {{CmdBreak, DigitIcon(2)}, Name(CmdBreak) + W(354) + "2)", -1, 2},
    });
}

TEST_F(StatementTextTest, BlockCommentEnd_WithoutItsStart_IsMarked)
{
    Check({
        {{BlockCommentEnd}, "???", 0, 1},
        {{BlockCommentBegin, CmdStep}, Name(BlockCommentBegin), -1, 1},
    });
    // Rendered from the closing icon at 1, the search goes back to the opening one at 0. With the
    // pair complete, the end gets its own word and no mark.
    Install({BlockCommentBegin, BlockCommentEnd});
    ShortString text;
    RenderStatementText(1, text);
    EXPECT_EQ(text.str(), W(296));
    EXPECT_EQ(TokenState().FirstBadPos, -1);
}

// The renderer looks at the icon in front of the condition. The one at 3 follows the BlockClose at
// 2 and is accepted; the one at 6 follows the CmdStep at 5 and is not.
TEST_F(StatementTextTest, LoopCondition_FollowsItsBlock)
{
    Install({BlockOpen, CmdStep, BlockClose, WhileAfterBlock, DigitIcon(1), CmdStep, WhileAfterBlock, DigitIcon(1)});
    ShortString text;
    RenderStatementText(3, text);
    EXPECT_EQ(TokenState().FirstBadPos, -1);
    EXPECT_EQ(TokenState().ScanPos, 5);
    RenderStatementText(6, text);
    EXPECT_EQ(text.str(), "???");
    // The mark is on the icon before the condition, where a block end was needed, and ScanPos
    // stays there as well, one before the position asked for.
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

// Digits behind AnyObject form the item number, so 1 and 2 give 12. A bad number is still read to
// its end: 151 is marked at its first digit, 1, while the statement ends at 4. A bracketed value
// that names no item is marked at the closing bracket, 3, and keeps its brackets in the text. A
// missing bracket costs the whole text, with the mark behind the program.
TEST_F(StatementTextTest, Conjuring_NamesTheItemAndItsPlace)
{
    Check({
        {{Item}, W(42) + W(8) + "12005", -1, 1},
        {{AnyObject, DigitIcon(1), DigitIcon(2)}, W(42) + W(8) + "12", -1, 3},
        // 151 names no item: the piece is shown as "???" and marked.
        {{AnyObject, DigitIcon(1), DigitIcon(5), DigitIcon(1)}, W(42) + W(8) + "???", 1, 4},
        {{AnyObject, ParenOpen, DigitIcon(0), ParenClose}, W(42) + W(8) + "(?\?\?)", 3, 4},
        {{AnyObject, ParenOpen, DigitIcon(0)}, "???", 3, 3},
        {{CmdTurnEast}, Name(CmdTurnEast), -1, 1},
        {{CmdHide}, Name(CmdHide), -1, 1},
    });
}

// The digits 5, 0, 0 in front of CmdWaitTime are its duration, not a repeat count, so no braces
// appear. MinusOp behind an animation icon changes the meaning: alone it selects word 300, and
// with a number word 299 and that number.
TEST_F(StatementTextTest, AnimationStatements_ShowTheirSettings)
{
    Check({
        {{DigitIcon(5), DigitIcon(0), DigitIcon(0), CmdWaitTime}, W(45) + Ms(500), -1, 4},
        {{AniIDDef, MinusOp}, W(300), -1, 2},
        {{AniIDDef, MinusOp, DigitIcon(3)}, W(299) + "3", -1, 3},
        {{CmdAniPlay, MinusOp, DigitIcon(5)}, W(165) + "5" + W(48), -1, 3},
        {{CmdAniHidePlay}, Name(CmdAniHidePlay) + W(29), -1, 1},
    });
}

TEST_F(StatementTextTest, AnimatedItems_DefinitionAndOptions)
{
    Check({
        {{AniIDDef, DigitIcon(2), Item, 12006},
         Name(AniIDDef) + W(1) + "2" + W(2) + W(8) + "12005" + W(3) + W(8) + "12006", -1, 4},
        {{AniIDDef, Item}, Name(AniIDDef) + W(1) + "1" + W(2) + W(8) + "12005", -1, 2},
        {{AniIDDef, DigitIcon(1), CmdAniPhase, DigitIcon(3)}, Name(AniIDDef) + W(1) + "1" + W(25) + W(5) + "3", -1, 4},
        {{CmdAniEnd, CmdAniPhase, DigitIcon(3)}, Name(CmdAniEnd) + W(25) + W(5) + "3", -1, 3},
        {{CmdAniEnd, AnyObject}, "???", 1, 2},
        {{CmdAniEnd, 12007}, Name(CmdAniEnd) + W(34) + W(8) + "12007", -1, 2},
        {{CmdAniTime, DigitIcon(5), DigitIcon(0), DigitIcon(0)}, Name(CmdAniTime) + Ms(500), -1, 4},
        {{CmdAniStyle, DigitIcon(0)}, Name(CmdAniStyle) + W(27), -1, 2},
        {{CmdAniStyle}, Name(CmdAniStyle) + W(26), -1, 1},
        // The options of a definition end at a turn icon, which starts the next statement.
        {{AniIDDef, DigitIcon(1), CmdTurnEast}, Name(AniIDDef) + W(1) + "1", -1, 2},
    });
}

// A text standing alone is shown, with word 118 in front; a table cell followed by "=" is assigned
// to. Cell 3 is empty and reads "(?\?\?)" without a mark, as an empty target is no error. Format
// without its arguments is marked at 2, behind the last icon.
TEST_F(StatementTextTest, TextStatements_ShowOrAssign)
{
    Document().IconNames.entry(209, 1).text = "a";
    Check({
        {{209001}, W(118) + "a", -1, 1},
        {{209001, Format}, W(118) + "???", 2, 2},
        {{MultimediaTable, MediaWave, DigitIcon(3), AssignOp, 209001},
         W(244) + "[" + W(247) + ", 3]  (?\?\?) = a", -1, 5},
    });
}

TEST_F(StatementTextTest, MediaStatement_NamesTheResourceCell)
{
    // Row 2 of the table is resource 3 in the program, as the program counts from 1. The number -1
    // refers to no cell and is worded by 70 and 72 instead.
    Document().ResourceTable.cell(ColumnWave, 2) = "\"dzwon.wav\"";
    Check({
        {{MediaWave, DigitIcon(3)}, Name(MediaWave) + "3 (\"dzwon.wav\")", -1, 2},
        {{MediaWave, UnaryMinus, DigitIcon(1)}, W(70) + W(72), -1, 3},
    });
}

TEST_F(StatementTextTest, PositionOutsideTheProgram)
{
    Install({CmdStep});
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
    Install({CmdStep, DigitIcon(5), CmdHide, EndOfLine, CmdStep});
    ShortString first, second;
    GetStatementTextAt(1, first);
    GetStatementTextAt(2, second);
    EXPECT_EQ(first.str(), Razy("5", Name(CmdHide)));
    EXPECT_EQ(second.str(), first.str());
    GetStatementTextAt(3, first);
    EXPECT_EQ(first.str(), Name(EndOfLine));
    GetStatementTextAt(-1, first);
    EXPECT_EQ(first.str(), "???");
}

// The word depends on what leads the run of empty fields. The one at 3 is reached from the
// LineSplit at 1 through the field at 2 and gets word 343; the one at 5 follows a command and gets
// word 297.
TEST_F(StatementTextTest, GetStatementTextAt_EmptyFieldAfterALineSplit)
{
    Install({CmdStep, LineSplit, EmptyField, EmptyField, CmdStep, EmptyField});
    ShortString text;
    GetStatementTextAt(3, text);
    EXPECT_EQ(text.str(), W(343));
    GetStatementTextAt(5, text);
    EXPECT_EQ(text.str(), W(297));
}

// The value (0) names no item, so the statement ends at 3 and is marked there. With ShowErrors off
// the end is still found but no icon is reported. With WholeCommands off as well, the statement is
// not followed at all and the end is the position asked for.
TEST_F(StatementTextTest, CheckStatementAt_FollowsTheSettings)
{
    Install({AnyObject, ParenOpen, DigitIcon(0), ParenClose, CmdStep});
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

// Within a pass (a paint of the program view) a statement is checked once until something
// the check reads changes; what the pass answers is what a fresh check answers.
TEST_F(StatementTextTest, InAPass_AStatementIsCheckedOncePerChangeOfWhatTheCheckReads)
{
    // Holds the remembered checks and the counter Checks. It lives for the whole test, longer than
    // any single pass, so later passes can use what earlier ones stored.
    TCurrent<TStatementCheckMemo>::Scoped memo;
    Install({AnyObject, ParenOpen, DigitIcon(0), ParenClose, CmdStep, AnyObject, ParenOpen, ParenClose});
    // The first icons of the three statements: the conjuring at 0, CmdStep at 4 and the faulty
    // conjuring at 5.
    const std::vector<int32_t> starts = {0, 4, 5};
    // Last position and faulty icon of each statement, and the checks that cost.
    auto checkAll = [&](bool inPass) {
        // Left empty when no pass is wanted. Otherwise the pass lasts until the lambda returns and
        // so covers all nine calls.
        std::optional<TStatementCheckPass> pass;
        if (inPass)
            pass.emplace();
        // The counter keeps growing, so the cost of one run is the difference from this value.
        const uint64_t before = memo->Checks;
        std::vector<std::pair<int32_t, int32_t>> found;
        for (int round = 0; round < 3; ++round)
            for (size_t i = 0; i < starts.size(); ++i) {
                int32_t bad = 0;
                const int32_t last = CheckStatementAt(starts[i], bad);
                // The first round stores the answers; the two later ones must repeat them, whether
                // remembered or checked again.
                if (round == 0)
                    found.emplace_back(last, bad);
                else
                    EXPECT_EQ(found[i], std::make_pair(last, bad)) << starts[i];
            }
        return std::make_pair(found, memo->Checks - before);
    };
    // Three rounds over three statements cost 9 checks without a pass. The first pass costs 3, and
    // a second one costs none, as nothing changed in between.
    EXPECT_EQ(checkAll(false).second, 3 * starts.size()); // no pass: every call checks
    EXPECT_EQ(checkAll(true).second, starts.size());
    EXPECT_EQ(checkAll(true).second, 0u);

    // Each entry changes one thing that the check reads. The changes are not undone, so they add
    // up: from the second entry on the program has 7 icons and its last bracket is gone.
    struct Change {
        const char *what;
        std::function<void()> make;
    } changes[] = {
        {"a word of the program", [] { ProgramBuffer()[2] = DigitIcon(1); }},
        {"the program's length", [] { ProgramBuffer().count = 7; }},
        {"a value icon's name", [] { Document().IconNames.entry(203, 1).text = "y"; }},
        {"an area", [] { Document().Areas[3].defined = 1; }},
        {"the program's name", [] { Document().ProgramName = ShortString("P"); }},
        {"the error marks", [] { Settings().ShowErrors = false; }},
        {"the whole commands", [] { Settings().WholeCommands = false; }},
    };
    for (const Change &c : changes) {
        c.make();
        const auto remembered = checkAll(true);
        // Any change makes all three statements be checked anew, even those it does not affect:
        // the memo is dropped as a whole, not per statement.
        EXPECT_EQ(remembered.second, starts.size()) << c.what;
        EXPECT_EQ(checkAll(true).second, 0u) << c.what;
        // The run without a pass comes last and serves as the reference, so a stale remembered
        // answer would show up as a difference.
        EXPECT_EQ(remembered.first, checkAll(false).first) << c.what;
    }
}

TEST_F(StatementTextTest, GetStatementExtent_BlocksPairAndTheEndIsClamped)
{
    struct Case {
        int32_t pos;
        int32_t start;
        int32_t end;
    };
    Install({BlockOpen, CmdStep, BlockOpen, CmdHide, BlockClose, BlockClose, DigitIcon(5), CmdStep});
    // Either bracket gives the whole block, and nesting is respected: 0 pairs with 5 and 2 with 4.
    // A command inside a block stands for itself, and position 7 reaches back to its count at 6.
    for (const Case &c : std::vector<Case>{{0, 0, 5}, {5, 0, 5}, {2, 2, 4}, {4, 2, 4}, {1, 1, 1}, {7, 6, 7}}) {
        int32_t start = -9, end = -9;
        GetStatementExtent(start, end, c.pos);
        EXPECT_EQ(start, c.start) << c.pos;
        EXPECT_EQ(end, c.end) << c.pos;
    }
    int32_t start = 0, end = 0;
    // Position 8 is behind the last icon. The end must still be a valid index, since a caller may
    // use it to read the program.
    GetStatementExtent(start, end, 8);
    EXPECT_LE(end, 7);
}

// All four entry points scan on the shared state and must put back position, code and class,
// because they may be called while another scan is under way. The positions run from -1 to 8 over
// a program of 7 icons, so the early returns outside the program are held to the same rule.
TEST_F(StatementTextTest, EntryPoints_KeepTheSharedTokenState)
{
    Install({DigitIcon(5), CmdStep, AnyObject, ParenOpen, DigitIcon(0), BlockOpen, BlockClose});
    TTokenState &s = TokenState();
    for (int call = 0; call < 4; ++call) {
        for (int32_t pos = -1; pos <= 8; ++pos) {
            // Set anew before each call with values the scan would hardly leave by chance, so one
            // failure does not spoil the checks after it.
            s.ScanPos = 4;
            s.TokenCode = 123456;
            s.TokenClass = 5;
            ShortString text;
            int32_t a = 0, b = 0;
            switch (call) {
            case 0: GetStatementTextAt(pos, text); break;
            case 1: CheckStatementAt(pos, a); break;
            case 2: GetStatementExtent(a, b, pos); break;
            // SkipArgumentAt moves the position it is given, so it gets a copy and the loop
            // variable stays as it is.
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
