// What a start loads: the transfer library and the MIDI synthesiser, with everything they pull
// in, wait until the upload or a MIDI file needs them.
#include <gtest/gtest.h>

#include <QFile>
#include <QStringList>
#include <optional>

#include "devices/media_midi_synth.h"
#include "mainwindow/application_start.h"
#include "mainwindow/main_form.h"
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

TEST_F(StartLibraries, AStartLoadsNeitherTheTransferLibraryNorTheSynthesiser)
{
    ASSERT_TRUE(form.isVisible());
    EXPECT_FALSE(Mapped("/libcurl"));
    EXPECT_FALSE(Mapped("/libfluidsynth"));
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

} // namespace
} // namespace tamrie
