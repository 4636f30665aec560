// The Programming page's resource table and print items: the dialogs are made on first use and
// kept; a grab in the table hands its command to the drag window, Use has already written it.
#include <QApplication>
#include <QCursor>
#include <QTableWidget>

#include "core/command_codes.h"
#include "core/interfaces/editor_services.h"
#include "core/interfaces/editor_state.h"
#include "core/run_flags.h"
#include "editor/area_editor_form.h"
#include "editor/element_menus_widget.h"
#include "editor/print_program_dialog.h"
#include "editor/program_drag_widget.h"
#include "editor/resource_table_form.h"
#include "editor/value_preview_window.h"
#include "mainwindow/main_form.h"
#include "mainwindow/main_menus_widget.h"

namespace tamrie {

TResourceTableForm &TMainForm::ResourceTableDialog()
{
    if (!resourceTable_) {
        resourceTable_ = new TResourceTableForm(this);
        editorServices_.OnResetResourceTable = [this] { resourceTable_->ResetState(); };
        editorServices_.OnVideoPaused = [this](bool paused) { resourceTable_->SetVideoPaused(paused); };
        editorServices_.OnWaitOrStopVideo = [this](int32_t mode) { resourceTable_->WaitOrStopVideo(mode); };
        // The grab buttons' right button opens the toolbar buttons' menu for their command.
        resourceTable_->OnCommandMenu = [this](TIconCode command, QPoint global) {
            if (!elementMenus_)
                return;
            elementMenus_->SetButtonTag(command);
            elementMenus_->Popup(TElementMenu::Button, global);
        };
    }
    return *resourceTable_;
}

TProgramPrintForm &TMainForm::PrintDialog()
{
    if (!printForm_)
        printForm_ = new TProgramPrintForm(this);
    return *printForm_;
}

void TMainForm::ResourceTableClick()
{
    if (RunFlags().RunActive)
        return;
    CancelPendingEdit();
    const int32_t result = ResourceTableDialog().Execute();
    if (result == PreparedDragTag)
        DragRecord().ImageWord = ResourceTableState().PreparedDragIcon;
    if (result > 0 && dragger_)
        dragger_->BeginCommandDrag(result, QCursor::pos(), false);
    EditorServices().RepaintProgramView();
    RefreshEditItems();
}

void TMainForm::ApplicationDeactivate()
{
    EditorServices().HideCommandPalette();
    TValuePreviewForm *preview = resourceTable_ ? resourceTable_->Preview() : nullptr;
    bool &hidden = ResourceTableState().PreviewHiddenByDeactivation;
    hidden = preview && preview->isVisible();
    if (hidden)
        preview->hide();
}

void TMainForm::ApplicationActivate()
{
    if (!resourceTable_)
        return;
    const bool tableShown = resourceTable_->isVisible();
    if (tableShown)
        resourceTable_->raise();
    bool &hidden = ResourceTableState().PreviewHiddenByDeactivation;
    if (hidden) {
        hidden = false;
        if (tableShown)
            resourceTable_->ShowPreview();
    }
    // The area editor is modal over the table: while it shows it is the window being worked in.
    TAreaEditorForm *areas = resourceTable_->AreaEditor();
    if (areas && areas->isVisible()) {
        areas->raise();
        areas->activateWindow();
        areas->setFocus();
        return;
    }
    // A question or file dialog of the table keeps the focus it had.
    if (tableShown && QApplication::activeModalWidget() == resourceTable_) {
        resourceTable_->activateWindow();
        resourceTable_->Grid()->setFocus();
    }
}

void TMainForm::RefreshPrintItems(bool idle)
{
    if (menus_)
        menus_->SetEnabled(TMainCommand::PrintBlock, idle && ProgramViewState().hasSelection());
}

void TMainForm::PrintProgramClick(bool whole)
{
    if (RunFlags().RunActive)
        return;
    CancelPendingEdit();
    // A block print needs a block.
    if (!whole && !ProgramViewState().hasSelection())
        return;
    PrintProgramOrSelection(PrintDialog(), whole);
}

} // namespace tamrie
