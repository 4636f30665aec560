// The main window's side of editing command elements: an animation definition goes to the
// animator, a scene command to the Building page, a bank or bank-file picture to the picture
// editor and back into the program; the animator's result becomes program commands; the
// Building page's scene is dragged into the program as a scene command. Showing an element
// previews its picture, scene, bank or area, plays or stops its medium, or jumps to a helper.
#include <QApplication>
#include <QCursor>
#include <algorithm>
#include <cmath>

#include "core/bank_file.h"
#include "core/command_codes.h"
#include "core/document.h"
#include "core/icon_codes.h"
#include "core/interfaces/editor_services.h"
#include "core/interfaces/editor_state.h"
#include "core/run_flags.h"
#include "core/scene_file.h"
#include "editor/animation_definition.h"
#include "editor/command_element.h"
#include "editor/edit_commands.h"
#include "editor/element_commands.h"
#include "editor/helpers_model.h"
#include "editor/program_drag_widget.h"
#include "editor/program_edit.h"
#include "editor/program_view_model.h"
#include "editor/area_editor_form.h"
#include "editor/resource_table_form.h"
#include "editor/resource_table_model.h"
#include "editor/value_preview_window.h"
#include "mainwindow/main_form.h"
#include "mainwindow/paint_binding.h"
#include "mainwindow/scene_pages.h"
#include "platform/host.h"

namespace tamrie {

void TMainForm::ConnectPaintSaveSequence()
{
    paintBinding_->PaintDialog.OnSaveSequence = [this](TPaintDlg &, const ShortString &fileName,
                                                       const TSequence &sequence) {
        PaintSaveSequence(fileName, sequence);
    };
    ElementCommandHooks().EditCommandElement = [this](int32_t index) { EditCommandElement(index); };
    scenePages_->StartSceneCommandDrag = [this](int sceneNumber) {
        PrepareSceneCommand(sceneNumber);
        SetPage(ProgrammingPage);
        if (dragger_)
            dragger_->BeginCommandDrag(PreparedDragTag, QCursor::pos(), false);
    };
}

void TMainForm::PaintSaveSequence(const ShortString &fileName, const TSequence &sequence)
{
    switch (ApplySequenceResult(fileName, sequence, paintBinding_->RangeStart(), paintBinding_->RangeEnd())) {
    case TSequenceResult::Prepared:
        // As every drag starter: none while a program runs.
        if (dragger_ && !RunFlags().RunActive)
            dragger_->BeginCommandDrag(PreparedDragTag, QCursor::pos(), false);
        break;
    case TSequenceResult::Refused: QApplication::beep(); break;
    case TSequenceResult::Replaced: RefreshEditItems(); break;
    }
}

void TMainForm::EditCommandElement(int32_t index)
{
    const TIconCode code = ProgramBuffer().at(index) & CodeMask;
    double value = 0;
    int32_t argEnd = index;
    const bool plain = EvalConstantArgAt(value, index + 1, argEnd) == 0;
    const int32_t n = plain && std::isfinite(value) ? static_cast<int32_t>(std::clamp(value, -1e9, 1e9)) : 0;
    ShortString pictureFile;
    if (code == BuildScene) {
        // The Building page with Use and Cancel, through the page change and its vetoes: while
        // the find window is open the page stays and nothing is edited.
        SetSceneEditingMode(index + 1, argEnd);
        if (!ChangePage(BuildingPage)) {
            SetSceneEditingMode(-1, -1);
            return;
        }
        SwitchSceneNumber(std::clamp(n, 0, 99), false);
        return;
    }
    if (code == AniIDDef) {
        TAnimationDefinition definition;
        if (ReadAnimationPreset(index, definition))
            paintBinding_->OpenOnBank(TPaintBankKind::Scene, definition.Bank, definition.First, definition.Last,
                                      &definition.Preset, false, 0);
        return;
    }
    if (code == Area) {
        // An area is edited where it is drawn: the area editor opens on it (the other table
        // commands open the resource table on their cell).
        EditCommandArea(*ResourceTableDialog().AreaEditor(), plain ? n : 1);
        EditorServices().RepaintProgramView();
        RefreshEditItems();
        return;
    }
    TPaintDlg &dialog = paintBinding_->PaintDialog;
    if (code == BankPicture) {
        paintBinding_->OpenPictureEditorOnBank(TPaintBankKind::Program, std::clamp(n, 0, 199), 0, true);
    } else if (code == CmdPicture && IsBankFileName(pictureFile = TextArgAt(index + 1))) {
        paintBinding_->OpenPictureEditorOnFile(pictureFile, true);
        argEnd = index + 1;
    } else {
        // The resource table on the cell the command names, in the column of its grab button.
        for (int column = 0; column < ResourceColumns; ++column)
            if (ColumnGrab(column).Command == code) {
                const int32_t result =
                    ResourceTableDialog().Execute(index, argEnd + 1, column, std::clamp(n, 1, ResourceRows) - 1);
                if (result == PreparedDragTag)
                    DragRecord().ImageWord = ResourceTableState().PreparedDragIcon;
                if (result > 0 && dragger_)
                    dragger_->BeginCommandDrag(result, QCursor::pos(), false);
                EditorServices().RepaintProgramView();
                RefreshEditItems();
            }
        return;
    }
    if (dialog.SavedFileName.empty())
        return;
    DeleteCells(index, argEnd - index + 1, true);
    InsertPictureCommand(index, dialog.SavedFileName, DefaultBankBase());
    RefreshEditItems();
}

void TMainForm::PreviewCommandElement(int32_t index)
{
    if (RunFlags().RunActive)
        return;
    const TElementPreview preview = CommandElementPreview(index);
    using K = TElementPreview::TKind;
    switch (preview.Kind) {
    case K::Nothing: return;
    case K::Picture:
    case K::Area: {
        if (!CurrentHost().Interactive())
            return;
        TValuePreviewForm &window = *ResourceTableDialog().Preview();
        window.ModalPreview = true;
        if (preview.Kind == K::Picture)
            window.ShowValue(preview.File, 0, TAreaRecord{});
        else
            window.ShowValue(ShortString(), preview.Number,
                             preview.Number >= 1 ? Document().Areas[static_cast<size_t>(preview.Number - 1)] : TAreaRecord{});
        window.ModalPreview = false;
        return;
    }
    case K::Helper:
        for (int32_t definition : preview.Definitions) {
            SetBackPosition(ProgramViewState().TopLine);
            EditorServices().ScrollProgramToLine(LineNumberAt(definition));
        }
        return;
    case K::Video: ResourceTableDialog().PlayVideo(preview.File); return;
    case K::Wave:
    case K::Midi:
    case K::CdTrack: {
        // One Show plays, the next one on any medium stops everything.
        const int32_t channel = preview.Kind == K::Wave ? 0 : preview.Kind == K::Midi ? 1 : 2;
        const ShortString cell =
            preview.Kind == K::CdTrack ? ShortString(std::to_string(preview.Number - 1)) : preview.File;
        ResourceTableDialog().PreviewMedia(channel, cell);
        return;
    }
    }
}

} // namespace tamrie
