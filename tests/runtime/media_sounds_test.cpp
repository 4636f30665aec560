/*
 * Drives tTamSounds against a fake media device that records its calls as text, and checks which
 * file starts, which stops and when nothing happens. The fixture sets up a temporary program
 * folder with two of the six sound files, so a missing file is covered too. The last test leaves
 * the fixture aside and opens the six files staged beside the built program.
 */
#include "runtime/media_sounds.h"

#include <QFile>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/run_flags.h"
#include "core/settings.h"
#include "interpreter/media_channels.h"
#include "platform/app_paths.h"
#include "support/fake_media_device.h"
#include "support/temp_dir.h"

namespace tamrie {
namespace {

using test::TempDir;

// A program folder with the walking and turning sounds only.
struct CharacterSounds : ::testing::Test {
    TCurrent<TSettings>::Scoped settings;
    TCurrent<TRunFlags>::Scoped flags;
    TCurrent<TMediaChannelState>::Scoped channels;
    TempDir dir;
    test::TFakeMediaDevice device;

    CharacterSounds()
    {
        dir.write("TAMRIE.w00", "RIFF");
        dir.write("TAMRIE.w01", "RIFF");
        SetProgramFolder(dir.path() + "/");
        RunFlags().RunActive = true;
        AttachMediaDevice();
        // Drops whatever attaching recorded, so the tests compare just the calls the sounds cause.
        device.calls.clear();
    }
    ~CharacterSounds() override
    {
        // This body runs before the members are destroyed, so the device is detached while the
        // fake device and the scoped state still exist.
        DetachMediaDevice();
        SetProgramFolder(QString());
    }
    std::string cell(int n) const
    {
        // File numbers start at 0 and sounds at 1: Play(1) is expected as cell(0), TAMRIE.w00.
        return "PlayMediaCell(0, \"\"" + dir.path().toStdString() + "/TAMRIE.w0" + std::to_string(n) + "\"\")";
    }
};

TEST_F(CharacterSounds, FileNames_AreTheProgramFoldersSoundFiles)
{
    tTamSounds sounds;
    ASSERT_EQ(sounds.FileNames.size(), 6u);
    EXPECT_EQ(sounds.FileNames[0].str(), dir.path().toStdString() + "/TAMRIE.w00");
    EXPECT_EQ(sounds.FileNames[5].str(), dir.path().toStdString() + "/TAMRIE.w05");
}

TEST_F(CharacterSounds, Play_StopsTheSoundBeforeAndPlaysTheNextOnce)
{
    tTamSounds sounds;
    sounds.SoundsOn = true;
    sounds.Play(1);
    sounds.Play(2);
    sounds.Play(2); // already current: nothing
    sounds.Play(3); // no file: the sound before stops, nothing plays
    const std::vector<std::string> expected = {
        cell(0),
        "StopMediaChannel(0)", cell(1),
        "StopMediaChannel(0)",
    };
    EXPECT_EQ(device.calls, expected);
    EXPECT_EQ(sounds.CurrentSound, 3);
}

TEST_F(CharacterSounds, SoundZero_StopsAWalkingSoundThatStillPlays)
{
    tTamSounds sounds;
    sounds.SoundsOn = true;
    sounds.Play(1);
    device.calls.clear();
    sounds.Play(0);
    EXPECT_EQ(device.calls, std::vector<std::string>{"StopMediaChannel(0)"});
    EXPECT_EQ(sounds.CurrentSound, 0);

    // Once it has played out there is nothing to stop.
    sounds.Play(1);
    device.finishChannel(0);
    device.calls.clear();
    sounds.Play(0);
    EXPECT_TRUE(device.calls.empty());
}

TEST_F(CharacterSounds, SwitchOff_PlaysNothing)
{
    tTamSounds sounds;
    // SoundsOn is left as constructed. The sound is not even noted as the current one.
    sounds.Play(1);
    EXPECT_TRUE(device.calls.empty());
    EXPECT_EQ(sounds.CurrentSound, 0);
}

TEST(CharacterSoundFiles, AreStagedInTheProgramFolder)
{
    const QString folder = ProgramFolderForExecutable(QStringLiteral(TAMRIE_BINARY_DIR "/bin"));
    for (int i = 0; i < 6; ++i) {
        const QString file = folder + QStringLiteral("TAMRIE.w0%1").arg(i);
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << file.toStdString();
        EXPECT_EQ(f.read(4), QByteArray("RIFF")) << file.toStdString();
    }
}

} // namespace
} // namespace tamrie
