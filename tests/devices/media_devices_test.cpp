/*
 * Checks what the media devices answer when there is no usable sound font or audio output.
 * FindSoundFont is tried on temporary folders that fill up step by step, and TMidiSynth and the
 * device from MakeMediaDevice are then opened without a working font. The last test puts that
 * device and TNoMediaDevice through the same calls and expects equal answers. End notices arrive
 * through the Qt event loop, so they have to be pumped before they can be compared.
 */
#include "devices/media_devices.h"

#include <QCoreApplication>
#include <QDir>

#include <gtest/gtest.h>

#include "core/document.h"
#include "core/settings.h"
#include "devices/media_midi_synth.h"
#include "devices/qt_media_module.h"
#include "platform/codepage.h"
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
    // Both fonts now lie in the same folder and the newcomer is taken, so the choice does not
    // stick to the font found before.
    b.write("FluidR3_GM.sf2", "sfbk");
    EXPECT_EQ(FindSoundFont({a.path(), b.path()}), b.file("FluidR3_GM.sf2"));
    a.write("default-GM.sf2", "sfbk");
    EXPECT_EQ(FindSoundFont({a.path(), b.path()}), a.file("default-GM.sf2"));
}

TEST(MidiSynth, WithoutSoundFontOrWithABadOne_DoesNotOpen)
{
    TempDir dir;
    // The tune exists, so a missing file is not the reason Open gives nullptr.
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

// The device made at start asks for the audio output only when a sound first needs it; a
// machine without one (as the tests run) gets from it what the "no device" backend answers,
// with the same end notices.
TEST(MediaDeviceBackend, NoOutputNoSoundFont_AnswersAndEndsAsNoDevice)
{
    if (QtMediaModule() && QtMediaModule()->HasAudioOutput())
        GTEST_SKIP() << "this machine has an audio output";
    TCurrent<TSettings>::Scoped settings;
    TCurrent<TDocument>::Scoped document;
    TempDir dir;
    dir.write("bell.wav", "RIFF");
    dir.write("tune.mid", "MThd");
    dir.write("film.avi", "RIFF");
    // The cells below name their files without a folder; with this one set, bell.wav answers 3 and
    // missing.wav answers 1.
    Document().ProgramFolder = ToShortString(dir.path() + "/");
    std::unique_ptr<TMediaDevice> made = MakeMediaDevice(QString());
    TNoMediaDevice none;
    for (TMediaDevice *device : {made.get(), static_cast<TMediaDevice *>(&none)}) {
        SCOPED_TRACE(device == &none ? "no device" : "made");
        EXPECT_EQ(device->Open(TMediaKind::Wave, dir.file("bell.wav")), NoMedia);
        EXPECT_EQ(device->Open(TMediaKind::Video, dir.file("film.avi")), NoMedia);
        EXPECT_EQ(device->Open(TMediaKind::Midi, dir.file("tune.mid")), NoMedia);
        EXPECT_EQ(device->FileLengthMs(TMediaKind::Wave, dir.file("bell.wav")), -1);
        EXPECT_EQ(device->StartCapture(44100, 1, 8), NoMedia);
        EXPECT_FALSE(device->StartRecording());
        std::vector<int32_t> notices;
        // The callback holds a reference to a vector that lives for one pass of the loop, so
        // pending notices must be delivered before the pass ends.
        device->SetChannelEndNotification([&notices](int32_t channel) { notices.push_back(channel); });
        EXPECT_EQ(device->PlayMediaCell(0, ShortString("bell.wav")), 3);
        EXPECT_EQ(device->PlayMediaCell(1, ShortString("tune.mid")), 3);
        EXPECT_EQ(device->PlayMediaCell(0, ShortString("missing.wav")), 1);
        EXPECT_TRUE(notices.empty()) << "the notices come from the event loop";
        QCoreApplication::processEvents();
        // One notice per call, in the order of the calls: even the missing file on channel 0
        // reports its end.
        EXPECT_EQ(notices, (std::vector<int32_t>{0, 1, 0}));
        EXPECT_FALSE(device->MediaChannelOpen(0));
        EXPECT_FALSE(device->MediaChannelOpen(1));
    }
}

} // namespace
} // namespace tamrie
