// The services of windows and devices: without any window the engine's calls do nothing and
// get answers that neither lose work nor wait; the test doubles record what was asked of them.
#include <gtest/gtest.h>

#include "core/interfaces/editor_services.h"
#include "core/interfaces/editor_state.h"
#include "core/interfaces/main_window_services.h"
#include "core/interfaces/media_device.h"
#include "core/interfaces/paint_services.h"
#include "core/interfaces/run_host.h"
#include "core/run_flags.h"
#include "support/fake_editor_services.h"
#include "support/fake_main_window_services.h"
#include "support/fake_media_device.h"
#include "support/fake_paint_services.h"
#include "support/fake_run_host.h"

namespace tamrie {
namespace {

using test::TFakeEditorServices;
using test::TFakeMainWindowServices;
using test::TFakeMediaDevice;
using test::TFakePaintServices;
using test::TFakeRunHost;

TEST(EngineInterfaces, WithoutWindow_EveryCallDoesNothing)
{
    // A service still installed by another test would receive the calls below, and the defaults
    // would go untested. Hence the test stops at once if a slot is taken.
    ASSERT_FALSE(EditorServicesSlot::installed());
    ASSERT_FALSE(MainWindowServicesSlot::installed());
    ASSERT_FALSE(RunHostSlot::installed());
    ASSERT_FALSE(MediaDeviceSlot::installed());
    ASSERT_FALSE(PaintServicesSlot::installed());

    // These calls return nothing to compare: the test passes when they come back. Arguments such
    // as -1 are included, since the defaults must bear them too.
    TEditorServices &editor = EditorServices();
    editor.SetProgramModified(true);
    editor.SetSelection(1, 5);
    editor.DeleteSelectedBlock();
    editor.RepaintProgramView();
    editor.UpdateProgramScrollBars();
    editor.ScrollProgramToLine(3);
    editor.ScrollProgramToColumn(2);
    editor.InvertProgramViewCell(1, 1);
    editor.PreviewLiteralWidth(4);
    editor.ResetRunViewState();
    editor.SetRunMenuState(false);
    editor.RunProgram(true);
    editor.HideCommandPalette();
    editor.SetCurrentItemGlyph(-1);
    editor.AddFontMenuItem(-1, ShortString("Arial"));
    editor.RefreshHelpersIfVisible();
    editor.ResetResourceTableDialog();
    editor.SetVideoPaused(true);
    editor.WaitOrStopVideo(-2);
    editor.InsertBufferFree();

    TMainWindowServices &main = MainWindowServices();
    main.UpdateCaption();
    main.ShowHintInStatusBar();
    main.SetStatusText(ShortString("x"));
    main.SetBusyCursor(true);
    main.ShowProgrammingPage();
    main.AddRecentFile(ShortString("C:\\A.TPR"));

    TRunHost &run = RunHost();
    // A real raster is passed, as ShowScene takes one whether or not there is a window to show it.
    TRaster scene(585, 290);
    run.ShowScene(scene, 0, 0, 585, 290);
    run.ProcessMessages();
    run.ScheduleNextStep(0);
    run.SetPauseButton(true);
    run.SetSceneCursor(3);
    run.MovePointerTo(10, 10);
    EXPECT_FALSE(run.PauseButtonDown());
    EXPECT_FALSE(run.WatchPanelShown());
    // Code that draws on the panel has to expect a null surface when no window supplies one.
    EXPECT_EQ(run.WatchPanelSurface(), nullptr);
    run.PresentWatchPanel();
    run.ReleaseMouseButtons();
    EXPECT_FALSE(run.IsKeyToggled(20));

    PaintServices().OpenPictureEditorOnBank(TPaintBankKind::Program, 3, 1, false);
    PaintServices().OpenPictureEditorOnFile(ShortString("a.B03"), true);
}

TEST(EngineInterfaces, WithoutWindow_SaveQuestionKeepsTheWork)
{
    // With a Cancel button the default answer is Cancel, so the action that would drop the work is
    // given up. Without one the answer is Yes and the changes are saved, forced or not; No is
    // never the answer.
    struct Case {
        bool withCancel;
        bool forced;
        int answer;
    };
    for (const Case &c : {Case{true, false, SaveChangesCancel}, Case{false, false, SaveChangesYes},
                          Case{false, true, SaveChangesYes}}) {
        SCOPED_TRACE(testing::Message() << "withCancel " << c.withCancel << " forced " << c.forced);
        EXPECT_EQ(MainWindowServices().RunSaveChangesForm(ShortString("a"), ShortString("b"), c.withCancel, c.forced),
                  c.answer);
    }
}

TEST(EngineInterfaces, WithoutWindow_WaitEndsAtOnceWithItsCondition)
{
    int asked = 0;
    // The default does not loop: it asks the condition once and returns what it got. A false
    // result therefore means that the wait was given up, and callers have to handle it.
    EXPECT_FALSE(RunHost().WaitUntil([&] {
        ++asked;
        return false;
    }));
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(RunHost().WaitUntil([] { return true; }));
}

TEST(EngineInterfaces, WithoutDevice_NothingOpensOrPlays)
{
    int ended = 0;
    // The callback holds a reference to the local counter, so it has to be removed before this
    // test returns; the last line does that.
    MediaDevice().SetEndNotification([&](TMediaId) { ++ended; });
    TMediaId id = MediaDevice().Open(TMediaKind::Wave, QStringLiteral("/tmp/x.wav"));
    EXPECT_EQ(id, NoMedia);
    // The id of a failed open may be passed on to the other calls: playing fails, the length is
    // -1, and Stop and Close do nothing and report no end.
    EXPECT_FALSE(MediaDevice().Play(id, -1, -1));
    EXPECT_FALSE(MediaDevice().IsPlaying(id));
    EXPECT_EQ(MediaDevice().LengthMs(id), -1);
    EXPECT_EQ(MediaDevice().FileLengthMs(TMediaKind::Midi, QStringLiteral("/tmp/x.mid")), -1);
    MediaDevice().Stop(id);
    MediaDevice().Close(id);
    EXPECT_EQ(ended, 0);
    MediaDevice().SetEndNotification(nullptr);
}

TEST(ServiceSlot, ScopedInstall_NestsAndPutsThePreviousBack)
{
    EXPECT_FALSE(EditorServicesSlot::installed());
    {
        // Constructing a fake installs it and its destructor puts back the one before, so fakes
        // must go in the reverse order of their creation, as nested scopes ensure.
        TFakeEditorServices outer;
        EXPECT_EQ(&EditorServices(), &outer);
        {
            TFakeEditorServices inner;
            EditorServices().RepaintProgramView();
            // Only the innermost fake hears the call; it isn't passed on to the outer one.
            EXPECT_EQ(inner.calls.size(), 1u);
            EXPECT_TRUE(outer.calls.empty());
        }
        EXPECT_EQ(&EditorServices(), &outer);
        EditorServices().RepaintProgramView();
        EXPECT_EQ(outer.calls.size(), 1u);
    }
    EXPECT_FALSE(EditorServicesSlot::installed());
}

TEST(ServiceSlot, InstallNull_GoesBackToTheDefault)
{
    TFakeRunHost fake;
    RunHostSlot::install(nullptr);
    EXPECT_FALSE(RunHostSlot::installed());
    RunHost().ProcessMessages();
    // The fake is still alive here but no longer installed, so the call goes to the default and
    // leaves no record.
    EXPECT_TRUE(fake.calls.empty());
    RunHostSlot::install(&fake); // the fake's own scope removes it again
}

TEST(FakeEditorServices, RecordsCallsWithTheirArgumentsInOrder)
{
    TFakeEditorServices editor;
    EditorServices().SetProgramModified(true);
    EditorServices().SetSelection(2, 7);
    EditorServices().ScrollProgramToLine(-1);
    EditorServices().AddFontMenuItem(3, ShortString("Courier New"));
    EditorServices().SetRunMenuState(false);
    // Each call is kept as text, with strings in quotes and booleans as words, so a single
    // comparison checks names, arguments and order.
    EXPECT_EQ(editor.calls, (std::vector<std::string>{"SetProgramModified(true)", "SetSelection(2, 7)",
                                                      "ScrollProgramToLine(-1)",
                                                      "AddFontMenuItem(3, \"Courier New\")",
                                                      "SetRunMenuState(false)"}));
    // Besides the record, the fake keeps the last state it was told, so a test can ask for the
    // result without searching the calls.
    EXPECT_TRUE(editor.shownModified);
    EXPECT_FALSE(editor.runMenusEnabled);
    EXPECT_EQ(editor.count("SetSelection"), 1);
    // Counting compares the whole name; a mere beginning of it does not match.
    EXPECT_EQ(editor.count("SetSel"), 0);
}

TEST(FakeMainWindowServices, AnswersFromItsScriptThenLikeTheDefault)
{
    TFakeMainWindowServices window;
    // Answers are used up from the front. The third question finds none left and gets the default,
    // which is Cancel because the button is offered.
    window.saveChangesAnswers = {SaveChangesNo, SaveChangesYes};
    const ShortString l1("Program był zmieniony."), l2("Zapisać zmiany?");
    EXPECT_EQ(MainWindowServices().RunSaveChangesForm(l1, l2, true, false), SaveChangesNo);
    EXPECT_EQ(MainWindowServices().RunSaveChangesForm(l1, l2, true, false), SaveChangesYes);
    EXPECT_EQ(MainWindowServices().RunSaveChangesForm(l1, l2, true, false), SaveChangesCancel);
    EXPECT_EQ(window.count("RunSaveChangesForm"), 3);
}

TEST(FakeMainWindowServices, KeepsStatusLineAndRecentFiles)
{
    TFakeMainWindowServices window;
    MainWindowServices().SetStatusText(ShortString(" >>> czekaj"));
    EXPECT_EQ(window.statusText, " >>> czekaj");
    // Showing the hint empties the status text that was set before it.
    MainWindowServices().ShowHintInStatusBar();
    EXPECT_EQ(window.statusText, "");
    MainWindowServices().AddRecentFile(ShortString("A"));
    MainWindowServices().AddRecentFile(ShortString("B"));
    // Adding a known file moves it to the front instead of listing it twice: B, A becomes A, B.
    MainWindowServices().AddRecentFile(ShortString("A"));
    EXPECT_EQ(window.recentFiles, (std::vector<std::string>{"A", "B"}));
}

TEST(FakeRunHost, WaitRunsQueuedEventsUntilTheConditionHolds)
{
    TFakeRunHost host;
    int delivered = 0;
    for (int i = 0; i < 3; ++i)
        host.post([&] { ++delivered; });
    // The condition is checked between events, so the wait stops after the second and leaves the
    // third in the queue for a later wait.
    EXPECT_TRUE(RunHost().WaitUntil([&] { return delivered == 2; }));
    EXPECT_EQ(delivered, 2);
    EXPECT_EQ(host.events.size(), 1u);
    // With nothing left to deliver the wait gives up instead of hanging.
    EXPECT_FALSE(RunHost().WaitUntil([&] { return delivered == 5; }));
    EXPECT_EQ(delivered, 3);
}

TEST(FakeRunHost, RecordsStepTimingAndPause)
{
    TFakeRunHost host;
    RunHost().ScheduleNextStep(55);
    RunHost().SetPauseButton(true);
    EXPECT_EQ(host.lastStepDelay, 55);
    EXPECT_TRUE(RunHost().PauseButtonDown());
    // PauseButtonDown was called as well but is missing from the list: the fake records the
    // command, not the question.
    EXPECT_EQ(host.calls, (std::vector<std::string>{"ScheduleNextStep(55)", "SetPauseButton(true)"}));
}

TEST(FakeMediaDevice, EveryPlayingMediumEndsWithOneNotification)
{
    TFakeMediaDevice device;
    // Only files entered here can be opened, and the number is their length in milliseconds. Any
    // other name gives NoMedia.
    device.playable[QStringLiteral("a.wav")] = 1200;
    std::vector<TMediaId> ended;
    MediaDevice().SetEndNotification([&](TMediaId id) { ended.push_back(id); });

    EXPECT_EQ(MediaDevice().Open(TMediaKind::Wave, QStringLiteral("missing.wav")), NoMedia);
    TMediaId a = MediaDevice().Open(TMediaKind::Wave, QStringLiteral("a.wav"));
    ASSERT_NE(a, NoMedia);
    EXPECT_EQ(MediaDevice().LengthMs(a), 1200);
    EXPECT_TRUE(MediaDevice().Play(a, -1, -1));
    EXPECT_TRUE(MediaDevice().IsPlaying(a));
    // Stop ends the medium and sends the notification at once, so Close finds nothing playing.
    MediaDevice().Stop(a);
    MediaDevice().Close(a); // already ended: no second notification
    EXPECT_EQ(ended, std::vector<TMediaId>{a});
    EXPECT_FALSE(MediaDevice().IsPlaying(a));

    TMediaId b = MediaDevice().Open(TMediaKind::Wave, QStringLiteral("a.wav"));
    MediaDevice().Play(b, 0, 500);
    // Ends the medium as if it had played to its end, which notifies in the same way as Stop.
    device.finish(b);
    EXPECT_EQ(ended, (std::vector<TMediaId>{a, b}));
    EXPECT_EQ(device.count("Play"), 2);
}

TEST(FakePaintServices, RecordsOpeningsAndRunsTheEditingStandIn)
{
    TFakePaintServices paint;
    int edited = 0;
    // Runs inside each opening call, so a test can change the picture as a user would before the
    // editor closes.
    paint.whileOpen = [&] { ++edited; };
    PaintServices().OpenPictureEditorOnBank(TPaintBankKind::Scene, 12, 5, true);
    PaintServices().OpenPictureEditorOnFile(ShortString("X.B01"), false);
    EXPECT_EQ(edited, 2);
    // The bank kind is recorded as its number: Scene appears as 1.
    EXPECT_EQ(paint.calls, (std::vector<std::string>{"OpenPictureEditorOnBank(1, 12, 5, true)",
                                                     "OpenPictureEditorOnFile(\"X.B01\", false)"}));
}

TEST(ProgramViewState, LoadKeepsTopLineAndLeftColumn_CloseResetsAll)
{
    TCurrent<TProgramViewState>::Scoped fresh;
    TProgramViewState &view = ProgramViewState();
    // Sets every field to a value other than zero, so a field that a reset forgets is noticed. It
    // runs again before the second half, because the first reset has already cleared part of the
    // state.
    auto scrolled = [&] {
        view.TopLine = 7;
        view.TopCell = 40;
        view.LeftColumn = 3;
        view.SelectionFrom = 4;
        view.SelectionTo = 9;
    };
    scrolled();
    EXPECT_TRUE(view.hasSelection());
    // A load keeps the line and column in view, but the cell and the selection are indexes into
    // the old program and are cleared.
    view.resetForLoad();
    EXPECT_EQ(view.TopLine, 7);
    EXPECT_EQ(view.LeftColumn, 3);
    EXPECT_EQ(view.TopCell, 0);
    EXPECT_FALSE(view.hasSelection());

    scrolled();
    view.resetForClose();
    EXPECT_EQ(view.TopLine, 0);
    EXPECT_EQ(view.LeftColumn, 0);
    EXPECT_EQ(view.TopCell, 0);
    EXPECT_FALSE(view.hasSelection());
}

TEST(ProgramViewState, SelectionFromNotBelowToIsEmpty)
{
    // The selection exists only while From is below To, so 5 to 5 and 6 to 5 are both empty and
    // need no special value.
    TProgramViewState view;
    view.SelectionFrom = 5;
    view.SelectionTo = 5;
    EXPECT_FALSE(view.hasSelection());
    view.SelectionFrom = 6;
    EXPECT_FALSE(view.hasSelection());
}

TEST(SharedFlags, StartClearAndAreFreshInAScope)
{
    TCurrent<TRunFlags>::Scoped fresh;
    EXPECT_FALSE(RunFlags().RunActive);
    EXPECT_FALSE(RunFlags().NoFileConfirm);
    EXPECT_FALSE(RunFlags().UnattendedMode);
    RunFlags().RunActive = true;
    {
        // The inner scope starts with clear flags even though the outer one is set, and leaving it
        // brings the outer flags back. A test can thus set flags without passing them on to the
        // next.
        TCurrent<TRunFlags>::Scoped inner;
        EXPECT_FALSE(RunFlags().RunActive);
    }
    EXPECT_TRUE(RunFlags().RunActive);
    TCurrent<TApplicationFlags>::Scoped app;
    EXPECT_FALSE(ApplicationFlags().ApplicationReady);
}

} // namespace
} // namespace tamrie
