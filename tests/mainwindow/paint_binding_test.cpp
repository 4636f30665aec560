// The main window's binding of the picture editor: which file it opens for a bank, the banks
// served from the default files and the built-in picture, the saved bank copied into the bank
// tables, and a running program that opens the editor and goes on with what was drawn.
#include <QCoreApplication>
#include <QDir>
#include <QMouseEvent>
#include <QPushButton>
#include <gtest/gtest.h>

#include "core/bank_file.h"
#include "core/bank_slots.h"
#include "core/command_codes.h"
#include "core/icon_codes.h"
#include "core/document.h"
#include "core/scene_file.h"
#include "core/interfaces/editor_state.h"
#include "core/run_flags.h"
#include "core/text_table.h"
#include "editor/animation_definition.h"
#include "editor/icon_drag_form.h"
#include "interpreter/animated_items.h"
#include "interpreter/run_messages.h"
#include "interpreter/run_scene.h"
#include "mainwindow/main_form.h"
#include "mainwindow/paint_binding.h"
#include "paint/animator_form.h"
#include "paint/paint_canvas_widget.h"
#include "paint/paint_context.h"
#include "paint/paint_tools.h"
#include "paint/picture_editor_form.h"
#include "platform/app_paths.h"
#include "platform/codepage.h"
#include "platform/message_bus.h"
#include "runtime/picture_commands.h"
#include "support/drag_script.h"
#include "support/main_window_states.h"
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

// The main window built as the program builds it: the animator's result, prepared for a drag
// into the program, is dragged at once when no program runs and not while one runs, as with
// every other drag starter.
class MainWindowPaint : public ::testing::Test, protected TMainWindowStates {
protected:
    void SetUp() override { QDir().mkpath(DataFolder()); }

    TCurrent<TUnattendedState>::Scoped unattended;
    TCurrent<TPictureEditorGlobals>::Scoped editors;
    TCurrent<TPaintBankNumbers>::Scoped numbers;
};

TEST_F(MainWindowPaint, APreparedSequenceIsDraggedOnlyWhileNoProgramRuns)
{
    for (const bool running : {false, true}) {
        SCOPED_TRACE(running ? "running" : "idle");
        TMainForm form;
        form.InitializeMainWindow({});
        editors->RunModal = [](TPictureEditor &e) {
            auto &window = static_cast<TPictureEditorForm &>(e);
            TSequence s;
            s.FirstItem = 2;
            s.LastItem = 4;
            window.OpenAnimator(s);
            ASSERT_NE(window.Animator(), nullptr);
            window.Animator()->UseButton()->click();
        };
        bool dragged = false;
        tamrie::test::DragScript script({[&] {
            if (TIconDragForm *drag = TIconDragForm::Active()) {
                dragged = true;
                drag->CancelAndClose();
            }
        }});
        DragRecord().ImageWord = 0;
        RunFlags().RunActive = running;
        PaintServicesSlot::get().OpenPictureEditorOnBank(TPaintBankKind::Program, 3, 0, false);
        RunFlags().RunActive = false;
        QCoreApplication::processEvents();
        EXPECT_EQ(dragged, !running);
        EXPECT_EQ(DragRecord().ImageWord, AniIDDef) << "the commands are prepared all the same";
        form.FormHide();
    }
}

// A result that no longer fits into a full program is refused, and the number literals made for
// its commands leave the text table again.
TEST(SequenceResult, ARefusedResultLeavesNoLiteralsBehind)
{
    TCurrent<TDocument>::Scoped document;
    ProgramBuffer().count = MaxProgramWords - 3;
    const size_t before = CurrentTextTable().size();
    TSequence s;
    s.FirstItem = 1;
    s.LastItem = 2;
    s.Duration = 700;
    s.Repetitions = 3;
    s.Transfer = 1 | 2 | 4; // items, duration and repetitions: two literals
    EXPECT_EQ(ApplySequenceResult(ShortString("PLAN.B03"), s, -1, -1), TSequenceResult::Refused);
    EXPECT_EQ(CurrentTextTable().size(), before);
}

// The animator's preview moves the item from its start to its end. A definition written with
// one block only, start or end, is run as a program: the item moves the same way.
TEST(SequenceResult, ADefinitionWithOneBlockRunsAsTheAnimatorShowedIt)
{
    struct Case {
        const char *name;
        uint32_t block;
    };
    for (const Case &c : {Case{"start block", 0x40}, Case{"end block", 0x1000}}) {
        SCOPED_TRACE(c.name);
        SceneFixture scene;
        SceneFixture::InstallBank(
            5, [](int item, int, int) { return Palette(item % 16); }, [](int) -> uint8_t { return 255; });
        TRunHarness h;
        TSequence s;
        s.FirstItem = s.LastItem = 0;
        s.Duration = 165;
        s.PlaySteps = 4;
        s.StartX = 39;
        s.StartY = 29;
        s.EndX = 117;
        s.EndY = 29;
        s.EmptyCoordinates = 0;
        // Items, duration, play, both coordinates of both ends, and the one block.
        s.Transfer = 0x1 | 0x2 | 0x20 | (0x400 | 0x800) | ((0x400 | 0x800) << 6) | c.block;
        ProgramBuilder program;
        for (TIconCode code : SequenceCommands(s, 5, true)) {
            if (IsLiteralCode(code))
                program.literal(std::string(TextTableEntry(TextKeyOf(code)).text.view()));
            else
                program.add(code);
        }
        program.add({EndOfLine, CmdStep});
        h.start(program);
        h.run(1);
        const TRunAnimatedItem &item = AnimatedItemState().AnimatedItems[0];
        std::vector<int32_t> places = {item.x};
        while (AnimatedItemState().RunningAnimItem >= 0 && places.size() < 20) {
            h.slice();
            places.push_back(item.x);
        }
        h.run(100);
        EXPECT_EQ(h.errorText(), "");
        // Three 55 ms steps from its start at 39 to its end at 117, the first one shown at once.
        EXPECT_EQ(places, (std::vector<int32_t>{65, 91, 117}));
    }
}

} // namespace
