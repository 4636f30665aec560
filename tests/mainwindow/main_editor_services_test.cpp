// The main window's own editor services: opening a program puts the run window's variables
// panel back to its first state.
#include <gtest/gtest.h>

#include <QDir>

#include "core/command_codes.h"
#include "core/document.h"
#include "core/interfaces/editor_services.h"
#include "core/run_flags.h"
#include "core/program_file.h"
#include "core/project_commands.h"
#include "core/scene_file.h"
#include "core/settings.h"
#include "interpreter/run_messages.h"
#include "mainwindow/main_form.h"
#include "platform/app_paths.h"
#include "platform/codepage.h"
#include "runtime/watch_panel.h"
#include "support/main_window_states.h"
#include "support/temp_dir.h"

namespace tamrie {
namespace {

// Puts the shared watch panel state into a used condition and checks whether it returns to its
// first values when a program is opened, when opening fails, and when the program is closed. The
// reset travels through the editor services, which a main form replaces while it exists, so the
// tests build the form first, then spoil the panel, then act. The unattended and panel states are
// scoped to the fixture, so a spoiled panel does not reach the next test.
class MainEditorServices : public ::testing::Test, protected test::TMainWindowStates {
protected:
    void SetUp() override { QDir().mkpath(DataFolder()); }
    QString writeProgram(const char *name)
    {
        const QString folder = users.dir().path() + "/proj/";
        QDir().mkpath(folder);
        const QString path = folder + name + ".TPR";
        // The one-cell program is built in a document scoped to this function, so writing the file
        // does not fill the document that the test later opens it into.
        TCurrent<TDocument>::Scoped scratch;
        Document().Program.count = 1;
        Document().Program[0] = LiteralIcon;
        EXPECT_TRUE(WriteProgramFile(ToShortString(path)));
        return path;
    }
    // The panel as a run may leave it: shown, on a later page, one kind hidden each.
    void leavePanelUsed()
    {
        // Each value differs from what the tests expect after a reset, for example page start 37
        // against 1, so a field left untouched shows up.
        TWatchPanelState &panel = WatchPanelState();
        panel.Shown = true;
        panel.PageStart = 37;
        panel.ShowGlobals = false;
        panel.ShowLocals = false;
    }

    TCurrent<TUnattendedState>::Scoped unattended;
    TCurrent<TWatchPanelState>::Scoped panel;
};

TEST_F(MainEditorServices, OpeningAProgram_ResetsTheVariablesPanel)
{
    struct Case {
        const char *name;
        bool exists;
    };
    // Missing.TPR is not written, so the second pass proves that the panel is reset even when
    // there is no file to load.
    for (const Case c : {Case{"Prog", true}, Case{"Missing", false}}) {
        SCOPED_TRACE(c.name);
        const QString path = c.exists ? writeProgram(c.name) : users.dir().path() + "/proj/" + c.name + ".TPR";
        TMainForm form;
        form.InitializeMainWindow({});
        leavePanelUsed();
        form.OpenProject(ToShortString(path));
        const TWatchPanelState &after = WatchPanelState();
        EXPECT_FALSE(after.Shown);
        EXPECT_EQ(after.PageStart, 1);
        EXPECT_TRUE(after.ShowGlobals);
        EXPECT_TRUE(after.ShowLocals);
        if (c.exists) {
            EXPECT_EQ(Document().ProgramName.str(), c.name);
        }
    }
}

TEST_F(MainEditorServices, ClosingTheProgram_ResetsTheVariablesPanel)
{
    TMainForm form;
    form.InitializeMainWindow({});
    form.OpenProject(ToShortString(writeProgram("Prog")));
    // Spoiled after the opening, which resets the panel itself; otherwise that earlier reset would
    // hide a closing that does nothing.
    leavePanelUsed();
    ASSERT_TRUE(CloseProgram());
    EXPECT_FALSE(WatchPanelState().Shown);
    EXPECT_EQ(WatchPanelState().PageStart, 1);
    EXPECT_TRUE(Document().ProgramName.empty());
}

TEST_F(MainEditorServices, InstalledForTheFormsLifetime)
{
    TEditorServices &before = EditorServices();
    {
        TMainForm form;
        EXPECT_NE(&EditorServices(), &before);
        leavePanelUsed();
        EditorServices().ResetRunViewState();
        EXPECT_FALSE(WatchPanelState().Shown);
    }
    // The form is destroyed at the brace above, so this call reaches the services that were
    // current without it.
    leavePanelUsed();
    EditorServices().ResetRunViewState();
    EXPECT_TRUE(WatchPanelState().Shown) << "without the window nothing resets the panel";
}

} // namespace
} // namespace tamrie
