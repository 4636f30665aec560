// The Programming page's dragging, program clipboard and command palette, as the main window
// connects them: which toolbar button lies under a dragged icon, and the Edit menu's Cut, Copy
// and Paste.
#include <QAbstractButton>
#include <QClipboard>
#include <QCursor>
#include <QGuiApplication>

#include "core/interfaces/editor_state.h"
#include "core/run_flags.h"
#include "editor/program_clipboard.h"
#include "editor/program_drag_widget.h"
#include "editor/program_view_widget.h"
#include "mainwindow/main_form.h"
#include "mainwindow/main_menus_widget.h"
#include "mainwindow/main_pages_widget.h"

namespace tamrie {

namespace {

struct TButtonSpot {
    TMainCommand Command;
    TDropSpot Spot;
};

constexpr TButtonSpot ButtonSpots[] = {
    {TMainCommand::DrawBank, TDropSpot::DrawButton},
    {TMainCommand::Items, TDropSpot::ItemsButton},
    {TMainCommand::KeysAndValues, TDropSpot::KeysButton},
    {TMainCommand::ContextHelp, TDropSpot::HelpButton},
};

} // namespace

void TMainForm::BuildProgramEditing()
{
    TMainPageWidget *page = pages_[ProgrammingPage];
    dragger_ = new TProgramDragger(programView_, page);
    dragger_->SpotAt = [page](QPoint global) {
        for (const TButtonSpot &b : ButtonSpots)
            for (QAbstractButton *button : page->Buttons(b.Command))
                if (button->isVisible() && button->rect().contains(button->mapFromGlobal(global)))
                    return b.Spot;
        return TDropSpot::View;
    };
    // Another window or another running copy may put a block on the clipboard.
    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this, [this] { RefreshEditItems(); });
}

bool TMainForm::RunClipboardItem(TMainCommand item)
{
    if (RunFlags().RunActive)
        return false;
    switch (item) {
    case TMainCommand::Copy: CopySelectedBlock(); return true;
    case TMainCommand::Cut: CutSelectedBlock(); return true;
    case TMainCommand::Paste:
        if (dragger_ && ProgramClipboardHasBlock())
            dragger_->PasteByDrag(QCursor::pos());
        return true;
    default: return false;
    }
}

void TMainForm::RefreshClipboardItems(bool idle)
{
    const bool selection = ProgramViewState().hasSelection();
    menus_->SetEnabled(TMainCommand::Cut, idle && selection);
    menus_->SetEnabled(TMainCommand::Copy, idle && selection);
    menus_->SetEnabled(TMainCommand::Paste, idle && ProgramClipboardHasBlock());
}

} // namespace tamrie
