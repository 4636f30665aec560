// The Programming page's resource table and print items: the dialogs are made on first use and
// kept; a grab in the table hands its command to the drag window, Use has already written it.
#include <QCursor>

#include "core/command_codes.h"
#include "core/interfaces/editor_services.h"
#include "core/interfaces/editor_state.h"
#include "core/run_flags.h"
#include "editor/print_program_dialog.h"
#include "editor/program_drag_widget.h"
#include "editor/resource_table_form.h"
#include "mainwindow/main_form.h"

namespace tamrie {

TResourceTableForm &TMainForm::ResourceTableDialog()
{
    if (!resourceTable_) {
        resourceTable_ = new TResourceTableForm(this);
        editorServices_.OnResetResourceTable = [this] { resourceTable_->ResetState(); };
        editorServices_.OnVideoPaused = [this](bool paused) { resourceTable_->SetVideoPaused(paused); };
        editorServices_.OnWaitOrStopVideo = [this](int32_t mode) { resourceTable_->WaitOrStopVideo(mode); };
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
