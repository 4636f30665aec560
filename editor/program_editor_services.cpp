/*
 * Carries requests from the rest of the program to the program editor. Edits, scrolling and resets
 * go to free functions of the editor; drawing goes to the attached view and is dropped without
 * one. Where a call does both, the free function runs first and the view is told afterwards.
 */
#include "editor/program_editor_services.h"

#include "editor/edit_commands.h"
#include "editor/program_edit.h"
#include "editor/program_view_model.h"
#include "editor/program_view_widget.h"

namespace tamrie {

// The value is not kept or passed on: the signal carries no argument, so a listener has to read
// the state itself.
void TProgramEditorServices::SetProgramModified(bool modified)
{
    (void)modified;
    if (view_)
        emit view_->editStateChanged();
}

void TProgramEditorServices::SetSelection(uint16_t from, uint16_t to)
{
    (void)from;
    (void)to;
    if (view_)
        emit view_->editStateChanged();
}

void TProgramEditorServices::DeleteSelectedBlock() { tamrie::DeleteSelectedBlock(TDeleteSender::ClearProgram); }

void TProgramEditorServices::RepaintProgramView()
{
    if (view_)
        view_->RepaintProgramView();
}

void TProgramEditorServices::UpdateProgramScrollBars()
{
    if (view_)
        view_->UpdateProgramScrollBars();
}

void TProgramEditorServices::ScrollProgramToLine(int32_t line)
{
    // Qualified, because the bare name would find this member and call itself without end.
    // FollowScroll gets no position, so the scroll has to happen before it.
    tamrie::ScrollProgramToLine(line);
    if (view_)
        view_->FollowScroll();
}

void TProgramEditorServices::ScrollProgramToColumn(int32_t column)
{
    tamrie::ScrollProgramToColumn(column);
    if (view_)
        view_->FollowScroll();
}

void TProgramEditorServices::InvertProgramViewCell(int32_t column, int32_t row)
{
    if (view_)
        view_->InvertProgramViewCell(column, row);
}

void TProgramEditorServices::PreviewLiteralWidth(int32_t cells)
{
    if (view_)
        view_->PreviewLiteralWidth(cells);
}

void TProgramEditorServices::InsertBufferFree() { tamrie::InsertBufferFree(); }

void TProgramEditorServices::ResetRunViewState()
{
    ResetProgramEditState();
    if (view_)
        emit view_->editStateChanged();
}

} // namespace tamrie
