#include <gtest/gtest.h>

#include <string>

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
    dir.write("GRA.B07", "x");
    EXPECT_EQ(BankNumberOfFile(ShortString(base + ".B07"), ShortString(base)), -1);
    EXPECT_EQ(BankNumberOfFile(ShortString(base + ".BMP"), ShortString(base)), -1);
}

TEST_F(CommandElement, TheSceneCommandWaitsForItsDragWithTheSceneNumber)
{
    PrepareSceneCommand(7);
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
    EXPECT_EQ(EvalConstantArgAt(v, 1, end), 0);
    EXPECT_EQ(v, 12.0);
    EXPECT_EQ(end, 1);
    EXPECT_TRUE(IsBankFileName(ShortString("a.c05")));
    EXPECT_FALSE(IsBankFileName(ShortString("a.bmp")));
}

} // namespace
} // namespace tamrie::test
