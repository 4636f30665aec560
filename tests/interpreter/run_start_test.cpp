/*
 * Checks how a program is made ready for a run and handed back to the editor afterwards.
 * Compaction rewrites the program buffer without comments and layout words and keeps a map from
 * the remaining words to their editor positions, while a backup holds the original words. The
 * backup must be taken before compaction, and restoring uses it together with the map to turn a
 * run position into an editor position. The tests take these steps singly first, then through
 * StartRun and RunCloseQuery, along with the label check and the row and column of an item.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/icon_codes.h"
#include "core/program_layout.h"
#include "interpreter/run_start.h"
#include "language/operand_reader.h"
#include "support/runcore_run_fixture.h"

namespace tamrie {
namespace {

using test::RuncoreRunFixture;

// Adds nothing to its base; TEST_F takes the suite name from this class.
class RunStartTest : public RuncoreRunFixture {};

// TamriesDirection stands for any plain word in these programs.
constexpr TIconCode Flagged = 16777216;

// Entry i of the map is the editor index of compacted word i. In the line comment case indexes 1
// to 3 vanish, but the line end at 4 stays because it still separates lines, which gives {0, 4,
// 5}.
TEST_F(RunStartTest, CompactProgramForRun_DropsCommentsAndLayoutAndMapsBack)
{
    struct Case {
        const char *what;
        std::vector<TIconCode> program;
        std::vector<TIconCode> compacted;
        std::vector<int32_t> map;
    };
    // Nested comments are counted by depth: stopping at the first end, index 5, would wrongly keep
    // the word at 6. A line split takes only the empty fields directly behind it, so the one at 5
    // survives. Inside a line comment a block begin has no effect, otherwise the following line
    // end would be lost.
    const std::vector<Case> cases = {
        {"comment texts", {TamriesDirection, 300005, TamriesDirection}, {TamriesDirection, TamriesDirection}, {0, 2}},
        {"line comment to the line end",
         {TamriesDirection, LineCommentIcon, TamriesDirection, TamriesDirection, EndOfLine, TamriesDirection},
         {TamriesDirection, EndOfLine, TamriesDirection}, {0, 4, 5}},
        {"nested block comments",
         {TamriesDirection, BlockCommentBegin, TamriesDirection, BlockCommentBegin, TamriesDirection, BlockCommentEnd,
          TamriesDirection, BlockCommentEnd, TamriesDirection},
         {TamriesDirection, TamriesDirection},
         {0, 8}},
        {"line split with its empty fields",
         {TamriesDirection, LineSplit, EmptyField, EmptyField, TamriesDirection, EmptyField},
         {TamriesDirection, TamriesDirection, EmptyField},
         {0, 4, 5}},
        {"display flags cleared", {TamriesDirection | Flagged, EndOfLine | Flagged}, {TamriesDirection, EndOfLine},
         {0, 1}},
        {"block comment end without begin stays", {TamriesDirection, BlockCommentEnd, TamriesDirection},
         {TamriesDirection, BlockCommentEnd, TamriesDirection}, {0, 1, 2}},
        {"block comment inside a line comment", {LineCommentIcon, BlockCommentBegin, EndOfLine, TamriesDirection},
         {EndOfLine, TamriesDirection}, {2, 3}},
        {"empty program", {}, {}, {}},
    };
    for (const Case &c : cases) {
        ProgramBuilder builder;
        for (TIconCode w : c.program)
            builder.add(w);
        builder.install();
        CompactProgramForRun();
        EXPECT_EQ(Words(), c.compacted) << c.what;
        EXPECT_EQ(RunState().RunIndexMap, c.map) << c.what;
    }
}

// The selection end is exclusive. The compacted words come from editor indexes 0, 2, 3, 5 and 6,
// so a selection from 2 to 5 becomes the run range from 1 up to, but not including, 3.
TEST_F(RunStartTest, CompactProgramForRun_MapsTheSelectedBlock)
{
    ProgramBuilder().add({TamriesDirection, 300001, TamriesDirection, TamriesDirection, 300002, TamriesDirection,
                          TamriesDirection}).install();
    view->SelectionFrom = 2;
    view->SelectionTo = 5;
    CompactProgramForRun();
    EXPECT_EQ(RunState().RunRangeStart, 1);
    // The selection's last item is a comment: the block still ends with the selection.
    EXPECT_EQ(reader->RunRangeEnd, 3);
    view->SelectionTo = 4;
    // The first compaction has rewritten the buffer, so the editor's program must be installed
    // again. An end of 4 falls on the second comment and maps to the next word kept, again 3.
    ProgramBuilder().add({TamriesDirection, 300001, TamriesDirection, TamriesDirection, 300002, TamriesDirection,
                          TamriesDirection}).install();
    CompactProgramForRun();
    EXPECT_EQ(reader->RunRangeEnd, 3);
}

TEST_F(RunStartTest, ProgramBackup_RestoresTheEditorsWordsByteForByte)
{
    // The program mixes a display flag, both kinds of comment, a line split and a literal, so that
    // compaction has something of each to alter or carry along.
    ProgramBuilder()
        .add({TamriesDirection | Flagged, LineCommentIcon, TamriesDirection, EndOfLine})
        .comment("uwaga")
        .add({LineSplit, EmptyField, BlockCommentBegin, TamriesDirection, BlockCommentEnd})
        .literal("\"tekst")
        .install();
    const std::vector<TIconCode> before = Words();
    const TProgramBuffer copy = ProgramBuffer();
    SaveProgramBackup();
    CompactProgramForRun();
    // Without a real change here, the comparison after the restore would prove nothing.
    ASSERT_NE(Words(), before);
    RestoreProgramBackup();
    EXPECT_EQ(Words(), before);
    EXPECT_EQ(ProgramBuffer().words, copy.words);
    EXPECT_FALSE(RunState().BackupHeld);
    // A second restore changes nothing.
    ProgramBuffer()[0] = 5;
    // The backup was given up by the first restore, so the 5 just written must survive.
    RestoreProgramBackup();
    EXPECT_EQ(ProgramBuffer()[0], 5);
}

TEST_F(RunStartTest, RestoreAndMapRunPos_GivesTheEditorPosition)
{
    struct Case {
        int32_t pos;
        int32_t editor;
    };
    // Editor: word, comment, word, line comment, word, line end, word -> compacted word word
    // line-end word.
    const std::vector<Case> cases = {{0, 0}, {1, 2}, {2, 5}, {3, 6}, {4, 7}, {9, 7}, {-3, 0}};
    // Each case builds the whole state again, because the call restores the program and releases
    // the map. Position 2, the line end, maps to 5; position 4, just past the last compacted word,
    // maps to the editor's count of 7. Positions beyond either end are clamped, 9 to 7 and -3 to
    // 0.
    for (const Case &c : cases) {
        ProgramBuilder().add({TamriesDirection, 300001, TamriesDirection, LineCommentIcon, TamriesDirection, EndOfLine,
                              TamriesDirection}).install();
        SaveProgramBackup();
        CompactProgramForRun();
        EXPECT_EQ(RestoreAndMapRunPos(c.pos), c.editor) << c.pos;
        EXPECT_EQ(ProgramBuffer().count, 7);
        EXPECT_FALSE(RunState().IndexMapHeld);
    }
}

// The result is the index of the repeated label's header, not of the label: 5003 stands at 2 and
// 8, and the header before the second one is at 7. With no repetition the result is -1.
TEST_F(RunStartTest, CheckDuplicateLabels_FindsTheSecondEqualLabel)
{
    ProgramBuilder().add({TamriesDirection, HelperHeader, 5003, EndOfLine, HelperHeader, 5004, EndOfLine, HelperHeader,
                          5003})
        .install();
    // The check has to leave the reader where it was, so a position other than the start is set
    // first.
    reader->RunPos = 2;
    EXPECT_EQ(CheckDuplicateLabels(), 7);
    EXPECT_EQ(reader->RunPos, 2);

    ProgramBuilder().add({HelperHeader, 5003, EndOfLine, HelperHeader, 5004}).install();
    EXPECT_EQ(CheckDuplicateLabels(), -1);
}

TEST_F(RunStartTest, CheckDuplicateLabels_TheLabelPastTheLimitIsReported)
{
    ProgramBuilder builder;
    // All labels differ and take two words each, so the first one past the limit has its header at
    // 2 * MaxHelperLabels. Its negated index reports the overflow; being even, it cannot be
    // mistaken for the -1 of a clean check.
    for (int i = 0; i < MaxHelperLabels + 1; ++i)
        builder.add({HelperHeader, 1000 + i});
    builder.install();
    EXPECT_EQ(CheckDuplicateLabels(), -2 * MaxHelperLabels);
}

TEST_F(RunStartTest, StripQuotes_RemovesOnePairOnly)
{
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"\"a.txt\"", "a.txt"}, {"\"\"", ""}, {"\"", "\""}, {"a.txt", "a.txt"},
        {"\"a.txt", "\"a.txt"}, {"\"\"x\"\"", "\"x\""}, {"", ""},
    };
    for (const auto &[text, expected] : cases) {
        // The result starts as "old", so input without a pair of quotes, even an empty one, must
        // still overwrite it. A lone quote cannot serve as both ends and stays.
        ShortString result = "old";
        StripQuotes(ShortString(text), result);
        EXPECT_EQ(result.str(), expected) << text;
    }
}

TEST_F(RunStartTest, ErrorItemPlace_CountsCommentsByTheirWidth)
{
    ProgramBuilder()
        .add({TamriesDirection, TamriesDirection, EndOfLine})
        .comment("bardzo długi komentarz w tej linii")
        .add({TamriesDirection, TamriesDirection})
        .install();
    // The comment's width in cells of 39 pixels. It must exceed one cell, or counting it as a
    // single item would pass too.
    const int commentCells = IconPixelWidth(ProgramBuffer()[3]) / 39;
    ASSERT_GT(commentCells, 1);
    int32_t row = -1, column = -1;
    // Item 5 follows the comment and one word on the second line, hence the comment's cells plus
    // one. Item 2 below is the line end, which still belongs to the row it closes.
    ErrorItemPlace(5, row, column);
    EXPECT_EQ(row, 1);
    EXPECT_EQ(column, commentCells + 1);
    ErrorItemPlace(2, row, column);
    EXPECT_EQ(row, 0);
    EXPECT_EQ(column, 2);
}

TEST_F(RunStartTest, StopItemPlace_CountsEveryItemAsOneCell)
{
    ProgramBuilder().add({TamriesDirection, TamriesDirection, EndOfLine, TamriesDirection, LineSplit, TamriesDirection,
                          TamriesDirection, HelperHeader, 5001, TamriesDirection}).install();
    struct Case {
        int32_t pos;
        int32_t row;
        int32_t column;
    };
    // Rows open behind a line end or line split, so 5 is at row 2, column 0. The helper header at
    // 7 is still placed at the end of row 2, but once passed it opens row 3 and fills its first
    // cell, which puts 8 at column 1. Position 10 is the program's end and is accepted.
    const std::vector<Case> cases = {{0, 0, 0}, {2, 0, 2}, {3, 1, 0}, {5, 2, 0}, {7, 2, 2}, {8, 3, 1}, {10, 3, 3}};
    for (const Case &c : cases) {
        int32_t row = -1, column = -1;
        StopItemPlace(c.pos, row, column);
        EXPECT_EQ(row, c.row) << c.pos;
        EXPECT_EQ(column, c.column) << c.pos;
    }
}

TEST_F(RunStartTest, StartRun_LabelsWrittenInDigitsAreNoDuplicatesOnTheFirstRun)
{
    // No run has installed the number reader yet.
    OperandReaderSlot::Scoped noReader{nullptr};
    ProgramBuilder()
        .add({TamriesDirection, EndOfLine, HelperHeader, Digit(1), EndOfLine, TamriesDirection, EndOfLine, HelperHeader,
              Digit(2), EndOfLine, HelperHeader, Digit(1), Digit(2)})
        .install();
    // The number reader must be in place before the labels are compared. Reading only the first
    // digit would make 12 equal to 1.
    StartRun();
    // 1, 2 and 12 are three different labels.
    EXPECT_EQ(RunState().DuplicateLabelResult, -1);
    // Closing puts the backed-up program back, so the next one may be installed only after this
    // call.
    RunCloseQuery();

    ProgramBuilder().add({HelperHeader, Digit(1), EndOfLine, HelperHeader, Digit(1)}).install();
    StartRun();
    EXPECT_EQ(RunState().DuplicateLabelResult, 3);
    RunCloseQuery();
}

// The leading line end is skipped, so the run begins at 1. The character's visibility is settled
// by looking at that first statement, before any step is run.
TEST_F(RunStartTest, StartRun_FirstHideStatementStartsWithTheCharacterHidden)
{
    for (TIconCode first : {CmdHide, TamriesDirection}) {
        ProgramBuilder().add({EndOfLine, first, EndOfLine}).install();
        StartRun();
        EXPECT_EQ(reader->RunPos, 1);
        EXPECT_EQ(CharacterState().CharacterShown, first == CmdHide ? 0 : 1);
        EXPECT_TRUE(flags->RunActive);
        EXPECT_EQ(errors->EffectsEnabled, 1);
        RunCloseQuery();
        EXPECT_FALSE(flags->RunActive);
    }
}

// The selection from 2 up to 6 begins with the helper header and its label. Both are passed over,
// so the run starts at 4 with 6 - 4 = 2 items left.
TEST_F(RunStartTest, StartRun_BlockRunInsideAHelperStartsAfterTheLabelWithFreshLocals)
{
    ProgramBuilder().add({TamriesDirection, EndOfLine, HelperHeader, 5001, TamriesDirection, TamriesDirection,
                          EndOfLine, TamriesDirection}).install();
    const std::vector<TIconCode> before = Words();
    reader->RunSelectionOnly = 1;
    view->SelectionFrom = 2;
    view->SelectionTo = 6;
    StartRun();
    EXPECT_EQ(reader->RunPos, 4);
    EXPECT_EQ(reader->RunItemsLeft, 2);
    EXPECT_EQ(RunState().BlockRunInHelper, 1);
    ASSERT_EQ(BlockState().CallDepth, 1);
    EXPECT_NE(BlockState().CallStack[0].Locals, nullptr);
    // The helper has no caller in a block run, so its return position is the end of the program.
    EXPECT_EQ(BlockState().CallStack[0].ReturnPos, ProgramBuffer().count);
    RunCloseQuery();
    EXPECT_EQ(Words(), before);
    EXPECT_EQ(reader->RunSelectionOnly, 0);
    EXPECT_EQ(BlockState().CallDepth, 0);
}

TEST_F(RunStartTest, SecondRun_StartsCleanAndEveryEndRestoresTheProgram)
{
    ProgramBuilder()
        .add({TamriesDirection, LineCommentIcon, TamriesDirection, EndOfLine})
        .comment("x")
        .add({TamriesDirection, HelperHeader, 5001, TamriesDirection})
        .install();
    const std::vector<TIconCode> before = Words();
    document->Areas[0].x1 = 3;
    StartRun();
    RunState().KeyDownTable[13] = 1;
    RunState().HeldKeyCount = 1;
    RunState().ErrorTrapping = 1;
    // Changes an area during the run; closing must bring back the value 3 it had at the start.
    document->Areas[0].x1 = 30;
    RunCloseQuery();
    EXPECT_EQ(Words(), before);
    EXPECT_EQ(document->Areas[0].x1, 3);
    // Closing twice does nothing more.
    RunCloseQuery();
    EXPECT_EQ(Words(), before);

    // The key state and error trapping set in the first run must not leak into this one, and the
    // closing flag must be off again.
    StartRun();
    EXPECT_FALSE(flags->RunClosing);
    EXPECT_EQ(RunState().KeyDownTable[13], 0);
    EXPECT_EQ(RunState().HeldKeyCount, 0);
    EXPECT_EQ(RunState().ErrorTrapping, 0);
    EXPECT_EQ(RunState().StopReason, 0);
    RunCloseQuery();
    EXPECT_EQ(Words(), before);
}

TEST_F(RunStartTest, EscStop_PointsAtTheItemBeforeTheOneAboutToBeRead)
{
    ProgramBuilder().add({TamriesDirection, 300001, TamriesDirection, EndOfLine, TamriesDirection,
                          TamriesDirection}).install();
    const std::vector<TIconCode> before = Words();
    // The answer is queued beforehand because the stop message is asked for inside RunCloseQuery.
    host.answer(TMsgAnswer::Ok);
    StartRun();
    reader->RunPos = 4; // compacted: word word line-end word word; about to read the last word
    RunState().StopReason = 1;
    // Position 4 steps back to compacted item 3, which the map places at editor index 4. That is
    // the first item after the line end, so the blink starts at x 0 and y 29, one row of 29 pixels
    // down.
    RunCloseQuery();
    EXPECT_EQ(Words(), before);
    EXPECT_EQ(reader->RunPos, 4); // editor position of the item before
    ASSERT_EQ(host.messageTexts().size(), 1u);
    EXPECT_EQ(host.messageTexts()[0].toStdString(), " Program zatrzymany. Naciśnięto Esc");
    EXPECT_EQ(host.asked()[0].message.Caption.toStdString(), "Zatrzymane przez użytkownika");
    // Row 1, column 0 of the view at its origin.
    EXPECT_TRUE(Called(window.calls, "StartBlink(0, 29)"));
    EXPECT_TRUE(Called(window.calls, "StopBlink()"));
    EXPECT_EQ(RunState().StopReason, 0);
}

TEST_F(RunStartTest, UserStopAfterARecoverableError_ShowsTheStopText)
{
    ProgramBuilder().add({TamriesDirection, TamriesDirection}).install();
    host.answer(TMsgAnswer::Ok);
    StartRun();
    // Stands at the end of a program without comments, so the map changes nothing and the item
    // before it is 1. Stop reason 2 selects another text than the Esc stop.
    reader->RunPos = 2;
    RunState().StopReason = 2;
    RunCloseQuery();
    ASSERT_EQ(host.messageTexts().size(), 1u);
    EXPECT_EQ(host.messageTexts()[0].toStdString(), "Program został zatrzymany przez użytkownika.");
    EXPECT_EQ(reader->RunPos, 1);
}

} // namespace
} // namespace tamrie
