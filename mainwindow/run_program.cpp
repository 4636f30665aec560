#include "mainwindow/run_program.h"

#include <cstdio>

#include "core/bank_file.h"
#include "core/bank_slots.h"
#include "core/document.h"
#include "core/interfaces/editor_services.h"
#include "core/interfaces/editor_state.h"
#include "core/interfaces/main_window_services.h"
#include "core/run_flags.h"
#include "core/project_commands.h"
#include "core/scene_file.h"
#include "core/settings.h"
#include "core/ui_text.h"
#include "editor/inplace_edit.h"
#include "interpreter/run_messages.h"
#include "interpreter/run_window.h"
#include "interpreter/token_reader.h"
#include "platform/codepage.h"
#include "platform/state.h"
#include "runtime/media_sounds.h"

namespace tamrie {

TRunProgramState &RunProgramState() { return Current<TRunProgramState>(); }

namespace {

// The scene shown is the one stored in the scene file; a missing file leaves it as it is. The
// read empties the cells that name no item.
void ReloadCurrentScene()
{
    TSceneState &s = SceneState();
    if (s.SceneName.length() == 0)
        return;
    TSceneRecord record;
    const ShortString path = CurrentSceneFilePath();
    if (ReadSceneFile(path.view(), record) != TSceneFileResult::Ok)
        return;
    s.SceneRecord = record;
    RunProgramCalls().RedrawScene();
}

} // namespace

void RunProgram(const TRunProgramRequest &request)
{
    if (RunFlags().RunActive)
        return;
    CancelPendingEdit();
    TRunProgramState &st = RunProgramState();
    if (!request.FromTutorial)
        st.ReturnProject = ShortString(" ");

    const TSettings &options = Settings();
    if (options.SaveProgramAtRun && Document().ProgramModified) {
        if (!options.PromptBeforeSaving)
            SaveProgram();
        else if (!AskSaveProgram())
            return;
    }

    TRunForm &form = RunForm();
    form.setWindowTitle(DecodeCodePage(Document().ProgramName.view()));
    TokenReaderState().FastForwardLines = 0;
    TokenReaderState().RunSelectionOnly = request.SelectionOnly ? 1 : 0;
    EnsureBankLoaded(ProgramTable, 100);
    RunProgramCalls().HideToolWindows();

    // A run switches the character's sounds off at its start, and the Conjuring page has them
    // again after it as the sound-effects option says (left off, the option would be on and the
    // page silent for the rest of the session).
    TamSounds().SoundsOn = false;
    form.ExecuteRun();
    TamSounds().SoundsOn = Settings().TamrieSounds;

    EditorServices().SetRunMenuState(true);
    if (st.ReturnProject.view() != " ") {
        const ShortString project = st.ReturnProject;
        st.ReturnProject = ShortString(" ");
        RunProgramCalls().OpenProject(project);
    }
    EditorServices().ScrollProgramToLine(ProgramViewState().TopLine);
    MainWindowServices().SetBusyCursor(true);

    const ShortString base = BankBaseName(ProgramTable);
    TBankTable banks = ProgramBanks();
    std::array<bool, FileBankCount> &changed = BanksChangedByRun();
    for (size_t bank = 0; bank < changed.size(); ++bank) {
        if (!changed[bank])
            continue;
        changed[bank] = false;
        if (bank < banks.size())
            LoadBankBitmap(base, static_cast<int>(bank), banks[bank]);
    }

    ShortString status = GetUiText(309);
    status.append(SceneState().SceneName.view());
    status.append("...");
    MainWindowServices().SetStatusText(status);
    ReloadCurrentScene();
    MainWindowServices().ShowHintInStatusBar();
    MainWindowServices().SetBusyCursor(false);
    EditorServices().RepaintProgramView();

    if (RunFlags().UnattendedMode) {
        try {
            ResetErrorFile();
        } catch (const EInOutError &e) {
            // Nobody is there to be told; the calling program sees the file unchanged.
            std::fprintf(stderr, "tamrie: %s\n", e.what());
        }
    }
    if (RunProgramCalls().RunOnceMode())
        RunProgramCalls().CloseMainWindow();
}

} // namespace tamrie
