/*
 * Checks both directions between program words and the things they refer to. InsertPictureCommand
 * and PrepareSceneCommand produce a command with its argument, the first directly in the program
 * buffer and the second in an insert buffer that waits for a drag. CommandElementPreview reads a
 * command and its argument back and reports the kind, file, number or definitions to show. Both
 * directions depend on the document's program folder and name, which decide whether a file is one
 * of the program's own banks.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/command_codes.h"
#include "core/document.h"
#include "core/icon_codes.h"
#include "core/interfaces/editor_state.h"
#include "core/text_table.h"
#include "editor/command_element.h"
#include "editor/resource_table_model.h"
#include "support/editor_fixture.h"
#include "support/temp_dir.h"

namespace tamrie::test {
namespace {

std::string TextOf(TIconCode code) { return std::string(TextTableEntry(TextKeyOf(code)).text.view()); }

using CommandElement = EditorFixture;

TEST_F(CommandElement, ASavedBankBecomesABankCommandAndAnyOtherFileAPictureCommand)
{
    TempDir dir;
    Document().ProgramFolder = ShortString(dir.path().toStdString() + "/");
    Document().ProgramName = ShortString("GRA");
    // The letter of the extension carries the hundreds: B is the first hundred and C the second,
    // so C50 is bank 150 and is written as "0150". INNA.B01 looks like a bank too but has another
    // program's name, so it is inserted as a plain picture.
    const std::string own = dir.path().toStdString() + "/GRA.C50";
    struct Case {
        std::string file;
        TIconCode command;
        std::string text;
    } cases[] = {
        {own, BankPicture, "0150"},
        {dir.path().toStdString() + "/INNA.B01", CmdPicture, "\"" + dir.path().toStdString() + "/INNA.B01"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file);
        // One digit is already in the program. Inserting at 0 has to push it to index 2, behind
        // the command and its literal, and not overwrite it.
        program({Digit(1)});
        ASSERT_TRUE(InsertPictureCommand(0, ShortString(c.file), ShortString("/nowhere/TAMRIE")));
        ASSERT_EQ(ProgramBuffer().count, 3);
        EXPECT_EQ(ProgramBuffer()[0], c.command);
        EXPECT_EQ(TextOf(ProgramBuffer()[1]), c.text);
        EXPECT_EQ(ProgramBuffer()[2], Digit(1));
    }
    EXPECT_FALSE(InsertPictureCommand(0, ShortString(), ShortString("/nowhere/TAMRIE")));
}

TEST_F(CommandElement, TheDefaultBankCountsOnlyWithoutTheProgramsOwn)
{
    TempDir dir;
    const std::string base = dir.path().toStdString() + "/TAMRIE";
    Document().ProgramFolder = ShortString(dir.path().toStdString() + "/");
    Document().ProgramName = ShortString("GRA");
    EXPECT_EQ(BankNumberOfFile(ShortString(base + ".B07"), ShortString(base)), 7);
    // The file only has to exist. Once the program has its own bank 7, the default one with that
    // number no longer stands for bank 7, and the answer changes from 7 to -1.
    dir.write("GRA.B07", "x");
    EXPECT_EQ(BankNumberOfFile(ShortString(base + ".B07"), ShortString(base)), -1);
    EXPECT_EQ(BankNumberOfFile(ShortString(base + ".BMP"), ShortString(base)), -1);
}

TEST_F(CommandElement, ShowNamesTheFileAreaOrMediumTheCommandRefersTo)
{
    Document().ProgramFolder = ShortString("/p/");
    Document().ProgramName = ShortString("GRA");
    // Rows count from 0 in the table and from 1 in the program, so "02" finds row 1 and "00" finds
    // no row, which leaves the file empty.
    Document().ResourceTable.cell(ColumnPictures, 1) = ShortString("obraz.bmp");
    Document().ResourceTable.cell(ColumnWave, 2) = ShortString("dzwiek.wav");
    Document().ResourceTable.cell(ColumnVideos, 0) = ShortString("film.avi");
    using K = TElementPreview::TKind;
    // A missing argument is not the same as a zero. Area without a number means area 1, while "00"
    // stays 0; a scene without a number shows scene 00, and music without one names no file.
    struct Case {
        const char *name;
        TIconCode command;
        const char *argument; // a literal, none when null
        K kind;
        std::string file;
        int32_t number;
    } cases[] = {
        {"bank", BankPicture, "07", K::Picture, "/p/GRA.B07", 0},
        {"bank of the second hundred", BankPicture, "0150", K::Picture, "/p/GRA.C50", 0},
        {"scene", BuildScene, "03", K::Picture, "/p/GRA.S03", 0},
        {"scene without a number", BuildScene, nullptr, K::Picture, "/p/GRA.S00", 0},
        {"picture by its row", CmdPicture, "02", K::Picture, "obraz.bmp", 0},
        {"picture row out of the table", CmdPicture, "00", K::Picture, "", 0},
        {"area", Area, "05", K::Area, "", 5},
        {"area without a number", Area, nullptr, K::Area, "", 1},
        {"area 0 stays area 0", Area, "00", K::Area, "", 0},
        {"sound", MediaWave, "03", K::Wave, "dzwiek.wav", 0},
        {"music without a number", MediaMidi, nullptr, K::Midi, "", 0},
        {"video", AVIFiles, "01", K::Video, "film.avi", 0},
        {"CD track", CDSong, "04", K::CdTrack, "", 4},
        {"a command without an element", CmdStep, "04", K::Nothing, "", 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ProgramBuilder b;
        b.add(c.command);
        // With no literal the end of line follows the command directly, which is how a missing
        // argument looks in the program.
        if (c.argument)
            b.literal(c.argument);
        b.add(EndOfLine);
        program(b);
        const TElementPreview p = CommandElementPreview(0);
        EXPECT_EQ(p.Kind, c.kind);
        EXPECT_EQ(std::string(p.File.view()), c.file);
        EXPECT_EQ(p.Number, c.number);
    }
}

TEST_F(CommandElement, ShowOnAPictureOrSoundNamedByATextGivesThatText)
{
    for (const TIconCode command : {CmdPicture, MediaWave}) {
        // The leading quote marks the literal as text and is dropped from the file name. The colon
        // belongs to the name and has to come through.
        program(ProgramBuilder().add(command).literal("\":las.bmp").add(EndOfLine));
        const TElementPreview p = CommandElementPreview(0);
        EXPECT_NE(p.Kind, TElementPreview::TKind::Nothing);
        EXPECT_EQ(std::string(p.File.view()), ":las.bmp");
    }
}

TEST_F(CommandElement, ADamagedTextIconAfterAPictureOrSoundGivesNoText)
{
    // The entry just before the bank's own: a word of item 0 must not read it.
    Document().IconNames.entry(207, 150).text = ShortString("obok=las.bmp");
    // Code 208001 is bank 208, item 1. The text of the cell is the part after the equals sign,
    // "woda.wav".
    Document().IconNames.entry(208, 1).text = ShortString("jeden=woda.wav");
    // The three damaged codes point to item 0, to item 151, one past the bank's last, and far
    // beyond it. Each has to give an empty text rather than a neighbouring entry.
    for (const TIconCode command : {CmdPicture, MediaWave})
        for (const TIconCode damaged : {208000, 208151, 208999}) {
            program({command, damaged, EndOfLine});
            EXPECT_TRUE(TextCellAt(1).empty()) << damaged;
            const TElementPreview p = CommandElementPreview(0);
            EXPECT_TRUE(p.File.empty()) << command << " " << damaged;
        }
    program({MediaWave, 208001, EndOfLine});
    EXPECT_EQ(std::string(TextCellAt(1).view()), "woda.wav");
}

TEST_F(CommandElement, ShowOnAHelperCallFindsEveryDefinitionOfItsNameAndNothingForAnUnreadableName)
{
    const TIconCode jump = 5003, other = 5004;
    program({CmdCallHelper, jump, EndOfLine,      // 0-2
             HelperHeader, other, EndOfLine,      // 3-5
             HelperHeader, jump, EndOfLine,       // 6-8
             HelperHeader, jump, EndOfLine});     // 9-11
    // The definitions are reported as the positions of their headers, 6 and 9. The header at 3
    // carries the other name and is passed over, and the search does not stop at the first match.
    TElementPreview p = CommandElementPreview(0);
    EXPECT_EQ(p.Kind, TElementPreview::TKind::Helper);
    EXPECT_EQ(p.Definitions, (std::vector<int32_t>{6, 9}));
    // Here the name is the expression (1+2) instead of a single word, so it cannot be matched.
    // Nothing is reported, even though a helper definition follows in the program.
    program({CmdCallHelper, ParenOpen, Digit(1), PlusOp, Digit(2), ParenClose, EndOfLine, HelperHeader, jump});
    p = CommandElementPreview(0);
    EXPECT_EQ(p.Kind, TElementPreview::TKind::Nothing);
    EXPECT_TRUE(p.Definitions.empty());
}

TEST_F(CommandElement, TheSceneCommandWaitsForItsDragWithTheSceneNumber)
{
    PrepareSceneCommand(7);
    // The program itself is not touched yet: the command and its two-digit number wait in the
    // insert buffer, and the drag record carries the same command as its image.
    const std::vector<TIconCode> &buffer = ProgramEditState().InsertBuffer;
    ASSERT_EQ(buffer.size(), 2u);
    EXPECT_EQ(buffer[0], BuildScene);
    EXPECT_EQ(TextOf(buffer[1]), "07");
    EXPECT_EQ(DragRecord().ImageWord, BuildScene);
}

TEST_F(CommandElement, ThePlainNumberArgumentAndItsEnd)
{
    program(ProgramBuilder().add(BankPicture).literal("012").add(Digit(3)));
    double v = 0;
    int32_t end = 0;
    // The literal at index 1 is a complete argument. The digit after it is not joined on, so the
    // value is 12 and not 123, and end names the last word used, 1.
    EXPECT_EQ(EvalConstantArgAt(v, 1, end), 0);
    EXPECT_EQ(v, 12.0);
    EXPECT_EQ(end, 1);
    // The extension is recognised in lower case as well.
    EXPECT_TRUE(IsBankFileName(ShortString("a.c05")));
    EXPECT_FALSE(IsBankFileName(ShortString("a.bmp")));
}

} // namespace
} // namespace tamrie::test
