/*
 * Drives two menu and icon features through a real main window: the character table opened from
 * its menu item, and the definition window of a value icon opened through the hook that the item
 * window uses. The fixture gives each test its own user folders, scripted host and set of program
 * state. InitializeMainWindow has to run before a test uses the menus or the hook.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

#include "core/bank_slots.h"
#include "core/command_banks.h"
#include "core/document.h"
#include "core/icon_name_table.h"
#include "core/named_icon_bank.h"
#include "core/program_words.h"
#include "core/run_flags.h"
#include "core/scene_file.h"
#include "core/settings.h"
#include "core/interfaces/editor_state.h"
#include "editor/character_table_dialog.h"
#include "editor/inplace_edit.h"
#include "editor/program_edit.h"
#include "editor/program_view_model.h"
#include "editor/value_icon_dialog.h"
#include "editor/value_rename.h"
#include "mainwindow/item_bank_window.h"
#include "mainwindow/main_form.h"
#include "mainwindow/main_menus_widget.h"
#include "platform/app_paths.h"
#include "support/scripted_host.h"
#include "support/temp_dir.h"

using namespace tamrie;
using tamrie::test::ScopedUserFolders;
using tamrie::test::ScriptedHost;

namespace {

class ValueIconMenus : public ::testing::Test {
protected:
    // The fixture's members already exist here, so the folder is made after the user folders have
    // been replaced.
    void SetUp() override { QDir().mkpath(DataFolder()); }
    // These hooks are reached through functions and outlive the test body, while the main form is
    // local to it. Clearing them keeps a later test from calling into a form that is gone.
    void TearDown() override
    {
        ValueIconForm().AnswerForTest = nullptr;
        VariableDefinitionDialog() = nullptr;
        TItemBankForm::EditVariableDefinition() = nullptr;
        TValueIconForm::ChooseIcon() = nullptr;
    }

    ScopedUserFolders users;
    ScriptedHost host;
    // Takes a reference to host, so it has to be declared after it.
    TScopedHost hostInstalled{host};
    TCurrent<TSettings>::Scoped settings;
    TCurrent<TDocument>::Scoped document;
    TCurrent<TSceneState>::Scoped scene;
    TCurrent<TRunFlags>::Scoped runFlags;
    TCurrent<TApplicationFlags>::Scoped appFlags;
    TCurrent<TBankState>::Scoped banks;
    TCurrent<TCommandSheetState>::Scoped sheets;
    TCurrent<TProgramWordState>::Scoped words;
    TCurrent<TNamedIconBankState>::Scoped named;
    TCurrent<TProgramViewState>::Scoped view;
    TCurrent<TProgramViewControl>::Scoped viewControl;
    TCurrent<TProgramEditState>::Scoped editState;
    TCurrent<TInlineEditState>::Scoped inlineEdit;
};

TEST_F(ValueIconMenus, CharacterTableItemShowsTheTable)
{
    TMainForm form;
    form.InitializeMainWindow({});
    // The menu item is expected to be enabled on this page, and it is checked before the trigger.
    form.ChangePage(ProgrammingPage);
    QAction *item = form.Menus().Actions(TMainCommand::CharacterTable).first();
    ASSERT_TRUE(item->isEnabled());
    item->trigger();
    ASSERT_TRUE(CharacterTableFormExists());
    EXPECT_TRUE(CharacterTableForm().isVisible());
    EXPECT_EQ(CharacterTableForm().Grid->item(1, 2)->text(), QStringLiteral("A = 65"));
    CharacterTableForm().hide();
}

TEST_F(ValueIconMenus, RightClickOnAValueIconInTheItemWindowOpensItsDefinition)
{
    TMainForm form;
    form.InitializeMainWindow({});
    Document().IconNames.entry(203, 31).text = ShortString("Ala=1");
    ASSERT_TRUE(TItemBankForm::EditVariableDefinition());
    // Has to be set before the hook is called, because the window is answered during that call.
    // The name field shows just Ala, the part before the equals sign.
    ValueIconForm().AnswerForTest = [](TValueIconForm &f) {
        EXPECT_EQ(f.NameEdit->text(), QStringLiteral("Ala"));
        f.NameEdit->setFocus();
        // With everything selected, the first typed letter replaces the old name and the others
        // follow it.
        f.NameEdit->selectAll();
        for (QChar c : QStringLiteral("Ola")) {
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QCoreApplication::sendEvent(f.NameEdit, &press);
        }
        f.OkButton->click();
    };
    // The icon is passed as one negative number: 203 * 1000 + 31 = 203031, with the sign turned.
    // The value after the equals sign survives the renaming.
    TItemBankForm::EditVariableDefinition()(-203031);
    EXPECT_EQ(Document().IconNames.entry(203, 31).text, "Ola=1");
}

} // namespace
