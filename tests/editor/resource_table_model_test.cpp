// The resource table dialog's rules: the grid's copy of the table and back, the short form of
// path cells, the cell menu by column, paste and the transparency marker, file choice, Edit and
// Run of file cells, and the grab and Use of a cell.
#include "editor/resource_table_model.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "core/document.h"
#include "core/icon_codes.h"
#include "core/text_table.h"
#include "core/ui_text.h"
#include "editor/edit_commands.h"
#include "platform/byte_stream.h"
#include "platform/codepage.h"
#include "runtime/media_launcher.h"
#include "support/editor_fixture.h"
#include "support/fake_media_device.h"
#include "support/recording_shell.h"
#include "support/scripted_host.h"
#include "support/temp_dir.h"

namespace tamrie {
namespace {

using test::TempDir;

using test::TRecordingShell;

// Gives each test its own table state on top of the editor fixture's document. LiteralText follows
// a literal code through its key to the text table, which is how the tests read the row number
// that a grab or Use produced.
struct ResourceTable : test::EditorFixture {
    TCurrent<TResourceTableState>::Scoped tableState;
    static ShortString S(const char *s) { return ShortString(s); }
    static std::string LiteralText(TIconCode code) { return TextTableEntry(TextKeyOf(code)).text.str(); }
};

// Writes the table and the areas out as one section, so a single comparison of bytes covers both
// of them. Two tables count as equal when they would be stored alike.
std::string SectionBytes(TResourceTable &table, const TAreaList &areas)
{
    ByteWriter writer;
    WriteTableSection(table, areas, writer);
    return writer.data();
}

TEST_F(ResourceTable, GridCopy_WritesTheSameSectionBack)
{
    TResourceTable &table = Document().ResourceTable;
    TAreaList &areas = Document().Areas;
    areas[0] = {1, 10, 20, 30, 40};
    // A coordinate that is not given shows as a blank between the commas, so this record reads "5,
    // ,7, " in the grid. It must come back as AreaNotGiven and not as zero.
    areas[6] = {1, 5, AreaNotGiven, 7, AreaNotGiven};
    table.cell(ColumnFiles, 0) = S("\"C:\\dane\\moje dane.dat\" R");
    table.cell(ColumnWave, 6) = S("\"C:\\snd\\a.wav\" 100 2000");
    table.cell(ColumnPictures, 199) = S(":obraz.bmp 1 2 3 4");
    table.cell(ColumnVideos, 3) = S("film.avi");
    // Puts the records into the areas column as text before the bytes are taken, so that the
    // section kept for comparison has that column filled.
    FormatAreaColumn(areas, table);
    const std::string before = SectionBytes(table, areas);

    TResourceGrid grid;
    CopyTableToGrid(table, areas, grid);
    EXPECT_EQ(grid.at(ColumnAreas, 0).str(), "10,20,30,40");
    EXPECT_EQ(grid.at(ColumnAreas, 6).str(), "5, ,7, ");
    EXPECT_EQ(grid.at(ColumnWave, 6).str(), "\"C:\\snd\\a.wav\" 100 2000");
    TResourceTable back;
    TAreaList backAreas{};
    CopyGridToTable(grid, back, backAreas);
    EXPECT_EQ(SectionBytes(back, backAreas), before);
    EXPECT_EQ(backAreas, areas);
}

// An area is edited as text and becomes a record only when the grid is copied back. The empty
// field between two commas in "10,20,,40" gives AreaNotGiven for the third coordinate. The filled
// cells are then counted in the document: one area, no waves.
TEST_F(ResourceTable, GridCopy_EditedAreaTextParsesIntoTheArea)
{
    TResourceGrid grid;
    CopyTableToGrid(Document().ResourceTable, Document().Areas, grid);
    grid.at(ColumnAreas, 2) = S("10,20,,40");
    CopyGridToTable(grid, Document().ResourceTable, Document().Areas);
    const TAreaRecord expected{1, 10, 20, AreaNotGiven, 40};
    EXPECT_EQ(Document().Areas[2], expected);
    EXPECT_EQ(CountFilledCells(ColumnAreas), 1);
    EXPECT_EQ(CountFilledCells(ColumnWave), 0);
}

// The folders up to the last separator become "..\", with either kind of slash, while the marker,
// the quotes and the text after the name stay: ":D:\obrazy\kot.bmp 1 2 3 4" gives ":..\kot.bmp 1 2
// 3 4". Text without a folder returns false, yet shown is still filled with it, so a caller can
// display it either way.
TEST(AbbreviatedCell, Table)
{
    struct Case {
        const char *text;
        bool shortened;
        const char *shown;
    };
    const Case cases[] = {
        {"\"C:\\snd\\a.wav\" 100 2000", true, "\"..\\a.wav\" 100 2000"},
        {"C:\\prog\\narzedzie.exe /x", true, "..\\narzedzie.exe /x"},
        {":D:\\obrazy\\kot.bmp 1 2 3 4", true, ":..\\kot.bmp 1 2 3 4"},
        {"/home/ala/pies.bmp", true, "..\\pies.bmp"},
        {"a.wav 10 20", false, "a.wav 10 20"},
        {"1,2,3,4", false, "1,2,3,4"},
        {"", false, ""},
    };
    for (const Case &c : cases) {
        ShortString shown;
        EXPECT_EQ(AbbreviatedCellText(ShortString(c.text), shown), c.shortened) << c.text;
        EXPECT_EQ(shown.str(), c.shown) << c.text;
    }
}

// The column decides which items there are, and the cell's text decides which of them are usable.
// A files cell naming an .EXE swaps Edit for Run, with upper case, quotes and parameters making no
// difference; a picture cell allows Edit for a .b05 bank but not for a .bmp.
TEST(CellMenu, ItemsByColumnAndCell)
{
    struct Case {
        const char *name;
        int column;
        const char *text;
        bool editVisible, editEnabled, runVisible, runEnabled, playVisible, browseVisible, transparentVisible,
            transparentChecked;
    };
    const Case cases[] = {
        {"picture .bmp: edit disabled", ColumnPictures, "kot.bmp", true, false, false, true, false, true, true, false},
        {"picture bank .b05: edit enabled", ColumnPictures, "PROG.b05", true, true, false, true, false, true, true, false},
        {"picture with marker: checked", ColumnPictures, " :kot.bmp", true, false, false, true, false, true, true, true},
        {"program file: run instead of edit", ColumnFiles, "\"C:\\gry\\gra.EXE\" -x", false, true, true, true, false, true,
         false, false},
        {"data file: edit", ColumnFiles, "dane.txt", true, true, false, true, false, true, false, false},
        {"empty file cell: run shown disabled", ColumnFiles, "", true, false, true, false, false, true, false, false},
        {"empty area: edit enabled, no browse", ColumnAreas, "", true, true, true, false, false, false, false, false},
        {"wave: play", ColumnWave, "a.wav", false, true, false, true, true, true, false, false},
        {"video: play", ColumnVideos, "a.avi", false, true, false, true, true, true, false, false},
    };
    for (const Case &c : cases) {
        const TCellMenuState m = CellMenuState(c.column, ShortString(c.text), false, false);
        EXPECT_EQ(m.EditVisible, c.editVisible) << c.name;
        // Whether an item is enabled matters only when it can be seen, so the value listed for a
        // hidden item is not compared. The same goes for Run below.
        if (m.EditVisible)
            EXPECT_EQ(m.EditEnabled, c.editEnabled) << c.name;
        EXPECT_EQ(m.RunVisible, c.runVisible) << c.name;
        if (m.RunVisible)
            EXPECT_EQ(m.RunEnabled, c.runEnabled) << c.name;
        EXPECT_EQ(m.PlayVisible, c.playVisible) << c.name;
        EXPECT_EQ(m.BrowseVisible, c.browseVisible) << c.name;
        EXPECT_EQ(m.TransparentVisible, c.transparentVisible) << c.name;
        EXPECT_EQ(m.TransparentChecked, c.transparentChecked) << c.name;
    }
}

// Outside the pictures column the markers are stripped from the front, even several with blanks
// between them: ": :kot.bmp" gives "kot.bmp". A cell is one line, so pasted text ends at the first
// line break, and its letters are stored in the code page.
TEST(CellPaste, MarkerKeptOnlyInThePicturesColumn)
{
    EXPECT_EQ(PastedCellText(ColumnFiles, ": :kot.bmp").str(), "kot.bmp");
    EXPECT_EQ(PastedCellText(ColumnPictures, ":kot.bmp").str(), ":kot.bmp");
    EXPECT_EQ(PastedCellText(ColumnWave, "a.wav\r\nb.wav").str(), "a.wav");
    EXPECT_EQ(PastedCellText(ColumnWave, QString::fromUtf8("żółw.wav")).str(), EncodeCodePage(QString::fromUtf8("żółw.wav")));
}

// Switching the marker off also removes the blanks around it, so " : kot.bmp" becomes "kot.bmp".
// Switching it on puts the colon at the very front and leaves the numbers after the name alone.
TEST(TransparentMarker, TogglesOnAndOff)
{
    EXPECT_EQ(ToggleTransparentMarker(ShortString("kot.bmp 1 2")).str(), ":kot.bmp 1 2");
    EXPECT_EQ(ToggleTransparentMarker(ShortString(" : kot.bmp")).str(), "kot.bmp");
}

// A file in the program folder loses that folder and one elsewhere keeps its full path. Quotes are
// added for a blank, because an unquoted name would end there and the rest would be read as
// parameters. A title of 0 goes with the areas column, which has no file to choose.
TEST_F(ResourceTable, BrowsedFile_RelativeInTheProgramFolderAndQuotedWithABlank)
{
    Document().ProgramFolder = S("/home/ala/gra/");
    EXPECT_EQ(BrowsedCellText(S("/home/ala/gra/kot.bmp")).str(), "kot.bmp");
    EXPECT_EQ(BrowsedCellText(S("/home/ala/gra/mój kot.bmp")).str(), "\"mój kot.bmp\"");
    EXPECT_EQ(BrowsedCellText(S("/tmp/x/a.wav")).str(), "/tmp/x/a.wav");
    EXPECT_EQ(BrowseTexts(ColumnWave).Title, 2020);
    EXPECT_EQ(BrowseTexts(ColumnAreas).Title, 0);
}

// The extension decides first, in either case of letters: programs are started and .TXT is opened
// as text. For other files the format letter after the name counts, so "dane.dat R" asks before
// opening while "dane.dat,T" opens at once.
TEST(FileCell, ActionByNameAndFormat)
{
    struct Case {
        const char *cell;
        TFileCellAction action;
    };
    const Case cases[] = {
        {"", TFileCellAction::Nothing},
        {"\"C:\\gry\\gra.exe\" /x", TFileCellAction::StartProgram},
        {"start.BAT", TFileCellAction::StartProgram},
        {"notatki.TXT", TFileCellAction::OpenText},
        {"dane.dat R", TFileCellAction::AskThenOpen},
        {"dane.dat,T", TFileCellAction::Open},
        {"obraz.png", TFileCellAction::Open},
    };
    for (const Case &c : cases)
        EXPECT_EQ(FileCellAction(ShortString(c.cell)), c.action) << c.cell;
}

TEST_F(ResourceTable, OpenFileCell_OpensTheFileAloneAndAsksForRecordFiles)
{
    TempDir dir;
    dir.write("dane.dat", "x");
    dir.write("notatki.txt", "x");
    Document().ProgramFolder = ToShortString(dir.path() + "/");
    // OpenFileCell is not handed a shell, so the recording one takes effect by being constructed.
    // It has to exist before the first call and live to the end of the test.
    TRecordingShell shell;
    test::ScriptedHost host;
    // Answers are used up in order: No stops the first opening of dane.dat, Yes lets the second
    // through. The text file asks nothing, so two questions are expected for three calls.
    host.answer(TMsgAnswer::No).answer(TMsgAnswer::Yes);
    TScopedHost scoped(host);

    EXPECT_FALSE(OpenFileCell(S("dane.dat R")));
    EXPECT_TRUE(shell.calls.empty());
    EXPECT_TRUE(OpenFileCell(S("dane.dat R")));
    EXPECT_TRUE(OpenFileCell(S("notatki.txt rm -rf x")));
    ASSERT_EQ(shell.calls.size(), 2u);
    EXPECT_EQ(shell.calls[0], "OpenDocument(\"" + dir.pathStd() + "/dane.dat\")");
    EXPECT_EQ(shell.calls[1].rfind("OpenDocument(", 0), 0u);
    EXPECT_EQ(shell.calls[1].find("rm"), std::string::npos) << "nothing after the name reaches the shell";
    ASSERT_EQ(host.asked().size(), 2u);
    EXPECT_EQ(host.asked()[0].message.Caption.toStdString(), GetUiText(2055).str());
}

// GrabCell takes the row counted from one, so 7 gives the literal "07". The form's row index for
// the same cell is 6.
TEST_F(ResourceTable, Grab_WaveRowSevenGivesTheCommandAndTheLiteral07)
{
    ASSERT_TRUE(GrabCell(ColumnWave, 7));
    const std::vector<TIconCode> &buffer = ProgramEditState().InsertBuffer;
    ASSERT_EQ(buffer.size(), 2u);
    EXPECT_EQ(buffer[0], MediaWave);
    EXPECT_TRUE(IsLiteralCode(buffer[1]));
    EXPECT_EQ(LiteralText(buffer[1]), "07");
    EXPECT_EQ(ResourceTableState().PreparedDragIcon, WaveTableIcon);
}

TEST(ColumnGrabs, CommandAndDragIconOfEveryColumn)
{
    const std::pair<TIconCode, TIconCode> expected[] = {{Area, AreaTableIcon},         {Files, FileTableIcon},
                                                        {MediaWave, WaveTableIcon},    {MediaMidi, MidiTableIcon},
                                                        {CmdPicture, PictureTableIcon}, {AVIFiles, VideoTableIcon}};
    // The column number is the index into the expected list, so its entries must stand in column
    // order and there must be one for each column.
    for (int c = 0; c < ResourceColumns; ++c) {
        EXPECT_EQ(ColumnGrab(c).Command, expected[c].first) << c;
        EXPECT_EQ(ColumnGrab(c).DragIcon, expected[c].second) << c;
    }
}

// The range 1 to 4 excludes its end: the command and its two digits go, and the command with one
// literal comes in, so five cells become four. Row 30 reads "030", since picture rows have three
// digits where wave rows have two. A single undo must bring back all three replaced cells.
TEST_F(ResourceTable, Use_ReplacesTheRangeAndOneUndoGivesItBack)
{
    program({CmdStep, CmdPicture, Digit(1), Digit(2), EndOfLine});
    const std::vector<TIconCode> before = cells();
    ASSERT_TRUE(UseCell(ColumnPictures, 30, 1, 4));
    const std::vector<TIconCode> after = cells();
    ASSERT_EQ(after.size(), 4u);
    EXPECT_EQ(after[0], CmdStep);
    EXPECT_EQ(after[1], CmdPicture);
    EXPECT_EQ(LiteralText(after[2]), "030");
    EXPECT_EQ(after[3], EndOfLine);
    EXPECT_TRUE(Document().ProgramModified);
    UndoLastEdit();
    EXPECT_EQ(cells(), before);
}

// The order is part of the check: channel 2 is stopped first, then 1, then 0. Each one is stopped
// although nothing was started in this test.
TEST_F(ResourceTable, StopAllMediaChannels_StopsCdMidiAndWave)
{
    test::TFakeMediaDevice device;
    StopAllMediaChannels();
    EXPECT_EQ(device.calls, (std::vector<std::string>{"StopMediaChannel(2)", "StopMediaChannel(1)", "StopMediaChannel(0)"}));
}

TEST_F(ResourceTable, ResetState_ClearsPlayPreviewAndRecording)
{
    // The fields get values other than their cleared ones, so the reset has something to clear.
    // The preview column goes back to 0.
    ResourceTableState() = {true, 1, true, WaveTableIcon};
    ResetResourceTableState();
    EXPECT_FALSE(ResourceTableState().Playing);
    EXPECT_EQ(ResourceTableState().PreviewColumn, 0);
    EXPECT_FALSE(ResourceTableState().Recording);
}

} // namespace
} // namespace tamrie
