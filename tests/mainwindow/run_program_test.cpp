// The main window's start of a run: what it settles before the run and what it puts back after
// it (a pending in-place edit ended, the fast-forward limit, exactly the banks the run rewrote,
// the character's sounds).
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "core/bank_file.h"
#include "core/bank_slots.h"
#include "core/command_codes.h"
#include "core/document.h"
#include "core/program_file.h"
#include "core/run_flags.h"
#include "core/scene.h"
#include "core/scene_file.h"
#include "core/settings.h"
#include "editor/inplace_edit.h"
#include "interpreter/run_messages.h"
#include "interpreter/run_window.h"
#include "interpreter/token_reader.h"
#include "mainwindow/run_program.h"
#include "platform/codepage.h"
#include "platform/host.h"
#include "platform/palette.h"
#include "runtime/media_sounds.h"
#include "support/fake_clock.h"
#include "support/program_builder.h"
#include "support/temp_dir.h"

namespace tamrie {
namespace {

class RunProgramStart : public ::testing::Test {
protected:
    RunProgramStart()
    {
        RunFlags().UnattendedMode = true;
        Document().ProgramFolder = ToShortString(dir.path() + "/");
        Document().ProgramName = "PLAN";
        ProgramBuilder().add({CmdNeMrak}).install();
    }
    ~RunProgramStart() override { FreeRunForm(); }

    test::TempDir dir;
    test::FakeClock clock;
    TCurrent<TUnattendedState>::Scoped unattended;
    TCurrent<TRunFlags>::Scoped flags;
    TCurrent<TBankState>::Scoped banks;
    TCurrent<TSettings>::Scoped settings;
    TCurrent<TSceneState>::Scoped scene;
};

// An edit box that is open with the person still typing.
class OpenBox final : public TNoInlineEditBox {
public:
    bool Visible() const override { return true; }
    bool ReadOnly() const override { return readOnly; }
    void SetReadOnly(bool r) override { readOnly = r; }
    bool readOnly = false;
};

TEST_F(RunProgramStart, EndsAPendingEditAndStartsWithoutAFastForwardLimit)
{
    OpenBox box;
    InlineEditBoxSlot::Scoped installed(box);
    TokenReaderState().FastForwardLines = 7;
    RunProgram();
    EXPECT_TRUE(box.readOnly) << "the edit was ended as if the person had pressed Enter";
    EXPECT_EQ(TokenReaderState().FastForwardLines, 0);
}

TEST_F(RunProgramStart, ReloadsExactlyTheBanksTheRunRewrote)
{
    TTransColorTable none;
    none.fill(NoTransparency);
    for (const char *name : {"PLAN.B05", "PLAN.B06"})
        SaveBankBitmapFile(TRaster(585, 290, PalettePixel(4)), &none, nullptr, true,
                           ToShortString(dir.file(name)));
    for (size_t bank : {5u, 6u}) {
        ProgramBanks()[bank].Picture = std::make_unique<TRaster>(585, 290, PalettePixel(9));
    }
    BanksChangedByRun()[5] = true;
    RunProgram();
    ASSERT_TRUE(ProgramBanks()[5].Picture);
    EXPECT_EQ(ProgramBanks()[5].Picture->pixel(10, 10), PalettePixel(4)) << "bank 5 is its file's again";
    EXPECT_EQ(ProgramBanks()[6].Picture->pixel(10, 10), PalettePixel(9)) << "bank 6 was not rewritten";
    EXPECT_FALSE(BanksChangedByRun()[5]);
}

// With "save at run" the changed program is written before it runs, and counts as saved.
TEST_F(RunProgramStart, SaveAtRunWritesTheChangedProgramFirst)
{
    TCurrent<TApplicationFlags>::Scoped application;
    ApplicationFlags().ApplicationReady = true;
    for (bool saveAtRun : {false, true}) {
        SCOPED_TRACE(saveAtRun);
        QFile::remove(dir.file("PLAN.TPR"));
        Settings().SaveProgramAtRun = saveAtRun;
        Settings().PromptBeforeSaving = false;
        SetProgramModified(true);
        RunProgram();
        EXPECT_EQ(QFile::exists(dir.file("PLAN.TPR")), saveAtRun);
        EXPECT_EQ(Document().ProgramModified, !saveAtRun);
    }
}

// After the run the scene is its file's again; cells that name no item of a bank become empty.
TEST_F(RunProgramStart, TheSceneComesBackFromItsFile_WithCellsThatNameNoItemEmptied)
{
    TSceneRecord stored;
    struct TCell {
        TIconCode Stored, Shown;
    };
    const TCell cells[] = {{150, 150}, {5000, EmptySceneCell}, {5150, 5150}, {5151, EmptySceneCell},
                           {-7, EmptySceneCell}, {200001, EmptySceneCell}, {199150, 199150}};
    for (size_t i = 0; i < std::size(cells); ++i)
        stored.cells[i] = cells[i].Stored;
    ASSERT_EQ(WriteSceneFile(dir.file("PLAN.S03").toStdString(), stored), TSceneFileResult::Ok);
    SceneState().SceneFolder = ToShortString(dir.path() + "/");
    SceneState().SceneName = "PLAN";
    SceneState().SceneNumber = 3;
    SceneState().SceneRecord.cells.fill(1);
    RunProgram();
    for (size_t i = 0; i < std::size(cells); ++i)
        EXPECT_EQ(SceneState().SceneRecord.cells[i], cells[i].Shown) << cells[i].Stored;
}

// Answers the run's file question, noting whether the character's sounds were on as it came.
class SoundsWatchingHost : public TUnattendedHost {
public:
    TMsgAnswer Message(const TMessageRequest &) override
    {
        soundsWhenAsked.push_back(TamSounds().SoundsOn);
        return TMsgAnswer::No;
    }
    std::vector<bool> soundsWhenAsked;
};

// The character's sounds: off while the program runs (whatever the option says), and as the
// sound-effects option says once the run is over.
TEST_F(RunProgramStart, TheCharacterSoundsAreOffDuringTheRun_AndAsTheOptionSaysAfterIt)
{
    TCurrent<TSettings>::Scoped settings;
    TCurrent<tTamSounds>::Scoped sounds;
    SoundsWatchingHost host;
    TScopedHost hostInstalled{host};
    QDir(dir.path()).mkpath("x");
    // - folder "x": the run asks before it deletes the folder.
    ProgramBuilder().add(Folders).add(MinusOp).literal("\"x").add(EndOfLine).install();
    for (const bool option : {true, false}) {
        host.soundsWhenAsked.clear();
        Settings().TamrieSounds = option;
        TamSounds().SoundsOn = true;
        RunProgram();
        EXPECT_EQ(host.soundsWhenAsked, std::vector<bool>{false}) << "option " << option;
        EXPECT_EQ(TamSounds().SoundsOn, option);
        EXPECT_TRUE(QDir(dir.path() + "/x").exists()) << "the question was answered No";
    }
}

} // namespace
} // namespace tamrie
