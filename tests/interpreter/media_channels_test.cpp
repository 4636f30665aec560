#include "interpreter/media_channels.h"

#include <QCoreApplication>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/neighbours/media_device.h"
#include "core/neighbours/shared_flags.h"
#include "core/settings.h"
#include "interpreter/run_errors.h"
#include "interpreter/run_scene.h"
#include "support/fake_media_device.h"
#include "support/fake_run_host.h"

namespace tamrie {
namespace {

const ShortString Cell("\"bell.wav\" 10 20");

struct MediaChannels : ::testing::Test {
    TCurrent<TMediaChannelState>::Scoped media;
    TCurrent<TRunFlags>::Scoped flags;
    TCurrent<TSettings>::Scoped settings;
    TCurrent<TRunSceneState>::Scoped scene;

    MediaChannels() { RunFlags().RunActive = true; }
    int32_t count(int channel) { return MediaChannelState().MediaRepeats[static_cast<size_t>(channel)].count; }
};

TEST_F(MediaChannels, StartMediaChannel_PlaysTheCellAndRepeatsItOnEachEndNotice)
{
    test::TFakeMediaDevice device;
    InitMediaRunState();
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
    EXPECT_EQ(device.calls.front(), "ResetMediaChannels()");
    EXPECT_EQ(device.calls[1], "PlayMediaCell(0, \"\"bell.wav\" 10 20\")");
    FreeMediaRunState();
}

TEST_F(MediaChannels, EndlessRepeats_NeverRunDown)
{
    test::TFakeMediaDevice device;
    InitMediaRunState();
    StartMediaChannel(1, Cell, EndlessRepeats);
    for (int i = 0; i < 5; ++i)
        device.finishChannel(1);
    EXPECT_EQ(count(1), EndlessRepeats);
    EXPECT_EQ(device.count("PlayMediaCell"), 6);
    FreeMediaRunState();
}

TEST_F(MediaChannels, CellThatDoesNotPlay_KeepsNoRepeats)
{
    test::TFakeMediaDevice device;
    InitMediaRunState();
    for (int32_t answer : {1, 2, 3}) {
        device.channelResults = {answer};
        EXPECT_EQ(StartMediaChannel(0, Cell, EndlessRepeats), answer);
        EXPECT_EQ(count(0), 0) << answer;
    }
    // A replay that fails ends the repeats instead of trying for ever.
    device.channelResults = {0, 3};
    StartMediaChannel(0, Cell, EndlessRepeats);
    device.finishChannel(0);
    EXPECT_EQ(count(0), 0);
    FreeMediaRunState();
}

TEST_F(MediaChannels, WithoutDevice_PlayingAnswersNoDeviceAndNothingWaits)
{
    InitMediaRunState();
    EXPECT_EQ(StartMediaChannel(0, Cell, 2), 3);
    EXPECT_EQ(count(0), 0);
    EXPECT_FALSE(IsMediaChannelOpen(0));
    QCoreApplication::processEvents(); // its end notice comes and changes nothing
    EXPECT_EQ(count(0), 0);
    EXPECT_NO_THROW(MediaChannelCommand(0, -2));
    FreeMediaRunState();
}

TEST_F(MediaChannels, ProgramSoundsOff_NothingHappens)
{
    test::TFakeMediaDevice device;
    Settings().ProgramSounds = false;
    EXPECT_EQ(StartMediaChannel(0, Cell, 1), 0);
    MediaChannelCommand(0, -1);
    MediaChannelCommand(0, 0);
    EXPECT_TRUE(device.calls.empty());
}

TEST_F(MediaChannels, NoRepeats_StopsTheChannel)
{
    test::TFakeMediaDevice device;
    StartMediaChannel(0, Cell, 1);
    EXPECT_EQ(StartMediaChannel(0, Cell, 0), 0);
    EXPECT_EQ(device.calls.back(), "StopMediaChannel(0)");
    EXPECT_FALSE(IsMediaChannelOpen(0));
}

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

TEST_F(MediaChannels, WaitForPlayOut_EndsWhenTheRepeatsRunOut)
{
    test::TFakeMediaDevice device;
    test::TFakeRunHost window;
    InitMediaRunState();
    StartMediaChannel(0, Cell, 2);
    window.post([&] { device.finishChannel(0); });
    window.post([&] { device.finishChannel(0); });
    MediaChannelCommand(0, -2);
    EXPECT_EQ(count(0), 0);
    EXPECT_EQ(device.calls.back(), "StopMediaChannel(0)");
    FreeMediaRunState();
}

TEST_F(MediaChannels, WaitForPlayOut_StoppedRunOrNoNotice_AbortsTheWait)
{
    test::TFakeMediaDevice device;
    test::TFakeRunHost window;
    InitMediaRunState();
    StartMediaChannel(0, Cell, 2);
    EXPECT_THROW(MediaChannelCommand(0, -2), ERunAborted) << "no notice can come";
    window.post([] { RunFlags().RunActive = false; });
    EXPECT_THROW(MediaChannelCommand(0, -2), ERunAborted);
    FreeMediaRunState();
}

TEST_F(MediaChannels, WaitForEndlessPlayUnattended_EndsTheRun)
{
    test::TFakeMediaDevice device;
    RunFlags().UnattendedMode = true;
    InitMediaRunState();
    StartMediaChannel(0, Cell, EndlessRepeats);
    EXPECT_THROW(MediaChannelCommand(0, -2), ERuntimeError);
    FreeMediaRunState();
}

} // namespace
} // namespace tamrie
