// The Programming page's find and replace window and statistics dialog, as the main window
// connects them: the Find items and their keys, drops into the find window's strips during
// the page's drags, and the Statistics item.
#include <QAction>
#include <QCursor>
#include <QEventLoop>
#include <QPointer>

#include "core/program_file.h"
#include "core/interfaces/editor_services.h"
#include "core/interfaces/editor_state.h"
#include "core/run_flags.h"
#include "core/ui_text.h"
#include "editor/command_palette_widget.h"
#include "editor/command_picker_form.h"
#include "editor/element_menus_widget.h"
#include "editor/find_replace_form.h"
#include "editor/find_sequence_form.h"
#include "editor/helpers_form.h"
#include "editor/helpers_model.h"
#include "editor/inplace_edit.h"
#include "editor/inplace_edit_box.h"
#include "editor/program_drag_widget.h"
#include "editor/program_edit.h"
#include "editor/program_statistics_dialog.h"
#include "editor/program_view_model.h"
#include "editor/program_view_widget.h"
#include "mainwindow/main_form.h"
#include "mainwindow/main_menus_widget.h"
#include "platform/codepage.h"

namespace tamrie {

void TMainForm::BuildFindWindows()
{
    find_ = new TFindReplaceForm(this);
    statistics_ = new TProgramStatisticsForm(this);
    TProgramDragger *dragger = dragger_;
    // The cells dragged out of the find strips and out of a helper's name: one kind of drag.
    auto stripDrags = [this, dragger](TStripDrag &drag) {
        drag.StartCommandDrag = [dragger](int32_t tag, bool copy) {
            return dragger ? dragger->BeginCommandDrag(tag, QCursor::pos(), false, {}, copy) : TDragResult{};
        };
        drag.ShowDragMode = [this](bool copy) { ShowHint(ToQString(GetUiText(copy ? 324 : 323))); };
    };
    stripDrags(find_->StripDrag());
    // Undoing a replacement moves cells under the occurrence the window holds.
    ProgramEditState().Undo.OnReplacementUndone = [find = QPointer<TFindReplaceForm>(find_)] {
        if (find)
            find->RedrawPatterns();
    };
    find_->OnProgramChanged = [] {
        EditorServices().UpdateProgramScrollBars();
        EditorServices().RepaintProgramView();
    };
    // The picker's own window answers, opened over the find window; the drop waits for it.
    find_->ChooseFromPicker = [this](int group, QPoint globalPoint) {
        TCommandPickerForm *picker = picker_;
        if (!picker)
            return -1;
        const std::function<void(int32_t)> mainClosed = picker->OnClosed;
        QEventLoop loop;
        int32_t chosen = -1;
        picker->OnClosed = [&](int32_t code) {
            chosen = code;
            loop.quit();
        };
        picker->ShowGroup(find_, -1, group, globalPoint);
        if (picker->isVisible())
            loop.exec();
        picker->OnClosed = mainClosed;
        return chosen;
    };
    // An element outside the program is edited by its own code (a negative index), in a box on
    // the tool window over the element's strip cell: on the view the window would cover it.
    auto editOn = [this](QWidget *window) {
        return [this, window](TIconCode code, QPoint globalCell) {
            if (&InlineEditBoxSlot::get() == inlineBox_.get())
                inlineBox_->PlaceNextOn(window);
            const QPoint at = window->mapFromGlobal(globalCell);
            TInlineEditState &edit = InlineEditState();
            edit.InsertedForEdit = false;
            edit.ReplacesLineEnd = false;
            edit.CaretIndex = -1;
            BeginTextEdit(at.x(), at.y(), -code);
        };
    };
    find_->EditText = editOn(find_);
    find_->OnEditKey = [this](TFindEditKey key) {
        if (Page() != ProgrammingPage)
            return;
        const TMainCommand command = key == TFindEditKey::Delete ? TMainCommand::Delete
                                     : key == TFindEditKey::Paste ? TMainCommand::Paste
                                                                  : TMainCommand::Undo;
        HandleCommand(command, nullptr);
    };
    helpers_ = new THelpersForm(this);
    helperProperties_ = new THelperPropertiesForm(this);
    helpers_->Properties = helperProperties_;
    // Called when a program is opened or a new one made: the back lines were the old one's.
    editorServices_.OnRefreshHelpers = [helpers = helpers_] {
        HelpersState().BackList.clear();
        if (helpers->isVisible())
            helpers->RefreshAndShow();
    };
    // Every edit marks the program modified: a shown helpers list follows it, so no row
    // names cells that have moved.
    editorServices_.OnProgramModified = [modified = editorServices_.OnProgramModified, helpers = helpers_](bool m) {
        if (modified)
            modified(m);
        helpers->ProgramChanged();
    };
    helperProperties_->HelpersWindow = helpers_;
    helperProperties_->EditText = editOn(helperProperties_);
    stripDrags(helperProperties_->StripDrag());
    if (TCommandPaletteWidget *palette = palette_)
        helpers_->OpenCommandMenu = [palette](int32_t code, QPoint global) { palette->PopupCommandMenu(code, global); };
    helpers_->ShowHint = [this](const QString &status) { ShowHint(status); };
    helpers_->StartCommandDrag = [dragger](int32_t tag) {
        return dragger ? dragger->BeginCommandDrag(tag, QCursor::pos(), false) : TDragResult{};
    };
    TFindReplaceForm *find = find_;
    THelperPropertiesForm *properties = helperProperties_;
    if (dragger)
        dragger->OtherWindow = [find, properties](QPoint global, int32_t tag, bool drop) {
            const TDragLook over = find->AcceptDrop(global, tag, drop);
            return over.ShowOn ? over : properties->AcceptDrop(global, tag, drop);
        };
    // The element menu's helper items: a definition or call put in where the menu opened, and
    // the properties of the helper under it.
    if (elementMenus_) {
        THelpersForm *helpers = helpers_;
        elementMenus_->InsertHelper = [helpers](int32_t index) {
            if (RunFlags().RunActive)
                return;
            HelpersState().EditInsertPosition = index;
            helpers->RefreshAndShow();
            helpers->activateWindow();
        };
        elementMenus_->HelperProperties = [properties](int32_t index) {
            if (!RunFlags().RunActive)
                properties->OpenHelperProperties(index);
        };
    }
    // The find-sequence window is made hidden and stays so: no command opens it.
    new TFindSequenceForm(this);
}

void TMainForm::FindFromElementMenu(int32_t index)
{
    if (!find_ || RunFlags().RunActive)
        return;
    // Only the selection's menu carries the item while a block is selected: the search then
    // starts with the block itself, wherever in it the menu was opened.
    const TProgramViewState &view = ProgramViewState();
    find_->OpenFind(view.hasSelection() ? view.SelectionFrom : index);
    find_->activateWindow();
}

bool TMainForm::RunFindItem(TMainCommand item)
{
    switch (item) {
    case TMainCommand::Find:
        CancelPendingEdit();
        find_->OpenFind(-1);
        // The child types what to find at once.
        find_->activateWindow();
        return true;
    case TMainCommand::FindNext:
        CancelPendingEdit();
        find_->FindAgain(false);
        return true;
    case TMainCommand::FindPrevious:
        CancelPendingEdit();
        find_->FindAgain(true);
        return true;
    case TMainCommand::Statistics:
        CancelPendingEdit();
        statistics_->Execute();
        return true;
    default: return false;
    }
}

} // namespace tamrie
