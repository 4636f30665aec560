// Editing an animation definition end to end: the element's edit opens the picture editor with
// the animator on the definition, and the animator's Use replaces the statement in the program.
#include <gtest/gtest.h>

#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include "core/command_codes.h"
#include "core/document.h"
#include "core/icon_codes.h"
#include "core/program_file.h"
#include "core/run_flags.h"
#include "core/scene_file.h"
#include "core/settings.h"
#include "core/text_table.h"
#include "editor/element_commands.h"
#include "editor/program_edit.h"
#include "editor/resource_table_form.h"
#include "editor/resource_table_model.h"
#include "interpreter/run_messages.h"
#include "mainwindow/main_form.h"
#include "paint/animator_form.h"
#include "paint/paint_dlg.h"
#include "platform/app_paths.h"
#include "support/program_builder.h"
#include "support/temp_dir.h"

using namespace tamrie;
using tamrie::test::ScopedUserFolders;

namespace {

class MainFormElements : public ::testing::Test {
protected:
    void SetUp() override { QDir().mkpath(DataFolder()); }

    ScopedUserFolders users;
    TCurrent<TSettings>::Scoped settings;
    TCurrent<TDocument>::Scoped document;
    TCurrent<TSceneState>::Scoped scene;
    TCurrent<TRunFlags>::Scoped runFlags;
    TCurrent<TApplicationFlags>::Scoped appFlags;
    TCurrent<TUnattendedState>::Scoped unattended;
    TCurrent<TPictureEditorGlobals>::Scoped editors;
    TCurrent<TPaintBankNumbers>::Scoped numbers;
};

TEST_F(MainFormElements, TheAnimatorsUseReplacesTheEditedDefinitionAndUndoBringsItBack)
{
    TMainForm form;
    form.InitializeMainWindow({});
    ProgramBuilder()
        .add({AniIDDef, BlockOpen, 4003, 4005, CmdAniTime})
        .literal("0700")
        .add({CmdAniPlay, BlockClose})
        .install();
    RecomputeProgramLayout();
    const std::vector<TIconCode> before(ProgramBuffer().words.begin(), ProgramBuffer().words.begin() + 8);
    bool animatorShown = false;
    editors->RunModal = [&](TPictureEditor &e) {
        auto *window = dynamic_cast<QWidget *>(&e);
        ASSERT_NE(window, nullptr);
        TAnimatorForm *animator = nullptr;
        for (QWidget *child : window->findChildren<QWidget *>())
            if (auto *a = dynamic_cast<TAnimatorForm *>(child))
                animator = a;
        ASSERT_NE(animator, nullptr);
        animatorShown = animator->isVisible();
        EXPECT_EQ(animator->Model().Sequence().Duration, 700);
        QLineEdit *duration = animator->Box(TAnimatorParam::Duration);
        duration->setText(QStringLiteral("1200"));
        emit duration->textEdited(duration->text());
        emit duration->editingFinished();
        animator->UseButton()->click();
    };
    ElementCommandHooks().EditCommandElement(0);
    EXPECT_TRUE(animatorShown);
    ASSERT_EQ(ProgramBuffer().count, 8);
    EXPECT_EQ(ProgramBuffer()[2], 4003);
    EXPECT_EQ(std::string(TextTableEntry(TextKeyOf(ProgramBuffer()[5])).text.view()), "01200");
    EXPECT_EQ(ProgramBuffer()[6], CmdAniPlay);
    ProgramEditState().Undo.Undo();
    EXPECT_EQ(std::vector<TIconCode>(ProgramBuffer().words.begin(), ProgramBuffer().words.begin() + 8), before);
    form.FormHide();
}

TEST_F(MainFormElements, ATableCommandOpensTheResourceTableOnItsColumnAndRow)
{
    TMainForm form;
    form.InitializeMainWindow({});
    struct Case {
        TIconCode command;
        const char *argument; // a literal's text
        int column, row;
    } cases[] = {
        {MediaWave, "07", ColumnWave, 6},
        {AVIFiles, "0500", ColumnVideos, 199},
        {Area, "00", ColumnAreas, 0},
        {CmdPicture, "\"obrazek.bmp", ColumnPictures, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.command);
        ProgramBuilder().add(c.command).literal(c.argument).install();
        RecomputeProgramLayout();
        int column = -1, row = -1;
        TResourceTableForm &table = form.ResourceTableDialog();
        QTimer::singleShot(0, &table, [&] {
            column = table.SelectedColumn();
            row = table.SelectedRow();
            table.reject();
        });
        ElementCommandHooks().EditCommandElement(0);
        EXPECT_EQ(column, c.column);
        EXPECT_EQ(row, c.row);
    }
    form.FormHide();
}

} // namespace
