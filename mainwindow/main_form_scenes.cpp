// The main window's side of the Building and Conjuring pages: it builds the scene pages, lets
// the scene operations redraw them and report a scene that could not be saved, and hands the
// pages' commands and the Use and Cancel buttons of the scene-editing mode to them.
#include <QAbstractButton>

#include "core/document.h"
#include "core/item_drawing.h"
#include "core/interfaces/editor_services.h"
#include "core/scene_file.h"
#include "core/ui_text.h"
#include "editor/inplace_edit.h"
#include "mainwindow/main_form.h"
#include "mainwindow/main_pages_widget.h"
#include "mainwindow/scene_pages.h"
#include "platform/codepage.h"
#include "platform/file_system.h"
#include "platform/host.h"

namespace tamrie {

void TMainForm::BuildScenePages()
{
    scenePages_ = std::make_unique<TScenePages>(*pages_[BuildingPage], *pages_[ConjuringPage]);
    scenePages_->ShowHint = [this](const QString &hint) { ShowHint(hint); };
    sceneWindow_.OnRedraw = [this] { scenePages_->RedrawScene(); };
    editorServices_.OnCurrentItemGlyph = [this](int32_t code) { scenePages_->SetCurrentItemGlyph(code); };
    sceneWindow_.OnCaptions = [this] { scenePages_->RefreshSceneButtonCaptions(); };
    sceneWindow_.OnWriteFailed = [this](const ShortString &path) {
        // The scene stays modified, so the person knows it is not in the file and may save it
        // elsewhere.
        ShowHostMessage(ToQString(GetUiText(3140)).replace(QStringLiteral("%s"), ResolvePath(path)),
                        ToQString(GetUiText(1)), TMsgIcon::Error);
    };
}

void TMainForm::LoadCharacterSheet()
{
    TRaster &sheet = ItemDrawing().CharacterSheet;
    if (sheet.isNull())
        sheet = LoadPaletteBitmap(ShortString("BNK100BITMAP"));
}

void TMainForm::ResetConjureState() { scenePages_->ResetConjureState(); }

void TMainForm::CreateSceneImages() {}

void TMainForm::EnableSceneDrawing() { scenePages_->EnableSceneDrawing(); }

void TMainForm::SetSceneEditingMode(int argumentStart, int argumentEnd)
{
    switcherTag_ = argumentStart;
    sceneArgumentEnd_ = argumentEnd;
}

bool TMainForm::HandleSceneCommand(TMainCommand command)
{
    if (place_.Page == ProgrammingPage && command == TMainCommand::Items)
        return false;
    TScenePages &pages = *scenePages_;
    const bool conjuring = place_.Page == ConjuringPage;
    switch (command) {
    case TMainCommand::Items: pages.ItemsClick(); return true;
    case TMainCommand::MoveSceneToProgram: pages.MoveSceneIntoProgramClick(); return true;
    case TMainCommand::SceneForProgram:
        // The scene editor opened from the Programming page: a scene of the program's folder,
        // with Cancel to go back.
        CancelPendingEdit();
        if (FindReplaceVisible())
            return true; // the page stays, and so does the scene
        SceneState().SceneFolder = Document().ProgramFolder;
        switcherTag_ = -2;
        if (!ChangePage(BuildingPage))
            switcherTag_ = -1;
        return true;
    case TMainCommand::UseScene: UseSceneClick(true); return true;
    case TMainCommand::CancelScene: UseSceneClick(false); return true;
    default: break;
    }
    if (!conjuring)
        return false;
    switch (command) {
    case TMainCommand::Go: pages.GoClick(); return true;
    case TMainCommand::TurnLeft: pages.TurnLeftClick(); return true;
    case TMainCommand::TurnRight: pages.TurnRightClick(); return true;
    case TMainCommand::Conjure: pages.ConjureClick(); return true;
    case TMainCommand::ChooseAndConjure: pages.ChooseAndConjureItem(); return true;
    default: return false;
    }
}

void TMainForm::UseSceneClick(bool use)
{
    const int argumentStart = switcherTag_;
    const int argumentEnd = sceneArgumentEnd_;
    // Through the page change, which asks about a scene changed meanwhile: Cancel there leaves
    // the scene editor as it was, with nothing written into the program; else the Building
    // page shows the stored scene when the child comes back.
    if (!ChangePage(ProgrammingPage))
        return;
    if (use && argumentStart >= 0)
        TScenePages::UseSceneInProgram(argumentStart, argumentEnd, SceneState().SceneNumber);
    switcherTag_ = -1;
    sceneArgumentEnd_ = -1;
    ApplyPageMenus();
    EditorServices().RepaintProgramView();
}

} // namespace tamrie
