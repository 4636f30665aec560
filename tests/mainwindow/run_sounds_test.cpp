// The character's sounds during a run and after it: off while the program runs (whatever the
// option says), and as the sound-effects option says once the run is over.
#include <gtest/gtest.h>

#include <QDir>

#include "core/command_codes.h"
#include "core/document.h"
#include "core/run_flags.h"
#include "core/settings.h"
#include "interpreter/run_messages.h"
#include "interpreter/run_window.h"
#include "mainwindow/run_program.h"
#include "platform/codepage.h"
#include "platform/host.h"
#include "runtime/media_sounds.h"
#include "support/fake_clock.h"
#include "support/program_builder.h"
#include "support/temp_dir.h"

namespace tamrie {
namespace {

// Answers the run's file question, noting whether the character's sounds were on as it came.
class SoundsWatchingHost : public TUnattendedHost {
public:
    TMsgAnswer Message(const TMessageRequest &) override
    {
        soundsWhenAsked.push_back(TamSounds().SoundsOn);
        return TMsgAnswer::No;
    }
    std::vector<bool> soundsWhenAsked;
};

class RunSounds : public ::testing::Test {
protected:
    RunSounds()
    {
        RunFlags().UnattendedMode = true;
        Document().ProgramFolder = ToShortString(dir.path() + "/");
        Document().ProgramName = "PLAN";
        QDir(dir.path()).mkpath("x");
        // - folder "x": the run asks before it deletes the folder.
        ProgramBuilder().add(Folders).add(MinusOp).literal("\"x").add(EndOfLine).install();
    }
    ~RunSounds() override { FreeRunForm(); }

    test::TempDir dir;
    test::FakeClock clock;
    TCurrent<TUnattendedState>::Scoped unattended;
    TCurrent<TRunFlags>::Scoped flags;
    TCurrent<TSettings>::Scoped settings;
    TCurrent<tTamSounds>::Scoped sounds;
    SoundsWatchingHost host;
    TScopedHost hostInstalled{host};
};

TEST_F(RunSounds, OffDuringTheRun_AndAsTheOptionSaysAfterIt)
{
    for (const bool option : {true, false}) {
        host.soundsWhenAsked.clear();
        Settings().TamrieSounds = option;
        TamSounds().SoundsOn = true;
        RunProgram();
        EXPECT_EQ(host.soundsWhenAsked, std::vector<bool>{false}) << "option " << option;
        EXPECT_EQ(TamSounds().SoundsOn, option);
        EXPECT_TRUE(QDir(dir.path() + "/x").exists()) << "the question was answered No";
    }
}

} // namespace
} // namespace tamrie
