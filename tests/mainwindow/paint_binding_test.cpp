// The main window's binding of the picture editor: which file it opens for a bank, the banks
// served from the default files and the built-in picture, the saved bank copied into the bank
// tables, and a running program that opens the editor and goes on with what was drawn.
#include <QCoreApplication>
#include <QMouseEvent>
#include <gtest/gtest.h>

#include "core/bank_file.h"
#include "core/bank_slots.h"
#include "core/command_codes.h"
#include "core/document.h"
#include "core/scene_file.h"
#include "interpreter/run_scene.h"
#include "mainwindow/paint_binding.h"
#include "paint/paint_canvas_widget.h"
#include "paint/paint_context.h"
#include "paint/paint_tools.h"
#include "paint/picture_editor_form.h"
#include "platform/app_paths.h"
#include "platform/codepage.h"
#include "platform/message_bus.h"
#include "runtime/picture_commands.h"
#include "support/program_builder.h"
#include "support/run_harness.h"
#include "support/scene_fixture.h"
#include "support/scripted_host.h"
#include "support/temp_dir.h"

using namespace tamrie;
using namespace tamrie::test;

namespace {

TPaper PaperOf(int colour)
{
    TPaper p;
    p.Picture.fill(PalettePixel(colour));
    return p;
}

class PaintBindingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        exeDir.mkpath(QStringLiteral("exe"));
        paths->ProgramFolder = dir.file("exe") + "/";
        Document().ProgramFolder = ToShortString(dir.path() + "/");
        Document().ProgramName = ShortString("PLAN");
        SceneState().SceneFolder = Document().ProgramFolder;
        SceneState().SceneName = ShortString("PLAN");
        PaintServicesSlot::install(&binding);
        InstallPictureEditorFactory();
        // Nobody sits at the editor: it closes at once unless a test draws.
        globals->RunModal = [](TPictureEditor &) {};
    }
    void TearDown() override { PaintServicesSlot::install(nullptr); }

    TempDir dir;
    QDir exeDir{dir.path()};
    TCurrent<TAppPaths>::Scoped paths;
    TCurrent<TMessageBus>::Scoped bus;
    TCurrent<TPaintTools>::Scoped tools;
    TCurrent<TPaintContext>::Scoped ctx;
    TCurrent<TApplicationEvents>::Scoped events;
    TCurrent<TPictureEditorGlobals>::Scoped globals;
    TCurrent<TPaintBankNumbers>::Scoped numbers;
    SceneFixture scene;
    ScriptedHost host;
    TScopedHost hostScope{host};
    TPaintBinding binding;
};

TEST_F(PaintBindingTest, BankFilesOfEachKindAndNumber)
{
    EXPECT_EQ(TPaintBinding::BankFileFor(TPaintBankKind::Program, 105), dir.file("PLAN.C05"));
    EXPECT_EQ(TPaintBinding::BankFileFor(TPaintBankKind::Program, 10), dir.file("PLAN.B10"));
    SceneState().SceneName = ShortString("OTHER");
    EXPECT_EQ(TPaintBinding::BankFileFor(TPaintBankKind::Scene, 3), dir.file("OTHER.B03"));
    Document().ProgramName.clear();
    SceneState().SceneName.clear();
    EXPECT_EQ(TPaintBinding::BankFileFor(TPaintBankKind::Program, 7), dir.file("exe/TAMRIE.B07"));
}

TEST_F(PaintBindingTest, MissingBankComesFromTheDefaultCopyOrTheBuiltInPicture)
{
    binding.OpenPictureEditorOnBank(TPaintBankKind::Program, 4, 0, false); // sets the event table
    TPaper defaults = PaperOf(6);
    WriteBankFile(defaults, ToShortString(dir.file("exe/TAMRIE.B04")));
    ShortString name = ToShortString(dir.file("PLAN.B04"));
    std::shared_ptr<const TRaster> bitmap;
    binding.PaintBankFastLoad(name, bitmap);
    EXPECT_EQ(ToQString(name), dir.file("exe/TAMRIE.B04"));
    EXPECT_FALSE(bitmap);

    name = ToShortString(dir.file("PLAN.B00"));
    binding.PaintBankFastLoad(name, bitmap);
    EXPECT_EQ(ToQString(name), dir.file("PLAN.B00"));
    ASSERT_TRUE(bitmap);
    EXPECT_EQ(bitmap->width(), BankWidth);
}

TEST_F(PaintBindingTest, OpeningRemembersTheBankOfItsKind)
{
    binding.OpenPictureEditorOnBank(TPaintBankKind::Scene, 7, 0, false);
    EXPECT_EQ(PaintBankNumbers().SceneBank, 7);
    EXPECT_EQ(PaintBankNumbers().ProgramBank, 0);
    std::string opened;
    globals->RunModal = [&opened](TPictureEditor &e) { opened = e.CurrentFileName().str(); };
    binding.OpenPictureEditorOnBank(TPaintBankKind::Scene, -1, 0, false);
    EXPECT_EQ(opened, dir.fileStd("PLAN.B07"));
}

TEST_F(PaintBindingTest, SavedBankOfTheProgramsOwnSceneGoesIntoBothTables)
{
    binding.OpenPictureEditorOnBank(TPaintBankKind::Program, 3, 0, false);
    SceneBanks()[3].Picture = std::make_unique<TRaster>(BankWidth, BankHeight, PalettePixel(1));
    TPaper paper = PaperOf(9);
    paper.TransColorTable[0] = 4;
    WriteBankFile(paper, ToShortString(dir.file("PLAN.B03")));
    binding.PaintBankSave(ToShortString(dir.file("PLAN.B03")), paper);
    ASSERT_TRUE(ProgramBanks()[3].Picture);
    EXPECT_EQ(ProgramBanks()[3].Picture->pixel(5, 5), PalettePixel(9));
    EXPECT_EQ(ProgramBanks()[3].Transparency[0], 4);
    ASSERT_TRUE(SceneBanks()[3].Picture);
    EXPECT_EQ(SceneBanks()[3].Picture->pixel(5, 5), PalettePixel(9));
}

// A scene of another project used to get the program's saved bank in its slot of the same
// number.
TEST_F(PaintBindingTest, SavedProgramBankLeavesTheSceneOfAnotherProjectAlone)
{
    SceneState().SceneName = ShortString("OTHER");
    binding.OpenPictureEditorOnBank(TPaintBankKind::Program, 3, 0, false);
    SceneBanks()[3].Picture = std::make_unique<TRaster>(BankWidth, BankHeight, PalettePixel(1));
    TPaper paper = PaperOf(9);
    WriteBankFile(paper, ToShortString(dir.file("PLAN.B03")));
    binding.PaintBankSave(ToShortString(dir.file("PLAN.B03")), paper);
    EXPECT_EQ(ProgramBanks()[3].Picture->pixel(5, 5), PalettePixel(9));
    EXPECT_EQ(SceneBanks()[3].Picture->pixel(5, 5), PalettePixel(1));
}

TEST_F(PaintBindingTest, BankSavedElsewhereChangesNothingInMemory)
{
    binding.OpenPictureEditorOnBank(TPaintBankKind::Program, 3, 0, false);
    TPaper paper = PaperOf(9);
    WriteBankFile(paper, ToShortString(dir.file("ELSE.B03")));
    binding.PaintBankSave(ToShortString(dir.file("ELSE.B03")), paper);
    EXPECT_FALSE(ProgramBanks()[3].Picture);
}

// A running program opens the editor on its bank 5; the person (a script) draws one pixel,
// saves and closes; the program then shows a scene with that item.
TEST_F(PaintBindingTest, RunOpensTheEditorAndGoesOnWithTheSavedBank)
{
    TSceneRecord stored;
    for (int c = 0; c < 15; ++c)
        for (int r = 0; r < 10; ++r)
            stored.cell(c, r) = EmptySceneCell;
    stored.cell(2, 1) = 5001;
    ASSERT_EQ(WriteSceneFile(dir.fileStd("PLAN.S03"), stored), TSceneFileResult::Ok);

    std::string opened;
    globals->RunModal = [&opened](TPictureEditor &e) {
        auto &form = static_cast<TPictureEditorForm &>(e);
        opened = form.CurrentFileName().str();
        form.SelectToolByTag(PixelsTool);
        SetForeColor(PaintContext(), PaletteIndexWord(12));
        QWidget *viewport = form.CanvasWidget().viewport();
        const QPoint p(3, 2); // item 1, its pixel (3, 2)
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(p), viewport->mapToGlobal(QPointF(p)), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(viewport, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(p), viewport->mapToGlobal(QPointF(p)),
                            Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(viewport, &release);
        form.Run(TPaintCommand::FileSave);
        form.Run(TPaintCommand::FileExit);
    };
    TRunHarness h;
    h.start(ProgramBuilder().add({PaintObject, Digit(5), EndOfLine, Screen, Digit(3)}));
    h.run(1000);

    EXPECT_EQ(h.errorClass(), "");
    EXPECT_EQ(opened, dir.fileStd("PLAN.B05"));
    EXPECT_TRUE(QFile::exists(dir.file("PLAN.B05")));
    EXPECT_EQ(PaintBankNumbers().ProgramBank, 5);
    const TRaster &shown = scene.background();
    EXPECT_EQ(shown.pixel(2 * 39 + 3, 1 * 29 + 2) & 0xFFFFFF, PalettePixel(12) & 0xFFFFFF);
    EXPECT_EQ(shown.pixel(2 * 39 + 4, 1 * 29 + 2) & 0xFFFFFF, PalettePixel(0) & 0xFFFFFF);
    EXPECT_TRUE(host.scriptDone());
}

} // namespace
