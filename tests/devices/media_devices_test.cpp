#include "devices/media_devices.h"

#include <QDir>

#include <gtest/gtest.h>

#include "devices/media_midi_synth.h"
#include "support/temp_dir.h"

namespace tamrie {
namespace {

using test::TempDir;

TEST(SoundFont, FirstGeneralMidiFontOfTheFoldersIsTaken)
{
    TempDir a;
    TempDir b;
    EXPECT_EQ(FindSoundFont({a.path(), b.path()}), QString());
    b.write("TimGM6mb.sf2", "sfbk");
    EXPECT_EQ(FindSoundFont({a.path(), b.path()}), b.file("TimGM6mb.sf2"));
    b.write("FluidR3_GM.sf2", "sfbk");
    EXPECT_EQ(FindSoundFont({a.path(), b.path()}), b.file("FluidR3_GM.sf2"));
    a.write("default-GM.sf2", "sfbk");
    EXPECT_EQ(FindSoundFont({a.path(), b.path()}), a.file("default-GM.sf2"));
}

TEST(MidiSynth, WithoutSoundFontOrWithABadOne_DoesNotOpen)
{
    TempDir dir;
    dir.write("tune.mid", "MThd");
    dir.write("bad.sf2", "not a sound font");
    EXPECT_EQ(TMidiSynth::Open(QString(), dir.file("tune.mid")), nullptr);
    EXPECT_EQ(TMidiSynth::Open(dir.file("bad.sf2"), dir.file("tune.mid")), nullptr);
}

TEST(MediaDeviceBackend, NoSoundFont_MidiAnswersNoDevice)
{
    TempDir dir;
    dir.write("tune.mid", "MThd");
    std::unique_ptr<TMediaDevice> device = MakeMediaDevice(QString());
    EXPECT_EQ(device->Open(TMediaKind::Midi, dir.file("tune.mid")), NoMedia);
    EXPECT_EQ(device->Open(TMediaKind::CdAudio, QString()), NoMedia);
    EXPECT_EQ(device->Open(TMediaKind::Wave, dir.file("missing.wav")), NoMedia);
}

} // namespace
} // namespace tamrie
