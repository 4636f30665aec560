/*
 * Runs the drags of the program view and turns their ends into edits. Each entry point fills a
 * TDragStart and sets the target's flags, and run hands both to RunDrag. Target answers while the
 * pointer moves, but its Drop only records a request; run gives that request to DropCommandAt
 * after the drag has ended, carries out the follow-ups and starts another drag when one of them
 * asks for it. The shared ProgramViewControl().MovingCell tells the drop rules whether a cell is
 * moved (its index) or something new is put in (-1).
 */
#include "editor/program_drag_widget.h"

#include <QGuiApplication>

#include "core/command_codes.h"
#include "core/command_hints.h"
#include "core/help_window.h"
#include "core/interfaces/editor_state.h"
#include "core/program_file.h"
#include "core/ui_text.h"
#include "editor/edit_commands.h"
#include "editor/editor_helpers.h"
#include "editor/inplace_edit.h"
#include "editor/macros.h"
#include "editor/program_edit.h"
#include "editor/program_view_model.h"
#include "editor/program_view_widget.h"
#include "editor/value_rename.h"
#include "platform/codepage.h"
#include "platform/key_codes.h"

namespace tamrie {

// One target serves the dragger for its whole life, so its flags outlast a drag; DragFromView,
// BeginCommandDrag and PasteByDrag must set them before they call run.
class TProgramDragger::Target final : public TIconDragTarget {
public:
    explicit Target(TProgramDragger &owner) : owner_(owner) {}

    // Where the rows were picked up, for the outline of whole rows dragged sideways.
    QPoint PickPoint;
    bool WholeRows = false;
    // The selection's rectangle taken at pick-up; it is filled and used only while WholeRows is
    // set.
    QRect Bounds;
    // The rectangle now drawn in the view, null when none is. It must match the screen exactly,
    // because it is erased by drawing it a second time.
    QRect Outline;
    int32_t OutlineOffset = TDropRequest::NoOutline;
    bool Copy = false;
    // The copy was asked for with Ctrl (not by the right button).
    bool CtrlCopy = false;

    QPoint viewPoint(QPoint global) const { return owner_.view_->Canvas()->mapFromGlobal(global); }

    TDropSpot spotAt(QPoint global) const
    {
        const QPoint p = viewPoint(global);
        // A rim of 2 pixels does not count as the view: on a canvas of 400 by 300 the inset runs
        // from 2 to 397 across and from 2 to 297 down.
        const QRect inset = owner_.view_->Canvas()->rect().adjusted(2, 2, -2, -2);
        if (inset.contains(p))
            return TDropSpot::View;
        const TDropSpot spot = owner_.SpotAt ? owner_.SpotAt(global) : TDropSpot::View;
        // SpotAt answers View when no button is hit, but the point is already known to lie outside
        // the inset, so that answer becomes Elsewhere.
        return spot == TDropSpot::View ? TDropSpot::Elsewhere : spot;
    }

    void eraseOutline()
    {
        // The second XOR with the same rectangle restores the pixels. Outline is then made null,
        // so a repeated call draws nothing.
        if (!Outline.isNull())
            owner_.view_->XorOutline(Outline);
        Outline = QRect();
    }

    TDragLook Track(QPoint global) override
    {
        const int32_t tag = TIconDragForm::Active() ? TIconDragForm::Active()->Model().Tag : -1;
        // A tool window lying over the page is asked first. When it takes the icon, the outline is
        // removed and the view below gives no look of its own.
        if (owner_.OtherWindow) {
            if (const TDragLook over = owner_.OtherWindow(global, tag, false); over.ShowOn) {
                eraseOutline();
                return over;
            }
        }
        const TDropSpot spot = spotAt(global);
        const bool item = tag > 0 && tag < CommandCodeBase;
        const int bank = tag / 1000;
        TDragLook look;
        switch (spot) {
        case TDropSpot::View: look.Droppable = true; break;
        case TDropSpot::DrawButton: look = {item, item ? PenCloneCursor : 0}; break;
        case TDropSpot::ItemsButton:
        case TDropSpot::KeysButton:
        case TDropSpot::HelpersButton: {
            const bool ok = item || (bank >= KeyConstantBank && bank <= LastValueBank);
            look = {ok, ok ? ArrowCloneCursor : 0};
            break;
        }
        case TDropSpot::HelpButton: look = {true, HelpCursor}; break;
        case TDropSpot::Elsewhere: break;
        }
        if (WholeRows) {
            const QPoint p = viewPoint(global);
            int32_t offset = TDropRequest::NoOutline;
            QRect outline = Copy ? QRect() : BlockOutline(PickPoint, p, Bounds, offset);
            // The columns scrolled out on the left are taken off, so with LeftColumn at 3 the
            // outline is drawn three cell widths further left.
            outline.translate(-ProgramViewState().LeftColumn * ViewCellWidth, 0);
            // The outline is redrawn only when it changed, the old one erased before the new one
            // is drawn.
            if (outline != Outline) {
                eraseOutline();
                if (!outline.isNull())
                    owner_.view_->XorOutline(outline);
                Outline = outline;
            }
            // When the pointer leaves the height of the picked rows there is no outline, and the
            // drop is then an ordinary move to another place, not a change of indent.
            OutlineOffset = outline.isNull() ? TDropRequest::NoOutline : offset;
        }
        return look;
    }

    TDropReply Drop(QPoint global, const TIconDragModel &drag) override
    {
        eraseOutline();
        // An icon taken by the other window leaves Pending false, so run stops without a program
        // edit.
        if (owner_.OtherWindow && owner_.OtherWindow(global, drag.Tag, true).ShowOn)
            return {};
        TDropRequest request;
        request.Tag = drag.Tag;
        request.Point = viewPoint(global);
        request.Spot = spotAt(global);
        request.QuickClick = !drag.MovedFar; // the drag window's clock decides at its end
        request.Alt = IsKeyDown(VK_MENU);
        // eraseOutline above clears only the rectangle; the offset last tracked is still there for
        // the drop.
        request.OutlineOffset = OutlineOffset;
        QuickCandidate = request;
        Pending = true;
        return {};
    }

    void Cancelled(const TIconDragModel &) override
    {
        eraseOutline();
        // The source cell was not taken out yet, so forgetting the move is enough to leave the
        // program as it was.
        ProgramViewControl().MovingCell = -1;
    }
    void Finished(const TIconDragModel &) override { eraseOutline(); }

    int32_t ChooseFromItemWindow(int32_t bank) override
    {
        return owner_.ChooseItem ? owner_.ChooseItem(bank) : -1;
    }

    // The drop waits until the drag window knows whether the drag was a quick click.
    TDropRequest QuickCandidate;
    bool Pending = false;

private:
    TProgramDragger &owner_;
};

TProgramDragger::TProgramDragger(TProgramViewWidget *view, QWidget *pagePanel)
    : QObject(view), view_(view), page_(pagePanel), target_(new Target(*this))
{
    // The whole drag, with its drop and follow-ups, runs inside this handler; the right-click
    // report is passed on only after it has ended.
    connect(view, &TProgramViewWidget::dragRequested, this,
            [this](int32_t tag, int32_t index, bool copy, QPoint global, bool rightPress) {
                const TDragResult result = DragFromView(tag, index, copy, global, rightPress);
                if (result.RightClick && OnRightClick)
                    OnRightClick(index, global);
            });
}

TProgramDragger::~TProgramDragger() { delete target_; }

bool TProgramDragger::CtrlReleased()
{
    TIconDragForm *drag = TIconDragForm::Active();
    TProgramViewControl &control = ProgramViewControl();
    // Only a running copy that Ctrl started, with no cell marked as moving and a positive tag, can
    // change into a move. CtrlCopy is cleared below, so a second release returns false.
    if (!drag || !target_->CtrlCopy || control.MovingCell != -1 || drag->Model().Tag <= 0)
        return false;
    target_->CtrlCopy = false;
    target_->Copy = false;
    // From here the drop sees a move: DropCommandAt will take this cell out before it puts it in
    // at the new place.
    control.MovingCell = control.LastClickIndex;
    showDragMode(false);
    if (!ProgramViewState().hasSelection())
        view_->RepaintProgramView(); // the source cell is drawn crossed out
    drag->SetDragCursor(HandHoldCursor);
    return true;
}

bool TProgramDragger::OutlineShown() const { return !target_->Outline.isNull(); }

void TProgramDragger::showDragMode(std::optional<bool> copy)
{
    if (ShowDragMode)
        ShowDragMode(copy ? DecodeCodePage(GetUiText(*copy ? 324 : 323).view()) : QString());
}

QPoint TProgramDragger::ViewToGlobal(QPoint canvasPoint) const { return view_->Canvas()->mapToGlobal(canvasPoint); }

int32_t TProgramDragger::CarryOutFollowUps(const TDropResult &dropped)
{
    // A closing half or an icon chosen in the item window lands here and becomes the next drag; if
    // several follow-ups set it, the last one counts.
    int32_t next = -1;
    for (const TDropFollowUp &f : dropped.FollowUps) {
        switch (f.Kind) {
        case TDropFollowUpKind::StartDrag: next = f.Code; break;
        case TDropFollowUpKind::OpenItemWindow:
            if (ChooseItem)
                next = ChooseItem(f.Code);
            break;
        case TDropFollowUpKind::OpenPicker:
            if (OnPicker)
                OnPicker(f.Group, f.Index);
            break;
        case TDropFollowUpKind::InlineEdit: {
            int32_t column = 0, row = 0;
            ViewCellOfIndex(f.Index, column, row);
            TInlineEditState &edit = InlineEditState();
            edit.InsertedForEdit = true;
            edit.ReplacesLineEnd = false;
            edit.CaretIndex = -1;
            view_->PreviewLiteralWidth(1);
            // The edit is placed in pixels, so the cell's column and row are multiplied by the
            // cell size.
            BeginTextEdit(column * ViewCellWidth, row * ViewCellHeight, f.Index);
            break;
        }
        case TDropFollowUpKind::ShowHelp:
            try {
                HelpBinding().ShowHelpKeyword(DecodeCodePage(f.Keyword.view()));
            } catch (const std::exception &) {
                // No help file: the drop itself changed nothing.
            }
            break;
        case TDropFollowUpKind::StartMacro: Macros().Start(f.Code, 0, f.Index); break;
        case TDropFollowUpKind::EditDefinition: {
            const int32_t count = ProgramBuffer().count;
            EditVariableDefinition(f.Index);
            // A new icon given up in its dialog went out again: so does the line break its drop
            // put before it, and the program is as it was before the drop.
            if (dropped.LineBreakAt >= 0 && dropped.LineBreakAt == f.Index - 1 && ProgramBuffer().count == count - 1 &&
                IsLineBreakCell(ProgramBuffer().at(dropped.LineBreakAt))) {
                DeleteCells(dropped.LineBreakAt, 1, false);
                ShiftMarkedPosition(dropped.Position, -dropped.Inserted);
                // Set after DeleteCells, so the flag ends as it was before the drop, whatever the
                // deletion did to it.
                SetProgramModified(dropped.ModifiedBefore);
                RecomputeProgramLayout();
                view_->RepaintProgramView();
            }
            break;
        }
        default:
            if (OnFollowUp)
                OnFollowUp(f);
            break;
        }
    }
    return next;
}

TDragResult TProgramDragger::run(const TDragStart &first)
{
    TDragStart start = first;
    TDragResult result;
    for (;;) {
        // Cleared for each round, so a cancelled second drag cannot carry out the first drag's
        // request again.
        target_->Pending = false;
        result = RunDrag(page_, *target_, start);
        if (!result.Ran || !target_->Pending || !result.Dropped)
            break;
        TDropRequest request = target_->QuickCandidate;
        // The value recorded in Drop is replaced by the drag's final verdict, which is known only
        // after RunDrag returns.
        request.QuickClick = result.QuickClick;
        const TDropResult dropped = DropCommandAt(request);
        const int32_t next = CarryOutFollowUps(dropped);
        emit view_->editStateChanged();
        if (next < 0)
            break;
        // Dropping a pair of parentheses shows the loop at work: the opening one goes in, its
        // StartDrag follow-up names the closing one, and that icon is dragged next from the point
        // of the last drop.
        start.Tag = next;
        start.Cursor = HandPlusCursor;
        start.CommandDrag = true;
        start.RightClickReport = false;
        start.GlobalPosition = view_->Canvas()->mapToGlobal(request.Point);
        target_->WholeRows = false;
        ShortString hint;
        CommandHintText(next, hint);
        start.Hint = DecodeCodePage(hint.view());
    }
    target_->WholeRows = false;
    view_->RepaintProgramView();
    return result;
}

TDragResult TProgramDragger::DragFromView(int32_t tag, int32_t index, bool copy, QPoint globalPoint, bool rightPress)
{
    const TProgramViewState &view = ProgramViewState();
    target_->Copy = copy;
    target_->CtrlCopy = copy && !rightPress;
    target_->PickPoint = view_->Canvas()->mapFromGlobal(globalPoint);
    // Only a selection made of complete rows gets the sideways outline. The range check takes the
    // last cell itself, hence SelectionTo - 1.
    target_->WholeRows = tag == SelectedBlockTag && view.hasSelection() &&
                         IsWholeLineRange(view.SelectionFrom, view.SelectionTo - 1);
    if (target_->WholeRows)
        target_->Bounds = SelectionBounds();
    TDragStart start;
    start.Tag = tag;
    start.GlobalPosition = globalPoint;
    start.Cursor = copy ? HandPlusCursor : HandHoldCursor;
    start.RightClickReport = rightPress;
    ShortString hint;
    CommandHintText(tag, hint);
    // A code without a hint text shows UI text 316 followed by its number; the selected block
    // keeps an empty hint.
    if (hint.empty() && tag != SelectedBlockTag)
        hint = ShortString(GetUiText(316).str() + std::to_string(tag));
    start.Hint = DecodeCodePage(hint.view());
    showDragMode(copy);
    const TDragResult result = run(start);
    showDragMode(std::nullopt);
    if (result.RightClick) {
        // A right click without a move: the menu of what was clicked. The Beginner level has
        // no block menus, only the edit of a clicked comment or literal.
        ProgramViewControl().InsertPosition = index;
        if (ProgramViewState().hasSelection() && ProgramViewControl().AdvancedLevel)
            emit view_->blockMenuRequested(globalPoint, true);
    }
    return result;
}

TDragResult TProgramDragger::BeginCommandDrag(int32_t tag, QPoint globalPoint, bool rightClickReport, const QString &hint,
                                              bool copy)
{
    ProgramViewControl().MovingCell = -1;
    target_->WholeRows = false;
    // Copy is set even when the parameter is false: it keeps the row outline off, while the
    // parameter decides just the cursor and the mode text.
    target_->Copy = true;
    target_->CtrlCopy = false;
    TDragStart start;
    start.Tag = tag;
    start.GlobalPosition = globalPoint;
    start.Cursor = copy ? HandPlusCursor : HandHoldCursor;
    start.CommandDrag = true;
    start.RightClickReport = rightClickReport;
    start.Hint = hint;
    showDragMode(copy);
    const TDragResult result = run(start);
    showDragMode(std::nullopt);
    return result;
}

TDragResult TProgramDragger::PasteByDrag(QPoint globalPoint)
{
    CancelPendingEdit();
    if (ProgramViewState().hasSelection()) {
        // The selection has to go first: DropCommandAt takes SelectedBlockTag with a selection as
        // a drag of that block, and reads the clipboard only when there is none.
        SetSelection(0, 0);
        view_->RepaintProgramView();
    }
    ProgramViewControl().MovingCell = -1;
    target_->WholeRows = false;
    target_->Copy = true;
    target_->CtrlCopy = false;
    TDragStart start;
    start.Tag = SelectedBlockTag;
    start.GlobalPosition = globalPoint;
    start.Cursor = HandPlusCursor;
    start.CommandDrag = true;
    return run(start);
}

} // namespace tamrie
