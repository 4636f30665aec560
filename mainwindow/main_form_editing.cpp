// The Programming page's dragging, program clipboard and command palette, as the main window
// connects them: which toolbar button lies under a dragged icon, the Edit menu's Cut, Copy and
// Paste, the palette with its bar and drop-down, and the command picker.
#include <QAbstractButton>
#include <QClipboard>
#include <QCursor>
#include <QGuiApplication>
#include <QPointer>
#include <memory>

#include <QVBoxLayout>

#include "core/bank_slots.h"
#include "core/command_codes.h"
#include "core/command_hints.h"
#include "core/document.h"
#include "core/help_window.h"
#include "core/icon_codes.h"
#include "core/icon_name_table.h"
#include "core/named_icon_bank.h"
#include "core/program_file.h"
#include "core/program_layout.h"
#include "editor/inplace_edit.h"
#include "editor/macro_definition_dialog.h"
#include "editor/macros.h"
#include "editor/program_edit.h"
#include "core/interfaces/editor_state.h"
#include "core/interfaces/paint_services.h"
#include "editor/command_palette.h"
#include "editor/command_palette_widget.h"
#include "editor/color_choice_dialog.h"
#include "editor/command_picker_form.h"
#include "editor/element_commands.h"
#include "editor/element_menus_widget.h"
#include "editor/find_replace_form.h"
#include "editor/helpers_form.h"
#include "editor/icon_drag_form.h"
#include "editor/helpers_model.h"
#include "editor/edit_commands.h"
#include "runtime/value_format_dialog.h"
#include "editor/value_rename.h"
#include "editor/program_view_menus_widget.h"
#include "editor/program_view_model.h"
#include "platform/codepage.h"
#include "core/run_flags.h"
#include "editor/program_clipboard.h"
#include "editor/program_drag_widget.h"
#include "editor/resource_table_form.h"
#include "mainwindow/item_bank_model.h"
#include "mainwindow/item_bank_window.h"
#include "editor/program_view_widget.h"
#include "core/program_file.h"
#include "mainwindow/main_form.h"
#include "mainwindow/paint_binding.h"
#include "mainwindow/run_program.h"
#include "mainwindow/main_menus_widget.h"
#include "mainwindow/main_pages_widget.h"

namespace tamrie {

namespace {

class TMainInlineHooks final : public TInlineEditHooks {
public:
    explicit TMainInlineHooks(TMainForm &form) : form_(form) {}
    // The palette's next click no longer puts a command where the element menu opened.
    void EndPalettePick() override
    {
        TCommandPaletteState &palette = CommandPalette();
        if (!palette.PickMode)
            return;
        palette.PickMode = false;
        form_.EndPalettePickRows();
        if (form_.Palette())
            form_.Palette()->Redraw();
    }
    bool CommandPaletteDropDownOpen() const override
    {
        return form_.PaletteDropDown() && form_.PaletteDropDown()->isVisible();
    }
    bool CommandPickerOpen() const override { return form_.CommandPicker() && form_.CommandPicker()->isVisible(); }
    void CloseCommandPicker() override { form_.CommandPicker()->Cancel(); }
    void RecomputeProgramLayout() override { tamrie::RecomputeProgramLayout(); }
    void RepaintFindAndHelperWindows() override
    {
        if (form_.FindReplaceForm())
            form_.FindReplaceForm()->RepaintStrips();
        if (form_.HelperPropertiesForm())
            form_.HelperPropertiesForm()->RepaintName();
    }
    void RecordTextEdit(bool committed) override
    {
        // A macro waiting for its text goes on.
        if (committed)
            Macros().Resume();
    }

private:
    TMainForm &form_;
};

class TEditorFileHooks final : public TProgramFileHooks {
public:
    bool ValueIconsSortedByName() const override { return ProgramEditState().ValueIconsSortedByName; }
    // A program is saved with its value icons in tag order.
    void SortValueIconsByTag() override
    {
        SortAllValueIconBanks(Document().IconNames, ProgramBuffer(), false);
        for (int bank = FirstValueBank; bank <= LastValueBank; ++bank)
            RedrawNamedIconBank(bank, -1);
        ProgramEditState().ValueIconsSortedByName = false;
        EditorServices().RepaintProgramView();
    }
    // The picture editor opens the next program's banks from their first bank again.
    void ResetPaintBankNumbers() override { PaintBankNumbers() = TPaintBankNumbers(); }
};

struct TButtonSpot {
    TMainCommand Command;
    TDropSpot Spot;
};

constexpr int ArrowNetCursor = 30508;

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
    inlineHooks_ = std::make_unique<TMainInlineHooks>(*this);
    InlineEditHooksSlot::install(inlineHooks_.get());
    fileHooks_ = std::make_unique<TEditorFileHooks>();
    SetProgramFileHooks(fileHooks_.get());
    dragger_ = new TProgramDragger(programView_, page);
    // A drop on a bank button opens the item window on that bank of the program's banks.
    dragger_->ChooseItem = [](int32_t bank) { return ItemBankForm().Choose(bank + 1, ProgramTable); };
    Macros().Hooks.ChooseItem = [](int32_t tag) { return ItemBankForm().Choose(tag, ProgramTable); };
    Macros().Hooks.EditDefinition = [](int32_t index) { EditVariableDefinition(index); };
    Macros().Hooks.BeginTextEdit = [this](int32_t index) {
        // The tick commits a finished edit first, so the new box is the only one.
        CommitFinishedTextEdit();
        int32_t column = 0, row = 0;
        ViewCellOfIndex(index, column, row);
        TInlineEditState &edit = InlineEditState();
        edit.InsertedForEdit = true;
        edit.ReplacesLineEnd = false;
        edit.CaretIndex = -1;
        programView_->PreviewLiteralWidth(1);
        return BeginTextEdit(column * ViewCellWidth, row * ViewCellHeight, index);
    };
    viewMenus_ = new TProgramViewMenus(programView_);
    dragger_->ShowDragMode = [this](const QString &mode) { ShowHint(mode); };
    dragger_->SpotAt = [page](QPoint global) {
        for (const TButtonSpot &b : ButtonSpots)
            for (QAbstractButton *button : page->Buttons(b.Command))
                if (button->isVisible() && button->rect().contains(button->mapFromGlobal(global)))
                    return b.Spot;
        return TDropSpot::View;
    };
    // Another window or another running copy may put a block on the clipboard.
    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this, [this] { RefreshEditItems(); });

    auto showHelp = [](int32_t code) {
        ShortString keyword;
        HelpKeywordOfCode(code, keyword);
        try {
            HelpBinding().ShowHelpKeyword(DecodeCodePage(keyword.view()));
        } catch (const std::exception &) {
        }
    };
    auto fill = [](QWidget *place, QWidget *child) {
        auto *layout = new QVBoxLayout(place);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(child);
    };
    // The panel round the palette has the net arrow of the Items button; what lies on it keeps
    // the plain arrow.
    page->PalettePanel()->setCursor(ProgramCursorShape(ArrowNetCursor));
    for (QWidget *on : {page->Toolbar(), page->ContentPanel(), page->PaletteBar()})
        on->setCursor(Qt::ArrowCursor);
    palette_ = new TCommandPaletteWidget(dragger_, page->ContentPanel());
    fill(page->ContentPanel(), palette_);
    palette_->OnHelp = showHelp;
    auto *macroForm = new TMacroDefinitionForm(this);
    palette_->OnMacro = [macroForm](int32_t code) { macroForm->EditMacro(code, 0); };
    connect(palette_, &TCommandPaletteWidget::hintChanged, this, [this](const QString &h) { ShowHint(h); });

    paletteHandle_ = new TPaletteHandleWidget(page->PaletteBar());
    fill(page->PaletteBar(), paletteHandle_);
    paletteHandle_->PaletteHeight = [this] { return place_.CommandPanelRows * PaletteCellHeight; };
    // The program panel keeps two rows and its scroll bar.
    paletteHandle_->Room = [page] { return page->ProgramPanel()->height() - 3 * PaletteCellHeight; };
    connect(paletteHandle_, &TPaletteHandleWidget::rowsChanged, this, [this](int rows) {
        SetCommandPaletteRows(rows);
        EditorServices().UpdateProgramScrollBars();
        EditorServices().RepaintProgramView();
    });

    dropDown_ = new TCommandPaletteDropDown(dragger_, this);
    dropDown_->OnHelp = showHelp;
    dropDown_->OnMacro = palette_->OnMacro;
    connect(dropDown_, &TCommandPaletteDropDown::hintChanged, this, [this](const QString &h) { ShowHint(h); });
    dropDown_->OnHidden = [page] {
        for (QAbstractButton *b : page->Buttons(TMainCommand::CommandsPanel))
            b->setDown(false);
    };
    connect(programView_, &TProgramViewWidget::paletteDropDownRequested, this, [this] { ShowCommandPalette(); });
    for (QAbstractButton *b : page->Buttons(TMainCommand::CommandsPanel))
        dropDown_->SetCommandsButton(b);
    editorServices_.OnHideCommandPalette = [this] { dropDown_->HideDropDown(); };

    picker_ = new TCommandPickerForm(this);
    connect(picker_, &TCommandPickerForm::hintChanged, this, [this](const QString &h) { ShowHint(h); });
    picker_->OnClosed = [this](int32_t) { RefreshEditItems(); };
    // An area picked goes on to its element edit, as F2 on it would.
    picker_->OnAreaPicked = [this](int32_t index) { EditCommandElement(index); };
    dragger_->OnPicker = [this](int group, int32_t index) {
        int32_t column = 0, row = 0;
        ViewCellOfIndex(index, column, row);
        const QPoint cell(column * PaletteCellWidth + 2, (row + 1) * PaletteCellHeight + 16);
        picker_->ShowGroup(this, index, group, programView_->Canvas()->mapToGlobal(cell));
    };
    BuildElementMenus();
}

void TMainForm::BuildElementMenus()
{
    colorChoice_ = new TColorChoiceForm(this);
    ElementCommandHooks().ChooseColour = [this](bool hasColour, int32_t colour, bool background, int kind) {
        return colorChoice_->Execute(hasColour, colour, background, kind);
    };
    elementMenus_ = new TElementMenusWidget(programView_, dragger_, this);
    elementMenus_->AttachTo(TElementMenu::Insert, viewMenus_->Menu(TViewMenu::Insert));
    elementMenus_->AttachTo(TElementMenu::Selection, viewMenus_->Menu(TViewMenu::Selection));
    elementMenus_->AttachTo(TElementMenu::BlockHere, viewMenus_->Menu(TViewMenu::BlockHere));
    elementMenus_->ShowHelp = [](int32_t code) {
        ShortString keyword;
        HelpKeywordOfCode(code, keyword);
        try {
            HelpBinding().ShowHelpKeyword(DecodeCodePage(keyword.view()));
        } catch (const std::exception &) {
        }
    };
    elementMenus_->RunBlock = [] { RunProgram({true, false}); };
    // The Draw, Items, Table and scene buttons: their command can be grabbed and dragged into the
    // program, and their help shown.
    const std::pair<TMainCommand, int32_t> grabbable[] = {
        {TMainCommand::DrawBank, PaintObject},
        {TMainCommand::Items, Objects},
        {TMainCommand::ResourceTable, MultimediaTable},
        {TMainCommand::SceneForProgram, BuildScene}};
    for (const auto &[command, tag] : grabbable)
        for (QAbstractButton *button : pages_[ProgrammingPage]->Buttons(command))
            elementMenus_->AttachButton(button, tag);
    elementMenus_->GrabButton = [this](int32_t tag) {
        if (RunFlags().RunActive)
            return;
        // From a grab button of the modal resource table: the drag window could not take the
        // mouse over it, so the table closes with the command and the drag starts after it.
        if (resourceTable_ && resourceTable_->isVisible()) {
            resourceTable_->GrabCommand(tag);
            return;
        }
        ShortString hint;
        CommandHintText(tag, hint);
        dragger_->BeginCommandDrag(tag, QCursor::pos(), false, DecodeCodePage(hint.view()));
    };
    ElementCommandHooks().EditVariableDefinition = [](int32_t index) { EditVariableDefinition(index); };
    ElementCommandHooks().EditFormatConstant = [this](int32_t index) { EditFormatConstant(FormatForm(), index); };
    // The format dialog's new constant goes into the program as one inserted cell.
    FormatConstantInsertionSlot::install(&ProgramFormatConstantInsertion());
    dragger_->OnFollowUp = [this](const TDropFollowUp &f) { CarryOutDropFollowUp(f); };
    elementMenus_->PrintBlock = [this] { PrintProgramClick(false); };
    elementMenus_->ShowElement = [this](int32_t index) { PreviewCommandElement(index); };
    elementMenus_->FindElement = [this](int32_t index) { FindFromElementMenu(index); };
    // "polecenie": the palette's next click puts its command where the menu was opened.
    // The palette shows all the rows of its level meanwhile, and the Commands button is down.
    elementMenus_->PickCommand = [this] {
        int32_t column = 0, row = 0;
        ViewCellOfIndex(ProgramViewControl().InsertPosition, column, row);
        TCommandPaletteState &palette = CommandPalette();
        palette.PickMode = true;
        palette.PickPoint = QPoint(column * ViewCellWidth + 5, row * ViewCellHeight + 14);
        pickRows_ = place_.CommandPanelRows;
        for (QAbstractButton *b : pages_[ProgrammingPage]->Buttons(TMainCommand::CommandsPanel))
            b->setDown(true);
        const int most = PaletteMaxRows(place_.CommandPanelLevel);
        if (pickRows_ != most) {
            SetCommandPaletteRows(most);
            EditorServices().UpdateProgramScrollBars();
        }
    };
    // "Pokaż bank": the item window on the element's bank; the icon chosen there follows the
    // pointer into the program.
    elementMenus_->ShowBank = [this](int32_t code) {
        if (code < 0)
            return;
        const int bank = code / 1000;
        ShowBankClick(bank + 1 + (bank > CommandBank ? SpecialBanksFlag : 0));
    };
    elementMenus_->DrawElement = [this](int32_t index) {
        if (RunFlags().RunActive || index < 0 || index >= ProgramBuffer().count)
            return;
        const TIconCode code = ProgramBuffer()[index] & CodeMask;
        paintBinding_->OpenOnBank(TPaintBankKind::Program, code / 1000, -1, -1, nullptr, false, code % 1000);
        SetProgramModified(true);
        RecomputeProgramLayout();
        EditorServices().RepaintProgramView();
    };
}

TValueFormatForm &TMainForm::FormatForm()
{
    // Made when a format constant is first edited.
    if (!formatForm_)
        formatForm_ = new TValueFormatForm(this);
    return *formatForm_;
}

void TMainForm::CarryOutDropFollowUp(const TDropFollowUp &f)
{
    bool changed = false;
    switch (f.Kind) {
    // A new font command gets its group, a new colour icon its colour, a new format command
    // its constant, each from its dialog.
    case TDropFollowUpKind::FontItems: changed = InsertFontItems(f.Index + 1, true) > 0; break;
    case TDropFollowUpKind::ColourChoice: changed = EditColourItem(f.Index); break;
    case TDropFollowUpKind::FormatConstant: changed = InsertFormatConstant(FormatForm(), f.Index + 1) >= 0; break;
    case TDropFollowUpKind::OpenPictureEditor:
        if (RunFlags().RunActive)
            return;
        paintBinding_->OpenOnBank(TPaintBankKind::Program, f.Code, -1, -1, nullptr, false, 0);
        SetProgramModified(true);
        changed = true;
        break;
    default: return;
    }
    if (changed) {
        RecomputeProgramLayout();
        EditorServices().RepaintProgramView();
    }
}

void TMainForm::ShowBankClick(int tag)
{
    if (RunFlags().RunActive)
        return;
    CancelPendingEdit();
    const int chosen = ItemBankForm().Choose(tag, ProgramTable);
    if (chosen < 0 || chosen == PreparedDragTag)
        return;
    SetSelection(0, 0);
    EditorServices().RepaintProgramView();
    dragger_->BeginCommandDrag(chosen, QCursor::pos(), false);
}

void TMainForm::ItemsButtonClick()
{
    // The item banks: the one shown last, unless that was a bank of keys or values.
    const int last = ItemBankForm().LastBank();
    ShowBankClick((last >= 0 && last < CommandBank ? last : 0) + 1);
}

void TMainForm::KeysButtonClick() { ShowBankClick(KeyConstantBank + 1 + SpecialBanksFlag); }

void TMainForm::HelpersButtonClick()
{
    if (RunFlags().RunActive || !helpers_)
        return;
    CancelPendingEdit();
    HelpersState().EditInsertPosition = -1;
    helpers_->RefreshAndShow();
    helpers_->activateWindow();
}

void TMainForm::HelpersButtonRightClick()
{
    if (RunFlags().RunActive)
        return;
    // The walk over the helpers remembers the top row inside the helper it lies in; the back
    // position stays the one Back would use.
    const int32_t back = ProgramEditState().BackPosition;
    RefreshHelperList(ProgramViewState().TopLine);
    ProgramEditState().BackPosition = back;
    BackButtonClick();
}

void TMainForm::BackButtonClick()
{
    ReturnToBackPosition();
    RefreshToolbarButtons();
}

void TMainForm::RunSelectedBlock()
{
    if (RunFlags().RunActive || !ProgramViewState().hasSelection())
        return;
    RunProgram({true, false});
}

void TMainForm::EndPalettePickRows()
{
    if (pickRows_ < 0)
        return;
    const int rows = pickRows_;
    pickRows_ = -1;
    for (QAbstractButton *b : pages_[ProgrammingPage]->Buttons(TMainCommand::CommandsPanel))
        b->setDown(false);
    if (rows != place_.CommandPanelRows) {
        SetCommandPaletteRows(rows);
        EditorServices().UpdateProgramScrollBars();
        EditorServices().RepaintProgramView();
    }
    RefreshToolbarButtons();
}

void TMainForm::RefreshToolbarButtons()
{
    TMainPageWidget &page = *pages_[ProgrammingPage];
    for (QAbstractButton *b : page.Buttons(TMainCommand::BackPosition))
        b->setVisible(ProgramEditState().BackPosition >= 0);
    // At the Advanced level the Commands button opens the rows the palette does not show.
    bool commandsDown = false;
    for (QAbstractButton *b : page.Buttons(TMainCommand::CommandsPanel))
        commandsDown = commandsDown || b->isDown();
    const bool commands = place_.CommandPanelLevel >= 1 && (place_.CommandPanelRows < 9 || commandsDown);
    SetCommandEnabled(TMainCommand::CommandsPanel, commands);
    if (elementMenus_)
        elementMenus_->SetPickCommandEnabled(commands);
    SetCommandEnabled(TMainCommand::RunBlock, ProgramViewState().hasSelection());
}

void TMainForm::UninstallEditingHooks()
{
    if (inlineHooks_ && &InlineEditHooksSlot::get() == inlineHooks_.get())
        InlineEditHooksSlot::install(nullptr);
    if (fileHooks_ && &ProgramFileHooks() == fileHooks_.get())
        SetProgramFileHooks(nullptr);
    if (FormatConstantInsertionSlot::current() == &ProgramFormatConstantInsertion())
        FormatConstantInsertionSlot::install(nullptr);
}

bool TMainForm::PaletteDropDownShown() const { return dropDown_ && dropDown_->isVisible(); }

void TMainForm::SelectPaletteIconSet(int level)
{
    tamrie::SelectPaletteIconSet(level);
    DrawCommandPalette();
}

void TMainForm::SetProgramPanelCursor(int level)
{
    if (paletteHandle_)
        paletteHandle_->SetResizable(level >= 1);
}

void TMainForm::DrawCommandPalette()
{
    if (palette_)
        palette_->Redraw();
    if (dropDown_)
        dropDown_->Redraw();
}

void TMainForm::CreateCommandPalette()
{
    DrawCommandPalette();
    if (dropDown_)
        dropDown_->HideDropDown();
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
    case TMainCommand::CommandsPanel:
        if (PaletteDropDownShown())
            dropDown_->HideDropDown();
        else
            ShowCommandPalette();
        return true;
    default: return false;
    }
}

void TMainForm::RefreshClipboardItems(bool idle, bool askClipboard)
{
    const bool selection = ProgramViewState().hasSelection();
    menus_->SetEnabled(TMainCommand::Cut, idle && selection);
    menus_->SetEnabled(TMainCommand::Copy, idle && selection);
    // Asking the clipboard asks the window system who holds it: not while a run has Paste off.
    if (askClipboard || !idle)
        menus_->SetEnabled(TMainCommand::Paste, idle && ProgramClipboardHasBlock());
}

} // namespace tamrie
