// The main window's side of editing command elements: an animation definition goes to the
// animator, a scene command to the Building page, a bank or bank-file picture to the picture
// editor and back into the program; the animator's result becomes program commands; the
// Building page's scene is dragged into the program as a scene command.
#include <QApplication>
#include <QCursor>
#include <algorithm>
#include <cmath>

#include "core/bank_file.h"
#include "core/command_codes.h"
#include "core/document.h"
#include "core/interfaces/editor_services.h"
#include "core/interfaces/editor_state.h"
#include "core/icon_codes.h"
#include "core/scene_file.h"
#include "editor/animation_definition.h"
#include "editor/command_element.h"
#include "editor/resource_table_form.h"
#include "editor/resource_table_model.h"
#include "editor/element_commands.h"
#include "editor/program_drag_widget.h"
#include "editor/program_edit.h"
#include "mainwindow/main_form.h"
#include "mainwindow/paint_binding.h"
#include "mainwindow/scene_pages.h"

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
        if (dragger_)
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
        SetSceneEditingMode(index + 1, argEnd);
        SetPage(BuildingPage);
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

} // namespace tamrie
