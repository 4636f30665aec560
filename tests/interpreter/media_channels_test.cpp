/*
 * Checks the repeat counting and channel commands of media playing against a fake device that
 * records its calls as text. AttachMediaDevice comes before any end notice a test relies on, since
 * a notice is what takes one repeat off a channel's count and starts the next play. The first
 * group calls StartMediaChannel and MediaChannelCommand directly. The later groups load small
 * programs into a run harness and either let the step loop carry them out or call
 * ExecuteMediaStatement on one statement. The outcome is read from the recorded calls, the
 * channel's remaining count, and the run's error and position.
 */
#include "interpreter/media_channels.h"

#include <QCoreApplication>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/interfaces/media_device.h"
#include "core/run_flags.h"
#include "core/settings.h"
#include "interpreter/run_errors.h"
#include "interpreter/run_scene.h"
#include "interpreter/run_window.h"
#include "support/fake_media_device.h"
#include "support/fake_run_host.h"
#include "support/run_harness.h"
#include "support/temp_dir.h"
#include "core/document.h"
#include "core/icon_codes.h"
#include "core/ui_text.h"
#include "interpreter/token_reader.h"
#include "platform/codepage.h"

namespace tamrie {
namespace {

using test::TempDir;

// The cell text holds a quoted file name followed by two numbers, and the quotes are part of the
// text. The recorded call puts its own quotes round it without escaping, which gives the doubled
// quote in the expected call text.
const ShortString Cell("\"bell.wav\" 10 20");

// The scoped members are built before the constructor body runs, so RunActive is set in the flags
// that this test works with. The waiting tests need it on, as a run that is no longer active
// aborts a wait.
struct MediaChannels : ::testing::Test {
    TCurrent<TMediaChannelState>::Scoped media;
    TCurrent<TRunFlags>::Scoped flags;
    TCurrent<TSettings>::Scoped settings;
    TCurrent<TRunSceneState>::Scoped scene;

    MediaChannels() { RunFlags().RunActive = true; }
    // The plays still owed, the one now sounding included: 3 right after a start with 3 repeats,
    // and 0 once the last has ended.
    int32_t count(int channel) { return MediaChannelState().MediaRepeats[static_cast<size_t>(channel)].count; }
};

// The count goes down on the end notice, not on the start. With 3 repeats the start plays once and
// leaves 3, the first two notices each play again and leave 2 and 1, and the third leaves 0 and
// plays nothing. The fourth notice finds 0 and changes nothing, so the device sees three plays.
TEST_F(MediaChannels, StartMediaChannel_PlaysTheCellAndRepeatsItOnEachEndNotice)
{
    test::TFakeMediaDevice device;
    AttachMediaDevice();
    EXPECT_EQ(StartMediaChannel(0, Cell, 3), 0);
    EXPECT_EQ(count(0), 3);
    EXPECT_TRUE(IsMediaChannelOpen(0));
    device.finishChannel(0);
    device.finishChannel(0);
    EXPECT_EQ(count(0), 1);
    device.finishChannel(0);
    EXPECT_EQ(count(0), 0);
    device.finishChannel(0);
    EXPECT_EQ(device.count("PlayMediaCell"), 3) << "played three times, no more";
    // Attaching resets the channels as its first call, so the first play is at index 1.
    EXPECT_EQ(device.calls.front(), "ResetMediaChannels()");
    EXPECT_EQ(device.calls[1], "PlayMediaCell(0, \"\"bell.wav\" 10 20\")");
    DetachMediaDevice();
}

// Channel 0 is paused by the window and channel 1 by the program before that. Releasing the
// window's pause may resume only what the window itself paused, so exactly one resume reaches the
// device. Resuming every paused channel would override the program's own pause.
TEST_F(MediaChannels, ThePauseOfTheRunWindowPausesThePlayingChannelsAndResumesOnlyThose)
{
    test::TFakeMediaDevice device;
    AttachMediaDevice();
    StartMediaChannel(0, Cell, 1);
    StartMediaChannel(1, Cell, 1);
    MediaChannelCommand(1, 0); // the program pauses MIDI itself
    ASSERT_TRUE(device.MediaChannelPaused(1));
    {
        TRunForm form;
        form.SetPauseButton(true);
        EXPECT_TRUE(device.MediaChannelPaused(0));
        EXPECT_TRUE(device.MediaChannelPaused(1));
        // Channel 2 was not started, and the window's pause must not make it look open.
        EXPECT_FALSE(IsMediaChannelOpen(2));
        form.SetPauseButton(false);
    }
    EXPECT_FALSE(device.MediaChannelPaused(0));
    EXPECT_TRUE(device.MediaChannelPaused(1)) << "the program's own pause stays";
    EXPECT_EQ(device.count("ResumeMediaChannel"), 1);
    DetachMediaDevice();
}

// EndlessRepeats is a marker and not a number to count down: five notices leave it unchanged and
// each plays again, which with the first start makes six plays.
TEST_F(MediaChannels, EndlessRepeats_NeverRunDown)
{
    test::TFakeMediaDevice device;
    AttachMediaDevice();
    StartMediaChannel(1, Cell, EndlessRepeats);
    for (int i = 0; i < 5; ++i)
        device.finishChannel(1);
    EXPECT_EQ(count(1), EndlessRepeats);
    EXPECT_EQ(device.count("PlayMediaCell"), 6);
    DetachMediaDevice();
}

// A nonzero answer from the device is handed back to the caller and the count is cleared. If the
// count stayed, a wait on the channel would expect an end notice for a sound that did not start.
TEST_F(MediaChannels, CellThatDoesNotPlay_KeepsNoRepeats)
{
    test::TFakeMediaDevice device;
    AttachMediaDevice();
    for (int32_t answer : {1, 2, 3}) {
        device.channelResults = {answer};
        EXPECT_EQ(StartMediaChannel(0, Cell, EndlessRepeats), answer);
        EXPECT_EQ(count(0), 0) << answer;
    }
    // A replay that fails ends the repeats instead of trying for ever.
    device.channelResults = {0, 3};
    // The start takes the answer 0 and plays. The replay after the end notice takes the 3, and
    // that failure clears even an endless count.
    StartMediaChannel(0, Cell, EndlessRepeats);
    device.finishChannel(0);
    EXPECT_EQ(count(0), 0);
    DetachMediaDevice();
}

// No fake is set up here, so the answer comes from the fallback. An existing file gives 3 and a
// missing one gives 1, so a wrong name is still told apart from a missing device.
TEST_F(MediaChannels, WithoutDevice_PlayingAnswersNoDeviceAndNothingWaits)
{
    TCurrent<TDocument>::Scoped document;
    TempDir dir;
    dir.write("bell.wav", "RIFF");
    Document().ProgramFolder = ToShortString(dir.path() + "/");
    AttachMediaDevice();
    EXPECT_EQ(StartMediaChannel(0, Cell, 2), 3);
    EXPECT_EQ(StartMediaChannel(0, ShortString("gone.wav"), 2), 1);
    EXPECT_EQ(count(0), 0);
    EXPECT_FALSE(IsMediaChannelOpen(0));
    QCoreApplication::processEvents(); // their end notices come and change nothing
    EXPECT_EQ(count(0), 0);
    // With a count of 0 there is nothing to wait for, so the wait returns at once. It does not
    // abort the run, though no notice could come.
    EXPECT_NO_THROW(MediaChannelCommand(0, -2));
    DetachMediaDevice();
}

// With program sounds off a start answers 0, the same as a successful play, so a program runs on
// without an error. The commands are dropped too, and the device sees no call.
TEST_F(MediaChannels, ProgramSoundsOff_NothingHappens)
{
    test::TFakeMediaDevice device;
    Settings().ProgramSounds = false;
    EXPECT_EQ(StartMediaChannel(0, Cell, 1), 0);
    MediaChannelCommand(0, -1);
    MediaChannelCommand(0, 0);
    EXPECT_TRUE(device.calls.empty());
}

// A start with 0 repeats is a stop: the cell is not played and the answer is 0. Starts and stops
// reach the device without AttachMediaDevice, which this test leaves out because it needs no end
// notices.
TEST_F(MediaChannels, NoRepeats_StopsTheChannel)
{
    test::TFakeMediaDevice device;
    StartMediaChannel(0, Cell, 1);
    EXPECT_EQ(StartMediaChannel(0, Cell, 0), 0);
    EXPECT_EQ(device.calls.back(), "StopMediaChannel(0)");
    EXPECT_FALSE(IsMediaChannelOpen(0));
}

// The command number selects the action: 0 pauses, a positive number such as 7 resumes, and -1
// stops. Stopping also clears the 5 repeats, so a later end notice has nothing left to replay.
TEST_F(MediaChannels, ChannelCommands_StopPauseAndResume)
{
    test::TFakeMediaDevice device;
    StartMediaChannel(2, CdTrackCell(4), 5);
    EXPECT_EQ(device.calls.back(), "PlayMediaCell(2, \"4\")");
    MediaChannelCommand(2, 0);
    EXPECT_EQ(device.calls.back(), "PauseMediaChannel(2)");
    MediaChannelCommand(2, 7);
    EXPECT_EQ(device.calls.back(), "ResumeMediaChannel(2)");
    MediaChannelCommand(2, -1);
    EXPECT_EQ(device.calls.back(), "StopMediaChannel(2)");
    EXPECT_EQ(count(2), 0);
}

// Command -2 waits until the channel has played out. The posted notices are handled while it
// waits, taking the count from 2 to 1 and then to 0. The wait then closes the channel, which is
// why a stop is the last call.
TEST_F(MediaChannels, WaitForPlayOut_EndsWhenTheRepeatsRunOut)
{
    test::TFakeMediaDevice device;
    test::TFakeRunHost window;
    AttachMediaDevice();
    StartMediaChannel(0, Cell, 2);
    window.post([&] { device.finishChannel(0); });
    window.post([&] { device.finishChannel(0); });
    MediaChannelCommand(0, -2);
    EXPECT_EQ(count(0), 0);
    EXPECT_EQ(device.calls.back(), "StopMediaChannel(0)");
    DetachMediaDevice();
}

// A wait with repeats left must not hang. It ends with ERunAborted when nothing is posted that
// could bring a notice, and also when the run is switched off while it waits. The channel is not
// started again between the two waits, so the second one works on what the first abort left.
TEST_F(MediaChannels, WaitForPlayOut_StoppedRunOrNoNotice_AbortsTheWait)
{
    test::TFakeMediaDevice device;
    test::TFakeRunHost window;
    AttachMediaDevice();
    StartMediaChannel(0, Cell, 2);
    EXPECT_THROW(MediaChannelCommand(0, -2), ERunAborted) << "no notice can come";
    window.post([] { RunFlags().RunActive = false; });
    EXPECT_THROW(MediaChannelCommand(0, -2), ERunAborted);
    DetachMediaDevice();
}

// An endless sound has no end to wait for. In unattended mode the wait is refused with
// ERuntimeError, a different class from the ERunAborted of a stopped run.
TEST_F(MediaChannels, WaitForEndlessPlayUnattended_EndsTheRun)
{
    test::TFakeMediaDevice device;
    RunFlags().UnattendedMode = true;
    AttachMediaDevice();
    StartMediaChannel(0, Cell, EndlessRepeats);
    EXPECT_THROW(MediaChannelCommand(0, -2), ERuntimeError);
    DetachMediaDevice();
}

// Whole runs: the device's own channels over the recording fake, through the step loop.
struct MediaRun : ::testing::Test {
    TempDir dir;
    // Declared before the harness, so it is destroyed after it: the harness still has its device
    // while it is being torn down.
    test::TFakeMediaDevice device;
    test::TRunHarness h;

    MediaRun()
    {
        device.realChannels = true;
        dir.write("bell.wav", "RIFF");
        // A sound needs both the file on disk and an entry here. Without the file the run reports
        // it as missing, and without the entry the device cannot open it.
        device.playable[dir.file("bell.wav")] = 1000;
    }
    int32_t count(int channel) { return MediaChannelState().MediaRepeats[static_cast<size_t>(channel)].count; }
    // The folder and the wave table are filled after the harness has started the program and
    // before its first step. Index 0 of the column is the row that programs call 1.
    void start(const ProgramBuilder &program)
    {
        h.start(program);
        Document().ProgramFolder = ToShortString(dir.path() + "/");
        Document().ResourceTable.cell(ColumnWave, 0) = ShortString("bell.wav");
    }
};

// Each replay is a new sound with a new id, so the three ends are posted for ids 1, 2 and 3. They
// are handled while the second statement waits. If the wait ended early the count of plays would
// fall short, and if it did not end the step would not move the column to 2.
TEST_F(MediaRun, RepeatedSound_PlaysOnEachEndAndTheWaitEndsWithTheLast)
{
    // Three times row 1, then wait until it has played out, then a step.
    start(ProgramBuilder().add({Digit(3), MediaWave, Digit(1), EndOfLine, MediaWave, UnaryMinus, Digit(2), EndOfLine,
                                CmdStep}));
    for (TMediaId id = 1; id <= 3; ++id)
        h.host.post([this, id] { device.finish(id); });
    h.run(50);
    EXPECT_EQ(h.errorClass(), "");
    EXPECT_FALSE(h.running());
    EXPECT_EQ(device.count("Play"), 3);
    EXPECT_EQ(RunSceneRecord().column, 2) << "the step after the wait ran";
}

// The statement with minus 1 clears the 5 repeats. The end of id 1 arriving afterwards must not
// start a second play.
TEST_F(MediaRun, StopStatement_EndsTheRepeats)
{
    start(ProgramBuilder().add({Digit(5), MediaWave, Digit(1), EndOfLine, MediaWave, UnaryMinus, Digit(1)}));
    h.run(50);
    EXPECT_EQ(h.errorClass(), "") << h.errorText() << " at " << h.errorPos();
    EXPECT_EQ(count(0), 0);
    EXPECT_FALSE(IsMediaChannelOpen(0));
    device.finish(1); // a late end changes nothing
    EXPECT_EQ(device.count("Play"), 1);
}

TEST_F(MediaRun, MissingFileAndNoDevice_StopTheRunWithTheirErrors)
{
    struct Case {
        const char *cell;
        const char *error;
        std::string text;
    };
    const Case cases[] = {
        {"gone.wav", "EMediaFileNotFound", "gone.wav"},
        {"\"bell.wav\" 100 200", "EMediaError", std::string(GetUiText(2223).view())},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.cell);
        // The newest fake is the one that gets the calls. It has no playable entries, so bell.wav
        // is found on disk but cannot be opened, which gives EMediaError, while gone.wav fails
        // earlier on the missing file.
        test::TFakeMediaDevice none;
        none.realChannels = true;
        test::TRunHarness run;
        run.start(ProgramBuilder().add({MediaWave, Digit(1)}));
        Document().ProgramFolder = ToShortString(dir.path() + "/");
        Document().ResourceTable.cell(ColumnWave, 0) = ShortString(c.cell);
        run.run(20);
        EXPECT_EQ(run.errorClass(), c.error);
        EXPECT_EQ(run.errorText(), c.text);
    }
}

// The statement read directly, the reader put behind its command word.
struct MediaStatementRun : MediaRun {
    // Runs the statement whose command is the program's first word.
    void execute(int32_t channel, int32_t repetitions = 1)
    {
        // Word 0 is the command, so reading starts at word 1 with one item fewer left. The two
        // values must change together, as position plus items left is the length of the program.
        // The fetch then loads the word the statement looks at first.
        RunPos() = 1;
        RunItemsLeft() = ProgramBuffer().count - 1;
        FetchToken();
        ExecuteMediaStatement(channel, repetitions);
    }
};

// In a statement minus 1 stops and minus 3 pauses, whichever of the two minus icons was used. The
// start's own calls are cleared first, so the first recorded call belongs to the statement.
// Command, sign and digit are words 0 to 2, which puts the line end at 3.
TEST_F(MediaStatementRun, MinusIconOrUnaryMinus_GiveTheSameChannelCommand)
{
    struct Case {
        TIconCode sign;
        TIconCode digit;
        const char *call;
    };
    const Case cases[] = {
        {MinusOp, Digit(1), "StopMediaChannel(0)"},
        {UnaryMinus, Digit(1), "StopMediaChannel(0)"},
        {MinusOp, Digit(3), "PauseMediaChannel(0)"},
        {UnaryMinus, Digit(3), "PauseMediaChannel(0)"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.sign << " " << c.digit);
        start(ProgramBuilder().add({MediaWave, c.sign, c.digit, EndOfLine, CmdStep}));
        StartMediaChannel(0, ShortString("bell.wav"), 5);
        device.clear();
        execute(0);
        ASSERT_FALSE(device.calls.empty());
        EXPECT_EQ(device.calls.front(), c.call);
        EXPECT_EQ(RunPos(), 3) << "the statement ends on the line end";
    }
}

// The count shows that the minus was honoured: read as a plain track number, the statement would
// start a play with one repeat instead of leaving 0.
TEST_F(MediaStatementRun, MinusIconBeforeTheCdTrack_StopsTheCd)
{
    device.cdTracks = {0, 1000};
    device.playable[QString()] = 0;
    start(ProgramBuilder().add({CDSong, MinusOp, Digit(1), EndOfLine}));
    StartMediaChannel(2, CdTrackCell(0), 5);
    execute(2);
    EXPECT_EQ(count(2), 0);
    EXPECT_FALSE(IsMediaChannelOpen(2));
}

// Both a leading star with a backslash and a bare name lead to the file in the program's folder. A
// statement without a range plays with -1 for both ends.
TEST_F(MediaStatementRun, FileNameText_OpensThatFileWithThePlaceholderExpanded)
{
    dir.write("gong.mid", "MThd");
    device.playable[dir.file("gong.mid")] = 2000;
    device.playable[dir.file("bell.wav")] = 1000;
    struct Case {
        TIconCode command;
        int32_t channel;
        const char *text;
        QString opened;
        const char *played;
    };
    const Case cases[] = {
        {MediaWave, 0, "\"*\\bell.wav", dir.file("bell.wav"), "Play(1, -1, -1)"},
        {MediaMidi, 1, "\"gong.mid", dir.file("gong.mid"), "Play(1, -1, -1)"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        test::TFakeMediaDevice fresh;
        fresh.realChannels = true;
        fresh.playable = device.playable;
        start(ProgramBuilder().add(c.command).literal(c.text).add(EndOfLine));
        execute(c.channel);
        ASSERT_EQ(fresh.count("Open"), 1);
        // Open is the call before the last one and Play is the last. The kind is recorded as its
        // number, so the expected text is built from the enum.
        EXPECT_EQ(fresh.calls[fresh.calls.size() - 2],
                  "Open(" + std::to_string(static_cast<int>(c.channel == 0 ? TMediaKind::Wave : TMediaKind::Midi)) +
                      ", \"" + c.opened.toStdString() + "\")");
        EXPECT_EQ(fresh.calls.back(), c.played);
        EXPECT_TRUE(IsMediaChannelOpen(c.channel));
    }
}

// The two numbers after the name reach the device as the start and end of the play, in place of
// the -1 and -1 of a statement without them.
TEST_F(MediaStatementRun, FileNameWithRange_PlaysThatPartOfTheFile)
{
    start(ProgramBuilder()
              .add(MediaWave)
              .literal("\"bell.wav")
              .add({CommaSeparator, Digit(2), CommaSeparator, Digit(5), EndOfLine}));
    execute(0);
    EXPECT_EQ(device.calls.back(), "Play(1, 2, 5)");
}

// The message is the name as the program wrote it, without the folder and the range. FAIL leaves
// the test when nothing is thrown, and an exception of another class passes the handler and fails
// the test too.
TEST_F(MediaStatementRun, MissingNamedFile_IsReportedByItsName)
{
    start(ProgramBuilder().add(MediaWave).literal("\"gone.wav").add({CommaSeparator, Digit(2), EndOfLine}));
    try {
        execute(0);
        FAIL() << "no error";
    } catch (const EMediaFileNotFound &e) {
        EXPECT_STREQ(e.what(), "gone.wav");
    }
}

// One row below the table and one above it are refused. The statement is called directly, so the
// exception reaches the test instead of being turned into the run's error text.
TEST_F(MediaStatementRun, RowOutsideTheTable_IsACodedError)
{
    for (int64_t row : {0, 201}) {
        SCOPED_TRACE(row);
        ProgramBuilder program;
        program.add(MediaWave).number(row);
        start(program);
        EXPECT_THROW(execute(0), ESyntaxError);
    }
}

// Here the step loop has to find the end of the minus statement by itself. If it stopped at a
// wrong word, the step behind it would fail or be missed, and the column would not be 2.
TEST_F(MediaStatementRun, MinusIconStatement_RunsThroughTheStepLoopLikeItsSkipping)
{
    // Played, then stopped with the minus icon; the step behind it runs.
    start(ProgramBuilder().add({Digit(5), MediaWave, Digit(1), EndOfLine, MediaWave, MinusOp, Digit(1), EndOfLine,
                                CmdStep}));
    h.run(50);
    EXPECT_EQ(h.errorClass(), "") << h.errorText() << " at " << h.errorPos();
    EXPECT_FALSE(IsMediaChannelOpen(0));
    EXPECT_EQ(RunSceneRecord().column, 2);
}

} // namespace
} // namespace tamrie
