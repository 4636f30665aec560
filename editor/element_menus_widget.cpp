/*
 * Builds QActions from the item tables, shows and enables them for the cell at the insert
 * position, and carries out the chosen command. build makes each menu once and records its actions
 * by menu and item; Refresh, run just before a menu opens, combines the tables' rules with the
 * hooks that are set. Clicks and keys both end in Run, which takes its cell from
 * ProgramViewControl().InsertPosition, so that position has to be set beforehand. Right clicks on
 * cells arrive through the dragger's callback, those on toolbar buttons through the event filter,
 * which also leaves the button's tag for the handlers.
 */
#include "editor/element_menus_widget.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QMenu>
#include <QWidget>

#include "core/command_codes.h"
#include "core/document.h"
#include "core/program_file.h"
#include "core/icon_codes.h"
#include "core/interfaces/editor_state.h"
#include "core/ui_text.h"
#include "editor/edit_commands.h"
#include "editor/element_commands.h"
#include "editor/icon_drag_form.h"
#include "editor/inplace_edit.h"
#include "editor/program_clipboard.h"
#include "editor/program_drag_widget.h"
#include "editor/program_edit.h"
#include "editor/program_view_model.h"
#include "editor/program_view_widget.h"
#include "platform/codepage.h"
#include "platform/host.h"

namespace tamrie {

namespace {

QString Ui(int number) { return DecodeCodePage(GetUiText(number).view()); }

// The hint is what follows the first bar of the text: "Cut|Cuts the element" gives "Cuts the
// element". A text without a bar is used whole.
QString StatusOf(int number)
{
    const QString text = Ui(number);
    const qsizetype bar = text.indexOf('|');
    return bar < 0 ? text : text.mid(bar + 1);
}

} // namespace

TElementMenusWidget::TElementMenusWidget(TProgramViewWidget *view, TProgramDragger *dragger, QWidget *parent)
    : QObject(parent), view_(view), dragger_(dragger), parent_(parent)
{
    // The Insert, Selection and BlockHere menus are not made here; they are filled when AttachTo
    // hands over the block menu they belong to.
    for (TElementMenu m : {TElementMenu::Element, TElementMenu::Text, TElementMenu::Button})
        build(m);
    if (dragger_)
        dragger_->OnRightClick = [this](int32_t index, QPoint global) { RightClickOnCell(index, global); };
    // Ctrl going up during a drag reaches whichever window has the keyboard.
    qApp->installEventFilter(this);
}

TElementMenusWidget::~TElementMenusWidget()
{
    // The callback captures this, so a dragger that lives longer must not keep it. If the dragger
    // went first, the QPointer reads as null and nothing is touched.
    if (dragger_)
        dragger_->OnRightClick = nullptr;
}

// Without into a new menu is made, owned by parent_; with it the items are added to a menu that
// already has its own. Either way the result is recorded under which.
QMenu *TElementMenusWidget::build(TElementMenu which, QMenu *into)
{
    QMenu *menu = into ? into : new QMenu(parent_);
    // Into a block menu: the submenu goes first, the other items after the block's own.
    QAction *first = into && !into->actions().isEmpty() ? into->actions().first() : nullptr;
    // Made only when the first item that belongs in it turns up, so a menu without such items gets
    // no empty submenu and its entry in submenus_ stays null.
    QMenu *submenu = nullptr;
    for (const TElementMenuItem &item : ElementMenuItems(which)) {
        QMenu *place = menu;
        if (item.InInsertSubmenu) {
            if (!submenu) {
                submenu = new QMenu(Ui(InsertSubmenuText), menu);
                submenu->menuAction()->setStatusTip(StatusOf(InsertSubmenuText + 1));
                if (first) {
                    // Both calls insert in front of the same action, so the order becomes submenu,
                    // separator, then the block menu's former first item.
                    menu->insertMenu(first, submenu);
                    menu->insertSeparator(first);
                } else {
                    menu->addMenu(submenu);
                }
            }
            place = submenu;
        } else if (item.SeparatorBefore && !menu->isEmpty()) {
            // Reached only by items outside the submenu. An empty menu gets no separator, which
            // would otherwise stand above its first item.
            menu->addSeparator();
        }
        QAction *action = place->addAction(Ui(item.CaptionText));
        action->setStatusTip(StatusOf(item.CaptionText + 1));
        if (item.Shortcut[0])
            action->setShortcut(QKeySequence(QString::fromLatin1(item.Shortcut)));
        action->setData(item.Tag);
        // The handler keeps its own copy of the item, so a later click does not depend on the
        // loop's reference.
        const TElementMenuItem copy = item;
        connect(action, &QAction::triggered, this, [this, copy] { Run(copy); });
        // Refresh and Action find the QAction through this entry. An item may stand only once in a
        // menu, because a second one would replace the first here.
        actions_[which][item.Action] = action;
    }
    menus_[which] = menu;
    submenus_[which] = submenu;
    // A block menu is opened by other code, not by Popup, so it has to refresh its added items
    // itself each time it is about to show.
    if (into)
        connect(into, &QMenu::aboutToShow, this, [this, which] { Refresh(which); });
    return menu;
}

// The first call for a menu kind wins. A repeated call or a null block menu does nothing, so items
// are not added twice.
void TElementMenusWidget::AttachTo(TElementMenu which, QMenu *blockMenu)
{
    if (blockMenu && !menus_.count(which))
        build(which, blockMenu);
}

QMenu *TElementMenusWidget::Menu(TElementMenu menu) { return menus_[menu]; }

QAction *TElementMenusWidget::Action(TElementMenu menu, TElementAction action)
{
    // Looked up with find, since indexing would leave a null action behind for an item that the
    // menu does not have.
    auto &list = actions_[menu];
    const auto it = list.find(action);
    return it == list.end() ? nullptr : it->second;
}

TElementMenuContext TElementMenusWidget::Context() const
{
    TElementMenuContext context;
    const TProgramBuffer &p = ProgramBuffer();
    const int32_t index = ProgramViewControl().InsertPosition;
    // An insert position at the very end of the program, equal to p.count, counts as off the
    // cells. The code goes in unmasked here, while Run works with the masked one.
    context.Code = index >= 0 && index < p.count ? p[index] : -1;
    context.ClipboardHasBlock = ProgramClipboardHasBlock();
    context.HasSelection = ProgramViewState().hasSelection();
    // These three editors are hooks shared by the element commands; the hooks tested below them
    // are members of this object. A std::function converts to true when it holds a target.
    const TElementCommandHooks &hooks = ElementCommandHooks();
    context.CanEditCommandElement = static_cast<bool>(hooks.EditCommandElement);
    context.CanEditFormatConstant = static_cast<bool>(hooks.EditFormatConstant);
    context.CanEditVariableDefinition = static_cast<bool>(hooks.EditVariableDefinition);
    context.CanFind = static_cast<bool>(FindElement);
    context.CanShowElement = static_cast<bool>(ShowElement);
    context.CanEditHelperProperties = static_cast<bool>(HelperProperties);
    context.CanInsertHelper = static_cast<bool>(InsertHelper);
    context.CanPrint = static_cast<bool>(PrintBlock);
    return context;
}

// The menu has to be built first, because each item's action is used without a test for null.
void TElementMenusWidget::Refresh(TElementMenu menu)
{
    const TElementMenuContext context = Context();
    for (const TElementMenuItem &item : ElementMenuItems(menu)) {
        QAction *action = Action(menu, item.Action);
        bool enabled = ElementItemEnabled(item, context);
        // These five hooks have no field in the context, so the model cannot judge them and they
        // are added here. The pick item also follows the toolbar's Commands button through
        // pickEnabled_.
        switch (item.Action) {
        case TElementAction::PickCommand: enabled = enabled && pickEnabled_ && static_cast<bool>(PickCommand); break;
        case TElementAction::DrawElement: enabled = enabled && static_cast<bool>(DrawElement); break;
        case TElementAction::ShowBank: enabled = enabled && static_cast<bool>(ShowBank); break;
        case TElementAction::RunBlock: enabled = enabled && static_cast<bool>(RunBlock); break;
        case TElementAction::GrabButton: enabled = enabled && static_cast<bool>(GrabButton); break;
        default: break;
        }
        action->setVisible(ElementItemVisible(item, context));
        action->setEnabled(enabled);
    }
}

QMenu *TElementMenusWidget::Popup(TElementMenu which, QPoint globalPoint)
{
    Refresh(which);
    QMenu *menu = menus_[which];
    // popup returns at once. The chosen item runs later from its triggered signal and reads the
    // insert position as it is then.
    menu->popup(globalPoint);
    return menu;
}

void TElementMenusWidget::RightClickOnCell(int32_t index, QPoint globalPoint)
{
    TProgramViewControl &control = ProgramViewControl();
    // Set before Popup, because both the refresh and the later handler take their cell from here.
    control.InsertPosition = index;
    control.InsertOnNewLine = false;
    if (control.AdvancedLevel) {
        // With a selection the selection's block menu opens instead.
        if (!ProgramViewState().hasSelection())
            Popup(TElementMenu::Element, globalPoint);
        return;
    }
    // Below the advanced level only a cell with editable text has a menu, the text one; a right
    // click elsewhere still moves the insert position but opens nothing.
    const TProgramBuffer &p = ProgramBuffer();
    if (index >= 0 && index < p.count && HasEditableText(p[index]))
        Popup(TElementMenu::Text, globalPoint);
}

int32_t TElementMenusWidget::chooseFromBank(int tag)
{
    TItemChooserRequest request;
    // Tag 1 opens at the key constants, tag 2 at the value bank used last, and other tags at the
    // item bank used last.
    request.StartBank = tag == 1 ? KeyConstantBank : tag == 2 ? lastValueBank_ : lastItemBank_;
    const int32_t code = CurrentHost().ChooseItem(request);
    // A negative code means that nothing was chosen; the remembered banks stay as they were.
    if (code < 0)
        return -1;
    // The thousands of a code are its bank: 3017 lies in bank 3. A bank that fits neither range
    // below leaves both remembered banks alone.
    const int bank = code / 1000;
    if (bank < CommandBank)
        lastItemBank_ = bank;
    else if (bank >= FirstValueBank && bank <= LastValueBank)
        lastValueBank_ = bank;
    return code;
}

void TElementMenusWidget::Run(const TElementMenuItem &item)
{
    using A = TElementAction;
    TProgramViewControl &control = ProgramViewControl();
    const int32_t index = control.InsertPosition;
    const TProgramBuffer &p = ProgramBuffer();
    // -1 stands for no cell, for instance at the end of the program. The mask leaves only the code
    // bits, which the comparisons with OTFont and the code hooks rely on.
    const TIconCode code = index >= 0 && index < p.count ? p[index] & CodeMask : -1;
    // Passes the insert position to a hook and does nothing when the hook is unset, since Run can
    // also be called without going through an enabled action.
    auto call = [index](const std::function<void(int32_t)> &f) {
        if (f)
            f(index);
    };
    switch (item.Action) {
    case A::PickCommand:
        CancelPendingEdit();
        if (PickCommand)
            PickCommand();
        break;
    case A::InsertKey:
    case A::InsertValueIcon:
    case A::InsertItem: {
        CancelPendingEdit();
        const int32_t chosen = chooseFromBank(item.Tag);
        // Inserting is tried only for a real choice, so leaving the item window without one does
        // not change the program.
        if (chosen >= 0 && InsertBankIcon(chosen, false))
            emit view_->editStateChanged();
        break;
    }
    case A::InsertComment:
    case A::InsertLiteral:
        // A font command's group is edited in its font dialog instead.
        if (code == OTFont)
            EditFontItems(index);
        else
            InsertCommentOrLiteral(item.Action == A::InsertComment ? TTextElementItem::Comment : TTextElementItem::Literal);
        break;
    case A::InsertHelper: CancelPendingEdit(); call(InsertHelper); break;
    case A::InsertFont:
        CancelPendingEdit();
        // The layout is worked out again before the repaint, so the view does not draw the new
        // cells by the old layout. With nothing inserted neither is needed.
        if (InsertFontItems(index, false) > 0) {
            RecomputeProgramLayout();
            view_->RepaintProgramView();
        }
        break;
    case A::SelectBlock: RunEditCommand(TEditCommand::SelectBlock); break;
    case A::SelectRows: RunEditCommand(TEditCommand::SelectRows); break;
    case A::CutElement: CutElement(); break;
    case A::CopyElement: CopyElement(); break;
    case A::PasteElement: PasteElement(); break;
    case A::DeleteElement: DeleteElement(); break;
    case A::ShowBank:
        CancelPendingEdit();
        if (ShowBank)
            ShowBank(code);
        break;
    case A::DrawElement: CancelPendingEdit(); call(DrawElement); break;
    case A::ElementHelp:
        CancelPendingEdit();
        if (ShowHelp)
            ShowHelp(code);
        break;
    case A::FindElement: CancelPendingEdit(); call(FindElement); break;
    case A::EditElement: EditElement(index); break;
    case A::EditText:
        if (code == OTFont)
            EditFontItems(index);
        else
            InsertCommentOrLiteral(TTextElementItem::Edit);
        break;
    case A::ShowElement: CancelPendingEdit(); call(ShowElement); break;
    case A::HelperProperties: CancelPendingEdit(); call(HelperProperties); break;
    case A::PrintBlock:
        CancelPendingEdit();
        if (PrintBlock)
            PrintBlock();
        break;
    case A::RunBlock:
        CancelPendingEdit();
        if (RunBlock)
            RunBlock();
        break;
    case A::GrabButton:
        if (GrabButton)
            GrabButton(buttonTag_);
        break;
    case A::ButtonHelp: {
        // The Table and Helpers buttons have help pages of their own words.
        int32_t tag = buttonTag_;
        // Only the last three digits are compared, so the bank part of the tag does not matter:
        // 5007 would be compared as 7.
        if (tag % 1000 == MultimediaTable % 1000)
            tag = MultimediaTableHelp;
        else if (tag % 1000 == Objects % 1000)
            tag = 1;
        if (ShowHelp)
            ShowHelp(tag);
        break;
    }
    }
    // Sent after each item, whether or not it changed anything, so listeners must cope with a
    // signal that brings no change.
    emit view_->editStateChanged();
}

// F2 edits, F4 and Space show. False leaves the key to the caller: another key, a pointer outside
// the view, or no usable item for the cell.
bool TElementMenusWidget::HandleKey(int key, QPoint viewPoint)
{
    if (key != Qt::Key_F2 && key != Qt::Key_F4 && key != Qt::Key_Space)
        return false;
    // During a drag out of the program the key acts on the dragged cell, else on the cell under
    // the pointer.
    TProgramViewControl &control = ProgramViewControl();
    TIconDragForm *drag = TIconDragForm::Active();
    int32_t index = -1;
    // A drag that did not start from a program cell has no valid MovingCell and falls through to
    // the cell under the pointer.
    if (drag && control.MovingCell >= 0 && control.MovingCell < ProgramBuffer().count) {
        index = control.MovingCell;
    } else {
        const THitResult hit = HitTestProgramView(viewPoint);
        if (!hit.Inside)
            return false;
        index = hit.Index;
    }
    // Context reads this position, so it is set before the items are looked up. It stays changed
    // even when no item fits and the key is refused.
    control.InsertPosition = index;
    const TElementMenuContext context = Context();
    // Applies the same rules as the element menu, so a key cannot run an item that the menu would
    // hide or grey. The hooks that only Refresh tests concern none of the items sought here.
    auto find = [&](TElementAction action) -> const TElementMenuItem * {
        for (const TElementMenuItem &item : ElementMenuItems(TElementMenu::Element))
            if (item.Action == action && ElementItemVisible(item, context) && ElementItemEnabled(item, context))
                return &item;
        return nullptr;
    };
    const TElementMenuItem *item = key == Qt::Key_F2 ? find(TElementAction::EditElement) : find(TElementAction::ShowElement);
    // An element without properties to edit may still have a text, so F2 tries the text item
    // second.
    if (!item && key == Qt::Key_F2)
        item = find(TElementAction::EditText);
    if (!item)
        return false;
    // The drag window goes first, so the window the command opens gets the mouse; a dragged
    // cell stays where it was.
    if (drag) {
        drag->CancelAndClose();
        // Run takes its cell from here, so the position is set again in case closing the drag
        // moved it.
        control.InsertPosition = index;
    }
    Run(*item);
    return true;
}

void TElementMenusWidget::AttachButton(QWidget *button, int32_t tag)
{
    // Attaching the same button again only replaces its tag.
    buttons_[button] = tag;
    button->installEventFilter(this);
    // Without this a later object at the same address would inherit the dead button's tag.
    connect(button, &QObject::destroyed, this, [this, button] { buttons_.erase(button); });
}

bool TElementMenusWidget::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        const auto it = buttons_.find(watched);
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (it != buttons_.end() && mouse->button() == Qt::RightButton) {
            CancelPendingEdit();
            // Stored before the menu opens, because the grab and help handlers read the tag only
            // when their item is clicked.
            buttonTag_ = it->second;
            Popup(TElementMenu::Button, mouse->globalPosition().toPoint());
            // The press is taken here, so the button itself does not react to it.
            return true;
        }
    }
    if (event->type() == QEvent::KeyRelease && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Control &&
        TIconDragForm::Active() && dragger_) {
        // The release is only passed on to the dragger, not consumed; the window that has the
        // keyboard still receives it.
        dragger_->CtrlReleased();
        return QObject::eventFilter(watched, event);
    }
    return QObject::eventFilter(watched, event);
}

} // namespace tamrie
