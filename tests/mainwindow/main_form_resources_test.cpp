// The Programming page's Table and Print items open their dialogs, and what the dialogs do
// comes back into the document.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QRadioButton>
#include <QTableWidget>
#include <QTimer>

#include "core/command_codes.h"
#include "core/document.h"
#include "core/interfaces/editor_state.h"
#include "core/program_file.h"
#include "core/run_flags.h"
#include "core/scene_file.h"
#include "core/settings.h"
#include "editor/print_program_dialog.h"
#include "editor/resource_table_form.h"
#include "interpreter/run_messages.h"
#include "mainwindow/main_form.h"
#include "mainwindow/main_menus_widget.h"
#include "platform/app_paths.h"
#include "platform/codepage.h"
#include "support/program_builder.h"
#include "support/scripted_host.h"
#include "support/temp_dir.h"

namespace tamrie {
namespace {

class MainFormResources : public ::testing::Test {
protected:
    void SetUp() override { QDir().mkpath(DataFolder()); }

    test::ScopedUserFolders users;
    TCurrent<TSettings>::Scoped settings;
    TCurrent<TDocument>::Scoped document;
    TCurrent<TSceneState>::Scoped scene;
    TCurrent<TRunFlags>::Scoped runFlags;
    TCurrent<TApplicationFlags>::Scoped appFlags;
    TCurrent<TUnattendedState>::Scoped unattended;
    TCurrent<TProgramViewState>::Scoped view;
    TCurrent<TResourceTableState>::Scoped tableState;
};

template <class Dialog>
void WhenShown(const std::function<void(Dialog &)> &act)
{
    QTimer::singleShot(0, [act] {
        auto *dialog = dynamic_cast<Dialog *>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        act(*dialog);
    });
}

TEST_F(MainFormResources, TableItemOpensTheTableAndOkKeepsTheEdit)
{
    TMainForm form;
    form.InitializeMainWindow({});
    form.SetPage(ProgrammingPage);
    form.ProgrammingModeClick(1);
    QAction *table = form.Menus().Actions(TMainCommand::ResourceTable).first();
    ASSERT_TRUE(table->isEnabled());
    WhenShown<TResourceTableForm>([](TResourceTableForm &d) {
        d.SelectCell(ColumnMidi, 4);
        d.Grid()->item(4, ColumnMidi)->setText(QStringLiteral("piosenka.mid"));
        d.accept();
    });
    table->trigger();
    EXPECT_EQ(Document().ResourceTable.cell(ColumnMidi, 4).str(), "piosenka.mid");
    EXPECT_TRUE(Document().ProgramModified);

    WhenShown<TResourceTableForm>([](TResourceTableForm &d) {
        d.Grid()->item(5, ColumnMidi)->setText(QStringLiteral("inna.mid"));
        d.reject();
    });
    table->trigger();
    EXPECT_TRUE(Document().ResourceTable.cell(ColumnMidi, 5).empty());
}

TEST_F(MainFormResources, TableItemIsForTheAdvancedLevel)
{
    TMainForm form;
    form.InitializeMainWindow({});
    form.SetPage(ProgrammingPage);
    form.ProgrammingModeClick(0);
    EXPECT_FALSE(form.Menus().Actions(TMainCommand::ResourceTable).first()->isEnabled());
}

TEST_F(MainFormResources, PrintWholeProgramIntoAFile)
{
    TMainForm form;
    form.InitializeMainWindow({});
    form.SetPage(ProgrammingPage);
    ProgramBuilder().add({CmdStep, CmdLeft, EndOfLine, CmdStep, EndOfLine}).install();
    RecomputeProgramLayout();
    test::TempDir dir;
    test::ScriptedHost host;
    host.answerFile(dir.file("druk.bmp"));
    TScopedHost scoped(host);
    QAction *whole = form.Menus().Actions(TMainCommand::PrintProgram).first();
    ASSERT_TRUE(whole->isEnabled());
    WhenShown<TProgramPrintForm>([](TProgramPrintForm &d) {
        EXPECT_EQ(d.PagePicture().height(), 2 * 29);
        d.FileRadio()->setChecked(true);
        d.PrintClick();
    });
    whole->trigger();
    EXPECT_TRUE(QFile::exists(dir.file("druk.bmp")));
    EXPECT_FALSE(ProgramViewState().hasSelection()) << "the selection is put back";
}

TEST_F(MainFormResources, PrintBlockWithoutABlockOpensNothing)
{
    TMainForm form;
    form.InitializeMainWindow({});
    form.SetPage(ProgrammingPage);
    bool opened = false;
    QTimer::singleShot(0, [&] {
        if (QWidget *w = QApplication::activeModalWidget()) {
            opened = true;
            static_cast<QDialog *>(w)->reject();
        }
    });
    form.Menus().Actions(TMainCommand::PrintBlock).first()->trigger();
    QCoreApplication::processEvents();
    EXPECT_FALSE(opened);
}

} // namespace
} // namespace tamrie
