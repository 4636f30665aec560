/*
 * Drives a real main window and checks that what it changes arrives outside it: the sound option
 * in the shared sound state, the settings and the ini file, and an in-place edit in the text
 * table. The fixture makes the data folder first and holds the scoped states for the length of a
 * test. Timer and hide handlers are called directly, so no test waits for them.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QLineEdit>
#include <QStatusBar>

#include "core/document.h"
#include "core/run_flags.h"
#include "core/scene_file.h"
#include "core/settings.h"
#include "core/text_table.h"
#include "editor/inplace_edit.h"
#include "editor/inplace_edit_box.h"
#include "interpreter/run_messages.h"
#include "interpreter/value_box_dialog.h"
#include "mainwindow/main_form.h"
#include "platform/app_paths.h"
#include "platform/ini_file.h"
#include "runtime/media_sounds.h"
#include "support/main_window_states.h"
#include "support/temp_dir.h"

using namespace tamrie;
using tamrie::test::ScopedUserFolders;

namespace {

class MainFormOptions : public ::testing::Test, protected test::TMainWindowStates {
protected:
    void SetUp() override { QDir().mkpath(DataFolder()); }

    TCurrent<TUnattendedState>::Scoped unattended;
    TCurrent<tTamSounds>::Scoped sounds;
    TCurrent<TInlineEditState>::Scoped edit;
};

TEST_F(MainFormOptions, SoundEffects_SwitchTheCharacterSoundsAndAreWritten)
{
    TMainForm form;
    EXPECT_FALSE(form.SoundEffects()) << "a new window starts with the sounds off";
    EXPECT_FALSE(TamSounds().SoundsOn);
    form.InitializeMainWindow({});
    form.SetSoundEffects(true);
    EXPECT_TRUE(form.SoundEffects());
    EXPECT_TRUE(TamSounds().SoundsOn);
    form.FormHide();
    // Read back from the file with false as the default, so a key that was not written fails the
    // check.
    EXPECT_TRUE(TIniFile(SettingsPath()).ReadBool("OPTIONS", "TamrieSounds", false));
    form.SetSoundEffects(false);
    EXPECT_FALSE(TamSounds().SoundsOn);
    EXPECT_FALSE(Settings().TamrieSounds);
}

TEST_F(MainFormOptions, HousekeepingTick_CommitsAnAcceptedInPlaceEdit)
{
    TMainForm form;
    form.InitializeMainWindow({});
    QWidget runWindow;
    // The run window owns the box and deletes it as its child.
    auto *box = new TValueEntryForm(&runWindow);
    TValueBoxInlineEditor editor(form.centralWidget(), box);
    InlineEditBoxSlot::Scoped install(editor);
    form.show();
    TextTableAdd(2, "stary");
    ProgramBuffer().count = 1;
    ProgramBuffer()[0] = 300002;
    ASSERT_TRUE(BeginTextEdit(39, 29, 0));
    form.ShowHintInStatusBar();
    EXPECT_EQ(form.statusBar()->currentMessage(), QStringLiteral(" Wprowadź komentarz"));
    box->ValueEdit->setText(QStringLiteral("nowy"));
    // The edit is accepted by making the field read-only, not by a key press; the next tick then
    // stores the text and clears Pending.
    box->ValueEdit->setReadOnly(true);
    form.HousekeepingTimerTick();
    EXPECT_EQ(CurrentTextTable().find(2)->text.str(), "nowy");
    EXPECT_FALSE(InlineEditState().Pending);
    form.hide();
}

} // namespace
