// Programs run in the run window: the character as the window shows it, keys and mouse buttons
// as they reach the event queue, the pause, Esc, and the faulty icon blinking after an error.
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMouseEvent>

#include "core/command_codes.h"
#include "core/icon_codes.h"
#include "core/ui_text.h"
#include "core/interfaces/editor_state.h"
#include "interpreter/character.h"
#include "interpreter/run_scene.h"
#include "interpreter/run_state.h"
#include "devices/lock_key_leds.h"
#include "core/glyph_button_widget.h"
#include "mainwindow/run_window_fixture.h"
#include "runtime/event_queue.h"
#include "runtime/variables.h"
#include "runtime/watch_panel.h"
#include "platform/codepage.h"
#include "support/temp_dir.h"

namespace tamrie {
namespace {

using test::RunWindowFixture;

ProgramBuilder Program(const std::vector<TIconCode> &codes)
{
    ProgramBuilder p;
    for (TIconCode c : codes)
        p.add(c);
    return p;
}

void ClickButton(QWidget &w)
{
    // The point is relative to the button, so the button must be larger than 5 x 5. Qt passes the
    // buttons held after the event: the left one for the press, none for the release.
    const QPointF at(5, 5);
    QMouseEvent down(QEvent::MouseButtonPress, at, w.mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&w, &down);
    QMouseEvent up(QEvent::MouseButtonRelease, at, w.mapToGlobal(at), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&w, &up);
}

QString Hint(int n) { return ToQString(GetUiText(n)); }

// Pixels of the cell (col, row) of the shown scene that are not black.
int LitPixels(const QImage &scene, int col, int row)
{
    // Column and row count from 0 here, while the scene record counts from 1. The mask drops the
    // alpha byte, so opaque black counts as dark. A cell has 39 * 29 = 1131 pixels.
    int n = 0;
    for (int y = row * 29; y < row * 29 + 29; ++y)
        for (int x = col * 39; x < col * 39 + 39; ++x)
            if ((scene.pixel(x, y) & 0xFFFFFF) != 0)
                ++n;
    return n;
}

// The character starts in column 1, row 10, facing east. Directions run clockwise from 1: east 1,
// south 2, west 3, north 4, so a left turn from east gives 4. At the scene's edge a step leaves
// the cell unchanged and the run goes on.
TEST(RunWindow, WalksAndTurns_LeaveTheCharacterWhereTheWindowShowsIt)
{
    struct Case {
        const char *name;
        std::vector<TIconCode> codes;
        int column, row, direction;
    };
    const std::vector<Case> cases = {
        {"two steps east", {CmdStep, CmdStep}, 3, 10, 1},
        {"a turn right faces south", {CmdStep, CmdRight}, 2, 10, 2},
        {"left then up two rows", {CmdLeft, CmdStep, EndOfLine, CmdStep}, 1, 8, 4},
        {"a step west at the edge stays", {CmdRight, CmdRight, CmdStep}, 1, 10, 3},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        RunWindowFixture f;
        f.start(Program(c.codes));
        f.run();
        EXPECT_FALSE(RunFlags().RunActive);
        const TSceneRecord &scene = RunSceneRecord();
        EXPECT_EQ(scene.column, c.column);
        EXPECT_EQ(scene.row, c.row);
        EXPECT_EQ(scene.direction, c.direction);
        // The window shows the character in its cell, and nothing where it started from.
        EXPECT_GT(LitPixels(f.form->ShownScene(), c.column - 1, c.row - 1), 50);
        // The last case ends where it began, so only the others can ask for an empty starting
        // cell. That check shows that the walk erased the old picture.
        if (c.column != 1 || c.row != 10) {
            EXPECT_EQ(LitPixels(f.form->ShownScene(), 0, 9), 0);
        }
    }
}

TEST(RunWindow, Walk_MovesInSubStepsSpreadOverTheStepDelay)
{
    RunWindowFixture f;
    f.start(Program({CmdStep}));
    // The step itself and seven sub-steps, each 60 ms apart at the start speed.
    int slices = 0;
    // Drives the slices itself instead of calling f.run(), because the gap before each one is
    // checked. Slices that are already due add no gap but still count, hence at least 8 rather
    // than exactly 8.
    while (RunFlags().RunActive && slices < 100) {
        const int32_t ahead = StepLoopState().NextStepTime - ReadRunClock();
        if (ahead > 0) {
            EXPECT_EQ(ahead, 60);
            f.clock.advance(ahead);
        }
        f.form->StepNow();
        ++slices;
    }
    EXPECT_EQ(RunSceneRecord().column, 2);
    EXPECT_GE(slices, 8);
}

struct KeyCase {
    const char *name;
    int qtKey;
    Qt::KeyboardModifiers modifiers;
    QString text;
    int virtualKey;
};

TEST(RunWindow, Keys_ReachTheQueueAsWindowsKeyCodes)
{
    // The expected numbers are Windows virtual key codes, which differ from Qt's: the letter gives
    // 65 for A although "a" was typed, and the left arrow gives 37. The arrow has no text, so only
    // its key code can identify it.
    const std::vector<KeyCase> cases = {
        {"letter", Qt::Key_A, Qt::NoModifier, "a", 65},
        {"Enter", Qt::Key_Return, Qt::NoModifier, "\r", 13},
        {"arrow", Qt::Key_Left, Qt::NoModifier, "", 37},
        {"keypad 5 as the digit key", Qt::Key_5, Qt::KeypadModifier, "5", 53},
        {"space", Qt::Key_Space, Qt::NoModifier, " ", 32},
    };
    for (const KeyCase &c : cases) {
        SCOPED_TRACE(c.name);
        RunWindowFixture f;
        f.start(Program({CmdStep}));
        QKeyEvent press(QEvent::KeyPress, c.qtKey, c.modifiers, c.text);
        QCoreApplication::sendEvent(f.form.get(), &press);
        const tMessageQueue &q = *EventQueueState().EventQueue;
        // A key with a character may add a second event, so the test looks at the front for the
        // press and, later, at the back for the release. No slice runs in between that could take
        // events out.
        ASSERT_GE(q.Count(), 1u);
        EXPECT_EQ(q.Events().front().type, EventPressed);
        EXPECT_EQ(q.Events().front().value & 0xFFFF, c.virtualKey);
        // The table is indexed by the virtual key code and holds 1 while the key is down. The
        // release must clear the same entry and bring the count of held keys back to 0.
        EXPECT_EQ(RunState().KeyDownTable[static_cast<size_t>(c.virtualKey)], 1);
        QKeyEvent release(QEvent::KeyRelease, c.qtKey, c.modifiers, c.text);
        QCoreApplication::sendEvent(f.form.get(), &release);
        EXPECT_EQ(q.Events().back().type, EventReleased);
        EXPECT_EQ(q.Events().back().value & 0xFFFF, c.virtualKey);
        EXPECT_EQ(RunState().KeyDownTable[static_cast<size_t>(c.virtualKey)], 0);
        EXPECT_EQ(RunState().HeldKeyCount, 0);
    }
}

TEST(RunWindow, TypedCharacter_IsPostedAfterItsKey)
{
    RunWindowFixture f;
    f.start(Program({CmdStep}));
    QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
    QCoreApplication::sendEvent(f.form.get(), &press);
    const tMessageQueue &q = *EventQueueState().EventQueue;
    ASSERT_EQ(q.Count(), 2u);
    // The character event carries the code of the typed "a", 97, not the key code 65 of the event
    // before it.
    EXPECT_EQ(q.Events()[1], (TInputEvent{EventCharacter, 'a'}));
}

TEST(RunWindow, InputDisabled_KeysAndEscReachNothing)
{
    RunWindowFixture f;
    f.start(Program({CmdStep}));
    // Esc would end an ordinary run. With the input disabled it must not even be queued, so the
    // run is still active afterwards and the fixture closes it.
    RunState().InputEnabled = 0;
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier, QString(QChar(27)));
    QCoreApplication::sendEvent(f.form.get(), &esc);
    EXPECT_TRUE(RunFlags().RunActive);
    EXPECT_EQ(EventQueueState().EventQueue->Count(), 0u);
}

TEST(RunWindow, KeyWhilePaused_ResumesAndIsLost)
{
    RunWindowFixture f;
    f.start(Program({CmdStep}));
    const int32_t before = ReadRunClock();
    f.form->SetPauseButton(true);
    EXPECT_TRUE(f.form->PauseButtonDown());
    // Time passes only while the run is paused. The key lets the run go on but is not queued, and
    // the 5000 ms are taken out of the run clock, so it reads the same as before the pause.
    f.clock.advance(5000);
    QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
    QCoreApplication::sendEvent(f.form.get(), &press);
    EXPECT_FALSE(f.form->PauseButtonDown());
    EXPECT_EQ(EventQueueState().EventQueue->Count(), 0u);
    // The step clock did not see the pause.
    EXPECT_EQ(ReadRunClock(), before);
}

TEST(RunWindow, PauseButton_HoldsTheStepsUntilItGoesUp)
{
    RunWindowFixture f;
    // The closing KbdInputChar waits for a key, so the run is still active when both steps are
    // done and its state can be checked.
    f.start(Program({CmdStep, CmdStep, KbdInputChar}));
    const int start = RunSceneRecord().column;
    f.form->SetPauseButton(true);
    // Gives the run 2000 ms and 20 slices, far more than the two steps need at 60 ms a sub-step,
    // so only the pause can be holding them back.
    for (int i = 0; i < 20; ++i) {
        f.clock.advance(100);
        f.form->StepNow();
    }
    EXPECT_EQ(RunSceneRecord().column, start) << "no step while paused";
    f.form->SetPauseButton(false);
    f.run(100);
    EXPECT_EQ(RunSceneRecord().column, start + 2);
    f.form->close();
}

TEST(RunWindow, Pause_IsHiddenFromTheStepClockAndPausesTheVideo)
{
    RunWindowFixture f;
    f.start(Program({CmdStep, KbdInputChar}));
    const int32_t before = StepLoopState().RunStartTime;
    // Drops the calls recorded while the run started, so the list compared below holds only what
    // the pause caused.
    f.editor.clear();
    f.form->SetPauseButton(true);
    f.clock.advance(5000);
    f.form->SetPauseButton(false);
    // The start time is moved on by the length of the pause, which hides the pause from times
    // measured from it.
    EXPECT_EQ(StepLoopState().RunStartTime, before + 5000);
    // The resource table's video is paused and resumed with the run.
    EXPECT_EQ(f.editor.calls, (std::vector<std::string>{"SetVideoPaused(true)", "SetVideoPaused(false)"}));
    // Pressed and released again without time passing, the clock is left alone.
    f.form->SetPauseButton(true);
    // A pause of no length must add 0 to the start time, so the earlier 5000 is neither lost nor
    // added again.
    f.form->SetPauseButton(false);
    EXPECT_EQ(StepLoopState().RunStartTime, before + 5000);
    f.form->close();
}

TEST(RunWindow, SceneCursor_ArrowHiddenOrThePrograms)
{
    struct Case {
        const char *name;
        int16_t cursor;
        Qt::CursorShape shape;
    };
    // In this order: each case starts from the cursor the one before it left.
    const std::vector<Case> cases = {
        {"the ordinary arrow", 0, Qt::ArrowCursor},
        {"hidden", 30512, Qt::BlankCursor},
        {"one of the program's own", 100, Qt::BitmapCursor},
        {"a number no cursor has", 12345, Qt::ArrowCursor},
    };
    // One window serves all cases. The unknown number comes right after the program's own cursor,
    // so going back to the arrow is a visible change and not just what was there before.
    RunWindowFixture f;
    f.start(Program({KbdInputChar}));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        f.form->SetSceneCursor(c.cursor);
        EXPECT_EQ(f.form->cursor().shape(), c.shape);
    }
    f.form->close();
}

TEST(RunWindow, MouseButton_PostsItsCodeAndSceneTheFramePosition)
{
    RunWindowFixture f;
    f.start(Program({CmdStep}));
    // A click on the frame left of the scene is outside the scene's 0..584.
    const QPointF at(5, 40);
    QMouseEvent down(QEvent::MouseButtonPress, at, f.form->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(f.form.get(), &down);
    const tMessageQueue &q = *EventQueueState().EventQueue;
    ASSERT_EQ(q.Count(), 1u);
    EXPECT_EQ(q.Events()[0].type, EventPressed);
    EXPECT_EQ(q.Events()[0].value & 0xFFFF, 1);
    // Positions are counted from the scene's corner at (20, 20) in the window: 5 - 20 = -15 and 40
    // - 20 = 20. They are not clipped to the scene, so a click on the frame can be negative.
    EXPECT_EQ(RunState().MousePositions[MouseLeftRecord].DownX, -15);
    EXPECT_EQ(RunState().MousePositions[MouseLeftRecord].DownY, 20);
    QMouseEvent up(QEvent::MouseButtonRelease, at, f.form->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                   Qt::NoModifier);
    QCoreApplication::sendEvent(f.form.get(), &up);
    EXPECT_EQ(q.Events().back().type, EventReleased);
    EXPECT_EQ(RunState().HeldButtonCount, 0);
}

TEST(RunWindow, EscWhilePaused_ResumesAndThenStops)
{
    RunWindowFixture f;
    f.start(Program({CmdStep, KbdInputChar}));
    f.form->SetPauseButton(true);
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier, QString(QChar(27)));
    // Esc differs from other keys here: a letter pressed during a pause only resumes the run and
    // is lost, while Esc resumes it and is then handled as well.
    QCoreApplication::sendEvent(f.form.get(), &esc);
    EXPECT_FALSE(f.form->PauseButtonDown());
    EXPECT_FALSE(RunFlags().RunActive);
    // The message itself proves the cause, since closing the window ends a run without one.
    ASSERT_EQ(f.host.texts.size(), 1u);
    EXPECT_TRUE(f.host.texts[0].contains(QStringLiteral("Esc"))) << "stopped by Esc, not by the close button";
}

TEST(RunWindow, PauseButtonHint_FollowsItsState)
{
    RunWindowFixture f;
    f.start(Program({CmdStep, KbdInputChar}));
    EXPECT_EQ(f.form->PauseButton->toolTip(), Hint(2992));
    // The click takes the way of a real one through the button, where the other tests call
    // SetPauseButton. The hint has to change in both directions with the button's state.
    ClickButton(*f.form->PauseButton);
    EXPECT_TRUE(f.form->PauseButtonDown());
    EXPECT_EQ(f.form->PauseButton->toolTip(), Hint(2993));
    ClickButton(*f.form->PauseButton);
    EXPECT_FALSE(f.form->PauseButtonDown());
    EXPECT_EQ(f.form->PauseButton->toolTip(), Hint(2992));
}

TEST(RunWindow, MouseButtons_AreCountedWhileHeld)
{
    struct Case {
        const char *name;
        bool paused;
        bool inputEnabled;
        size_t posted; // events after press and release
        int heldWhileDown;
    };
    const Case cases[] = {
        {"running", false, true, 2, 1},
        // Paused, the press is not posted, but it is counted so the release matches it.
        {"paused", true, true, 1, 1},
        {"input disabled", false, false, 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        RunWindowFixture f;
        f.start(Program({CmdStep, KbdInputChar}));
        if (c.paused)
            f.form->SetPauseButton(true);
        // Set after the pause and before the press, so the whole click falls under the case's
        // settings.
        RunState().InputEnabled = c.inputEnabled ? 1 : 0;
        const QPointF at(100, 100);
        QMouseEvent down(QEvent::MouseButtonPress, at, f.form->mapToGlobal(at), Qt::RightButton, Qt::RightButton,
                         Qt::NoModifier);
        QCoreApplication::sendEvent(f.form.get(), &down);
        EXPECT_EQ(RunState().HeldButtonCount, c.heldWhileDown);
        // A held mouse button also counts as a held key, and the right button has entry 2 of the
        // key table. Press and release must change both counters by the same amount, or a button
        // would seem to be held for ever.
        EXPECT_EQ(RunState().HeldKeyCount, c.heldWhileDown);
        EXPECT_EQ(RunState().KeyDownTable[2], c.heldWhileDown);
        QMouseEvent up(QEvent::MouseButtonRelease, at, f.form->mapToGlobal(at), Qt::RightButton, Qt::NoButton,
                       Qt::NoModifier);
        QCoreApplication::sendEvent(f.form.get(), &up);
        EXPECT_EQ(RunState().HeldButtonCount, 0);
        EXPECT_EQ(RunState().HeldKeyCount, 0);
        EXPECT_EQ(RunState().KeyDownTable[2], 0);
        // When paused, the press is left out and the release is posted, which makes 1; a running
        // program gets both, and with the input disabled neither arrives.
        EXPECT_EQ(EventQueueState().EventQueue->Count(), c.posted);
        if (c.inputEnabled) {
            // The window position less the scene's corner: 100 - 20 = 80 in both directions. With
            // the input disabled no position is expected.
            EXPECT_EQ(RunState().MousePositions[MouseAnyRecord].UpX, 80);
            EXPECT_EQ(RunState().MousePositions[MouseAnyRecord].UpY, 80);
        }
        f.form->SetPauseButton(false);
    }
}

// A stand-in for the program view: 10 x 10 cells of 39 x 29 pixels; inverting a cell inverts
// its pixels.
class StandInProgramView : public test::TFakeEditorServices {
public:
    StandInProgramView() { view.wrap().fill(QColor(0x20, 0x40, 0x60)); }
    void InvertProgramViewCell(int32_t column, int32_t row) override
    {
        // Each call is recorded before the pixels change, so the test can ask which cell was
        // inverted first. Columns and rows count from 0.
        inverted.push_back({column, row});
        // The loops stop at the edge of the view, so a cell partly or wholly past the right or
        // bottom edge does not write outside it. Inverting with exclusive or keeps the alpha byte,
        // and a second call restores the cell.
        for (int y = row * 29; y < row * 29 + 29 && y < view.height(); ++y)
            for (int x = column * 39; x < column * 39 + 39 && x < view.width(); ++x)
                view.wrap().setPixel(x, y, view.wrap().pixel(x, y) ^ 0xFFFFFF);
    }
    TRaster view{390, 290};
    std::vector<std::pair<int, int>> inverted;
};

TEST(RunWindow, RunError_BlinksTheFaultyIconOnTheProgramView)
{
    RunWindowFixture f;
    // Made after the fixture, which has a fake editor of its own, and before the run starts, so
    // the calls that blink the icon reach this view.
    StandInProgramView programView;
    // Sets the view state back to its defaults, so the expected cell does not depend on what an
    // earlier test left there.
    ProgramViewState() = TProgramViewState();
    // The stray comment end is the faulty icon: row 1, column 2.
    f.start(Program({CmdStep, EndOfLine, CmdStep, CmdStep, BlockCommentEnd}));
    QRgb during = 0, outside = 0;
    // Called by the host from inside Message, the only time the blink runs. No timer fires there,
    // so the test draws the current phase by hand before it reads the pixels.
    f.host.whileShown = [&] {
        EXPECT_TRUE(f.form->BlinkRunning());
        f.form->BlinkItem(f.form->BlinkPhase());
        during = programView.view.wrap().pixel(2 * 39 + 5, 1 * 29 + 5);
        // A pixel of the cell to the left, which must keep its colour: just the faulty icon is
        // inverted.
        outside = programView.view.wrap().pixel(1 * 39 + 5, 1 * 29 + 5);
    };
    f.run();
    EXPECT_FALSE(RunFlags().RunActive);
    ASSERT_EQ(f.host.texts.size(), 1u);
    // The blink position is in pixels, the icon's cell times the cell size: 2 * 39 = 78 and 1 * 29
    // = 29.
    EXPECT_EQ(RunFlags().BlinkX, 2 * 39);
    EXPECT_EQ(RunFlags().BlinkY, 1 * 29);
    ASSERT_FALSE(programView.inverted.empty());
    EXPECT_EQ(programView.inverted.front(), std::make_pair(2, 1));
    // The inverted filling: 0x204060 with every bit turned over is 0xDFBF9F.
    EXPECT_EQ(during & 0xFFFFFF, 0xDFBF9Fu);
    EXPECT_EQ(outside & 0xFFFFFF, 0x204060u);
    // The blink ends with the cell as it was.
    EXPECT_FALSE(f.form->BlinkRunning());
    // The cell must have been inverted an even number of times in all, or the icon would stay
    // inverted after the message is closed.
    EXPECT_EQ(programView.view.wrap().pixel(2 * 39 + 5, 1 * 29 + 5) & 0xFFFFFF, 0x204060u);
}

TEST(RunWindow, Esc_StopsTheRunAndPointsAtTheLastItemRead)
{
    RunWindowFixture f;
    f.start(Program({CmdStep, KbdInputChar, CmdStep}));
    // Fifty slices take the run past the first step to the key wait, where it stays active. The
    // last CmdStep is not reached.
    f.run(50);
    ASSERT_TRUE(RunFlags().RunActive);
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier, QString(QChar(27)));
    QCoreApplication::sendEvent(f.form.get(), &esc);
    EXPECT_FALSE(RunFlags().RunActive);
    ASSERT_EQ(f.host.texts.size(), 1u);
    EXPECT_TRUE(f.host.texts[0].contains(QStringLiteral("Esc")));
    // The reason for stopping must be cleared once it has been reported.
    EXPECT_EQ(RunState().StopReason, 0);
}

TEST(RunWindow, CloseButton_EndsTheRunWithoutAMessage)
{
    RunWindowFixture f;
    f.start(Program({CmdStep, KbdInputChar, CmdStep}));
    f.run(50);
    ASSERT_TRUE(RunFlags().RunActive);
    f.form->close();
    EXPECT_FALSE(RunFlags().RunActive);
    EXPECT_TRUE(f.host.texts.empty());
}

TEST(RunWindow, BorderImages_AreTheFrameTheWindowShows)
{
    RunWindowFixture f;
    // Used through the host interface, as the interpreter sees the window. No program is started,
    // so the border images must already exist when the window has been built.
    TRunHost &host = *f.form;
    ASSERT_NE(host.BorderImage(0), nullptr);
    // Image 0 is as wide as the whole window, 625, and image 2 as high as the scene, 290. The
    // valid numbers are 0 to 3; any number tested beyond them, here 4, gives null.
    EXPECT_EQ(host.BorderImage(0)->width(), 625);
    EXPECT_EQ(host.BorderImage(2)->height(), 290);
    EXPECT_EQ(host.BorderImage(4), nullptr);
    // A picture drawn into the right side shows there.
    host.BorderImage(3)->wrap().fill(QColor(255, 0, 0));
    // Painting into the raster is followed by this call, which tells the window which side has
    // changed.
    host.BorderImageChanged(3);
    const QImage shot = f.form->Grab();
    // The scene ends at x = 20 + 585 = 605, so 610 lies in the right border and 10 in the left
    // one, which must not have turned red.
    EXPECT_EQ(shot.pixel(610, 100) & 0xFFFFFF, 0xFF0000u);
    EXPECT_NE(shot.pixel(10, 100) & 0xFFFFFF, 0xFF0000u);
}

TEST(RunWindow, LockKeys_AreAnsweredFromTheKeyboardLights)
{
    test::TempDir leds;
    for (const char *light : {"input3::capslock", "input3::numlock"})
        ASSERT_TRUE(QDir(leds.path()).mkpath(light));
    // The folder imitates the system's keyboard lights: one folder for each light, with 1 in its
    // brightness file when it is on and 0 when it is off.
    leds.write("input3::capslock/brightness", "1\n");
    leds.write("input3::numlock/brightness", "0\n");
    TLockKeyLeds lights(leds.pathStd());
    // Installed before the fixture and therefore removed after it, so the service is there for as
    // long as the window and its run can ask for it.
    LockKeyServiceSlot::Scoped installed(lights);
    RunWindowFixture f;
    f.start(Program({CmdStep, KbdInputChar}));
    // The program's key tests ask the run window through the queue's lock-key question.
    EXPECT_TRUE(IsKeyPressed(20));
    EXPECT_FALSE(IsKeyPressed(144));
    EXPECT_FALSE(IsKeyPressed(145)) << "no light: not toggled";
    f.form->close();
}

TEST(RunWindow, VariablesButtons_ShowPageAndChooseTheEntries)
{
    RunWindowFixture f;
    f.start(Program({KbdInputChar}));
    // The reference stays good because the program only waits for a key, so the run and its
    // variables last until the window is closed.
    TVariableBlock &globals = *GlobalVariables();
    // More integers than a page holds.
    for (int slot = 31; slot <= 119; ++slot)
        globals.ints[static_cast<size_t>(slot - 1)] = TIntCell{slot, 1};
    TRunForm &form = *f.form;
    const TWatchPanelState &panel = WatchPanelState();
    // Asks whether the button would be seen if the form were; isVisible() would also need the form
    // itself to be on the screen.
    auto visible = [&](QWidget *w) { return w->isVisibleTo(&form); };

    // The panel state is shared by the whole process and not scoped here, so this holds only if
    // earlier tests left the panel hidden.
    ASSERT_FALSE(panel.Shown);
    EXPECT_FALSE(visible(form.GlobalsButton));
    EXPECT_EQ(form.VariablesButton->toolTip(), Hint(2303));

    ClickButton(*form.VariablesButton);
    EXPECT_TRUE(panel.Shown);
    EXPECT_TRUE(visible(form.GlobalsButton));
    EXPECT_TRUE(visible(form.LocalsButton));
    // On the first page there is nothing to go back to. The 89 integers do not fit on it, so the
    // button for the next page does appear.
    EXPECT_FALSE(visible(form.PrevVariablesButton));
    EXPECT_TRUE(visible(form.NextVariablesButton));
    EXPECT_EQ(form.VariablesButton->toolTip(), Hint(2304));
    // Read after the click because the number of cells is worked out when the panel is painted.
    const int cells = panel.PageCells;
    ASSERT_GT(cells, 0);

    ClickButton(*form.NextVariablesButton);
    EXPECT_EQ(panel.PageStart, 1 + cells);
    EXPECT_TRUE(visible(form.PrevVariablesButton));
    ClickButton(*form.PrevVariablesButton);
    EXPECT_EQ(panel.PageStart, 1);
    EXPECT_FALSE(visible(form.PrevVariablesButton));

    // Without the globals nothing is left to show.
    ClickButton(*form.GlobalsButton);
    // No helper is running, so there are no locals either; the empty list has no second page and
    // its button goes away.
    EXPECT_FALSE(panel.ShowGlobals);
    EXPECT_EQ(form.GlobalsButton->toolTip(), Hint(2305));
    EXPECT_FALSE(visible(form.NextVariablesButton));
    ClickButton(*form.GlobalsButton);
    EXPECT_TRUE(panel.ShowGlobals);
    EXPECT_EQ(form.GlobalsButton->toolTip(), Hint(2306));

    ClickButton(*form.VariablesButton);
    EXPECT_FALSE(panel.Shown);
    EXPECT_FALSE(visible(form.GlobalsButton));
    EXPECT_FALSE(visible(form.NextVariablesButton));
}

TEST(RunWindow, HelperCalledForAValue_RunsItsSlicesBackToBack)
{
    // G1 := helper 1, whose 300 rounds take some twenty slices. The slice that calls it came
    // from the window's idle timer, which cannot fire again while that slice waits: the wait
    // itself runs the slices that are due, instead of leaving each one to the 50 ms step timer
    // (twenty of those would take a second).
    constexpr TIconCode G1 = 203001, G2 = 203002;
    ProgramBuilder p;
    // The main program goes on to wait for a key, so that the run and its variables stay.
    p.add({G1, AssignOp, HelperResultInteger, DigitIcon(1), EndOfLine, KbdInputChar, EndOfLine});
    p.add({HelperHeader, DigitIcon(1), EndOfLine});
    // The digits 3, 0, 0 make the count 300 for the block, which adds 1 to G2 each time. G2 starts
    // without a value and ends at 300, which the next line returns.
    p.add({DigitIcon(3), DigitIcon(0), DigitIcon(0), BlockOpen, G2, AssignOp, G2, PlusOp, DigitIcon(1), BlockClose,
           EndOfLine});
    p.add({HelperResultInteger, AssignOp, G2});
    RunWindowFixture f;
    f.start(p);
    // Real time is needed here, as the fixture's fake clock does not move by itself.
    QElapsedTimer elapsed;
    elapsed.start();
    // Lets the window's own timers drive the run, where the other tests call StepNow. It ends when
    // the main program waits for its key, when the run stops, or after 5 seconds.
    while (RunFlags().RunActive && InputWaitSet() == 0 && !elapsed.hasExpired(5000))
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    const qint64 ms = elapsed.elapsed();
    // A run that failed would also leave the loop, so this comes first and prints the
    // interpreter's error.
    ASSERT_TRUE(RunFlags().RunActive) << StepLoopState().LastErrorText;
    EXPECT_EQ(ReadNumericVariable(*GlobalVariables(), G1, 0), 300);
    EXPECT_LT(ms, 500);
    f.form->close();
}

TEST(RunWindow, Picture_ShowsTheSceneAndTheCharacter)
{
    RunWindowFixture f;
    // Switched on before the start, so the panel belongs to the picture from the beginning of the
    // run.
    WatchPanelState().Shown = true;
    // X = 7 (an integer variable), then the walk.
    f.start(Program({203136, AssignOp, DigitIcon(7), EndOfLine, CmdStep, CmdStep, CmdRight, CmdStep, KbdInputChar}));
    // The run reaches the key wait well within 200 slices and stays active, which keeps the
    // variables for the panel.
    f.run(200);
    // The panel as the statements that change variables refresh it.
    RefreshWatchPanelNow();
    EXPECT_EQ(WatchPanelEntries(GlobalVariables(), nullptr, true, true).size(), 1u);
    const QImage shot = f.form->Grab();
    ASSERT_EQ(shot.size(), QSize(625, 400));
    // The character stands in column 3 of the bottom row, drawn at the scene's offset.
    const QImage scene = shot.copy(20, 20, 585, 290);
    // Two steps lead from column 1 to column 3. The character then turns south, and its last step
    // is stopped by the bottom row, so it stands in column 3, row 10, which is cell (2, 9) counted
    // from 0.
    EXPECT_GT(LitPixels(scene, 2, 9), 50);
    // Saves the picture for a person to look at when the variable names a file; unset or empty, it
    // changes nothing.
    const char *out = std::getenv("TAMRIE_RUN_WINDOW_PICTURE");
    if (out && *out)
        shot.save(QString::fromLocal8Bit(out));
    // This test showed the panel in the shared state, and a test that expects it hidden at its
    // start would fail without this.
    ResetWatchPanelState();
}

} // namespace
} // namespace tamrie
