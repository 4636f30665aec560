// The main window's commands: what its menu items and toolbar buttons do, the key table, help,
// the tutorial and the sorting of the value icons.
#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QLabel>
#include <QLineEdit>

#include "core/command_banks.h"
#include "core/document.h"
#include "core/help_window.h"
#include "core/icon_name_table.h"
#include "core/named_icon_bank.h"
#include "core/program_file.h"
#include "core/project_commands.h"
#include "core/project_package.h"
#include "core/run_flags.h"
#include "core/scene_file.h"
#include "core/settings.h"
#include "core/ui_text.h"
#include "core/interfaces/editor_services.h"
#include "core/interfaces/editor_state.h"
#include "mainwindow/about_form.h"
#include "mainwindow/environment_options_form.h"
#include "editor/character_table_dialog.h"
#include "editor/edit_commands.h"
#include "editor/program_edit.h"
#include "editor/program_view_widget.h"
#include "editor/resource_table_model.h"
#include "editor/element_menus_widget.h"
#include "mainwindow/main_form.h"
#include "mainwindow/main_menus_widget.h"
#include "mainwindow/main_pages_widget.h"
#include "mainwindow/online_commands.h"
#include "mainwindow/send_project.h"
#include "platform/app_paths.h"
#include "platform/codepage.h"
#include "platform/file_system.h"
#include "platform/host.h"

namespace tamrie {

// Carries out one command of a menu item or toolbar button. The action may be null: DrawBank reads
// its presence as a sign that a menu item was used, WebLink then falls back to tag 0, and
// RecentFile does nothing without it.
void TMainForm::HandleCommand(TMainCommand command, QAction *action)
{
    // No exception leaves a menu item or a button: a failed command leaves the window as it was.
    try {
        // The three handlers are asked in turn and the first that returns true has carried out the
        // command, so the later ones and the switch are skipped. A command that none of them takes
        // goes on to the switch.
        if (RunEditItem(command) || RunFindItem(command) || HandleSceneCommand(command)) {
            RefreshModeMarks();
            return;
        }
        switch (command) {
        // The hidden New items open the same Open/New dialog as their neighbours.
        case TMainCommand::NewScene: OpenSceneClick(); break;
        // The action tells a menu item from a button here, and DrawBankClick picks the program's
        // or the scene's banks by it.
        case TMainCommand::DrawBank: DrawBankClick(action != nullptr); break;
        case TMainCommand::OpenScene: OpenSceneClick(); break;
        case TMainCommand::SaveScene: SaveSceneClick(); break;
        case TMainCommand::SaveSceneAs: SaveSceneAs(); break;
        case TMainCommand::ClearScene: ClearSceneClick(); break;
        case TMainCommand::PreviousScene: PreviousSceneClick(); break;
        case TMainCommand::NextScene: NextSceneClick(); break;
        case TMainCommand::Exit: ExitClick(); break;
        case TMainCommand::SoundEffects: SetSoundEffects(!soundEffects_); break;
        case TMainCommand::BuildingMode: ChangePage(BuildingPage); break;
        case TMainCommand::ConjuringMode: ChangePage(ConjuringPage); break;
        case TMainCommand::Beginner: ProgrammingModeClick(0); break;
        case TMainCommand::Advanced: ProgrammingModeClick(1); break;
        case TMainCommand::Tutorial: TutorialClick(); break;
        case TMainCommand::ContextHelp: ContextHelpClick(); break;
        case TMainCommand::HelpContents: HelpContentsClick(); break;
        case TMainCommand::About: AboutClick(); break;
        case TMainCommand::Environment: EnvironmentClick(); break;
        case TMainCommand::NewProgram: OpenProgramDialog(); break;
        // A web item names its page by its tag; anything else asks for the main page.
        case TMainCommand::WebLink:
            CancelPendingEdit();
            WebLinkClick(this, action ? action->property("tag").toInt() : 0);
            break;
        case TMainCommand::OpenProgram: OpenProgramDialog(); break;
        case TMainCommand::SaveProgram: SaveProgram(); break;
        case TMainCommand::MailProject:
            CancelPendingEdit();
            SendProjectByMail();
            break;
        case TMainCommand::UploadProject:
            CancelPendingEdit();
            UploadClick(this);
            break;
        case TMainCommand::SaveProgramAs:
            CancelPendingEdit();
            SaveProgramAs();
            break;
        case TMainCommand::Start: RunProgram({}); break;
        case TMainCommand::RunBlock: RunSelectedBlock(); break;
        case TMainCommand::Items: ItemsButtonClick(); break;
        case TMainCommand::KeysAndValues: KeysButtonClick(); break;
        case TMainCommand::HelpersList: HelpersButtonClick(); break;
        case TMainCommand::BackPosition: BackButtonClick(); break;
        case TMainCommand::ClearProgram:
            CancelPendingEdit();
            tamrie::ClearProgram();
            break;
        case TMainCommand::RecentFile:
            // The action's data is a tag counted from one above RecentTagBase, while the list
            // index starts at 0: a tag of RecentTagBase + 1 opens entry 0, and RecentTagBase + 3
            // opens entry 2.
            if (action)
                OpenRecentFile(action->data().toInt() - RecentTagBase - 1);
            break;
        case TMainCommand::ResourceTable: ResourceTableClick(); break;
        case TMainCommand::PrintProgram: PrintProgramClick(true); break;
        case TMainCommand::PrintBlock: PrintProgramClick(false); break;
        case TMainCommand::SortByName: SortValueIcons(true); break;
        case TMainCommand::SortByTag: SortValueIcons(false); break;
        case TMainCommand::CharacterTable:
            CancelPendingEdit();
            CharacterTableForm().ShowTable();
            CharacterTableForm().activateWindow();
            break;
        default: break;
        }
    } catch (const std::exception &e) {
        ShowHostMessage(QString::fromLocal8Bit(e.what()), ToQString(GetUiText(1)), TMsgIcon::Error);
    }
    // Reached after a caught failure as well, so the marks are brought up to date even when a
    // command stopped half way.
    RefreshModeMarks();
}

// Sorts the value icons by name or by tag. The pending edit ends first because the sort works on
// the program buffer as well as on the icon names.
void TMainForm::SortValueIcons(bool byName)
{
    CancelPendingEdit();
    SetBusyCursor(true);
    SetStatusText(GetUiText(3010));
    SortAllValueIconBanks(Document().IconNames, ProgramBuffer(), byName);
    // The chosen order is stored before HandleCommand refreshes the mode marks on its way out.
    ProgramEditState().ValueIconsSortedByName = byName;
    for (int bank = FirstValueBank; bank <= LastValueBank; ++bank)
        RedrawNamedIconBank(bank, -1);
    // Sorting counts as a change to the program, even when the icons were already in the chosen
    // order.
    SetProgramModified(true);
    EditorServices().RepaintProgramView();
    SetBusyCursor(false);
    // Puts the hint back in place of the progress text set before the sort.
    ShowHintInStatusBar();
}

// Works in two halves: the window's state is copied into a context, MainKeyAction chooses from it
// what the key means, and the switch carries that out. The return value is the model's Consumed
// flag, except that a key taken by the element menus returns true at once.
bool TMainForm::FormKeyDown(int key, Qt::KeyboardModifiers modifiers)
{
    const TProgramViewState &view = ProgramViewState();
    TKeyContext context;
    context.Page = place_.Page;
    const QWidget *focus = QApplication::focusWidget();
    // Only while it is shown: a hidden page's edit may keep the focus of a window whose other
    // controls take none.
    context.NumberEditFocused = focus && focus == pages_[BuildingPage]->NumberEdit() && place_.Page == BuildingPage &&
                                focus->isVisible();
    context.TopLine = view.TopLine;
    context.LeftColumn = view.LeftColumn;
    context.VisibleRows = view.VisibleRows;
    context.VisibleColumns = view.VisibleColumns;
    context.LastLine = Document().ProgramLastLine;
    context.WidestLine = Document().ProgramWidestLine;
    // Del may delete only while something is selected and no program runs.
    context.DeleteEnabled = view.hasSelection() && !RunFlags().RunActive;
    context.PaletteDropDownVisible = PaletteDropDownShown();
    const TKeyResult result = MainKeyAction(key, modifiers, context);
    switch (result.Command) {
    // Row and column are moved independently, so one key may change either or both.
    case TKeyCommand::Scroll:
        if (result.MovesRow)
            EditorServices().ScrollProgramToLine(result.Row);
        if (result.MovesColumn)
            EditorServices().ScrollProgramToColumn(result.Column);
        // The state is read after the scrolling above, so the panel shows the new first row. Rows
        // count from 0 inside and from 1 on the panel: a TopLine of 0 shows as 1.
        if (result.ShowFirstRow)
            positionPanel_->setText(QString::number(ProgramViewState().TopLine + 1));
        break;
    case TKeyCommand::HideCommandPalette: EditorServices().HideCommandPalette(); break;
    // Del asks about rows out of sight as the Delete item does.
    case TKeyCommand::DeleteBlock:
        DeleteSelectedBlock(TDeleteSender::DeleteItem);
        // The deletion changes what the Edit items depend on, so they are refreshed after it and
        // not before.
        RefreshEditItems();
        break;
    // The window previews F6 before the view sees it, so the jump is made here.
    case TKeyCommand::JumpToMark:
        if (programView_)
            programView_->RunCommand(TEditCommand::JumpToMark);
        break;
    case TKeyCommand::StopMedia: StopAllMediaChannels(); break;
    // The scene keys go straight to HandleSceneCommand, and its answer is not used: whether the
    // key counts as consumed still comes from the key model.
    case TKeyCommand::TurnLeft: HandleSceneCommand(TMainCommand::TurnLeft); break;
    case TKeyCommand::TurnRight: HandleSceneCommand(TMainCommand::TurnRight); break;
    case TKeyCommand::Go: HandleSceneCommand(TMainCommand::Go); break;
    case TKeyCommand::Conjure: HandleSceneCommand(TMainCommand::Conjure); break;
    case TKeyCommand::ChooseAndConjure: HandleSceneCommand(TMainCommand::ChooseAndConjure); break;
    // F2, F4 and Space act on the program cell under the pointer.
    case TKeyCommand::ItemCommand:
        // The key needs the Programming page, both widgets built, no run and no modifier. The
        // pointer's screen position is turned into canvas coordinates because the menus look for a
        // cell there. If a condition fails or the menus decline, the model's Consumed flag
        // decides.
        if (place_.Page == ProgrammingPage && elementMenus_ && programView_ && !RunFlags().RunActive &&
            modifiers == Qt::NoModifier &&
            elementMenus_->HandleKey(key, programView_->Canvas()->mapFromGlobal(QCursor::pos())))
            return true;
        break;
    default: break;
    }
    return result.Consumed;
}

void TMainForm::ContextHelpClick()
{
    if (RunFlags().RunActive)
        return;
    CancelPendingEdit();
    // Indexed by the page number, so the order must follow the page constants and the page must be
    // 0 to 2.
    static const char *const keywords[] = {"BuildScene", "ConjureScene", "Programming"};
    // Caught here so that a call that does not come through HandleCommand also ends in a message.
    try {
        HelpBinding().ShowHelpKeyword(QLatin1String(keywords[place_.Page]));
    } catch (const std::exception &e) {
        ShowHostMessage(QString::fromLocal8Bit(e.what()), ToQString(GetUiText(1)), TMsgIcon::Error);
    }
}

void TMainForm::HelpContentsClick()
{
    CancelPendingEdit();
    HelpBinding().ShowHelpContext(0);
}

void TMainForm::AboutClick()
{
    CancelPendingEdit();
    TAboutForm &about = AboutForm();
    RemoveCaptionBar(about);
    about.ShowOver(this);
}

void TMainForm::EnvironmentClick()
{
    CancelPendingEdit();
    // Lets the options dialog act on this window without knowing it. Being local to a member
    // function, the class may call the form's private methods. It holds only a reference and lives
    // on the stack, as the dialog does.
    class TMainOptionsEffects final : public TOptionsEffects {
    public:
        explicit TMainOptionsEffects(TMainForm &form) : form_(form) {}
        void ShowPositionPanel(bool shown) override { form_.ShowPositionPanel(shown); }
        void ReloadCommandBanks() override { LoadCommandBanks(-1); }
        void RedrawEditorBanks() override
        {
            // The cells are loaded first because the palette is drawn from them.
            LoadEditorBankCells();
            form_.DrawCommandPalette();
        }
        void RepaintProgramView() override { EditorServices().RepaintProgramView(); }
        // An empty path is passed since there is no new file to put in the list.
        void RebuildRecentList() override { form_.AddRecentFile(ShortString()); }

    private:
        TMainForm &form_;
    } effects(*this);
    TEnvironmentOptionsForm form(this);
    form.Execute(effects);
}

// The qualifier selects the free function; without it the method would call itself without end.
void TMainForm::CloseAboutSplash() { tamrie::CloseAboutSplash(); }

// Opens the tutorial project and runs it, asking for its place when the stored path does not lead
// to a project that opens. The program open before is remembered so that it can come back.
void TMainForm::TutorialClick()
{
    // Taken before any project is opened, since opening replaces the document's folder and name.
    // The two are simply joined, so the folder must end with its separator: "C:\A\" and "B" give
    // "C:\A\B", and ".TPR" is added on use.
    ShortString remembered = Document().ProgramFolder;
    remembered += Document().ProgramName;
    const bool hadProgram = !Document().ProgramName.empty();
    ShortString tutorial = Settings().TutorialPath;
    if (tutorial.empty())
        tutorial = DefaultTutorialPath(ProgramFolderShort());
    auto runTutorial = [&] {
        // Must be set before the run starts. With no earlier program it holds a single space, not
        // an empty string.
        RunProgramState().ReturnProject = hadProgram ? remembered + ShortString(".TPR") : ShortString(" ");
        RunProgram({false, true});
    };
    // Opening is tried only when the file exists; a missing file and a failed opening both lead to
    // the question below.
    if (FileExists(MapStoredPath(tutorial)) && tamrie::OpenProject(tutorial)) {
        runTutorial();
        return;
    }
    TMessageRequest question;
    question.Caption = ToQString(GetUiText(3112));
    question.Text = ToQString(GetUiText(3113)).replace(QStringLiteral("%s"), ToQString(tutorial));
    question.Buttons = TMsgButtons::YesNo;
    question.Icon = TMsgIcon::Question;
    question.OwnBox = true;
    bool opened = false;
    if (CurrentHost().Message(question) == TMsgAnswer::Yes) {
        TFileDialogRequest request;
        request.Title = ToQString(GetUiText(304));
        request.Filter = ToQString(GetUiText(305));
        // The dialog starts at the path that did not work, so a moved file can be looked for from
        // there.
        request.InitialDir = FolderPart(MapStoredPath(tutorial));
        request.FileName = FileNamePart(MapStoredPath(tutorial));
        const TFileDialogResult chosen = CurrentHost().FileDialog(request);
        if (chosen.Accepted && !chosen.FileName.isEmpty() && tamrie::OpenProject(ToShortString(chosen.FileName))) {
            opened = true;
            // The new path is kept only after the project has opened, so a wrong choice leaves the
            // setting unchanged.
            Settings().TutorialPath = ToShortString(chosen.FileName);
            runTutorial();
        }
    }
    // Brings the earlier program back after a No, a cancelled dialog or a failed opening. When the
    // tutorial did open, ReturnProject carries its path instead.
    if (!opened && hadProgram)
        tamrie::OpenProject(remembered + ShortString(".TPR"));
}

// The flag outweighs the page: an Edit menu's item on the Building page opens the program's banks,
// while the button on that page opens the scene's.
void TMainForm::DrawBankClick(bool menuItem)
{
    // The Draw items of every Edit menu and the Programming page's button draw the program's
    // banks, never during a run; the Building and Conjuring pages' buttons draw the scene's.
    if (menuItem || place_.Page == ProgrammingPage) {
        if (RunFlags().RunActive)
            return;
        CancelPendingEdit();
        paintBinding_->OpenOnBank(TPaintBankKind::Program, -1, -1, -1, nullptr, false, 0);
        EditorServices().RepaintProgramView();
    } else {
        paintBinding_->OpenOnBank(TPaintBankKind::Scene, -1, -1, -1, nullptr, false, 0);
    }
    // Both branches end here, as the picture editor may have changed pictures that the scene
    // shows; only the refusal during a run skips it.
    RedrawScene();
}

} // namespace tamrie
