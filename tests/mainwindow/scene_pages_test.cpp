// The Building and Conjuring pages in the main window: a scene built with the mouse and the
// character, saved, and read back by a fresh process; the item window's choice; the scene file
// commands' questions and their failures.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QProcess>
#include <QTimer>
#include <deque>
#include <functional>

#include "core/bank_slots.h"
#include "core/command_banks.h"
#include "core/document.h"
#include "core/icon_codes.h"
#include "core/text_table.h"
#include "core/item_drawing.h"
#include "core/named_icon_bank.h"
#include "core/program_words.h"
#include "core/run_flags.h"
#include "core/scene_file.h"
#include "core/settings.h"
#include "core/ui_text.h"
#include "core/interfaces/editor_state.h"
#include "editor/icon_drag_form.h"
#include "interpreter/run_window.h"
#include "editor/inplace_edit.h"
#include "editor/program_edit.h"
#include "editor/program_view_model.h"
#include "mainwindow/main_form.h"
#include "mainwindow/main_menus_widget.h"
#include "mainwindow/main_pages_widget.h"
#include "mainwindow/raster_image_widget.h"
#include "mainwindow/run_program.h"
#include "mainwindow/scene_pages.h"
#include "platform/app_paths.h"
#include "platform/codepage.h"
#include "runtime/media_sounds.h"
#include "support/main_window_states.h"
#include "support/drag_script.h"
#include "support/fake_paint_services.h"
#include "support/program_builder.h"
#include "support/scripted_host.h"
#include "support/temp_dir.h"
#include "support/unattended_process.h"
#include "support/keep_grab.h"

using namespace tamrie;
using tamrie::test::ScopedUserFolders;
using tamrie::test::ScriptedHost;

namespace {

using Script = tamrie::test::DragScript;

QString Ui(int n) { return ToQString(GetUiText(n)); }

// Button is the one whose change causes the event and held is the set that is down after it. A
// move therefore passes NoButton with the held button, a release passes its button with NoButton,
// and a press names the same button twice.
void ToDrag(QEvent::Type type, QPoint global, Qt::MouseButton button, Qt::MouseButtons held)
{
    tamrie::test::SendToDragWindow(type, global, button, held);
}

// The widget gets its own coordinates and the matching screen position in one event. sendEvent()
// returns only when the handler has finished, so a drag that the press starts has run to its end
// when this returns. The script of its mouse steps must therefore exist before the call.
void PressOn(QWidget &widget, QPoint local, Qt::MouseButton button)
{
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(local), QPointF(widget.mapToGlobal(local)), button, button,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(&widget, &press);
}

// A key as the window's key preview receives it.
void Key(TMainForm &form, int key) { EXPECT_TRUE(form.FormKeyDown(key, Qt::NoModifier)); }

// The fixture for tests that work on the current scene through real pages. The base class brings
// the user folders and the main window's states, and the members at the end add the editor and
// interpreter states. Tests write cells either with scripted mouse drags or directly through
// SceneState(), and a direct write needs RedrawScene() or SetSceneModified() where the picture or
// the modified flag matters.
class ScenePages : public ::testing::Test, protected test::TMainWindowStates {
protected:
    // Runs after the fixture's constructor, so the states are already in place when DataFolder()
    // is asked. The scene folder has to exist before a test saves into it, because opening a file
    // for writing makes no folders.
    void SetUp() override
    {
        QDir().mkpath(DataFolder());
        QDir().mkpath(folder());
    }
    // Ends with a slash, so that a file name can be appended directly and the same text can serve
    // as the program's or the scene's folder.
    QString folder() const { return users.dir().path() + "/scenes/"; }

    TRasterImageWidget &buildImage(TMainForm &form) { return *form.PageWidget(BuildingPage).SceneImage(); }
    // The centre of a cell of the Building picture, on the screen.
    QPoint cellOnScreen(TMainForm &form, int column, int row)
    {
        // A cell is 39 pixels wide and 29 high, and 19 and 14 lead to its middle. Cell (3, 2)
        // gives the point (136, 72) in the picture, which is then mapped to the screen because the
        // drag events carry global positions.
        return buildImage(form).mapToGlobal(QPoint(column * 39 + 19, row * 29 + 14));
    }
    // The person picks an item in the item window and clicks it into a cell.
    void placeFromItemWindow(TMainForm &form, ScriptedHost &host, int item, int column, int row)
    {
        // The answer is queued before the click, since the item window is asked for while the
        // click is still being handled.
        host.answerItem(item);
        // The first release stands for the end of the click that picked the item. The item then
        // follows the pointer with no button held, which is why the move passes NoButton, and the
        // press over the cell is what puts it down.
        Script script({
            [&] { ToDrag(QEvent::MouseButtonRelease, QCursor::pos(), Qt::LeftButton, Qt::NoButton); },
            [&] { ToDrag(QEvent::MouseMove, cellOnScreen(form, column, row), Qt::NoButton, Qt::NoButton); },
            [&] { ToDrag(QEvent::MouseButtonPress, cellOnScreen(form, column, row), Qt::LeftButton, Qt::LeftButton); },
        });
        // click() comes back only after the item has been dropped. That is why done() can be
        // checked at once: a step left over means the drag ended early or never began.
        form.PageWidget(BuildingPage).Buttons(TMainCommand::Items).front()->click();
        EXPECT_TRUE(script.done());
    }
    // Drags the item of one cell to another with the button held.
    void dragCell(TMainForm &form, Qt::MouseButton button, int fromColumn, int fromRow, int toColumn, int toRow)
    {
        // Unlike an item from the item window, this one travels with the button down and is
        // dropped by the release. The button given decides the outcome: the left one moves the
        // item and the right one copies it.
        Script script({
            [&] { ToDrag(QEvent::MouseMove, cellOnScreen(form, toColumn, toRow), Qt::NoButton, button); },
            [&] { ToDrag(QEvent::MouseButtonRelease, cellOnScreen(form, toColumn, toRow), button, Qt::NoButton); },
        });
        PressOn(buildImage(form), QPoint(fromColumn * 39 + 19, fromRow * 29 + 14), button);
        EXPECT_TRUE(script.done());
    }
    void tickUntilIdle(TMainForm &form)
    {
        // Calls the tick handler directly, so no real time has to pass. The limit of 20 ticks
        // keeps a test from hanging if the animation never stops; reaching it is no failure here,
        // so the caller's next expectations have to notice it.
        for (int i = 0; i < 20 && form.ScenePages().AnimationTimer().isActive(); ++i)
            form.ScenePages().AnimationTimerTick();
    }
    static QByteArray Bytes(const TSceneRecord &record)
    {
        // The QByteArray constructor copies the bytes, so the result stays valid after the local b
        // is gone.
        const auto b = record.toBytes();
        return QByteArray(reinterpret_cast<const char *>(b.data()), static_cast<qsizetype>(b.size()));
    }

    // Test bodies keep their forms as locals, so a form is destroyed before these states end. The
    // members themselves go in reverse order, and all of them before the base class's states.
    TCurrent<TBankState>::Scoped banks;
    TCurrent<TCommandSheetState>::Scoped sheets;
    TCurrent<TProgramWordState>::Scoped words;
    TCurrent<TNamedIconBankState>::Scoped named;
    TCurrent<TProgramViewState>::Scoped view;
    TCurrent<TProgramViewControl>::Scoped viewControl;
    TCurrent<TProgramEditState>::Scoped editState;
    TCurrent<TInlineEditState>::Scoped inlineEdit;
    TCurrent<TItemDrawingState>::Scoped drawing;
    TCurrent<tTamSounds>::Scoped sounds;
};

// Follows one scene through the mouse, the character, a file and a second process. The saved bytes
// are compared with a record built separately, so every field that toBytes() writes takes part in
// the check.
TEST_F(ScenePages, ASceneBuiltByClicksIsSavedAndAFreshProcessReadsItBack)
{
    // Host and scope come before the form, so the form is destroyed first, while its questions
    // still have a host to answer them.
    ScriptedHost host;
    TScopedHost scoped(host);
    TMainForm form;
    form.InitializeMainWindow({});
    form.resize(700, 480);
    // The window is shown and its events are handled before any cell is mapped to the screen,
    // because the positions depend on a finished layout.
    form.show();
    QApplication::processEvents();

    placeFromItemWindow(form, host, 5, 3, 2);
    placeFromItemWindow(form, host, 12, 14, 9);
    // A reference to the live record, not a copy, so the checks below see what later clicks and
    // keys change.
    TSceneRecord &scene = SceneState().SceneRecord;
    EXPECT_EQ(scene.cell(3, 2), 5);
    EXPECT_EQ(scene.cell(14, 9), 12);
    EXPECT_TRUE(SceneState().SceneModified);
    EXPECT_TRUE(form.Menus().Actions(TMainCommand::SaveScene).first()->isEnabled());
    // The picture shows bank 0's item 5 in its cell.
    ASSERT_TRUE(EnsureBankLoaded(SceneTable, 0));
    // Item numbers start at 1 while the picture's columns start at 0, so item 5 lies in column 4
    // of the bank's picture. Pixel (127, 68) of the scene is compared with pixel (166, 10) of the
    // bank, both 10 pixels inside their cell. The mask drops the alpha byte and leaves the colour.
    EXPECT_EQ(buildImage(form).Raster().pixel(3 * 39 + 10, 2 * 29 + 10) & 0xFFFFFF,
              SceneBanks()[0].Picture->pixel(4 * 39 + 10, 10) & 0xFFFFFF);

    // Moved with the left button, copied with the right one.
    dragCell(form, Qt::LeftButton, 3, 2, 0, 0);
    EXPECT_EQ(scene.cell(0, 0), 5);
    EXPECT_EQ(scene.cell(3, 2), EmptySceneCell);
    dragCell(form, Qt::RightButton, 14, 9, 6, 4);
    EXPECT_EQ(scene.cell(14, 9), 12);
    EXPECT_EQ(scene.cell(6, 4), 12);

    // On the Conjuring page the character walks one cell and conjures the item chosen last in
    // front of it.
    ASSERT_TRUE(form.ChangePage(ConjuringPage));
    // A key only starts the animation, so the column is checked after the ticks have played it
    // out.
    Key(form, Qt::Key_Up);
    tickUntilIdle(form);
    EXPECT_EQ(scene.column, 2);
    Key(form, Qt::Key_Down);
    tickUntilIdle(form);
    // Item 12 was placed last, so it is the one conjured. With the character in column 2 it lands
    // in cell 2 of row 9; without the walk it would be cell 1, as in the test that conjures
    // straight away.
    EXPECT_EQ(scene.cell(2, 9), 12);

    const QString path = folder() + "budowa.S03";
    host.answerFile(path);
    form.Menus().Actions(TMainCommand::SaveSceneAs).first()->trigger();
    EXPECT_FALSE(SceneState().SceneModified);
    // The scene's number follows the extension of the chosen file, so .S03 makes it scene 3.
    EXPECT_EQ(SceneState().SceneNumber, 3);

    // Filled in by hand instead of copied from the scene. Cell (3, 2) is left out because its item
    // was moved away, and whatever is not set here must have kept the value of a new record.
    TSceneRecord expected;
    expected.cell(0, 0) = 5;
    expected.cell(14, 9) = 12;
    expected.cell(6, 4) = 12;
    expected.cell(2, 9) = 12;
    expected.column = 2;
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), Bytes(expected));
    file.close();

    // A fresh process opens the file and saves it again under another name.
    QProcess child;
    // The child gets a folder of its own below the test's folder, so that the scene file is what
    // the two processes share. The two paths travel in the environment, which the child test
    // reads.
    QProcessEnvironment env = test::UnattendedEnvironment(users.dir().path() + "/child");
    env.insert("TAMRIE_REOPEN_SCENE", path);
    env.insert("TAMRIE_RESAVE_SCENE", folder() + "kopia.S07");
    child.setProcessEnvironment(env);
    // Starts this same test program again, with a filter that selects the one test written for the
    // child.
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=FreshProcess.ReopensASceneAndSavesItAgain")});
    ASSERT_TRUE(child.waitForFinished(120000));
    const QByteArray out = child.readAllStandardOutput();
    EXPECT_EQ(child.exitCode(), 0) << out.toStdString();
    // A skipped test also ends with exit code 0. Only the count of passed tests shows that the
    // child found its paths and really did the work.
    EXPECT_TRUE(out.contains("[  PASSED  ] 1 test")) << out.toStdString();
    QFile copy(folder() + "kopia.S07");
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    // The copy is named as scene 7, yet its bytes equal those of scene 3, so the number lives in
    // the file name and not in the record.
    EXPECT_EQ(copy.readAll(), Bytes(expected));

    tamrie::test::KeepGrab(form.PageWidget(BuildingPage), QStringLiteral("tamrie_building_page.png"));
    tamrie::test::KeepGrab(form, QStringLiteral("tamrie_conjuring_window.png"));
    form.ChangePage(BuildingPage);
    QApplication::processEvents();
    tamrie::test::KeepGrab(form, QStringLiteral("tamrie_building_window.png"));
}

// The child of the test above: started with the two paths in its environment.
TEST(FreshProcess, ReopensASceneAndSavesItAgain)
{
    const QString from = qEnvironmentVariable("TAMRIE_REOPEN_SCENE");
    const QString to = qEnvironmentVariable("TAMRIE_RESAVE_SCENE");
    // In an ordinary run of all tests the variable is not set and there is nothing to reopen, so
    // the test steps aside instead of failing.
    if (from.isEmpty())
        GTEST_SKIP() << "started by the test that builds the scene";
    // This test has no fixture, so it makes the data folder itself.
    QDir().mkpath(DataFolder());
    ScriptedHost host;
    TScopedHost scoped(host);
    TMainForm form;
    form.InitializeMainWindow({});
    host.answerFile(from);
    form.Menus().Actions(TMainCommand::OpenScene).first()->trigger();
    EXPECT_EQ(SceneState().SceneRecord.cell(0, 0), 5);
    EXPECT_EQ(SceneState().SceneRecord.column, 2);
    host.answerFile(to);
    form.Menus().Actions(TMainCommand::SaveSceneAs).first()->trigger();
    // True only if both file answers were used up, which means that opening and saving each asked
    // for a file. The parent compares the whole content, so two values are enough above.
    EXPECT_TRUE(host.scriptDone());
}

TEST_F(ScenePages, DropsOnTheToolbarButtons)
{
    ScriptedHost host;
    TScopedHost scoped(host);
    TMainForm form;
    form.InitializeMainWindow({});
    // Installed after the window, so it stands in for the window's picture editor.
    test::TFakePaintServices paint;
    form.resize(700, 480);
    form.show();
    QApplication::processEvents();
    TSceneRecord &scene = SceneState().SceneRecord;
    // Written straight into the record, which does not touch the picture, hence the redraw that
    // follows.
    scene.cell(2, 3) = 5;
    form.RedrawScene();
    const auto buttonCentre = [&](TMainCommand command) {
        QAbstractButton *b = form.PageWidget(BuildingPage).Buttons(command).front();
        return b->mapToGlobal(b->rect().center());
    };
    // A moved item dropped on Draw opens the picture editor on its bank and item and goes back.
    const QPoint draw = buttonCentre(TMainCommand::DrawBank);
    Script script({
        [&] { ToDrag(QEvent::MouseMove, draw, Qt::NoButton, Qt::LeftButton); },
        [&] { ToDrag(QEvent::MouseButtonRelease, draw, Qt::LeftButton, Qt::NoButton); },
    });
    PressOn(buildImage(form), QPoint(2 * 39 + 5, 3 * 29 + 5), Qt::LeftButton);
    // Has to stop the test on failure, because the next line reads the first recorded call. In
    // that call's text the bank 0 and the item 5 stand next to each other.
    ASSERT_EQ(paint.count("OpenPictureEditorOnBank"), 1);
    EXPECT_NE(paint.calls[0].find(", 0, 5, "), std::string::npos) << paint.calls[0];
    EXPECT_EQ(scene.cell(2, 3), 5);
    // An item of the item window dropped on Help changes no cell.
    host.answerItem(7);
    const QPoint help = buttonCentre(TMainCommand::ContextHelp);
    Script second({
        [&] { ToDrag(QEvent::MouseButtonRelease, QCursor::pos(), Qt::LeftButton, Qt::NoButton); },
        [&] { ToDrag(QEvent::MouseMove, help, Qt::NoButton, Qt::NoButton); },
        [&] { ToDrag(QEvent::MouseButtonPress, help, Qt::LeftButton, Qt::LeftButton); },
    });
    form.PageWidget(BuildingPage).Buttons(TMainCommand::Items).front()->click();
    int items = 0;
    // Counts the filled cells of the whole scene instead of looking at one. Item 5 from the start
    // makes 1, and item 7 dropped into any empty cell would make 2.
    for (TIconCode cell : scene.cells)
        items += cell != EmptySceneCell;
    EXPECT_EQ(items, 1);

    // An item of the scene dropped on Items goes back and the item window opens on its bank;
    // the item chosen there follows the pointer into a cell.
    host.answerItem(9);
    const QPoint itemsButton = buttonCentre(TMainCommand::Items);
    // One press sets off two drags in a row. The first two steps carry the scene's item 5 to the
    // button with the left button held; the last two carry the newly chosen item 9 with no button
    // held until the press that drops it.
    Script third({
        [&] { ToDrag(QEvent::MouseMove, itemsButton, Qt::NoButton, Qt::LeftButton); },
        [&] { ToDrag(QEvent::MouseButtonRelease, itemsButton, Qt::LeftButton, Qt::NoButton); },
        [&] { ToDrag(QEvent::MouseMove, cellOnScreen(form, 5, 5), Qt::NoButton, Qt::NoButton); },
        [&] { ToDrag(QEvent::MouseButtonPress, cellOnScreen(form, 5, 5), Qt::LeftButton, Qt::LeftButton); },
    });
    PressOn(buildImage(form), QPoint(2 * 39 + 5, 3 * 29 + 5), Qt::LeftButton);
    EXPECT_TRUE(third.done());
    EXPECT_EQ(scene.cell(2, 3), 5);
    EXPECT_EQ(scene.cell(5, 5), 9);
    ASSERT_FALSE(host.asked().empty());
    // Item 5 belongs to bank 0, so the request names that bank and does not ask for the last one
    // used.
    EXPECT_EQ(host.asked().back().item.StartBank, 0);
    EXPECT_FALSE(host.asked().back().item.KeepLastBank);
}

TEST_F(ScenePages, TheProgrammingPagesSceneButtonOpensTheSceneEditorWithCancel)
{
    TMainForm form;
    form.InitializeMainWindow({});
    form.SetPage(ProgrammingPage);
    form.ApplyPageMenus();
    form.PageWidget(ProgrammingPage).Buttons(TMainCommand::SceneForProgram).front()->click();
    EXPECT_EQ(form.Page(), BuildingPage);
    TMainPageWidget &building = form.PageWidget(BuildingPage);
    // The form is never shown in this test, so isVisible() would be false for every button.
    // isVisibleTo() tells whether the button would appear once its page does.
    EXPECT_TRUE(building.Buttons(TMainCommand::CancelScene).front()->isVisibleTo(&building));
    EXPECT_FALSE(building.Buttons(TMainCommand::UseScene).front()->isVisibleTo(&building));
    EXPECT_FALSE(building.Buttons(TMainCommand::Exit).front()->isVisibleTo(&building));
    building.Buttons(TMainCommand::CancelScene).front()->click();
    EXPECT_EQ(form.Page(), ProgrammingPage);
}

TEST_F(ScenePages, GrabOfBothPagesWithABuiltScene)
{
    TMainForm form;
    form.InitializeMainWindow({});
    form.resize(642, 453);
    TSceneRecord &scene = SceneState().SceneRecord;
    // Grass everywhere, a path across, a house, trees and a lake: items of the built-in bank.
    for (int c = 0; c < SceneColumns; ++c)
        for (int r = 0; r < SceneRows; ++r)
            scene.cell(c, r) = 1;
    for (int c = 0; c < SceneColumns; ++c)
        scene.cell(c, 6) = 6;
    scene.cell(3, 3) = 106;
    scene.cell(4, 3) = 107;
    scene.cell(8, 2) = 91;
    scene.cell(9, 2) = 92;
    scene.cell(12, 4) = 121;
    scene.cell(1, 8) = 132;
    scene.column = 6;
    scene.row = 7;
    form.show();
    form.RedrawScene();
    QApplication::processEvents();
    // The hint over an item names it; the status line shows what follows the bar.
    QMouseEvent move(QEvent::MouseMove, QPointF(3 * 39 + 5, 3 * 29 + 5), QPointF(), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(&buildImage(form), &move);
    EXPECT_EQ(form.CurrentHint(), QStringLiteral(" przedmiot 106 ") + Ui(319));
    tamrie::test::KeepGrab(form, QStringLiteral("tamrie_grab_building.png"));
    ASSERT_TRUE(form.ChangePage(ConjuringPage));
    // Sets the item directly, since this test installs no host that could answer an item window.
    form.ScenePages().SetCurrentItemGlyph(121);
    QApplication::processEvents();
    tamrie::test::KeepGrab(form, QStringLiteral("tamrie_grab_conjuring.png"));
}

TEST_F(ScenePages, MovingASceneOfAnotherProjectIntoTheProgramAsksFirst)
{
    ScriptedHost host;
    TScopedHost scoped(host);
    TMainForm form;
    form.InitializeMainWindow({});
    std::vector<int> started;
    // Takes the place of the real drag and notes the scene number, so the test can tell a move
    // that went ahead from one that was refused.
    form.ScenePages().StartSceneCommandDrag = [&](int number) { started.push_back(number); };
    Document().ProgramFolder = ToShortString(folder());
    Document().ProgramName = ShortString("Gra");
    SceneState().SceneFolder = ToShortString(folder());
    // Differs from the program's name "Gra" only in case, and the scene still counts as the
    // program's own.
    SceneState().SceneName = ShortString("GRA");
    SceneState().SceneNumber = 4;
    EXPECT_TRUE(form.ScenePages().MoveSceneIntoProgramClick()) << "the program's own scene: no question";
    EXPECT_TRUE(host.asked().empty());
    SceneState().SceneName = ShortString("inna");
    host.answer(TMsgAnswer::No);
    EXPECT_FALSE(form.ScenePages().MoveSceneIntoProgramClick());
    ASSERT_EQ(host.asked().size(), 1u);
    EXPECT_EQ(host.asked()[0].message.Caption, QStringLiteral("Przenoszę scenę"));
    host.answer(TMsgAnswer::Yes);
    EXPECT_TRUE(form.ScenePages().MoveSceneIntoProgramClick());
    // Three calls leave two entries: the one without a question and the one answered with Yes. The
    // call answered with No must not start a drag.
    EXPECT_EQ(started, (std::vector<int>{4, 4}));
}

TEST_F(ScenePages, AFailedSaveIsReportedAndTheSceneStaysModified)
{
    ScriptedHost host;
    TScopedHost scoped(host);
    TMainForm form;
    form.InitializeMainWindow({});
    SceneState().SceneRecord.cell(1, 1) = 7;
    // Writing the cell directly does not mark the scene as changed, so the flag is set by hand.
    SetSceneModified(true);
    // The folders on this path do not exist, so the file cannot be created. The Ok queued next
    // answers the error message.
    host.answerFile(folder() + "no/such/folder/x.S01");
    host.answer(TMsgAnswer::Ok);
    form.Menus().Actions(TMainCommand::SaveSceneAs).first()->trigger();
    EXPECT_TRUE(SceneState().SceneModified);
    EXPECT_TRUE(SceneState().SceneName.empty()) << "the scene is not named after the unwritten file";
    ASSERT_FALSE(host.messageTexts().empty());
    EXPECT_TRUE(host.messageTexts().back().contains(QStringLiteral("x.S01"))) << host.messageTexts().back().toStdString();
    // Saving stays available, so the person can try again with the changes still in memory.
    EXPECT_TRUE(form.Menus().Actions(TMainCommand::SaveScene).first()->isEnabled());
}

TEST_F(ScenePages, ChangedSceneAsksBeforeTheNextOne)
{
    ScriptedHost host;
    TScopedHost scoped(host);
    TMainForm form;
    form.InitializeMainWindow({});
    SceneState().SceneRecord.cell(1, 1) = 7;
    SetSceneModified(true);
    // Cancel keeps everything; No moves on without saving.
    host.answer(TMsgAnswer::Cancel);
    form.PageWidget(BuildingPage).Buttons(TMainCommand::NextScene).front()->click();
    EXPECT_EQ(SceneState().SceneNumber, 0);
    EXPECT_EQ(SceneState().SceneRecord.cell(1, 1), 7);
    host.answer(TMsgAnswer::No);
    form.PageWidget(BuildingPage).Buttons(TMainCommand::NextScene).front()->click();
    EXPECT_EQ(SceneState().SceneNumber, 1);
    EXPECT_EQ(SceneState().SceneRecord.cell(1, 1), EmptySceneCell);
    EXPECT_EQ(form.PageWidget(BuildingPage).NumberEdit()->text(), QStringLiteral("01"));
    EXPECT_TRUE(host.scriptDone());
}

TEST_F(ScenePages, TheNumberEditOpensTheProjectsSceneAndEscPutsTheNumberBack)
{
    ScriptedHost host;
    TScopedHost scoped(host);
    TMainForm form;
    form.InitializeMainWindow({});
    Document().ProgramFolder = ToShortString(folder());
    Document().ProgramName = ShortString("gra");
    TSceneRecord stored;
    stored.cell(4, 4) = 9;
    // Written before the number is entered, under the program's name and with 7 as its extension,
    // which is how the edit finds it.
    ASSERT_EQ(WriteSceneFile(ToShortString(folder() + "gra.S07").view(), stored), TSceneFileResult::Ok);
    QLineEdit &number = *form.PageWidget(BuildingPage).NumberEdit();
    number.setText(QStringLiteral("4"));
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    // The typed 4 is given up and the edit shows the current scene's number again, padded to two
    // digits.
    QCoreApplication::sendEvent(&number, &esc);
    EXPECT_EQ(number.text(), QStringLiteral("00"));
    number.setText(QStringLiteral("7"));
    // setText() clears the edit's modified flag, so it is set again to make the text count as
    // typed. The signal is then emitted directly, which spares the test from moving the keyboard
    // focus.
    number.setModified(true);
    emit number.editingFinished();
    EXPECT_EQ(SceneState().SceneNumber, 7);
    EXPECT_EQ(std::string(SceneState().SceneName.view()), "gra");
    EXPECT_EQ(SceneState().SceneRecord.cell(4, 4), 9);
    EXPECT_EQ(number.text(), QStringLiteral("07"));
}

TEST_F(ScenePages, ConjuringChoosesAnItemAndConjuresItInFront)
{
    ScriptedHost host;
    TScopedHost scoped(host);
    TMainForm form;
    form.InitializeMainWindow({});
    ASSERT_TRUE(form.ChangePage(ConjuringPage));
    TMainPageWidget &conjuring = form.PageWidget(ConjuringPage);
    EXPECT_FALSE(conjuring.Buttons(TMainCommand::Conjure).front()->isVisibleTo(&conjuring)) << "no item yet";
    host.answerItem(33);
    // With no item chosen yet, Return first opens the item window and then conjures the choice in
    // the same go, so a single key press leads to both the question and the filled cell.
    Key(form, Qt::Key_Return);
    ASSERT_EQ(host.asked().size(), 1u);
    EXPECT_TRUE(host.asked()[0].item.SceneBanks);
    tickUntilIdle(form);
    EXPECT_EQ(SceneState().SceneRecord.cell(1, 9), 33);
    EXPECT_EQ(form.ScenePages().Conjure().CurrentConjureItem, 33);
    // The conjure button shows the item now.
    TMainPageWidget &page = form.PageWidget(ConjuringPage);
    EXPECT_TRUE(page.Buttons(TMainCommand::Conjure).front()->isVisibleTo(&page));
    EXPECT_FALSE(page.Buttons(TMainCommand::Conjure).front()->icon().isNull());
    // Nothing chosen: nothing conjured.
    host.answerItem(-1);
    form.ScenePages().TurnLeftClick();
    Key(form, Qt::Key_Return);
    // A conjuring runs on the animation timer, so an idle timer shows that none was started.
    EXPECT_FALSE(form.ScenePages().AnimationTimer().isActive());
}

TEST_F(ScenePages, AfterARunTheCharacterSoundsFollowTheOption)
{
    Settings().TamrieSounds = true;
    // Set to the opposite of the option, so that the value seen after the run can only come from
    // the run. The second run starts from true and checks the other direction the same way.
    TamSounds().SoundsOn = false;
    ProgramBuilder().add({CmdNeMrak}).install();
    RunFlags().UnattendedMode = true;
    RunProgram();
    EXPECT_TRUE(TamSounds().SoundsOn);
    Settings().TamrieSounds = false;
    RunProgram();
    EXPECT_FALSE(TamSounds().SoundsOn);
    // The run form outlives RunProgram(), so it is freed here, before the fixture's states end.
    FreeRunForm();
}

TEST_F(ScenePages, UseWritesTheSceneNumberIntoTheProgram)
{
    ProgramBuilder().add({CmdNeMrak, BuildScene, Digit(1), Digit(2), CmdNeMrak}).install();
    // Positions 2 and 3 hold the digits 1 and 2. Both are replaced by a single literal, so five
    // codes become four and the closing command moves from position 4 to position 3.
    TScenePages::UseSceneInProgram(2, 3, 12);
    const TProgramBuffer &program = Document().Program;
    ASSERT_EQ(program.count, 4);
    EXPECT_EQ(program[1], BuildScene);
    ASSERT_TRUE(IsLiteralCode(program[2]));
    // The last five decimal digits of a literal's code are its index in the text table, which is
    // why the code is first checked to be a literal. The number is stored as text with three
    // digits, so 12 becomes "012".
    EXPECT_EQ(std::string(TextTableEntry(program[2] % 100000).text.view()), "012");
    EXPECT_EQ(program[3], CmdNeMrak);
}

} // namespace
