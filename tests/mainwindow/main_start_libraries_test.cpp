// What a start loads: the transfer library, the MIDI synthesiser and the Qt Multimedia module,
// with everything they pull in, wait until the upload, a MIDI file or a sound needs them.
#include <gtest/gtest.h>

#include <QFile>
#include <QCoreApplication>
#include <QStringList>
#include <vector>
#include <optional>

#include "core/interfaces/media_device.h"
#include "devices/media_midi_synth.h"
#include "devices/qt_media_module.h"
#include "mainwindow/application_start.h"
#include "mainwindow/main_form.h"
#include "platform/codepage.h"
#include "support/main_window_states.h"
#include "support/temp_dir.h"

namespace tamrie {
namespace {

bool Mapped(const char *library)
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    EXPECT_TRUE(maps.open(QIODevice::ReadOnly));
    return maps.readAll().contains(library);
}

class StartLibraries : public ::testing::Test, protected test::TMainWindowStates {
protected:
    std::optional<TApplicationStart> start{std::in_place, QStringList{}};
    TMainForm &form = *start->MainForm();
};

TEST_F(StartLibraries, AStartLoadsNeitherTheTransferLibraryNorTheSynthesiserNorQtMultimedia)
{
    ASSERT_TRUE(form.isVisible());
    EXPECT_FALSE(Mapped("/libcurl"));
    EXPECT_FALSE(Mapped("/libfluidsynth"));
    EXPECT_FALSE(Mapped("/libQt6Multimedia"));
    EXPECT_FALSE(Mapped("/libtamrie_media_qt"));
}

TEST_F(StartLibraries, TheSynthesiserIsLoadedForTheFirstMidiFile)
{
    test::TempDir dir;
    dir.write("tune.mid", "MThd");
    dir.write("bad.sf2", "not a sound font");
    ASSERT_FALSE(Mapped("/libfluidsynth"));
    // The damaged sound font is refused by the synthesiser itself, which had to be loaded.
    EXPECT_EQ(TMidiSynth::Open(dir.file("bad.sf2"), dir.file("tune.mid")), nullptr);
    EXPECT_TRUE(Mapped("/libfluidsynth"));
}

// The first sound opens the module, found where the build folder keeps it as an installation
// does; with no sound card (as the tests run) the device refuses the sound, and the channel's
// end notice comes all the same.
TEST_F(StartLibraries, TheQtMultimediaModuleIsLoadedForTheFirstSound)
{
    test::TempDir dir;
    dir.write("bell.wav", "RIFF");
    ASSERT_FALSE(Mapped("/libQt6Multimedia"));
    std::vector<int32_t> notices;
    MediaDevice().SetChannelEndNotification([&notices](int32_t channel) { notices.push_back(channel); });
    const int32_t played = MediaDevice().PlayMediaCell(0, ToShortString("\"" + dir.file("bell.wav") + "\""));
    EXPECT_TRUE(Mapped("/libtamrie_media_qt"));
    EXPECT_TRUE(Mapped("/libQt6Multimedia"));
    ASSERT_NE(QtMediaModule(), nullptr);
    if (!QtMediaModule()->HasAudioOutput()) {
        EXPECT_EQ(played, 3);
        QCoreApplication::processEvents();
        EXPECT_EQ(notices, std::vector<int32_t>{0});
    }
    MediaDevice().StopMediaChannel(0);
}

} // namespace
} // namespace tamrie
