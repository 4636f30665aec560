/*
 * Checks the statistics taken from a program: lines, helpers, elements, cells, danger flags and
 * the file size shown in the dialog. The fixture loads a built program into the shared program
 * buffer, and the counting functions then read that buffer, so a program has to be loaded before
 * anything is counted. Expected values were worked out by hand from the cell lists. The last test
 * goes through the document's stored folder and name instead, and reads the size from the dialog's
 * label while the dialog runs.
 */
#include "editor/program_statistics.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QLabel>

#include "core/command_codes.h"
#include "core/document.h"
#include "core/resource_table.h"
#include "editor/program_statistics_dialog.h"
#include "platform/codepage.h"
#include "platform/file_system.h"
#include "support/editor_fixture.h"
#include "support/temp_dir.h"

namespace tamrie::test {
namespace {

struct StatisticsTest : EditorFixture {};

struct CountCase {
    const char *name;
    std::vector<TIconCode> codes;
    int32_t lines, helpers, elements;
};

TEST_F(StatisticsTest, CountsLinesHelpersAndElements)
{
    // Rows and elements follow different rules. In the block comment case with a header, the
    // header still opens row 2, yet it adds no helper, and only the last CmdStep is an element,
    // giving 2, 0, 1. A line comment hides what follows up to the row's end, so a header behind it
    // again adds a row but no helper. After EndOfLine the same header counts once more.
    const CountCase cases[] = {
        {"empty", {}, 0, 0, 0},
        {"one row", {CmdStep, CmdLeft}, 1, 0, 2},
        {"two rows", {CmdStep, EndOfLine, CmdLeft}, 2, 0, 2},
        {"a split counts as a break", {CmdStep, LineSplit, CmdLeft}, 2, 0, 2},
        {"helper header starts a row", {CmdStep, HelperHeader, Digit(1), CmdLeft}, 2, 1, 4},
        {"header inside a block comment",
         {BlockCommentBegin, CmdStep, HelperHeader, Digit(1), BlockCommentEnd, CmdStep},
         2, 0, 1},
        {"nested block comment is skipped whole",
         {BlockCommentBegin, BlockCommentBegin, CmdStep, BlockCommentEnd, CmdLeft, BlockCommentEnd, CmdRight},
         1, 0, 1},
        {"block comment spanning rows keeps its rows",
         {BlockCommentBegin, CmdStep, EndOfLine, CmdLeft, BlockCommentEnd, EndOfLine, CmdRight},
         3, 0, 1},
        {"remark before a header on its row", {CmdStep, LineCommentIcon, HelperHeader, Digit(2)}, 2, 0, 1},
        {"remark ends with its row",
         {LineCommentIcon, CmdStep, EndOfLine, HelperHeader, Digit(2)},
         2, 1, 2},
        {"layout words count nothing",
         {LiteralIcon, CommentIcon, EmptyField, EmptyFieldMark, ContinuationIcon, BlockCommentPair, CmdStep},
         1, 0, 1},
    };
    for (const CountCase &c : cases) {
        ProgramBuilder b;
        for (TIconCode code : c.codes)
            b.add(code);
        program(b);
        // The buffer's own count as the limit takes in the whole program. LimitCutsTheLineCount
        // covers smaller limits.
        const TLinesAndHelpers lh = CountLinesAndHelpers(ProgramBuffer(), ProgramBuffer().count);
        EXPECT_EQ(lh.Lines, c.lines) << c.name;
        EXPECT_EQ(lh.Helpers, c.helpers) << c.name;
        EXPECT_EQ(CountProgramElements(ProgramBuffer()), c.elements) << c.name;
    }
}

TEST_F(StatisticsTest, CommentsAndLiteralsCountAsTheyShould)
{
    // Four cells give two elements: CmdStep and the literal. The comment word and the row break
    // add nothing.
    program(ProgramBuilder().add(CmdStep).comment("abc").literal("\"x").add(EndOfLine));
    // The comment word is no element, the literal is one.
    EXPECT_EQ(CountProgramElements(ProgramBuffer()), 2);
}

TEST_F(StatisticsTest, IndexAfterElements)
{
    // The result is a cell index just behind the requested element, not an element number. The
    // first element ends at 1. The second is CmdRight in cell 5, since CmdLeft in cell 3 lies
    // inside the comment, so the answer is 6.
    program({CmdStep, EndOfLine, BlockCommentBegin, CmdLeft, BlockCommentEnd, CmdRight, CmdStep});
    EXPECT_EQ(IndexAfterElements(ProgramBuffer(), 0), 0);
    EXPECT_EQ(IndexAfterElements(ProgramBuffer(), 1), 1);
    // The block comment is passed whole before the second element.
    EXPECT_EQ(IndexAfterElements(ProgramBuffer(), 2), 6);
    // Asking for more elements than exist gives the cell count, here 7, which is a valid end
    // position.
    EXPECT_EQ(IndexAfterElements(ProgramBuffer(), 99), 7);
}

TEST_F(StatisticsTest, LimitCutsTheLineCount)
{
    // The limit is in cells. The first three are CmdStep, EndOfLine and CmdLeft, which touch two
    // rows. With a limit of 0 not even the first row counts.
    program({CmdStep, EndOfLine, CmdLeft, EndOfLine, CmdRight});
    EXPECT_EQ(CountLinesAndHelpers(ProgramBuffer(), 3).Lines, 2);
    EXPECT_EQ(CountLinesAndHelpers(ProgramBuffer(), 0).Lines, 0);
}

TEST_F(StatisticsTest, DangerFlags)
{
    program({Files, Folders, MultimediaTable});
    TResourceTable table;
    // MultimediaTable raises no flag while the resource table is empty. It takes a filled cell in
    // the files column, as the next step shows.
    EXPECT_EQ(ProgramDangerFlags(ProgramBuffer(), 100, table), DangerFiles | DangerFolders);
    table.cell(ColumnFiles, 7) = ShortString("notepad.exe");
    EXPECT_EQ(ProgramDangerFlags(ProgramBuffer(), 100, table), DangerFiles | DangerFolders | DangerMultimedia);
    // A limit of 1 reaches just the Files cell, so the folder and multimedia flags drop out
    // although the table is still filled.
    EXPECT_EQ(ProgramDangerFlags(ProgramBuffer(), 1, table), DangerFiles);
}

TEST_F(StatisticsTest, FixtureProgram)
{
    // The cells add up as 3 + 5 + 1 + 1 + 3 = 13, the literal taking one cell. Four of them are
    // row breaks, which leaves 9 elements. The last row has no break of its own and still counts,
    // making 5 lines. Both headers stand at a row's start, so they open no extra row.
    program(ProgramBuilder()
                .add({CmdStep, CmdLeft, EndOfLine})
                .add({HelperHeader, Digit(1), EndOfLine, CmdRight, EndOfLine})
                .add({HelperHeader})
                .literal("\"Ala")
                .add({EndOfLine, CmdCallHelper, Digit(1)}));
    const TProgramStatistics s = ComputeProgramStatistics(ProgramBuffer(), 1234);
    EXPECT_EQ(s.FileSize, 1234);
    EXPECT_EQ(s.Cells, 13);
    EXPECT_EQ(s.Lines, 5);
    EXPECT_EQ(s.Helpers, 2);
    EXPECT_EQ(s.Elements, 9);
}

TEST_F(StatisticsTest, TheWindowShowsTheSizeOfTheFileAsTheLoaderFindsIt)
{
    TempDir dir;
    QDir(dir.path()).mkdir(QStringLiteral("gry"));
    // 77 is the size the dialog has to report, so a changed length here needs the same change in
    // the cases below.
    dir.write(QStringLiteral("gry/gra.tpr"), QByteArray(77, 'x'));
    // A stored path with a drive letter stands for a folder under the drive root.
    TCurrent<TFileSystemSettings>::Scoped files;
    SetDriveRoot(dir.path());
    struct Case {
        const char *name;
        QString folder;
        const char *program;
        QString size;
    };
    // The stored names carry no extension and differ in letter case from gry/gra.tpr on disk, and
    // the size must still be found. With an empty program name the size is 0, even though the
    // folder exists.
    const Case cases[] = {
        {"the letter case of the disk", dir.path() + QStringLiteral("/GRY/"), "GRA", QStringLiteral("77")},
        {"a folder stored with backslashes", QStringLiteral("C:\\Gry\\"), "Gra", QStringLiteral("77")},
        {"a program never saved", dir.path() + QStringLiteral("/gry/"), "", QStringLiteral("0")},
    };
    for (const Case &c : cases) {
        Document().ProgramFolder = ToShortString(c.folder);
        Document().ProgramName = ShortString(c.program);
        TProgramStatisticsForm form;
        QString shown;
        // The label has to be read inside the hook, while the form is being executed. The text is
        // copied to a local for the checks that follow.
        form.AnswerForTest = [&](TProgramStatisticsForm &f) { shown = f.SizeValue()->text(); };
        form.Execute();
        // Just the leading digits are compared, so wording behind the number may change freely. A
        // label without a leading digit gives an empty string and fails the check.
        int digits = 0;
        while (digits < shown.size() && shown.at(digits).isDigit())
            ++digits;
        EXPECT_EQ(shown.left(digits), c.size) << c.name << ": " << shown.toStdString();
    }
}

} // namespace
} // namespace tamrie::test
