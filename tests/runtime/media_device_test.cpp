/*
 * Plays sounds and CD tracks and records waves through a fake device that logs its calls, then
 * checks answers, channel states and end notices. A cell's text is first resolved to a file or
 * track, then opened and played on a channel, and the device numbers what it opens on its own.
 * Notices for failed plays arrive through the event loop, those for finished media straight from
 * the device. The recording tests share the fixture and compare the written file byte by byte.
 */
#include "core/interfaces/media_device.h"

#include <QCoreApplication>
#include <QDir>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/document.h"
#include "core/settings.h"
#include "platform/codepage.h"
#include "support/fake_media_device.h"
#include "support/temp_dir.h"

namespace tamrie {
namespace {

using test::TempDir;

using test::TFakeMediaDevice;

// A program folder holding bell.wav (5 s long to the device) and tune.mid (not playable).
struct MediaDeviceChannels : ::testing::Test {
    TCurrent<TSettings>::Scoped settings;
    TCurrent<TDocument>::Scoped document;
    TempDir dir;
    TFakeMediaDevice device;
    std::vector<int32_t> notices;

    MediaDeviceChannels()
    {
        device.realChannels = true;
        Document().ProgramFolder = ToShortString(dir.path() + "/");
        // The files hold nothing but a header tag. What can be played, and for how long, comes
        // from the playable table, whose keys are full paths; tune.mid is missing there on
        // purpose.
        dir.write("bell.wav", "RIFF");
        dir.write("tune.mid", "MThd");
        device.playable[dir.file("bell.wav")] = 5000;
        // Collects the channels whose end was announced, in order of arrival. The tests compare
        // the whole list, so an extra notice fails them too.
        device.SetChannelEndNotification([this](int32_t channel) { notices.push_back(channel); });
    }
    // Looks for the complete text of a call, arguments included, at any place in the log.
    bool called(const std::string &call) const
    {
        return std::find(device.calls.begin(), device.calls.end(), call) != device.calls.end();
    }
};

TEST_F(MediaDeviceChannels, PlayMediaCell_PlaysTheCellsRangeCutToTheLength)
{
    struct Case {
        const char *cell;
        const char *play;
    };
    // -1 stands for no limit. A cell without numbers gives it for both ends, a start of 0 gives it
    // for the start, and an end of 9000 is cut to the file's length of 5000.
    const Case cases[] = {
        {"bell.wav", "Play(1, -1, -1)"},
        {"\"bell.wav\" 1000 2000", "Play(1, 1000, 2000)"},
        {"\"bell.wav\" 1000 9000", "Play(1, 1000, 5000)"},
        {"\"bell.wav\" 0 3000", "Play(1, -1, 3000)"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.cell);
        // A new device for each case makes its first medium number 1. That number, not the channel
        // 0, is the first argument of Play.
        TFakeMediaDevice fresh;
        fresh.realChannels = true;
        fresh.playable = device.playable;
        EXPECT_EQ(fresh.PlayMediaCell(0, ShortString(c.cell)), 0);
        EXPECT_NE(std::find(fresh.calls.begin(), fresh.calls.end(), c.play), fresh.calls.end());
        EXPECT_TRUE(fresh.MediaChannelOpen(0));
    }
}

TEST_F(MediaDeviceChannels, PlayMediaCell_FailuresAnswerAndStillSendTheEndNotice)
{
    struct Case {
        int32_t channel;
        const char *cell;
        int32_t answer;
        bool opened;
    };
    // The answers tell the failures apart: 1 for a missing file, 2 for an empty cell, 3 for a
    // device that cannot open the medium. The first two are settled before the device is asked, so
    // Open is logged for the last alone.
    const Case cases[] = {
        {0, "missing.wav", 1, false},
        {0, "", 2, false},
        {1, "tune.mid", 3, false}, // the device cannot open it
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.cell);
        notices.clear();
        device.calls.clear();
        EXPECT_EQ(device.PlayMediaCell(c.channel, ShortString(c.cell)), c.answer);
        EXPECT_EQ(device.count("Open") > 0, c.answer == 3);
        EXPECT_FALSE(device.MediaChannelOpen(c.channel));
        EXPECT_TRUE(notices.empty()) << "the notice comes from the event loop";
        // The notice is queued and not sent from within PlayMediaCell, so a caller that plays
        // again on a notice is not entered recursively.
        QCoreApplication::processEvents();
        EXPECT_EQ(notices, std::vector<int32_t>{c.channel});
    }
}

TEST_F(MediaDeviceChannels, ProgramSoundsOff_NothingIsOpened)
{
    Settings().ProgramSounds = false;
    // Switched off sounds count as success: the answer is 0 as for a played cell, although no
    // medium was opened.
    EXPECT_EQ(device.PlayMediaCell(0, ShortString("bell.wav")), 0);
    EXPECT_EQ(device.count("Open"), 0);
}

TEST_F(MediaDeviceChannels, EndOfTheMedium_NotifiesItsChannel)
{
    ASSERT_EQ(device.PlayMediaCell(0, ShortString("bell.wav")), 0);
    // finish takes the device's number for the medium, 1, and the notice must carry the channel it
    // was playing on, 0.
    device.finish(1);
    EXPECT_EQ(notices, std::vector<int32_t>{0});
}

TEST_F(MediaDeviceChannels, StopPauseResume_ActOnAnOpenChannelOnly)
{
    device.PauseMediaChannel(0);
    EXPECT_EQ(device.count("Pause"), 0);
    ASSERT_EQ(device.PlayMediaCell(0, ShortString("bell.wav")), 0);
    device.PauseMediaChannel(0);
    // The second pause finds the channel paused already and must not reach the device again, hence
    // one Pause in the log.
    device.PauseMediaChannel(0);
    EXPECT_TRUE(device.MediaChannelPaused(0));
    EXPECT_EQ(device.count("Pause"), 1);
    device.ResumeMediaChannel(0);
    EXPECT_FALSE(device.MediaChannelPaused(0));
    device.StopMediaChannel(0);
    EXPECT_TRUE(called("Stop(1)"));
    EXPECT_TRUE(called("Close(1)"));
    EXPECT_FALSE(device.MediaChannelOpen(0));
    // A stopped channel is not notified: nothing replays it.
    EXPECT_TRUE(notices.empty());
}

// The first medium has to be closed before the channel is used again. The second one gets a new
// number, which is why the call reads Play(2, ...).
TEST_F(MediaDeviceChannels, PlayingAgain_StopsTheChannelFirst)
{
    ASSERT_EQ(device.PlayMediaCell(0, ShortString("bell.wav")), 0);
    ASSERT_EQ(device.PlayMediaCell(0, ShortString("bell.wav")), 0);
    EXPECT_TRUE(called("Close(1)"));
    EXPECT_TRUE(called("Play(2, -1, -1)"));
}

TEST_F(MediaDeviceChannels, CdTrack_PlaysOneTrackAndTheLastToTheEnd)
{
    device.playable[QString()] = 0;
    // These are the starting positions of tracks 0, 1 and 2. A track ends where the next begins,
    // so track 0 runs to 1000; track 2 has no successor and plays from 3000 with an open end, -1.
    device.cdTracks = {0, 1000, 3000};
    struct Case {
        const char *cell;
        int32_t answer;
        const char *play;
    };
    const Case cases[] = {
        {"0", 0, "Play(1, 0, 1000)"},
        {"2", 0, "Play(2, 3000, -1)"},
        {"3", 1, ""},
        {"x", 1, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.cell);
        // Only the log is cleared. The device keeps counting its media, so the second case plays
        // as number 2.
        device.calls.clear();
        EXPECT_EQ(device.PlayMediaCell(2, ShortString(c.cell)), c.answer);
        if (*c.play)
            EXPECT_TRUE(called(c.play));
        else
            EXPECT_EQ(device.count("Play"), 0);
        // Also a track that was not found leaves the device open on the channel.
        EXPECT_TRUE(device.MediaChannelOpen(2));
    }
}

TEST_F(MediaDeviceChannels, WithoutCdDevice_AnswersNoDevice)
{
    // Without a playable CD device the answer is 3 and the channel stays closed, unlike a wrong
    // track number, which answers 1 with the device open.
    EXPECT_EQ(device.PlayMediaCell(2, ShortString("0")), 3);
    EXPECT_FALSE(device.MediaChannelOpen(2));
}

TEST(NoMediaDevice, EveryChannelAnswersMissingOrNoDevice)
{
    TCurrent<TSettings>::Scoped settings;
    TCurrent<TDocument>::Scoped document;
    TempDir dir;
    dir.write("bell.wav", "RIFF");
    Document().ProgramFolder = ToShortString(dir.path() + "/");
    TNoMediaDevice device;
    EXPECT_EQ(device.PlayMediaCell(0, ShortString("bell.wav")), 3);
    // The file is looked up before the device matters, so a missing one answers 1 even here, while
    // an existing one answers 3.
    EXPECT_EQ(device.PlayMediaCell(1, ShortString("none.mid")), 1);
    EXPECT_EQ(device.PlayMediaCell(2, ShortString("0")), 3);
    EXPECT_FALSE(device.StartRecording());
    // StopRecording returns true on failure, the opposite of StartRecording. Nothing was recorded,
    // so no file may appear.
    EXPECT_TRUE(device.StopRecording(ShortString(dir.file("rec.wav").toStdString())));
    EXPECT_FALSE(QFile::exists(dir.file("rec.wav")));
}

struct Recording : MediaDeviceChannels {};

TEST_F(Recording, StopRecording_WritesTheSamplesAsAWaveFile)
{
    device.canCapture = true;
    // The length is given explicitly, so exactly these three sample bytes are captured.
    device.captured = std::string("\x80\x81\x7F", 3);
    ASSERT_TRUE(device.StartRecording());
    EXPECT_TRUE(called("StartCapture(44100, 1, 8)"));
    EXPECT_TRUE(device.MediaChannelOpen(0));
    // Stopping the channel while recording keeps the recording.
    device.StopMediaChannel(0);
    EXPECT_TRUE(device.MediaChannelOpen(0));

    const QString file = dir.file("rec.wav");
    EXPECT_FALSE(device.StopRecording(ToShortString(file)));
    EXPECT_FALSE(device.MediaChannelOpen(0));
    // The RIFF size is the 36 header bytes after it plus 3 samples. One channel of 8 bits makes
    // one byte a frame, so the byte rate equals the sample rate of 44100. The odd data length gets
    // no padding byte.
    const QByteArray expected = test::Bytes()
                                    .str("RIFF").i32(36 + 3).str("WAVE")
                                    .str("fmt ").i32(16).i16(1).i16(1).i32(44100).i32(44100).i16(1).i16(8)
                                    .str("data").i32(3)
                                    .raw(QByteArray("\x80\x81\x7F", 3));
    EXPECT_EQ(dir.read("rec.wav"), expected);
}

// Both calls must return true, the failure answer, and the old file must keep its content: it may
// not be opened for writing before a recording is known to exist.
TEST_F(Recording, StopWithoutRecording_FailsAndKeepsTheOldFile)
{
    dir.write("rec.wav", "old");
    EXPECT_TRUE(device.StopRecording(ToShortString(dir.file("rec.wav"))));
    ASSERT_EQ(device.PlayMediaCell(0, ShortString("bell.wav")), 0);
    EXPECT_TRUE(device.StopRecording(ToShortString(dir.file("rec.wav")))) << "a playing sound is no recording";
    EXPECT_EQ(dir.read("rec.wav"), QByteArray("old"));
}

TEST_F(Recording, NoInput_DoesNotStart)
{
    // canCapture is left unset here, so the device refuses and the channel must not remain open.
    EXPECT_FALSE(device.StartRecording());
    EXPECT_FALSE(device.MediaChannelOpen(0));
}

} // namespace
} // namespace tamrie
